// Export CSV data and Let's Print... from the main window: the files they write, the PDF a print
// produces, the preview, and the errors they report. Also the manual command's missing file.
#include "gui_fixture.h"

#include "../cli/cli_run.h"

#include "gui/files/expcsvd.h"
#include "gui/files/printie.h"
#include "report/report_painter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <functional>

using namespace jov;

namespace {

// The text of a PDF (empty when poppler's pdftotext is missing).
QString pdfText(const QString &pdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

bool havePdftotext()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

} // namespace

class TestExportPrint : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTestCase(); }
    void exportWritesTheGridAsShown();
    void exportAsksBeforeReplacingAndReportsErrors();
    void printToPdfPrinter();
    void previewAndSaveAsPdf();
    void wideChannelNumberKeepsItsSpace();
    void printerThatCannotStart();
    void manualMissingSaysWhere();
};

void TestExportPrint::exportWritesTheGridAsShown()
{
    GuiFixture f;
    MainWindow &w = f.start();
    w.show_bank(1);
    // Typed into the grid and not yet committed: the export stores the grid first.
    f.enterFreq(3, QStringLiteral("146.52"));
    f.enterTag(3, QStringLiteral("Fire, North"));
    QAction *exportCsv = w.action(QStringLiteral("exportCsv"));
    QVERIFY(exportCsv->isEnabled());

    bool checked = false;
    whenModal<ExpCsvDialog>([&](ExpCsvDialog *d) {
        checked = d->windowTitle() == u"Export CSV data" &&
                  d->choice() == CsvExportKind::CurrentBank &&
                  d->option(CsvExportKind::TalkgroupsAll)->text().remove(u'&') ==
                      u"Export Trunk Id's (all banks)";
        // A cancelled save dialog writes nothing and leaves the export dialog open.
        f.dialogs.nextNames << QString() << f.path(QStringLiteral("banks"));
        d->okButton()->click();
        checked = checked && d->isVisible();
        d->okButton()->click();
    });
    exportCsv->trigger();
    QVERIFY(checked);
    QCOMPARE(f.dialogs.asked, (QStringList{"save:Comma Separated Files (*.csv)",
                                           "save:Comma Separated Files (*.csv)"}));
    QCOMPARE(f.dialogs.folders.first(), f.folders.data);
    const QByteArray csv = readAll(f.path(QStringLiteral("banks.CSV")));
    QVERIFY2(csv.startsWith("Bank,Channel,Frequency,Trunk,Delay Time,L/O,Tag,Priority\r\n"
                            "Empty,,,,,\r\nEmpty,,,,,\r\n2,103,146.5200,Off,On,Off,Fire_ North,"),
             csv.left(200).constData());
    QCOMPARE(csv.count("\r\n"), 101);
    QVERIFY(f.prompter.messages.isEmpty());
    // The command-line tool writes the same bytes for the same table saved to a file.
    const QString saved = f.path(QStringLiteral("doc.rsm"));
    f.dialogs.nextNames << saved;
    QVERIFY(w.files().saveAs());
    const QString cliCsv = f.path(QStringLiteral("cli.csv"));
    const jovtest::CliResult cli =
        jovtest::run_cli({QStringLiteral("export-csv"), saved, QStringLiteral("--bank"),
                          QStringLiteral("2"), QStringLiteral("-o"), cliCsv});
    QVERIFY2(cli.exitCode == 0, qPrintable(cli.err));
    QCOMPARE(readAll(cliCsv), csv);

    // All talkgroups: one header and 1000 entries.
    f.doc().bank(0).talkgroups[1][TgId] = QStringLiteral("1001");
    whenModal<ExpCsvDialog>([&](ExpCsvDialog *d) {
        d->option(CsvExportKind::TalkgroupsAll)->click();
        f.dialogs.nextNames << f.path(QStringLiteral("tg.csv"));
        d->okButton()->click();
    });
    exportCsv->trigger();
    const QByteArray tg = readAll(f.path(QStringLiteral("tg.csv")));
    QVERIFY(tg.startsWith("Index,ID,Tag\r\n1_1,1001,\r\n"));
    QCOMPARE(tg.count("\r\n"), 1001);
}

void TestExportPrint::exportAsksBeforeReplacingAndReportsErrors()
{
    GuiFixture f;
    MainWindow &w = f.start();
    const QString existing = f.path(QStringLiteral("banks.CSV"));
    writeFile(existing, "keep me");

    // "banks" becomes banks.CSV, which the save dialog never asked about: ask here. No keeps it.
    bool stillOpen = false;
    whenModal<ExpCsvDialog>([&](ExpCsvDialog *d) {
        f.prompter.answers << Prompter::No;
        f.dialogs.nextNames << f.path(QStringLiteral("banks"));
        d->okButton()->click();
        // A folder that does not exist: the routine's message, the dialog stays open.
        f.dialogs.nextNames << f.path(QStringLiteral("missing/banks.csv"));
        d->okButton()->click();
        stillOpen = d->isVisible();
        d->cancelButton()->click();
    });
    w.action(QStringLiteral("exportCsv"))->trigger();
    QVERIFY(stillOpen);
    QCOMPARE(f.prompter.questions.size(), 1);
    QVERIFY(f.prompter.questions.first().contains(QStringLiteral("already exists")));
    QCOMPARE(readAll(existing), QByteArray("keep me"));
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY(f.prompter.messages.first().startsWith(
        QStringLiteral("Problem in export routine 1.\r\n Err = ")));

    // Yes replaces it.
    whenModal<ExpCsvDialog>([&](ExpCsvDialog *d) {
        f.prompter.answers << Prompter::Yes;
        f.dialogs.nextNames << f.path(QStringLiteral("banks"));
        d->okButton()->click();
    });
    w.action(QStringLiteral("exportCsv"))->trigger();
    QVERIFY(readAll(existing).startsWith("Bank,Channel"));
}

void TestExportPrint::printToPdfPrinter()
{
    GuiFixture f;
    MainWindow &w = f.start();
    Bank &bank = f.doc().bank(0);
    bank.scanlistTags[0] = QStringLiteral("Police");
    bank.scanlistTags[5] = QStringLiteral("Fire");
    bank.talkgroups[1][TgId] = QStringLiteral("1001");
    bank.talkgroups[1][TgTag] = QStringLiteral("Dispatch");
    bank.talkgroups[51][TgId] = QStringLiteral("5101");
    QAction *print = w.action(QStringLiteral("print"));
    QVERIFY(print->isEnabled());

    const QString pdf = f.path(QStringLiteral("printed.pdf"));
    QStringList captions;
    bool noteRight = false;
    whenModal<PrintieDialog>([&](PrintieDialog *d) {
        for (const ReportChoice &c : report_choices())
            captions << d->option(c.kind)->text().remove(u'&'); // captions carry access keys
        const bool arial = report_font_is_arial(report_font());
        noteRight = d->choice() == ReportKind::ActiveBank &&
                    d->fontNote()->isVisibleTo(d) == !arial &&
                    (arial || d->fontNote()->text().contains(QFontInfo(report_font()).family()));
        d->printer().setOutputFormat(QPrinter::PdfFormat);
        d->printer().setOutputFileName(pdf);
        d->option(ReportKind::TalkgroupsActive)->click();
        d->button(QStringLiteral("print"))->click();
    });
    print->trigger();
    QCOMPARE(captions,
             (QStringList{"Active Bank", "All Memory Banks", "Trunk ID's from active bank",
                          "All trunk ID's / Tag's", "Search / Edge Data"}));
    QVERIFY(noteRight);
    QVERIFY(f.prompter.messages.isEmpty());
    QVERIFY(readAll(pdf).startsWith("%PDF"));
    if (!havePdftotext())
        QSKIP("pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it");
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Bank: 1 Bankname: Bank: 1 Filename: Untitled")),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Police Fire 1-1: 1001 Dispatch 6-1: 5101")));
    QVERIFY(text.contains(QStringLiteral("JOV433 for Radioshack PRO433/528 - ")));
}

// A channel number wider than its columns ("1000: ") pushes the frequency after it instead of
// running into it.
void TestExportPrint::wideChannelNumberKeepsItsSpace()
{
    GuiFixture f;
    MainWindow &w = f.start();
    w.show_bank(9);
    f.enterFreq(100, QStringLiteral("146.52"));
    const QString pdf = f.path(QStringLiteral("bank10.pdf"));
    whenModal<PrintieDialog>([&](PrintieDialog *d) {
        d->printer().setOutputFormat(QPrinter::PdfFormat);
        d->printer().setOutputFileName(pdf);
        d->button(QStringLiteral("print"))->click();
    });
    w.action(QStringLiteral("print"))->trigger();
    if (!havePdftotext())
        QSKIP("pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it");
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("1000: +146\\.5200"))),
             qPrintable(text.right(2000)));
}

void TestExportPrint::previewAndSaveAsPdf()
{
    GuiFixture f;
    MainWindow &w = f.start();
    w.show_bank(2);
    f.enterFreq(7, QStringLiteral("146.52"));
    f.enterTag(7, QStringLiteral("Fire"));

    int previewPages = -1;
    bool closed = false, setupShown = false;
    whenModal<PrintieDialog>([&](PrintieDialog *d) {
        // "Setup Printer" shows the printer dialog.
        whenModal<QPrintDialog>([&](QPrintDialog *p) {
            setupShown = true;
            p->reject();
        });
        d->button(QStringLiteral("setupPrinter"))->click();
        whenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog *p) {
            if (auto *view = p->findChild<QPrintPreviewWidget *>())
                previewPages = view->pageCount();
            p->reject();
        });
        d->button(QStringLiteral("preview"))->click();
        // Back from the preview: save the same report as a PDF; the dialog then closes.
        f.dialogs.nextNames << f.path(QStringLiteral("bank3"));
        d->button(QStringLiteral("savePdf"))->click();
        closed = !d->isVisible();
    });
    w.action(QStringLiteral("print"))->trigger();
    QVERIFY(setupShown);
    QCOMPARE(previewPages, 2);
    QVERIFY(closed);
    QCOMPARE(f.dialogs.asked, QStringList{"save:PDF files (*.pdf)"});
    const QString pdf = f.path(QStringLiteral("bank3.pdf"));
    QVERIFY(readAll(pdf).startsWith("%PDF"));
    if (!havePdftotext())
        QSKIP("pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it");
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("207: 146.5200 Fire")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("page 2 / 2")));
    // The document is titled by its file's name (pdfinfo comes with pdftotext).
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(10000));
    QVERIFY2(QString::fromUtf8(info.readAllStandardOutput())
                 .contains(QRegularExpression(QStringLiteral("(?m)^Title:\\s+bank3$"))),
             "title");
    // The command-line tool prints the same report of the same table saved to a file.
    const QString saved = f.path(QStringLiteral("doc.rsm"));
    f.dialogs.nextNames << saved;
    QVERIFY(w.files().saveAs());
    const QString cliPdf = f.path(QStringLiteral("cli.pdf"));
    const jovtest::CliResult cli = jovtest::run_cli(
        {QStringLiteral("print"), saved, QStringLiteral("--report"), QStringLiteral("active"),
         QStringLiteral("--bank"), QStringLiteral("3"), QStringLiteral("-o"), cliPdf});
    QVERIFY2(cli.exitCode == 0, qPrintable(cli.err));
    // The same report but for the file name: the window printed the table before it was saved.
    const QRegularExpression fileName(QStringLiteral("Filename: \\S+"));
    QCOMPARE(pdfText(cliPdf).replace(fileName, QString()),
             QString(text).replace(fileName, QString()));
}

void TestExportPrint::printerThatCannotStart()
{
    GuiFixture f;
    MainWindow &w = f.start();
    bool stillOpen = false;
    whenModal<PrintieDialog>([&](PrintieDialog *d) {
        // Printing to a file in a folder that does not exist: the job cannot start.
        d->printer().setOutputFormat(QPrinter::PdfFormat);
        d->printer().setOutputFileName(f.path(QStringLiteral("missing/out.pdf")));
        d->button(QStringLiteral("print"))->click();
        stillOpen = d->isVisible();
        d->button(QStringLiteral("cancel"))->click();
    });
    w.action(QStringLiteral("print"))->trigger();
    QVERIFY(stillOpen);
    QCOMPARE(f.prompter.messages,
             QStringList{"Problem in printerroutine #1\r\n Err = 482\r\n Error: Printer error"});
}

void TestExportPrint::manualMissingSaysWhere()
{
    // Which files exist and which the desktop can open -> what is opened, or that the message
    // names the folder and both files.
    struct Case
    {
        bool pdf, html;     // present
        bool pdfOk, htmlOk; // the desktop opens it
        const char *opened; // the file handed over last, "" for none
    };
    const Case cases[] = {
        {true, true, true, true, "jov433.pdf"},
        {true, true, false, true, "jov433.html"}, // no PDF viewer: the web page
        {false, true, true, true, "jov433.html"},
        {true, true, false, false, ""},
        {false, false, true, true, ""},
    };
    for (const Case &c : cases) {
        GuiFixture f;
        f.folders.program = f.path(QStringLiteral("program"));
        const QString folder = f.path(QStringLiteral("program/Manual"));
        QDir().mkpath(folder);
        if (c.pdf)
            writeFile(folder + QStringLiteral("/jov433.pdf"), "%PDF-1.4\n");
        if (c.html)
            writeFile(folder + QStringLiteral("/jov433.html"), "<html></html>");
        MainWindow &w = f.start();
        QStringList handed;
        w.help().setOpener([&](const QUrl &url) {
            handed << url.toLocalFile();
            return url.toLocalFile().endsWith(QLatin1String(".pdf")) ? c.pdfOk : c.htmlOk;
        });
        w.action(QStringLiteral("manual"))->trigger();
        if (*c.opened) {
            QVERIFY(!handed.isEmpty());
            QCOMPARE(handed.last(), folder + u'/' + QLatin1String(c.opened));
            QVERIFY2(f.prompter.messages.isEmpty(), qPrintable(f.prompter.messages.join(u'\n')));
        } else {
            QCOMPARE(f.prompter.messages.size(), 1);
            const QString text = f.prompter.messages.first();
            QVERIFY2(text.contains(QDir::toNativeSeparators(folder)), qPrintable(text));
            QVERIFY(text.contains(QLatin1String("jov433.pdf")));
            QVERIFY(text.contains(QLatin1String("jov433.html")));
            QCOMPARE(text.contains(QLatin1String("not found")), !c.pdf && !c.html);
        }
    }
}

QTEST_MAIN(TestExportPrint)
#include "tst_export_print.moc"
