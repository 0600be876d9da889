// The user manual as a reader gets it: drawn (pictures from the real windows) and rendered to PDF
// and HTML, then read back with poppler's tools. Every menu path and window it names exists in the
// program, every picture is in it, its contents and bookmarks point at the right pages, and every
// command-line example runs. The contents' lines are links to their pages.
#include "gui_fixture.h"

#include "../comms/sim_process.h"
#include "gui/csvmapper/csv_mapper_window.h"
#include "gui/shell/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <functional>

using namespace jov;

namespace {

const QString SourceDir = QStringLiteral(JOV_TEST_SOURCE_DIR);
const QString BinaryDir = QStringLiteral(JOV_BINARY_DIR);

struct Run
{
    int code = -1;
    QByteArray out, err;
};

Run run(const QString &program, const QStringList &args, const QString &workDir = QString(),
        const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 120000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workDir.isEmpty())
        p.setWorkingDirectory(workDir);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = "timed out";
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Text as a reader sees it across line ends: runs of white space become one blank.
QString flat(const QString &text)
{
    return text.simplified();
}

// A caption as the menu shows it, without access-key marks and without the key names some
// captions carry after a run of blanks ("Delete      Del").
QString plainCaption(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    text = text.split(QRegularExpression(QStringLiteral("\\s{2,}"))).first();
    return text.trimmed();
}

// The program's menu tree: every top-level menu and its items by caption.
struct MenuNode
{
    QString caption;
    QList<MenuNode> children;
};

MenuNode menuTree(QMenu *menu, const QString &caption)
{
    MenuNode node{caption, {}};
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || plainCaption(a->text()).isEmpty())
            continue;
        if (a->menu())
            node.children << menuTree(a->menu(), plainCaption(a->text()));
        else
            node.children << MenuNode{plainCaption(a->text()), {}};
    }
    return node;
}

// The longest caption among `nodes` that `text` starts with.
const MenuNode *longestPrefix(const QList<MenuNode> &nodes, const QString &text)
{
    const MenuNode *best = nullptr;
    for (const MenuNode &n : nodes)
        if (text.startsWith(n.caption) && (!best || n.caption.size() > best->caption.size()))
            best = &n;
    return best;
}

// Runs `open` and collects the captions of the windows it opens, modal or beside the main
// window; `inside` runs on each modal window before it is closed (to open the windows it opens).
void collectWindows(const std::function<void()> &open, QStringList *titles,
                    const std::function<void(QWidget *)> &inside = {})
{
    visitOpenedWindows(open, [&](QWidget *w) {
        *titles << w->windowTitle();
        if (inside)
            inside(w);
    });
}

QAbstractButton *buttonCaptioned(QWidget *w, const QString &caption)
{
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>())
        if (plainCaption(b->text()) == caption)
            return b;
    return nullptr;
}

} // namespace

class TestManual : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void contentsAndBookmarksPointAtTheirPages();
    void everyPictureIsInIt();
    void menuPathsExist();
    void windowCaptionsExist();
    void commandLineExamplesRun();
    void speaksToTheUser();

private:
    QTemporaryDir m_dir;
    QString m_manual;                      // Manual folder
    QString m_source;                      // docs/manual.md
    QString m_text;                        // pdftotext of the whole PDF
    QString m_flat;                        // the same, white space flattened
    QList<QPair<int, QString>> m_headings; // level, text
};

void TestManual::initTestCase()
{
    initGuiTestCase();
    QVERIFY(m_dir.isValid());
    m_manual = m_dir.filePath(QStringLiteral("Manual"));
    m_source = readText(SourceDir + QStringLiteral("/docs/manual.md"));
    QVERIFY(!m_source.isEmpty());
    const QRegularExpression heading(QStringLiteral("^(##|###) (.+)$"),
                                     QRegularExpression::MultilineOption);
    for (auto it = heading.globalMatch(m_source); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        m_headings << qMakePair(int(m.captured(1).size()), m.captured(2).trimmed());
    }
    QVERIFY(m_headings.size() > 20);

    // As the build does it: the pictures, then the PDF and the web page (leaks of the platform
    // libraries in these build tools are not looked for, as in the build).
    QProcessEnvironment tools = QProcessEnvironment::systemEnvironment();
    tools.insert(QStringLiteral("ASAN_OPTIONS"),
                 tools.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    const Run shots = run(BinaryDir + QStringLiteral("/tools/manual-shots/jov433-manual-shots"),
                          {m_manual + QStringLiteral("/images"),
                           SourceDir + QStringLiteral("/docs/examples/my-scanner.rsm"),
                           SourceDir + QStringLiteral("/docs/examples/county.csv"),
                           SourceDir + QStringLiteral("/data")},
                          QString(), tools);
    QVERIFY2(shots.code == 0, shots.err.constData());
    const Run render = run(BinaryDir + QStringLiteral("/tools/manual-pdf/jov433-manual"),
                           {SourceDir + QStringLiteral("/docs/manual.md"),
                            m_manual + QStringLiteral("/jov433.pdf"), QStringLiteral("--html"),
                            m_manual + QStringLiteral("/jov433.html")},
                           QString(), tools);
    QVERIFY2(render.code == 0, render.err.constData());

    const Run text = run(QStringLiteral("pdftotext"),
                         {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                          m_manual + QStringLiteral("/jov433.pdf"), QStringLiteral("-")});
    QVERIFY2(text.code == 0, "pdftotext (poppler-utils) did not run");
    // Ligatures ("fi") come back as one character: compare as a reader's search would.
    m_text = QString::fromUtf8(text.out).normalized(QString::NormalizationForm_KC);
    m_flat = flat(m_text);
}

void TestManual::contentsAndBookmarksPointAtTheirPages()
{
    // Each page's text, to see where a heading really is.
    QStringList pages = m_text.split(u'\f');
    if (pages.last().trimmed().isEmpty())
        pages.removeLast();
    QVERIFY(pages.size() > 10);
    // No page is left empty (each has more than its footer).
    for (int p = 0; p < pages.size(); ++p)
        QVERIFY2(pages[p].simplified().split(u' ').size() > 20, qPrintable(QString::number(p + 1)));
    // The first page from `from` (0-based) with the heading on a line of its own.
    auto pageOf = [&](const QString &heading, int from) {
        for (int p = from; p < pages.size(); ++p)
            for (const QString &line : pages[p].split(u'\n'))
                if (line.trimmed() == heading)
                    return p + 1;
        return 0;
    };
    int firstChapter = 0; // 0-based page of the first chapter: the contents are before it

    // The contents: every heading with a page number, on the first pages.
    const Run layout = run(QStringLiteral("pdftotext"),
                           {QStringLiteral("-layout"), QStringLiteral("-enc"),
                            QStringLiteral("UTF-8"), QStringLiteral("-l"), QStringLiteral("3"),
                            m_manual + QStringLiteral("/jov433.pdf"), QStringLiteral("-")});
    const QString contents =
        QString::fromUtf8(layout.out).normalized(QString::NormalizationForm_KC);
    QVERIFY(contents.contains(QLatin1String("Contents")));

    // The bookmarks, as poppler lists them.
    const Run xml = run(QStringLiteral("pdftohtml"),
                        {QStringLiteral("-xml"), QStringLiteral("-stdout"), QStringLiteral("-i"),
                         QStringLiteral("-q"), m_manual + QStringLiteral("/jov433.pdf")});
    QCOMPARE(xml.code, 0);
    QMap<QString, int> bookmarks, links;
    int depth = 0, nested = 0;
    QXmlStreamReader r(xml.out);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("outline")) {
            ++depth;
            nested = qMax(nested, depth);
        } else if (r.isEndElement() && r.name() == QLatin1String("outline")) {
            --depth;
        } else if (r.isStartElement() && r.name() == QLatin1String("a")) {
            // A line of the contents as a link: the page it takes the reader to.
            const QString href = r.attributes().value(QLatin1String("href")).toString();
            const QString text = r.readElementText(QXmlStreamReader::IncludeChildElements)
                                     .normalized(QString::NormalizationForm_KC);
            if (!links.contains(text.simplified()))
                links.insert(text.simplified(), href.section(u'#', -1).toInt());
        } else if (r.isStartElement() && r.name() == QLatin1String("item")) {
            const int page = r.attributes().value(QLatin1String("page")).toInt();
            bookmarks.insert(r.readElementText().simplified(), page);
        }
    }
    QVERIFY2(nested >= 2, "the bookmarks have no sections under their chapters");

    for (const auto &[level, heading] : std::as_const(m_headings)) {
        const QRegularExpression entry(QStringLiteral("^\\s*") +
                                           QRegularExpression::escape(heading) +
                                           QStringLiteral("\\s+(\\d+)\\s*$"),
                                       QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = entry.match(contents);
        QVERIFY2(m.hasMatch(), qPrintable(QStringLiteral("not in the contents: ") + heading));
        if (firstChapter == 0) {
            firstChapter = m.captured(1).toInt() - 1;
            QVERIFY(firstChapter > 0 && firstChapter < pages.size());
        }
        const int page = pageOf(heading, firstChapter);
        QVERIFY2(page > 0, qPrintable(QStringLiteral("not in the PDF: ") + heading));
        QCOMPARE(m.captured(1).toInt(), page);
        QVERIFY2(bookmarks.contains(heading),
                 qPrintable(QStringLiteral("no bookmark: ") + heading));
        QCOMPARE(bookmarks.value(heading), page);
        QCOMPARE(links.value(heading), page);
    }
}

void TestManual::everyPictureIsInIt()
{
    const QRegularExpression image(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
    QStringList names;
    for (auto it = image.globalMatch(m_source); it.hasNext();)
        names << it.next().captured(1);
    names.removeDuplicates();
    QVERIFY2(names.size() >= 10, qPrintable(names.join(u' ')));

    const QString html = readText(m_manual + QStringLiteral("/jov433.html"));
    for (const QString &name : std::as_const(names)) {
        const QImage picture(m_manual + u'/' + name);
        QVERIFY2(!picture.isNull(), qPrintable(name));
        // A drawn window, not an empty rectangle.
        QVERIFY2(picture.width() > 150 && picture.height() > 80, qPrintable(name));
        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); y += 7)
            for (int x = 0; x < picture.width(); x += 7)
                colours.insert(picture.pixel(x, y));
        QVERIFY2(colours.size() > 3, qPrintable(name));
        QVERIFY2(html.contains(QStringLiteral("src=\"") + name + u'"'), qPrintable(name));
    }

    // The PDF holds one picture per name.
    const Run list = run(QStringLiteral("pdfimages"),
                         {QStringLiteral("-list"), m_manual + QStringLiteral("/jov433.pdf")});
    QCOMPARE(list.code, 0);
    int images = 0;
    for (const QByteArray &line : list.out.split('\n'))
        if (QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image\\b"))
                .match(QString::fromLatin1(line))
                .hasMatch())
            ++images;
    QVERIFY2(images >= names.size(), qPrintable(QString::number(images)));

    // The web page reads the same text (a sample of headings) and its contents link to them.
    for (const auto &[level, heading] : std::as_const(m_headings))
        QVERIFY2(flat(html).contains(heading.toHtmlEscaped()) || flat(html).contains(heading),
                 qPrintable(heading));
    QVERIFY(html.contains(QLatin1String("href=\"#sec-1\"")));
    QVERIFY(html.contains(QLatin1String("name=\"sec-1\"")));
}

void TestManual::menuPathsExist()
{
    GuiFixture f;
    MainWindow &w = f.start();
    QList<MenuNode> top;
    for (QAction *a : w.menuBar()->actions())
        if (a->menu())
            top << menuTree(a->menu(), plainCaption(a->text()));
    QVERIFY(top.size() >= 8);

    // Every "A › B › C" of the text, walked from the menu bar. A path starts with a top-level
    // caption right before the first mark; each next item is the longest caption of that menu
    // that the text after the mark starts with.
    const QString sep = QStringLiteral(" \u203A ");
    QStringList found, wrong;
    qsizetype at = 0;
    while ((at = m_flat.indexOf(sep, at)) >= 0) {
        const QString before = m_flat.left(at);
        const MenuNode *node = nullptr;
        for (const MenuNode &m : top)
            if (before.endsWith(m.caption) && (!node || m.caption.size() > node->caption.size()))
                node = &m;
        if (!node) {
            wrong << QStringLiteral("no menu before: ") +
                         m_flat.mid(qMax<qsizetype>(0, at - 30), 60);
            at += sep.size();
            continue;
        }
        QString path = node->caption;
        while (m_flat.mid(at, sep.size()) == sep) {
            at += sep.size();
            const MenuNode *item = longestPrefix(node->children, m_flat.mid(at));
            if (!item) {
                wrong << path + sep + m_flat.mid(at, 40);
                break;
            }
            path += sep + item->caption;
            node = item;
            at += item->caption.size();
        }
        found << path;
    }
    found.removeDuplicates();
    qInfo("%lld menu paths checked", static_cast<long long>(found.size()));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    QVERIFY(found.size() >= 40);
    // The scanner menu is named after the model.
    QVERIFY(found.contains(QStringLiteral("PRO433/528 \u203A Send Data To Scanner")));
}

void TestManual::windowCaptionsExist()
{
    // Captions the text names: 'opens "X"', 'opens the bank manager, "X"', 'the "X" window'.
    QStringList named;
    for (const QString &pattern : {QStringLiteral("opens (?:the )?(?:[a-z ]+, )?\"([^\"]+)\""),
                                   QStringLiteral("\"([^\"]+)\" window")}) {
        const QRegularExpression re(pattern);
        for (auto it = re.globalMatch(m_flat); it.hasNext();)
            named << it.next().captured(1);
    }
    named.removeDuplicates();
    QVERIFY2(named.size() >= 12, qPrintable(named.join(QStringLiteral(", "))));

    // The windows every menu command opens, and those their buttons open.
    GuiFixture f;
    MainWindow &w = f.start();
    f.enterFreq(1, QStringLiteral("146.52"));
    const QStringList skipped = {QStringLiteral("exit"), QStringLiteral("manual"),
                                 QStringLiteral("checkUpdates")};
    QStringList titles;
    for (const QString &id : w.actionIds()) {
        QAction *a = w.action(id);
        if (skipped.contains(id) || !a || !a->isEnabled())
            continue;
        f.prompter.answers.clear();
        f.dialogs.nextNames = QStringList{f.path(id + QStringLiteral(".rsm"))};
        collectWindows(
            [a] { a->trigger(); }, &titles,
            [&](QWidget *window) {
                // The CSV mapper imports only a list with a frequency column.
                if (auto *mapper = qobject_cast<CsvMapperWindow *>(window))
                    mapper->openFile(SourceDir + QStringLiteral("/docs/examples/county.csv"));
                // A button that opens a window of its own.
                for (const QString &caption : {QStringLiteral("Copy/Move/Swap ID's"),
                                               QStringLiteral("Import Into Bank\u2026")}) {
                    if (QAbstractButton *b = buttonCaptioned(window, caption))
                        collectWindows([b] { b->click(); }, &titles);
                    for (QAction *a : window->findChildren<QAction *>())
                        if (plainCaption(a->text()) == caption)
                            collectWindows([a] { a->trigger(); }, &titles);
                }
            });
    }
    titles.removeDuplicates();
    for (const QString &caption : std::as_const(named))
        QVERIFY2(titles.contains(caption),
                 qPrintable(QStringLiteral("no window \"%1\" among: %2")
                                .arg(caption, titles.join(QStringLiteral(" | ")))));
}

void TestManual::commandLineExamplesRun()
{
    // The examples are the lines of the manual's code blocks that start with the tool's name (a
    // line ending in a backslash goes on on the next one, as in a shell). Each printed line is a
    // whole line of the PDF: not cut at the margin.
    QStringList examples;
    const QStringList pdfLines = [&] {
        QStringList lines;
        for (const QString &l : m_text.split(u'\n'))
            lines << l.trimmed();
        return lines;
    }();
    bool inBlock = false;
    QString pending;
    for (const QString &line : m_source.split(u'\n')) {
        if (line.startsWith(QLatin1String("```"))) {
            inBlock = !inBlock;
            continue;
        }
        if (!inBlock || (pending.isEmpty() && !line.startsWith(QLatin1String("jov433-cli "))))
            continue;
        QVERIFY2(pdfLines.contains(line.trimmed()),
                 qPrintable(QStringLiteral("not a whole line of the PDF: ") + line));
        if (line.endsWith(u'\\')) {
            pending += line.chopped(1).trimmed() + u' ';
            continue;
        }
        examples << pending + line.trimmed();
        pending.clear();
    }
    QVERIFY(examples.size() >= 15);

    // A user's folder with the files the examples name; a home of its own, so no backup or
    // setting reaches the real user's folders.
    QTemporaryDir work;
    for (const QString &name : {QStringLiteral("my-scanner.rsm"), QStringLiteral("county.csv")})
        QVERIFY(
            QFile::copy(SourceDir + QStringLiteral("/docs/examples/") + name, work.filePath(name)));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), work.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), work.filePath(QStringLiteral(".local/share")));
    env.insert(QStringLiteral("PATH"),
               BinaryDir + QStringLiteral("/src/cli:") + env.value(QStringLiteral("PATH")));

    std::unique_ptr<jovtest::SimProcess> sim;
    for (QString example : std::as_const(examples)) {
        if (example.contains(QLatin1String("/dev/ttyUSB0"))) {
#ifdef Q_OS_WIN
            continue;
#else
            // The scanner is the simulated one; the records go at four times the usual pace (the
            // waits shrink alike, so not faster: a busy machine still answers in time).
            if (!sim)
                sim = std::make_unique<jovtest::SimProcess>();
            QVERIFY2(sim->ok(), "pro433-sim did not start");
            example.replace(QLatin1String("/dev/ttyUSB0"), sim->device());
            example += QStringLiteral(" --pace 0.25");
#endif
        }
        const Run r =
            run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), example}, work.path(), env);
        QVERIFY2(r.code == 0, qPrintable(example + QStringLiteral("\n") +
                                         QString::fromLocal8Bit(r.out + r.err)));
        // Files an example writes are there and not empty.
        const QRegularExpressionMatch out =
            QRegularExpression(QStringLiteral("-o (\\S+)")).match(example);
        if (out.hasMatch())
            QVERIFY2(QFileInfo(work.filePath(out.captured(1))).size() > 0, qPrintable(example));
    }
}

void TestManual::speaksToTheUser()
{
    // No escape marks, no source files, no words meant for the program's developers, and the
    // scanner menu by its caption.
    for (const char *bad :
         {"\\|", "manual.md", "docs/", "is built from", "Scanner >", "Scanner \u203A",
          "CommandHost", "QSettings", "vultabel2", "store_bank"})
        QVERIFY2(!m_flat.contains(QString::fromUtf8(bad)), bad);
    QVERIFY(m_flat.contains(QLatin1String("PRO2051")));
}

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
