// The main window: start-up state, menus, toolbar, settings at shutdown, the update check.
#include "gui_fixture.h"

#include "core/settings/state_files.h"
#include "gui/platform/window_placement.h"
#include "gui/shell/bank_tab_strip.h"
#include "gui/shell/splash.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolBar>

using namespace jov;

namespace {

// Every action of the menu bar as "Menu>Sub>Item", in order.
QStringList menuPaths(QMenu *menu, const QString &prefix)
{
    // Walks one menu depth-first and returns a flat list of paths, so nesting and order can be
    // compared in a single list. A submenu adds no entry of its own, only its items. For example,
    // "&File" holding "&Import" gives "&File>&Import>Import &CSV File". An empty submenu adds
    // nothing.
    QStringList out;
    for (QAction *a : menu->actions()) {
        // Separators are dropped, and so are hidden plain items. A hidden action that opens a
        // submenu is still walked, so the items inside it are listed.
        if (a->isSeparator() || (!a->isVisible() && !a->menu()))
            continue;
        const QString path = prefix + u'>' + a->text();
        if (a->menu())
            out << menuPaths(a->menu(), path);
        else
            out << path;
    }
    return out;
}

// A one-shot HTTP server on 127.0.0.1 answering every request with `body`.
class TinyHttpServer : public QTcpServer
{
public:
    // The reply body is fixed for the server's life. Each connection gets the same bytes, which
    // lets one data row stand for one status page.
    explicit TinyHttpServer(QByteArray body) : m_body(std::move(body))
    {
        // One newConnection signal can stand for several queued connections, so the loop drains
        // nextPendingConnection() until it returns null.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = nextPendingConnection()) {
                // The socket is the context object, so this handler is disconnected when the
                // socket is destroyed. The reply goes out on the first data that arrives, without
                // waiting for a complete request.
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // This keeps whatever bytes arrived in this read, one entry per readyRead. The
                    // tests only check how many there are and how the first one starts.
                    requests << s->readAll();
                    // Content-Length is taken from m_body.size(), so the client knows where the
                    // body ends. "Connection: close" tells it that no second request will be
                    // served on this socket.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: "
                             "close\r\nContent-Length: " +
                             QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body);
                    // disconnectFromHost() waits until the pending reply has been written before
                    // it closes, so the body is not cut off.
                    s->disconnectFromHost();
                });
            }
        });
    }
    // Raw request bytes in arrival order. updateCheck uses the count to prove that exactly one GET
    // went out per check.
    QList<QByteArray> requests;
    QString url() const
    {
        // serverPort() is only meaningful after listen() has succeeded, so call this only once the
        // server is listening.
        return QStringLiteral("http://127.0.0.1:%1/jov433/status.txt").arg(serverPort());
    }

private:
    QByteArray m_body;
};

} // namespace

// Each slot builds its own GuiFixture, so folders, registry values, queued dialog names and
// prompter answers never carry over between tests. Each *_data slot feeds rows to the slot of the
// same name.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first test slot.
    void initTestCase() { initGuiTestCase(); }

    // With no settings folder yet, start-up must create the settings, temp and data folders, open
    // maximized, and show an untitled, unmodified document.
    void firstStart()
    {
        GuiFixture f;
        // This guard makes sure the fixture really starts from nothing, so the isDir checks below
        // prove that start-up created the folders.
        QVERIFY(!QFileInfo::exists(f.folders.settings));
        MainWindow &w = f.start();
        QVERIFY(QFileInfo(f.folders.settings).isDir());
        QVERIFY(QFileInfo(f.folders.temp).isDir());
        QVERIFY(QFileInfo(f.folders.data).isDir());
        QVERIFY(w.windowState() & Qt::WindowMaximized);
        QCOMPARE(w.windowTitle(),
                 QStringLiteral("JOV433 for Radioshack PRO433/528 - [ Untitled ]"));
        QVERIFY(!w.document().modified());

        // Tabs and status bar.
        QCOMPARE(w.bankTabs()->count(), 11);
        QCOMPARE(w.bankTabs()->tabText(0), QStringLiteral("1: Bank: 1"));
        QCOMPARE(w.bankTabs()->tabText(9), QStringLiteral("10: Bank: 10"));
        QCOMPARE(w.bankTabs()->tabText(10), QStringLiteral("Dummy"));
        QCOMPARE(w.viewBankActions().at(9)->text(), QStringLiteral("Bank: 10"));
        // The first bank's View action starts checked, which matches the tab selected at start-up.
        QVERIFY(w.viewBankActions().at(0)->isChecked());
        // Status panels are numbered from 1, and all six must exist.
        for (int i = 1; i <= 6; ++i)
            QVERIFY(w.statusPanel(i));
        QCOMPARE(w.statusPanel(2)->text(), QStringLiteral("--------------------- "));
        // Panel 3 names the current bank.
        QCOMPARE(w.statusPanel(3)->text(), QStringLiteral("Bank 1"));
        QVERIFY(!w.progressBar()->isVisible());
        // The progress bar is hidden at rest. It sits in the same parent as panel 4, which puts it
        // in the status bar row.
        QCOMPARE(w.progressBar()->parentWidget(), w.statusPanel(4)->parentWidget());

        // The grid: bank 1 empty, titles, channel numbers, colours.
        Grid *g = w.memtabel();
        // 101 rows are one title row plus channels 1 to 100. 7 columns are the channel-number
        // column plus six data columns.
        QCOMPARE(g->Rows(), 101);
        QCOMPARE(g->Cols(), 7);
        QStringList titles;
        for (int c = 1; c < 7; ++c)
            titles << g->TextMatrix(0, c);
        QCOMPARE(titles.join(u'|'),
                 QStringLiteral("Freq. (MHz)|Trunk|Delay|Lock Out|Tag|Priority"));
        QCOMPARE(g->TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(g->TextMatrix(100, 0), QStringLiteral("100"));
        // Bank 1 starts empty, so every frequency cell is blank.
        for (int r = 1; r <= 100; ++r)
            QCOMPARE(g->TextMatrix(r, 1), QString());
        // The title cell is white and the first data row is a light green. The fixed-cell colour
        // checked below is a third, different shade.
        QCOMPARE(g->model()->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(255, 255, 255));
        QCOMPARE(g->model()->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
                 QColor(239, 255, 239));
        QCOMPARE(g->BackColorFixed(), QColor(224, 255, 224));
        QCOMPARE(g->RowHeight(0), 495); // 500 twips in whole pixels
        // The cursor starts on the first frequency cell, not on the channel-number column.
        QCOMPARE(g->Row(), 1);
        QCOMPARE(g->Col(), 1);
    }

    // The splash must grow over time, leave the main window usable, and delete itself after a
    // double-click.
    void splashUnrollsAndClosesItself()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        QPointer<Splash> s = Splash::showOver(&w);
        QVERIFY(s->isVisible());
        QVERIFY(s->windowFlags() & Qt::FramelessWindowHint);
        const int start = s->height();
        // The "unroll" is seen as growth of more than 10 pixels in height within two seconds.
        QTRY_VERIFY_WITH_TIMEOUT(s->height() > start + 10, 2000);
        // The main window is usable meanwhile.
        f.enterFreq(1, QStringLiteral("146.52"));
        // Typing "146.52" is stored with four decimals. Getting that result while the splash is up
        // shows that input reaches the grid.
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("146.5200"));
        // A double-click closes it half a second later.
        QTest::mouseDClick(s.data(), Qt::LeftButton);
        // The wait allows for the half-second delay after the double-click, with room to spare.
        QTRY_VERIFY_WITH_TIMEOUT(s.isNull(), 2000);
    }

    // The whole menu bar, flattened by menuPaths, must match the expected list item for item.
    // Ampersands and padding spaces inside texts are part of what is compared.
    void menuTree()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        QStringList all;
        // Every top-level action is treated as having a menu. A plain action on the menu bar would
        // give menuPaths a null menu.
        for (QAction *top : w.menuBar()->actions())
            all << menuPaths(top->menu(), top->text());
        const QStringList expected = {
            "&File>&New",
            "&File>&Open",
            "&File>&Save",
            "&File>Save &As",
            "&File>&Import>Import &CSV File",
            "&File>&Export CSV Data",
            "&File>&Print...",
            "&File>E&xit",
            "&Edit>&Undo",
            "&Edit>&Redo",
            "&Edit>Cu&t",
            "&Edit>&Copy",
            "&Edit>&Paste",
            "&Edit>Paste Frequencies",
            "&Edit>&Delete                              Del",
            "&Edit>Cut Line(s)",
            "&Edit>Copy Line(s)",
            "&Edit>Paste Line(s)",
            "&Edit>Copy/Move/Swap Memory C&hannels",
            "&Edit>Copy/Move/Swap Memory &Banks",
            "&Edit>Shift Channel Up",
            "&Edit>Shift Channel Down",
            "&Edit>Select &All",
            "&Edit>&Find...",
            "&Edit>Replace",
            "&Edit>C&lear Current Bank",
            "&View>Bank: 1",
            "&View>Bank: 2",
            "&View>Bank: 3",
            "&View>Bank: 4",
            "&View>Bank: 5",
            "&View>Bank: 6",
            "&View>Bank: 7",
            "&View>Bank: 8",
            "&View>Bank: 9",
            "&View>Bank: 10",
            "&View>Dummy",
            "&View>Reset Table Width",
            "&Options>&Clear Selected Lines          Shift Del",
            "&Options>&Insert Empty Line",
            "&Options>Remove &All Empty Lines",
            "&Options>&Remove Selected Lines  ",
            "&Options>Clear All &Lockout Channels",
            "&Options>&Fill Down",
            "&Options>Fill Series",
            "&Options>Show Bank Empty Status",
            "&Options>Find &Duplicate Channels>in Current Bank",
            "&Options>Find &Duplicate Channels>in All Banks",
            "&Options>Remove D&uplicate Channels",
            "&Options>&Sort by Frequency >&Ascending",
            "&Options>&Sort by Frequency >&Descending",
            "&Options>&Easy Fill",
            "&Options>Chec&k Data In Table",
            "&Options>Table Tags Options>Center Memory Tags",
            "&Options>Table Tags Options>Justify Left",
            "PRO433/528>&Read Data From Scanner",
            "PRO433/528>&Send Data To Scanner",
            "Internet>RadioReference Webservice",
            "&Trunk>Talkgroups",
            "&Trunk>&System Settings",
            "Sea&rch>&Range Editor",
            "&Setup>&Bank Tags",
            "&Setup>Setup &Default Data",
            "&Help>Check for updates",
            "&Help>Read User Manual",
            "&Help>&Keyboard Shortcuts",
            "&Help>&About",
        };
        // The comparison is ordered, so moving, renaming or hiding a menu item fails this test.
        QCOMPARE(all, expected);
    }

    // Each row gives an action id, its shortcut as QKeySequence text (empty means none) and
    // whether it starts enabled.
    void shortcutsAndEnabledState_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("new") << "new"
                             << "" << true;
        QTest::newRow("save") << "save"
                              << "Ctrl+S" << true;
        QTest::newRow("undo") << "undo"
                              << "Ctrl+Z" << true;
        QTest::newRow("redo") << "redo"
                              << "Ctrl+Y" << false; // nothing to redo yet
        QTest::newRow("cut") << "cut"
                             << "Ctrl+X" << true;
        QTest::newRow("copy") << "copy"
                              << "Ctrl+C" << true;
        QTest::newRow("paste") << "paste"
                               << "Ctrl+V" << true;
        QTest::newRow("selectAll") << "selectAll"
                                   << "Ctrl+A" << true;
        QTest::newRow("find") << "find"
                              << "Ctrl+F" << true;
        QTest::newRow("replace") << "replace"
                                 << "Ctrl+R" << true;
        // Ctrl+D has one meaning: Shift Channel Down, as in the grid and the keyboard help.
        QTest::newRow("fillDown") << "fillDown"
                                  << "" << true;
        QTest::newRow("shiftDown") << "shiftDown"
                                   << "Ctrl+D" << true;
        QTest::newRow("shiftUp") << "shiftUp"
                                 << "Ctrl+U" << true;
        QTest::newRow("fillSeries") << "fillSeries"
                                    << "Ctrl+T" << true;
        QTest::newRow("read") << "readScanner"
                              << "F5" << false;
        QTest::newRow("send") << "sendScanner"
                              << "F6" << false;
        QTest::newRow("print") << "print"
                               << "" << true;
        QTest::newRow("talkgroups") << "talkgroups"
                                    << "" << true;
        QTest::newRow("trunkSettings") << "trunkSettings"
                                       << "" << true;
        QTest::newRow("rangeEditor") << "rangeEditor"
                                     << "" << true;
        QTest::newRow("updates") << "checkUpdates"
                                 << "" << true;
        QTest::newRow("about") << "about"
                               << "" << true;
    }
    // Each row starts a fresh window, so enabled states are those right after start-up.
    void shortcutsAndEnabledState()
    {
        QFETCH(QString, id);
        QFETCH(QString, shortcut);
        QFETCH(bool, enabled);
        GuiFixture f;
        MainWindow &w = f.start();
        QAction *a = w.action(id);
        QVERIFY(a);
        // QKeySequence::toString() gives text such as "Ctrl+S", and an empty string when no
        // shortcut is set.
        QCOMPARE(a->shortcut().toString(), shortcut);
        // For both scanner actions, the data row's false is replaced by the run-time answer, so
        // these rows pass whether or not the communication window is present.
        if (id.endsWith(QLatin1String("Scanner")))
            enabled = ScannerCommands::available(); // the communication window is optional
        QCOMPARE(a->isEnabled(), enabled);
    }

    // Both toolbar rows must hold the expected buttons and separators in order, every button must
    // have an icon, and row 2 must sit below row 1.
    void toolbarRows()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        QStringList withoutIcon;
        auto tips = [&](int row) {
            QStringList l;
            for (QAction *a : w.toolbarRow(row)->actions()) {
                l << (a->isSeparator() ? QStringLiteral("|") : a->toolTip());
                if (!a->isSeparator() && a->icon().isNull())
                    withoutIcon << a->toolTip();
            }
            return l.join(u';');
        };
        QCOMPARE(tips(1),
                 QStringLiteral(
                     "Open System File;Save;|;Cut;Copy;Paste;|;Clear Selected Lines;"
                     "Insert Empty Line;|;Remove Empty Lines;Remove Selected Lines;|;Fill Down;"
                     "Fill Series;Fill Line with default data;|;Read data from scanner;"
                     "Send data to scanner;|;Get Help"));
        QCOMPARE(tips(2),
                 QStringLiteral(
                     "Print;|;Cut Line;Copy Line;Paste Lines;|;Move Channel Down;Move Channel Up;|;"
                     "Delete;|;Name Justify Center;Sort Freq Ascending;Sort Freq Descending;|;"
                     "Find Duplicate;Remove Duplicates"));
        QVERIFY(withoutIcon.isEmpty());
        // A larger y means row 2 lies below row 1, so the rows are stacked rather than placed side
        // by side.
        QVERIFY(w.toolbarRow(2)->y() > w.toolbarRow(1)->y());
        // A toolbar button runs its menu command.
        QAction *saveButton = w.toolbarRow(1)->actions().at(1);
        // An empty queued name answers the file dialog as cancelled. Exactly one dialog request
        // shows that the button ran the Save command for the untitled document.
        f.dialogs.nextNames << QString();
        saveButton->trigger();
        QCOMPARE(f.dialogs.asked.size(), 1);
    }

    // Settings written before start-up must be applied: the scanner model, the window placement,
    // the column widths and the alignment, with out-of-range values clamped.
    void storedSettingsAtStartUp()
    {
        GuiFixture f;
        // sync() flushes the value before start, so the window reads the stored model.
        f.registry.write_text(QStringLiteral("scanmodel"), QStringLiteral("7"));
        f.registry.sync();
        f.folders.create();
        QVERIFY(write_window_dat(f.settingsFile(QStringLiteral("window.dat")),
                                 {true, 1500, 1200, 12000, 6000, 0}));
        QVERIFY(write_column_widths(f.settingsFile(QStringLiteral("tabw785.ini")),
                                    {50, 1500, 1500, 1500, 9000, 1500}));
        writeFile(f.settingsFile(QStringLiteral("setup.ini")), "[setup]\r\nalign=7\r\n");
        MainWindow &w = f.start();
        // A stored model of 7 is clamped to 2, and the title then names a different scanner.
        QCOMPARE(w.document().subModel, 2); // clamped
        QCOMPARE(w.windowTitle(), QStringLiteral("JOV433 for Radioshack PRO2051 - [ Untitled ]"));
        // Stored state 0 means the window opens normal, not maximized, at the stored size.
        QVERIFY(!(w.windowState() & Qt::WindowMaximized));
        QCOMPARE(w.size(), QSize(800, 400));
        QCOMPARE(w.memtabel()->ColWidth(1), 105);  // 100 twips, in whole pixels
        QCOMPARE(w.memtabel()->ColWidth(5), 7005); // 7000 twips
        QCOMPARE(w.memtabel()->ColAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(w.settings().value(QStringLiteral("align")), 0);
        // The placement goes back unchanged at shutdown.
        QVERIFY(w.close());
        const WindowPlacement p = read_window_dat(f.settingsFile(QStringLiteral("window.dat")));
        QCOMPARE(QList<int>({p.left, p.top, p.width, p.height, p.state}),
                 QList<int>({1500, 1200, 12000, 6000, 0}));
    }

    void placementOnAScreen_data()
    {
        QTest::addColumn<QRect>("wanted");
        QTest::addColumn<QRect>("placed");
        // Two screens side by side: 1024 x 768, then 1280 x 1024.
        QTest::newRow("on the first screen")
            << QRect(100, 80, 800, 400) << QRect(100, 80, 800, 400);
        QTest::newRow("on the second screen")
            << QRect(1500, 500, 600, 400) << QRect(1500, 500, 600, 400);
        QTest::newRow("larger than its screen, corner on it")
            << QRect(10, 10, 3000, 2000) << QRect(10, 10, 3000, 2000);
        // The second screen ends at x 2304, so a corner at 2300 leaves too little to grab. The
        // window is centred on the first screen: (1024 - 600) / 2 = 212 and (768 - 400) / 2 = 184.
        QTest::newRow("corner too near the right edge to grab")
            << QRect(2300, 100, 600, 400) << QRect(212, 184, 600, 400);
        // Off to the left falls back to the same centring, giving 212 and 184.
        QTest::newRow("left of every screen")
            << QRect(-700, 100, 600, 400) << QRect(212, 184, 600, 400);
        // Too large to centre on the first screen, the window is shrunk to fill that screen
        // exactly.
        QTest::newRow("far off, larger than the first screen")
            << QRect(32767, 32767, 2000, 900) << QRect(0, 0, 1024, 768);
    }
    void placementOnAScreen()
    {
        QFETCH(QRect, wanted);
        QFETCH(QRect, placed);
        QCOMPARE(on_a_screen(wanted, {QRect(0, 0, 1024, 768), QRect(1024, 0, 1280, 1024)}), placed);
        // With no screens known, the wanted rectangle is returned unchanged.
        QCOMPARE(on_a_screen(wanted, {}), wanted);
    }

    // Each window.dat here has one number per line, padded with spaces and ending in CRLF, in the
    // order left, top, width, height, state.
    void damagedPlacementComesBackOnScreen_data()
    {
        QTest::addColumn<QByteArray>("windowDat");
        QTest::newRow("off every screen")
            << QByteArray(" 99999999 \r\n 99999999 \r\n 9000 \r\n 6000 \r\n 0 \r\n");
        // Adding any width to a left this close to 2147483647 overflows int.
        QTest::newRow("left near the largest number")
            << QByteArray(" 2147483641 \r\n 1200 \r\n 9000 \r\n 6000 \r\n 0 \r\n");
        // 20000000000 does not fit in an int, and width and height are at the int maximum.
        QTest::newRow("largest size")
            << QByteArray(" 20000000000 \r\n 0 \r\n 2147483647 \r\n 2147483647 \r\n 0 \r\n");
    }
    // Whatever the damage, the window must open normal, with its corner on the primary screen and
    // fitting inside that screen.
    void damagedPlacementComesBackOnScreen()
    {
        QFETCH(QByteArray, windowDat);
        GuiFixture f;
        f.folders.create();
        writeFile(f.settingsFile(QStringLiteral("window.dat")), windowDat);
        MainWindow &w = f.start();
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(!(w.windowState() & Qt::WindowMaximized));
        QVERIFY(screen.contains(w.geometry().topLeft()));
        QVERIFY(w.width() <= screen.width() && w.height() <= screen.height());
        // Shutdown writes the place it was put at, so the next start finds it there too.
        QVERIFY(w.close());
        const WindowPlacement p = read_window_dat(f.settingsFile(QStringLiteral("window.dat")));
        // Grid::toPixels turns the stored units back into pixels, so the written corner can be
        // checked against the screen.
        QVERIFY(screen.contains(QPoint(Grid::toPixels(p.left), Grid::toPixels(p.top))));
    }

    // Cancelling the save prompt must keep the window, its data, its modified flag and its backup
    // timer, and must write no settings.
    void shutdownCancelKeepsWindowAndData()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        QVERIFY(w.document().modified());
        // Answers are used in order, one per prompt. Cancel answers the single "Save data?"
        // question.
        f.prompter.answers << Prompter::Cancel;
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(f.prompter.questions, QStringList{QStringLiteral("Save data?")});
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("146.5200"));
        QVERIFY(w.document().modified());
        // setup.ini does not exist here, so its absence shows that a cancelled close writes no
        // settings.
        QVERIFY(!QFileInfo::exists(f.settingsFile(QStringLiteral("setup.ini"))));
        QVERIFY(w.files().backupTimer().isActive());
        // Yes with a Save As that is cancelled: nothing is saved, so the window stays too.
        f.prompter.answers << Prompter::Yes;
        f.dialogs.nextNames << QString();
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
    }

    // A close after a save must write lastfile.ini, setup.ini, the column widths, the placement,
    // the bank names, the default data and the registry folders.
    void shutdownWritesSettings()
    {
        GuiFixture f;
        f.folders.create();
        writeFile(f.settingsFile(QStringLiteral("setup.ini")),
                  "[setup]\r\nloadlast=1\r\nbackupdelay=250\r\n");
        MainWindow &w = f.start();
        const QString file = f.path(QStringLiteral("mine.rsm"));
        f.enterFreq(1, QStringLiteral("146.52"));
        f.dialogs.nextNames << file;
        QVERIFY(w.files().save());
        w.memtabel()->setColWidth(5, 3000);
        QVERIFY(w.close());
        // The saved path is written in the local 8-bit encoding, so it is compared the same way.
        QCOMPARE(readAll(f.settingsFile(QStringLiteral("lastfile.ini"))).trimmed(),
                 file.toLocal8Bit());
        const QByteArray setup = readAll(f.settingsFile(QStringLiteral("setup.ini")));
        // The rewritten setup.ini starts with the section header and then ffont, whatever order
        // the input file used.
        QVERIFY(setup.startsWith("[setup]\r\nffont=1\r\n"));
        QVERIFY(setup.contains("\r\nbackupdelay=99\r\n"));
        QVERIFY(setup.contains("\r\nloadlast=1\r\n"));
        QVERIFY(setup.contains("\r\nremtags=0\r\n"));
        QCOMPARE(read_column_widths(f.settingsFile(QStringLiteral("tabw785.ini"))).value(4), 3000);
        const WindowPlacement p = read_window_dat(f.settingsFile(QStringLiteral("window.dat")));
        QVERIFY(p.present);
        // This start had no window.dat and opened maximized, and state 2 records that.
        QCOMPARE(p.state, 2);
        // The first line of names.dat is the first bank's name.
        QCOMPARE(readAll(f.settingsFile(QStringLiteral("names.dat"))).split('\n').first().trimmed(),
                 QByteArray("Bank: 1"));
        QCOMPARE(read_defdata(f.settingsFile(QStringLiteral("defdata.ini"))), DefaultData());
        // "nonex" is only the fallback returned when a key is absent. Both keys must hold the
        // settings folder instead.
        RegistryStore reg = RegistryStore::onFile(f.path(QStringLiteral("registry.ini")));
        QCOMPARE(reg.read_registry_value(QStringLiteral("savedir"), QStringLiteral("nonex")),
                 f.folders.settings);
        QCOMPARE(reg.read_registry_value(QStringLiteral("backdir"), QStringLiteral("nonex")),
                 f.folders.settings);
    }

    // Settings files that cannot be written are named in one message; the window still closes.
    void shutdownTellsUnwrittenSettings()
    {
        // A directory sitting at a file's path cannot be replaced by a file, so these two settings
        // fail to save while the others succeed.
        GuiFixture f;
        f.folders.create();
        // A folder where a file belongs cannot be written over.
        for (const char *file : {"names.dat", "window.dat"})
            QVERIFY(QDir().mkpath(f.settingsFile(QLatin1String(file))));
        MainWindow &w = f.start();
        QVERIFY(w.close());
        // Both failures must be reported in one message, not one message each.
        QCOMPARE(f.prompter.messages.size(), 1);
        const QString text = f.prompter.messages.first();
        QVERIFY2(text.startsWith(QStringLiteral("These settings files could not be written in ")),
                 qPrintable(text));
        // The failed names appear one per line, in this order.
        QVERIFY(text.contains(QStringLiteral("\nnames.dat\nwindow.dat\n")));
        QVERIFY(!text.contains(QStringLiteral("setup.ini")));
        // setup.ini is still written, so one failure does not stop the other files.
        QVERIFY(QFileInfo::exists(f.settingsFile(QStringLiteral("setup.ini"))));
    }

    // With loadlast on, the file saved before shutdown reopens at the next start. If that file is
    // gone, one message is shown and loadlast is switched off and saved as 0.
    void loadLastFile()
    {
        GuiFixture f;
        f.folders.create();
        writeFile(f.settingsFile(QStringLiteral("setup.ini")), "[setup]\r\nloadlast=1\r\n");
        // First run: save a file; the shutdown remembers it.
        {
            MainWindow &w = f.start();
            f.enterFreq(1, QStringLiteral("146.52"));
            f.dialogs.nextNames << f.path(QStringLiteral("last.rsm"));
            QVERIFY(w.files().save());
            QVERIFY(w.close());
        }
        MainWindow &w = f.start();
        // Loading is deferred to a timer, so the test must wait for the file name instead of
        // checking it at once.
        QVERIFY(w.files().loadLastTimer().isActive());
        QTRY_COMPARE(w.document().fileName, f.path(QStringLiteral("last.rsm")));
        QCOMPARE(f.grid()->TextMatrix(1, 1), QStringLiteral("146.5200"));
        // A successful reload shows no message.
        QVERIFY(f.prompter.messages.isEmpty());

        // A remembered file that is gone: one message, and loadlast is off until the end.
        QVERIFY(QFile::remove(f.path(QStringLiteral("last.rsm"))));
        // The file was removed while this window had it open. Closing remembers it again for the
        // next start.
        QVERIFY(w.close());
        MainWindow &w2 = f.start();
        // Loading runs from the timer, so the message is waited for.
        QTRY_COMPARE(f.prompter.messages.size(), 1);
        QVERIFY(f.prompter.messages.first().startsWith(QStringLiteral("Not a valid file! Line: ")));
        QCOMPARE(w2.settings().value(QStringLiteral("loadlast")), 0);
        QVERIFY(w2.close());
        QVERIFY(
            readAll(f.settingsFile(QStringLiteral("setup.ini"))).contains("\r\nloadlast=0\r\n"));
    }

    // Each row gives the page the server returns and the one message expected, where an empty
    // string means no message.
    void updateCheck_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("message");
        // This LATESTVERSION is treated as current, so the user is told they are up to date.
        QTest::newRow("latest") << QByteArray("PRODUCT=JOV433\r\nLATESTVERSION=1.22.01\r\n")
                                << "You are running the latest release.";
        QTest::newRow("newer")
            << QByteArray("LATESTVERSION=1.23.00\r\n")
            << "A new version is now available!\nYou can download the latest version of "
               "JOV433 from:\nhttp://maker.example/downloads";
        // With no LATESTVERSION line, the check ends without any message.
        QTest::newRow("no version line") << QByteArray("nothing here") << "";
    }
    // Triggered from the menu, the check fetches the configured URL once and finishes before
    // trigger() returns.
    void updateCheck()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, message);
        // The server is made before the fixture, so its port is known when the URL is written to
        // the registry.
        TinyHttpServer server(page);
        QVERIFY(server.listen(QHostAddress::LocalHost));
        GuiFixture f;
        // updateurl is the address fetched. siteurl is the address quoted in the "newer" message.
        f.registry.write_text(QStringLiteral("updateurl"), server.url());
        f.registry.write_text(QStringLiteral("siteurl"),
                              QStringLiteral("http://maker.example/downloads"));
        MainWindow &w = f.start();
        // The spy is attached before the trigger, so a signal emitted inside trigger() is counted.
        QSignalSpy done(&w.help(), &HelpCommands::updateCheckFinished);
        // From the menu the check runs at once and has its answer when the command returns.
        w.action(QStringLiteral("checkUpdates"))->trigger();
        // Both counts are exact right after trigger(), with no waiting, which shows the request
        // and its answer happened synchronously.
        QCOMPARE(done.size(), 1);
        QCOMPARE(server.requests.size(), 1);
        // The request path comes from TinyHttpServer::url().
        QVERIFY(server.requests.first().startsWith("GET /jov433/status.txt "));
        QCOMPARE(f.prompter.messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A failed connection and a missing URL must both be silent at start-up. The menu command must
    // explain the missing URL.
    void updateCheckWithoutServer()
    {
        // A port with nobody listening: silent.
        QTcpServer probe;
        // Listening and then closing picks a free port that nothing answers on, so the connection
        // is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        GuiFixture f;
        f.folders.create();
        // vstart=1 makes start-up schedule the check itself.
        writeFile(f.settingsFile(QStringLiteral("setup.ini")), "[setup]\r\nvstart=1\r\n");
        f.registry.write_text(QStringLiteral("updateurl"),
                              QStringLiteral("http://127.0.0.1:%1/status.txt").arg(port));
        MainWindow &w = f.start();
        QVERIFY(w.help()
                    .updateTimer()
                    .isActive()); // vstart: the check runs on its own one second after start-up
        QSignalSpy done(&w.help(), &HelpCommands::updateCheckFinished);
        // The automatic check finishes with a failed connection and shows no message.
        QVERIFY(done.wait(5000));
        QVERIFY(f.prompter.messages.isEmpty());
        // No address configured: the menu command says so in a user's words, the start-up check
        // stays silent.
        f.registry.write_text(QStringLiteral("updateurl"), QString());
        // false runs the check as the start-up check does, so the missing URL is not reported.
        w.help().checkForUpdates(false);
        QVERIFY(f.prompter.messages.isEmpty());
        // Run from the menu, the same missing URL gives the one explaining message.
        w.action(QStringLiteral("checkUpdates"))->trigger();
        QCOMPARE(f.prompter.messages,
                 QStringList{QStringLiteral("Checking for updates is not set up in this copy.")});
        // Three finishes are counted: the timed check, the silent call and the menu call. So a
        // check that fetches nothing still emits updateCheckFinished.
        QCOMPARE(done.size(), 3);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The class is declared in this
// .cpp file, so its moc output is included below.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
