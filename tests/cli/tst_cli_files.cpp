// jov433-cli export-csv and print: the bytes of the export, and a printed PDF read back with
// poppler's pdftotext.
#include "cli_run.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>

namespace {

using Run = jovtest::CliRun;

Run run(const QString &program, const QStringList &args)
{
    return jovtest::run_program(program, args);
}

Run cli(const QStringList &args)
{
    return jovtest::run_cli_bytes(args);
}

// A small channel data file as the program writes it: bank 3 holds channel 207 (trunk on,
// delay, lockout and priority off) and channel 210 (a tag with a comma, lockout and priority on);
// bank 1 holds talkgroup 1-1.
const QByteArray Fixture =
    "JOV-RS MEM V1.00 - JOV433 channel data file\r\n"
    "[MDL],100\r\n"
    "[BANK],0,Bank: 1\r\n"
    "[TBANK],1,TBANKNAME,0,,,,,,\r\n"
    "[TID],1,\"1001\",\"Dispatch\",\"0\",\"0\",\"\"\r\n"
    "[BANK],1,Bank: 2\r\n"
    "[BANK],2,Fire dept\r\n"
    "[CHN],207,\"146.5200\",\"Fire\",\"1\",\"0\",\"0\",\"0\",\"0\",\"1\",\"0\",\"0\",\"\",\"\","
    "\"\"\r\n"
    "[CHN],210,\"453.1000\",\"Fire, "
    "North\",\"1\",\"0\",\"0\",\"0\",\"1\",\"0\",\"1\",\"0\",\"\",\"\",\"\"\r\n";

struct Word
{
    double x = 0;
    double y = 0;
    QString text;
};

// The words of each page of a PDF with their places in points (pdftotext -bbox).
QList<QList<Word>> pdf_words(const QString &pdf)
{
    const Run r =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<QList<Word>> pages;
    QXmlStreamReader xml(r.out);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"page") {
            pages.append(QList<Word>());
        } else if (xml.name() == u"word" && !pages.isEmpty()) {
            Word w;
            w.x = xml.attributes().value(QStringLiteral("xMin")).toDouble();
            w.y = xml.attributes().value(QStringLiteral("yMin")).toDouble();
            w.text = xml.readElementText();
            pages.last().append(w);
        }
    }
    return pages;
}

} // namespace

class TestCliFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void exportCsv();
    void exportCsvUsage_data();
    void exportCsvUsage();
    void printedChannelLine();
    void printedReports();
    void manualBesideProgram();

private:
    QTemporaryDir m_dir;
    QString m_input;
    bool m_havePdftotext = false;
};

void TestCliFiles::initTestCase()
{
    m_input = m_dir.filePath(QStringLiteral("in.rsm"));
    QFile f(m_input);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(Fixture);
    m_havePdftotext = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

void TestCliFiles::exportCsv()
{
    const QString out = m_dir.filePath(QStringLiteral("bank3.csv"));
    Run r = cli({QStringLiteral("export-csv"), m_input, QStringLiteral("--bank"),
                 QStringLiteral("3"), QStringLiteral("-o"), out});
    QCOMPARE(r.code, 0);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray empty("Empty,,,,,\r\n");
    QCOMPARE(f.readAll(), "Bank,Channel,Frequency,Trunk,Delay Time,L/O,Tag,Priority\r\n" +
                              empty.repeated(6) + "3,207,146.5200,On,Off,Off,Fire,Off\r\n" +
                              empty.repeated(2) + "3,210,453.1000,Off,Off,On,Fire  North,On\r\n" +
                              empty.repeated(90));
    f.close();

    const QString tg = m_dir.filePath(QStringLiteral("tg.csv"));
    r = cli({QStringLiteral("export-csv"), m_input, QStringLiteral("--all"),
             QStringLiteral("--talkgroups"), QStringLiteral("-o"), tg});
    QCOMPARE(r.code, 0);
    QFile t(tg);
    QVERIFY(t.open(QIODevice::ReadOnly));
    const QByteArray all = t.readAll();
    QVERIFY(all.startsWith("Index,ID,Tag\r\n1_1,1001,Dispatch\r\n1_2,,\r\n"));
    QCOMPARE(all.count("\r\n"), 1001);
}

void TestCliFiles::exportCsvUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    const QString in = QStringLiteral("IN");
    QTest::newRow("bank and all") << QStringList{in, "--bank", "1", "--all", "-o", "x.csv"} << 2;
    QTest::newRow("neither") << QStringList{in, "-o", "x.csv"} << 2;
    QTest::newRow("bank 11") << QStringList{in, "--bank", "11", "-o", "x.csv"} << 2;
    QTest::newRow("bank 0") << QStringList{in, "--bank", "0", "-o", "x.csv"} << 2;
    QTest::newRow("no output") << QStringList{in, "--all"} << 2;
    QTest::newRow("missing input")
        << QStringList{"/nonexistent/in.rsm", "--all", "-o", "x.csv"} << 1;
}

void TestCliFiles::exportCsvUsage()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    for (QString &a : args) {
        if (a == u"IN")
            a = m_input;
        else if (a == u"x.csv")
            a = m_dir.filePath(a);
    }
    QCOMPARE(cli(QStringList{QStringLiteral("export-csv")} + args).code, code);
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("x.csv"))));
}

void TestCliFiles::printedChannelLine()
{
    if (!m_havePdftotext)
        QSKIP("pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it");
    const QString pdf = m_dir.filePath(QStringLiteral("active.pdf"));
    const Run r =
        cli({QStringLiteral("print"), m_input, QStringLiteral("--report"), QStringLiteral("active"),
             QStringLiteral("--bank"), QStringLiteral("3"), QStringLiteral("-o"), pdf});
    QVERIFY2(r.code == 0, r.err.constData());

    // The text as laid out: the channel lines, read in column order.
    const Run text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QStringList lines = QString::fromUtf8(text.out).split(u'\n');
    const auto lineStarting = [&](const QString &start) {
        for (const QString &l : lines)
            if (l.trimmed().startsWith(start))
                return l;
        return QString();
    };
    const QString line = lineStarting(QStringLiteral("207:"));
    QCOMPARE(line.simplified(), QStringLiteral("207: 146.5200 Fire On Off Off"));
    QCOMPARE(lineStarting(QStringLiteral("210:")).simplified(),
             QStringLiteral("210: 453.1000 Fire, North Off Off On On"));
    QVERIFY(lineStarting(QStringLiteral("Bank:")).contains(QStringLiteral("Bank: 3")));

    // The places: 1000 twips (50 pt) from the left edge, then print columns 7, 21, 60, 68, 76
    // of one average character width each, all on one line; nothing at column 84.
    const QList<QList<Word>> pages = pdf_words(pdf);
    QCOMPARE(pages.size(), 2);
    const QList<Word> &words = pages[0];
    const auto find = [&](const QString &t) {
        for (const Word &w : words)
            if (w.text == t)
                return w;
        return Word{-1, -1, t};
    };
    const Word number = find(QStringLiteral("207:"));
    QVERIFY(std::abs(number.x - 50.0) < 0.1);
    QVERIFY(number.y > 25.0); // below the header block
    QList<Word> onLine;
    for (const Word &w : words)
        if (std::abs(w.y - number.y) < 0.5)
            onLine << w;
    QCOMPARE(onLine.size(), 6);
    const double column = (onLine[1].x - 50.0) / 6; // column 7 lies 6 columns from column 1
    QVERIFY2(column > 3.0 && column < 5.5, qPrintable(QString::number(column)));
    const QList<int> columns{1, 7, 21, 60, 68, 76};
    const QStringList texts{"207:", "146.5200", "Fire", "On", "Off", "Off"};
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(onLine[i].text, texts[i]);
        QVERIFY2(std::abs(onLine[i].x - (50.0 + (columns[i] - 1) * column)) < 0.05,
                 qPrintable(QStringLiteral("%1 at %2").arg(texts[i]).arg(onLine[i].x)));
    }
    QVERIFY(std::abs(find(QStringLiteral("Priority")).x - (50.0 + 83 * column)) < 0.05);
}

void TestCliFiles::printedReports()
{
    if (!m_havePdftotext)
        QSKIP("pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it");
    struct Case
    {
        const char *report;
        const char *paper;
        int pages;
        double width;
        const char *text;
    };
    const Case cases[] = {
        {"all", "a4", 22, 595, "page 22 / 22"},
        {"alltg", "letter", 10, 612, "1-1: 1001 Dispatch 6-1:"},
        {"tg", "a4", 1, 595, "1-0: 6-0:"},
        {"search", "letter", 1, 612, "10: Empty"},
    };
    for (const Case &c : cases) {
        const QString pdf = m_dir.filePath(QLatin1String(c.report) + QStringLiteral(".pdf"));
        const Run r = cli({QStringLiteral("print"), m_input, QStringLiteral("--report"),
                           QLatin1String(c.report), QStringLiteral("--paper"),
                           QLatin1String(c.paper), QStringLiteral("-o"), pdf});
        QVERIFY2(r.code == 0, c.report);
        const QList<QList<Word>> pages = pdf_words(pdf);
        QVERIFY2(pages.size() == c.pages, c.report);
        const Run text =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY2(QString::fromUtf8(text.out).simplified().contains(QLatin1String(c.text)),
                 c.report);
        const Run info = run(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY2(QString::fromUtf8(info.out).simplified().contains(
                     QStringLiteral("Page size: %1 x").arg(int(c.width))),
                 c.report);
    }
    QCOMPARE(
        cli({QStringLiteral("print"), m_input, QStringLiteral("--report"), QStringLiteral("bank"),
             QStringLiteral("-o"), m_dir.filePath(QStringLiteral("x.pdf"))})
            .code,
        2);
}

void TestCliFiles::manualBesideProgram()
{
#ifndef JOV_MANUAL_BUILT
    QSKIP("the program is not part of this build");
#else
    if (!m_havePdftotext)
        QSKIP("pdftotext (poppler-utils) is not installed; scripts/setup.sh installs it");
    // The build renders docs/manual.md beside the program, where Help > Read User Manual looks.
    const QString pdf = QStringLiteral(JOV_BINARY_DIR "/src/app/Manual/jov433.pdf");
    QVERIFY(QFile::exists(pdf));
    const Run text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    const QString manual = QString::fromUtf8(text.out).simplified();
    QVERIFY(manual.startsWith(QStringLiteral("JOV433 User Manual")));
    for (const char *heading : {"The main window", "Editing the grid", "Export CSV Data",
                                "Sending and reading", "The command-line tool"})
        QVERIFY2(manual.contains(QLatin1String(heading)), heading);
#endif
}

QTEST_GUILESS_MAIN(TestCliFiles)
#include "tst_cli_files.moc"
