// The program's command line: --help and --version without a window, and a file named at start-up.
#include "gui_fixture.h"

#include "gui/shell/command_line.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace jov;

namespace {

// The version as the build declares it, read from the top-level CMakeLists.txt.
QString projectVersion()
{
    // The pattern captures the run of digits and dots that follows "project(JOV433 VERSION" in the
    // top-level build file, read from the source directory and not the build directory.
    const QByteArray cmake = readAll(QStringLiteral(JOV_TEST_SOURCE_DIR "/CMakeLists.txt"));
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("project\\(JOV433 VERSION ([0-9.]+)"))
            .match(QString::fromLatin1(cmake));
    // With no match, captured(1) gives an empty string, so a changed project line shows up as an
    // empty version.
    return m.captured(1);
}

} // namespace

// Each row runs the real executables as child processes, while the start-file cases drive a
// MainWindow inside this process through GuiFixture.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    // The shared GUI setup from gui_fixture.h runs once, before any test slot.
    void initTestCase() { initGuiTestCase(); }

    void versionIsTheProjectVersion()
    {
        // The empty check comes first, so a build file the pattern no longer matches fails here
        // instead of in the comparison below.
        QVERIFY(!projectVersion().isEmpty());
        QCOMPARE(MainWindow::versionText(), projectVersion());
    }

    void printsAndExits_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output"); // a line of stdout, or of stderr for a failure
        // Both paths point at the built executables under the build directory, so the rows test
        // what was just compiled.
        const QString gui = QStringLiteral(JOV_BINARY_DIR "/src/app/jov433");
        const QString cli = QStringLiteral(JOV_BINARY_DIR "/src/cli/jov433-cli");
        const QString v = projectVersion();
        QTest::newRow("jov433 --version") << gui << QStringList{"--version"} << 0 << "JOV433 " + v;
        QTest::newRow("jov433 -v") << gui << QStringList{"-v"} << 0 << "JOV433 " + v;
        QTest::newRow("jov433 --help")
            << gui << QStringList{"--help"} << 0 << "Usage: " + gui + " [options] [file]";
        // -h still prints usage when a file name comes before it on the command line.
        QTest::newRow("help after a file")
            << gui << QStringList{"x.rsm", "-h"} << 0 << "Usage: " + gui + " [options] [file]";
        QTest::newRow("jov433-cli --version")
            << cli << QStringList{"--version"} << 0 << "jov433-cli " + v;
        // The failure rows expect exit code 1 and look for their line on stderr, not stdout.
        QTest::newRow("unknown option")
            << gui << QStringList{"--bogus"} << 1 << "JOV433: Unknown option 'bogus'.";
        QTest::newRow("two files")
            << gui << QStringList{"a.rsm", "b.rsm"} << 1 << "JOV433: one file at a time, not 2";
    }
    void printsAndExits()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // --help and --version need no display at all; the rest parse after the GUI starts.
        env.remove(QStringLiteral("DISPLAY"));
        // With neither display variable set, the child cannot show a window on X11 or Wayland.
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Exit code 0 marks the rows that must print without any platform at all. The failure rows
        // get the offscreen platform, because their parsing only happens once the GUI is up.
        if (exitCode == 0)
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        else
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(program, args);
        // A program that opened a window would wait for input, so the 30-second limit turns a hang
        // into a failure.
        QVERIFY2(p.waitForFinished(30000), "the program did not end (a window opened?)");
        // The stream read follows the row's exit code: stdout for the zero rows, stderr for the
        // others.
        const QString out = QString::fromLocal8Bit(exitCode == 0 ? p.readAllStandardOutput()
                                                                 : p.readAllStandardError());
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), exitCode);
        // The expected text must equal one whole line of the output; the full output is printed on
        // failure.
        QVERIFY2(out.split(u'\n').contains(output), qPrintable(out));
    }

    // `jov433 FILE` after a run that remembered another file: the named file is the one open,
    // the last-file timer does not replace it.
    void startFileWinsOverLastFile()
    {
        GuiFixture f;
        f.folders.create();
        // loadlast=1 makes each start arm the load-last timer, which is what the named start file
        // has to win against.
        writeFile(f.settingsFile(QStringLiteral("setup.ini")), "[setup]\r\nloadlast=1\r\n");
        const QString last = f.path(QStringLiteral("last.rsm"));
        const QString named = f.path(QStringLiteral("named.rsm"));
        {
            // The first session saves named.rsm and then last.rsm, so last.rsm is the file saved
            // most recently and is left in the title when the window closes.
            MainWindow &w = f.start();
            f.enterFreq(1, QStringLiteral("146.52"));
            f.dialogs.nextNames << named;
            QVERIFY(w.files().saveAs());
            f.enterFreq(1, QStringLiteral("155.1"));
            f.dialogs.nextNames << last;
            QVERIFY(w.files().saveAs());
            QVERIFY(w.close());
        }
        MainWindow &w = f.start();
        QVERIFY(w.files().loadLastTimer().isActive());
        openStartFile(w, named);
        // The wait lasts one interval plus 100 ms, so the load-last timer has fired by the time
        // the checks run.
        QTest::qWait(w.files().loadLastTimer().interval() + 100);
        QCOMPARE(w.document().fileName, named);
        // The cell shows 146.5200 because the value typed as 146.52 was read back from named.rsm,
        // not from last.rsm's 155.1.
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldFreq)), QStringLiteral("146.5200"));
        QVERIFY(w.windowTitle().contains(named));
        QVERIFY(w.files().recentFileActions().first()->text().contains(QStringLiteral("named.rsm")));
        QVERIFY(f.prompter.messages.isEmpty());
    }

    // A file that is missing or not a channel data file: the reader's message, an untouched
    // table, and the load-last setting as it was.
    void badStartFile_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a channel data file") << QByteArray("hello\r\nworld\r\n");
    }
    void badStartFile()
    {
        QFETCH(QByteArray, content);
        GuiFixture f;
        f.folders.create();
        writeFile(f.settingsFile(QStringLiteral("setup.ini")), "[setup]\r\nloadlast=1\r\n");
        const QString path = f.path(QStringLiteral("bad.rsm"));
        // An empty row value writes nothing, so the missing case names a path that does not exist.
        if (!content.isEmpty())
            writeFile(path, content);
        MainWindow &w = f.start();
        // The frequency is entered before the open, so the check below can show that a failed load
        // leaves the table as it was.
        f.enterFreq(1, QStringLiteral("146.52"));
        openStartFile(w, path);
        QCOMPARE(f.prompter.messages.size(), 1);
        QVERIFY2(f.prompter.messages.first().startsWith(QStringLiteral("Not a valid file! Line: ")),
                 qPrintable(f.prompter.messages.first()));
        QCOMPARE(w.document().fileName, QStringLiteral("Untitled"));
        QCOMPARE(f.grid()->TextMatrix(1, f.column(FieldFreq)), QStringLiteral("146.5200"));
        // The failed open must not clear the load-last setting written at the start.
        QCOMPARE(w.settings().value(QStringLiteral("loadlast")), 1);
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
