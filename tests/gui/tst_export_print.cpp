// Export CSV data and Let's Print... from the main window: the files they write, the PDF a print
// produces, the preview, and the errors they report. Also the manual command's missing file.
#include "gui_fixture.h"

#include "gui/files/expcsvd.h"
#include "gui/files/printie.h"
#include "report/report_painter.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>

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
        checked =
            d->windowTitle() == u"Export CSV data" && d->choice() == CsvExportKind::CurrentBank &&
            d->option(CsvExportKind::TalkgroupsAll)->text() == u"Export Trunk Id's (all banks)";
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
    QVERIFY(csv.startsWith("Bank,Channel,Frequency,Trunk,Delay Time,L/O,Tag,Priority\r\n"
                           "Empty,,,,,\r\nEmpty,,,,,\r\n2,103,0146.5200,Off,On,Off,Fire  North,"));
    QCOMPARE(csv.count("\r\n"), 101);
    QVERIFY(f.prompter.messages.isEmpty());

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
            captions << d->option(c.kind)->text();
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
    QVERIFY2(text.contains(QStringLiteral("207: 0146.5200 Fire")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("page 2 / 2")));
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
    GuiFixture f;
    f.folders.program = f.path(QStringLiteral("program"));
    MainWindow &w = f.start();
    w.action(QStringLiteral("manual"))->trigger();
    QCOMPARE(f.prompter.messages.size(), 1);
    QVERIFY2(f.prompter.messages.first().contains(
                 QDir::toNativeSeparators(f.path(QStringLiteral("program/Manual/jov433.pdf")))),
             qPrintable(f.prompter.messages.first()));
}

QTEST_MAIN(TestExportPrint)
#include "tst_export_print.moc"
