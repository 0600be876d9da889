// Screen readers and the keyboard: every control of every window has a name, the grid tells its
// current cell and the shown bank, the tab order follows what the eye sees.
#include "gui_fixture.h"

#include "gui/platform/accessibility.h"
#include "gui/shell/bank_tab_strip.h"
#ifdef HAVE_JOV_COMMS
#include "gui/comms/kloon433.h"
#endif
#ifdef HAVE_JOV_WEBIMPORT
#include "gui/webimport/frm_import_rr.h"
#endif

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace jov;

namespace {

// ---------------------------------------------------------------- the walk

// Parts Qt builds into its composite controls; tab pages and scroll-area contents are not such
// parts.
bool insideQtPart(const QWidget *w, const QWidget *window)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        const QString name = p->objectName();
        if (name == QLatin1String("qt_scrollarea_hcontainer") ||
            name == QLatin1String("qt_scrollarea_vcontainer") || qobject_cast<const QTabBar *>(p) ||
            qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    }
    return false;
}

// A control the user operates (as opposed to labels, frames and a composite control's parts).
bool interactive(const QWidget *w, const QWidget *window)
{
    if (qobject_cast<const QScrollBar *>(w) || qobject_cast<const QHeaderView *>(w) ||
        insideQtPart(w, window))
        return false;
    if (qobject_cast<const QLineEdit *>(w))
        return !qobject_cast<const QComboBox *>(w->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox *>(w->parentWidget());
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTabBar *>(w);
}

QString withoutAccessKeys(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.trimmed();
}

// What the control is called: its own accessible name, or a button's caption.
QString nameOf(const QWidget *w)
{
    if (!w->accessibleName().isEmpty())
        return w->accessibleName();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return withoutAccessKeys(b->text());
    if (auto *bar = qobject_cast<const QTabBar *>(w)) {
        for (int i = 0; i < bar->count(); ++i)
            if (withoutAccessKeys(bar->tabText(i)).isEmpty())
                return {};
        return QStringLiteral("tabs");
    }
    return {};
}

QString describe(const QWidget *w)
{
    QString path;
    for (const QObject *o = w; o; o = o->parent())
        path.prepend(u'/' + QString::fromLatin1(o->metaObject()->className()) + u'(' +
                     o->objectName() + u')');
    return path;
}

// The shown, enabled controls of a window that a screen reader would announce without a name,
// or that Tab does not reach.
// Every page of a tab widget is looked at.
QStringList unnamedControls(QWidget *window)
{
    QStringList found;
    auto check = [&] {
        QList<QWidget *> all = window->findChildren<QWidget *>();
        all.prepend(window);
        for (QWidget *w : all) {
            if (!w->isVisible() || !w->isEnabled() || w->window() != window ||
                !interactive(w, window))
                continue;
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
            const QString spoken = iface ? iface->text(QAccessible::Name) : QString();
            if (nameOf(w).isEmpty() || spoken.isEmpty())
                found << QStringLiteral("no name: ") + describe(w);
            // A tool bar's buttons repeat menu commands; the radio buttons of a group are one
            // stop (the arrow keys move between them); everything else takes Tab.
            auto *button = qobject_cast<QAbstractButton *>(w);
            const bool inGroup =
                button && button->isCheckable() && (button->autoExclusive() || button->group());
            if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus && !inGroup &&
                !qobject_cast<QToolBar *>(w->parentWidget()))
                found << QStringLiteral("no Tab: ") + describe(w);
        }
    };
    check();
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        const int was = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            check();
        }
        tabs->setCurrentIndex(was);
    }
    found.removeDuplicates();
    return found;
}

// The access key of a caption: the character after a lone "&".
QChar keyOf(const QString &caption)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(?<!&)(?:&&)*&([^&])")).match(caption);
    return m.hasMatch() ? m.captured(1).at(0).toLower() : QChar();
}

// Captions of one window (or menu) that share an access key: "x: first / second".
QStringList keyClashes(const QList<QString> &captions)
{
    QMap<QChar, QStringList> byKey;
    for (const QString &c : captions)
        if (const QChar k = keyOf(c); !k.isNull())
            byKey[k] << c;
    QStringList out;
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        if (it.value().size() > 1)
            out << QString(it.key()) + QStringLiteral(": ") +
                       it.value().join(QStringLiteral(" / "));
    return out;
}

// Every caption Alt+key can reach in a window: buttons, labels of fields, tab pages, and the
// menu bar's titles. A shown push button without a key is reported too (a window may have more
// tick boxes and options than there are letters; its commands come first).
QStringList windowKeyClashes(QWidget *window)
{
    QList<QString> captions;
    QStringList out;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window || insideQtPart(w, window))
            continue;
        auto *b = qobject_cast<QAbstractButton *>(w);
        auto *l = qobject_cast<QLabel *>(w);
        const QString text = b ? b->text() : l && l->buddy() ? l->text() : QString();
        if (!text.trimmed().isEmpty() && w->isVisible() && qobject_cast<QPushButton *>(w) &&
            keyOf(text).isNull())
            out << QStringLiteral("no access key: ") + text;
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && !qobject_cast<QToolButton *>(b))
            captions << b->text();
        else if (auto *l = qobject_cast<QLabel *>(w); l && l->buddy())
            captions << l->text();
        else if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                captions << tabs->tabText(i);
        else if (auto *bar = qobject_cast<QMenuBar *>(w))
            for (QAction *a : bar->actions())
                captions << a->text();
    }
    return out + keyClashes(captions);
}

// Runs `command`; every window it opens (modal or not) is walked and closed.
QStringList walkWindowsOpenedBy(const std::function<void()> &command, QStringList *opened)
{
    QStringList problems;
    visitOpenedWindows(command, [&](QWidget *w) {
        *opened << (w->windowTitle().isEmpty() ? w->objectName() : w->windowTitle());
        for (const QString &p : unnamedControls(w))
            problems << w->windowTitle() + QStringLiteral(": ") + p;
        for (const QString &p : windowKeyClashes(w))
            problems << w->windowTitle() + QStringLiteral(": access key ") + p;
    });
    return problems;
}

// ---------------------------------------------------------------- the grid's table

QAccessibleInterface *cellOf(Grid *grid, int row, int col)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    return table && table->tableInterface() ? table->tableInterface()->cellAt(row - 1, col - 1)
                                            : nullptr;
}

// The cell the table interface reports as focused: the one a screen reader reads out.
QAccessibleInterface *focusedCell(Grid *grid)
{
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
    QAccessibleInterface *cell = table ? table->focusChild() : nullptr;
    return cell && cell->role() == QAccessible::Cell ? cell : nullptr;
}

QString headerOf(QAccessibleInterface *cell, bool column)
{
    QAccessibleTableCellInterface *c = cell ? cell->tableCellInterface() : nullptr;
    if (!c)
        return QStringLiteral("<no cell>");
    const QList<QAccessibleInterface *> h = column ? c->columnHeaderCells() : c->rowHeaderCells();
    return h.isEmpty() ? QStringLiteral("<no header>") : h.first()->text(QAccessible::Name);
}

QList<QWidget *> tabChain(QWidget *start, int steps)
{
    QList<QWidget *> chain;
    for (QWidget *w = start; w && chain.size() < steps; w = w->nextInFocusChain()) {
        if (chain.contains(w))
            break;
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisible() && w->isEnabled())
            chain << w;
    }
    return chain;
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTestCase(); }

    // The main window in its states: frequency column, a switch column, the tag column with the
    // easy-tag lists.
    void mainWindowControlsHaveNames()
    {
        GuiFixture f;
        f.folders.create();
        writeFile(f.settingsFile(QStringLiteral("setup.ini")), "[setup]\r\noption9=1\r\n");
        MainWindow &w = f.start();
        QCoreApplication::processEvents();
        QVERIFY2(unnamedControls(&w).isEmpty(), qPrintable(unnamedControls(&w).join(u'\n')));
        QCOMPARE(f.editor()->editBox()->accessibleName(), QStringLiteral("Freq. (MHz)"));
        QCOMPARE(f.editor()->editBox()->accessibleDescription(), f.editor()->helpTextOf(FieldFreq));

        f.click(3, f.column(FieldLockout));
        QCoreApplication::processEvents();
        QVERIFY(f.editor()->optionPanel()->isVisible());
        QVERIFY2(unnamedControls(&w).isEmpty(), qPrintable(unnamedControls(&w).join(u'\n')));

        f.click(3, f.column(FieldTag));
        QCoreApplication::processEvents();
        QVERIFY(f.editor()->tableTagList()->isVisible());
        QVERIFY2(unnamedControls(&w).isEmpty(), qPrintable(unnamedControls(&w).join(u'\n')));
        QCOMPARE(f.editor()->editBox()->accessibleName(), QStringLiteral("Tag"));

        // The toolbar buttons: named by their command, described by their tool tip.
        const QList<QToolButton *> buttons = w.toolbarRow(1)->findChildren<QToolButton *>();
        QToolButton *open = nullptr;
        for (QToolButton *b : buttons)
            if (b->defaultAction() && b->defaultAction()->objectName() == QLatin1String("open"))
                open = b;
        QVERIFY(open);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(open);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Open System File"));
        QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Open System File"));
    }

    // Each menu's items, and the menu bar's titles, have access keys of their own.
    void menuAccessKeysAreUnique()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        QStringList problems;
        std::function<void(QMenu *)> walk = [&](QMenu *menu) {
            QList<QString> captions;
            for (QAction *a : menu->actions()) {
                captions << a->text();
                if (a->menu())
                    walk(a->menu());
            }
            for (const QString &p : keyClashes(captions))
                problems << menu->title() + QStringLiteral(": ") + p;
        };
        QList<QString> titles;
        for (QAction *top : w.menuBar()->actions()) {
            titles << top->text();
            walk(top->menu());
        }
        problems += keyClashes(titles);
        problems += windowKeyClashes(&w);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

#ifdef HAVE_JOV_WEBIMPORT
    // The web-service import window is a window to a screen reader; its two trees, two button
    // pairs and two View buttons have names of their own; its lists are named by their labels
    // and hold their choice as the value.
    void importWindowIsNamedForScreenReaders()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        w.action(QStringLiteral("webservice"))->trigger();
        auto *window = w.findChild<FrmImportRR *>();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::processEvents();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), window->windowTitle());

        QStringList names;
        for (QWidget *c : window->findChildren<QWidget *>()) {
            if (!interactive(c, window) || qobject_cast<QTabBar *>(c))
                continue;
            QAccessibleInterface *ci = QAccessible::queryAccessibleInterface(c);
            names << ci->text(QAccessible::Name);
        }
        QStringList repeated;
        for (const QString &n : std::as_const(names))
            if (names.count(n) > 1 && !repeated.contains(n))
                repeated << n;
        QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(u", ")));

        QList<QComboBox *> lists = window->findChildren<QComboBox *>();
        QComboBox *country = nullptr;
        for (QComboBox *c : lists)
            if (c->findText(QStringLiteral("Canada")) >= 0)
                country = c;
        QVERIFY(country);
        country->setCurrentIndex(country->findText(QStringLiteral("Canada")));
        QAccessibleInterface *ci = QAccessible::queryAccessibleInterface(country);
        QCOMPARE(ci->text(QAccessible::Name), QStringLiteral("Country"));
        QCOMPARE(ci->text(QAccessible::Value), QStringLiteral("Canada"));
        QVERIFY(names.contains(QStringLiteral("Import In Bank")));
        window->close();
    }
#endif

    // The bank tabs are page tabs of a page-tab list: named by their caption, the shown bank
    // selected, and pressing one shows its bank.
    void bankTabsArePageTabs()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(w.bankTabs());
        QVERIFY(strip);
        QCOMPARE(strip->role(), QAccessible::PageTabList);
        QAccessibleInterface *first = QAccessible::queryAccessibleInterface(w.bankTabs()->tab(0));
        QAccessibleInterface *third = QAccessible::queryAccessibleInterface(w.bankTabs()->tab(2));
        QVERIFY(first && third);
        QCOMPARE(first->role(), QAccessible::PageTab);
        QCOMPARE(third->text(QAccessible::Name), w.bankTabs()->tabText(2));
        QVERIFY(first->state().selected);
        QVERIFY(!third->state().selected);
        QVERIFY(!third->state().checkable);
        QVERIFY(third->actionInterface());
        third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(w.document().currentBank, 2);
        QVERIFY(third->state().selected);
        QVERIFY(!first->state().selected);
    }

    // Every window the menu commands open, modal or beside the main window.
    void everyDialogHasNames()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        f.enterFreq(1, QStringLiteral("146.52"));
        f.enterTag(1, QStringLiteral("Simplex"));
        // Commands that leave the program or the machine: the browser, the network, the exit.
        const QStringList skipped = {QStringLiteral("exit"), QStringLiteral("manual"),
                                     QStringLiteral("checkUpdates")};
        QStringList problems, opened;
        for (const QString &id : w.actionIds()) {
            QAction *a = w.action(id);
            if (skipped.contains(id) || !a || !a->isEnabled())
                continue;
            // Questions get Yes; a save on the way gets a file, so the command goes on.
            f.prompter.answers.clear();
            f.dialogs.nextNames = QStringList{f.path(id + QStringLiteral(".rsm"))};
            problems += walkWindowsOpenedBy([a] { a->trigger(); }, &opened);
            QVERIFY2(w.isVisible(), qPrintable(id));
        }
#ifdef HAVE_JOV_COMMS
        // The communication window, also where the menu does not open it in this build.
        for (Kloon433::Mode mode : {Kloon433::Mode::Read, Kloon433::Mode::Send}) {
            AppContext ctx = w.context();
            problems += walkWindowsOpenedBy([&] { Kloon433::run(&w, ctx, mode); }, &opened);
        }
#endif
        qInfo("windows looked at: %s", qPrintable(opened.join(QStringLiteral(", "))));
        for (const QString &p : std::as_const(problems))
            qWarning("%s", qPrintable(p));
        QVERIFY(problems.isEmpty());
    }

    // The grid's table interface: column header, row header (channel number) and text of the
    // current cell, while typing, after Enter and after a bank switch.
    void gridTellsCurrentCell()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        Grid *grid = f.grid();
        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        const int freq = f.column(FieldFreq);
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(table && table->tableInterface());
        // The grid is named as the bank's tab.
        QCOMPARE(table->text(QAccessible::Name), w.bankTabs()->tabText(0));

        f.click(4, freq);
        f.type(QStringLiteral("146.52"));
        QAccessibleInterface *cell = focusedCell(grid);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("146.52"));
        QCOMPARE(headerOf(cell, true), QStringLiteral("Freq. (MHz)"));
        QCOMPARE(headerOf(cell, false), QStringLiteral("4"));
        QCOMPARE(cell->text(QAccessible::Description),
                 QStringLiteral("Enter frequency. Use <ENTER> to jump to next channel."));

        // Enter stores the canonical form and goes on to the next channel.
        f.key(Qt::Key_Return);
        QCOMPARE(cellOf(grid, 4, freq)->text(QAccessible::Name), QStringLiteral("146.5200"));
        cell = focusedCell(grid);
        QVERIFY(cell);
        QCOMPARE(headerOf(cell, false), QStringLiteral("5"));
        QCOMPARE(headerOf(cell, true), QStringLiteral("Freq. (MHz)"));

        // A channel in bank 2; then the switch to bank 2 from bank 1.
        w.viewBankActions().at(1)->trigger();
        f.enterFreq(1, QStringLiteral("155.1"));
        w.viewBankActions().at(0)->trigger();
        grid->setFocus();
        f.click(7, freq);
        w.viewBankActions().at(1)->trigger();
        const QString bank2 = w.bankTabs()->tabText(1);
        QVERIFY(bank2.startsWith(QLatin1String("2: ")));
        QCOMPARE(table->text(QAccessible::Name), bank2);
        cell = focusedCell(grid);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("155.1000"));
        QCOMPARE(headerOf(cell, false), QStringLiteral("101"));
        QCOMPARE(headerOf(cell, true), QStringLiteral("Freq. (MHz)"));
    }

    // The talkgroup window's grid is named after the bank its tab shows.
    void talkgroupGridNamesItsBank()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        QAction *talkgroups = w.action(QStringLiteral("talkgroups"));
        if (!talkgroups || !talkgroups->isEnabled())
            QSKIP("the talkgroup window is not part of this build");
        QStringList names, tabs;
        QTimer::singleShot(0, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            auto *grid = dialog ? dialog->findChild<Grid *>() : nullptr;
            auto *bar = dialog ? dialog->findChild<QTabBar *>() : nullptr;
            if (grid && bar) {
                for (int i : {0, 3}) {
                    bar->setCurrentIndex(i);
                    names << QAccessible::queryAccessibleInterface(grid)->text(QAccessible::Name);
                    tabs << bar->tabText(i);
                }
            }
            if (auto *d = qobject_cast<QDialog *>(dialog))
                d->reject();
        });
        talkgroups->trigger();
        QCOMPARE(names.size(), 2);
        for (int i = 0; i < 2; ++i)
            QVERIFY2(names[i].endsWith(tabs[i]), qPrintable(names[i]));
        QVERIFY(names[0] != names[1]);
    }

    // The keyboard reaches every control of the main window: Tab from the bank tabs through the
    // cell editor to the grid, Ctrl+Tab out of the grid (where Tab moves between cells).
    void mainWindowKeyboard()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        QToolButton *firstTab = w.bankTabs()->tab(0);
        const QList<QWidget *> chain = tabChain(firstTab, 40);
        const qsizetype box = chain.indexOf(f.editor()->editBox());
        const qsizetype grid = chain.indexOf(f.grid());
        QVERIFY(box > 0 && grid > box);
        for (int i = 0; i < w.bankTabs()->count(); ++i)
            QVERIFY(chain.indexOf(w.bankTabs()->tab(i)) < box);

        f.grid()->setFocus();
        QTRY_VERIFY(f.grid()->hasFocus());
        const int col = f.grid()->Col();
        f.key(Qt::Key_Tab);
        QCOMPARE(f.grid()->Col(), col + 1);
        QVERIFY(f.grid()->hasFocus());
        f.key(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(!f.grid()->hasFocus());
        QCOMPARE(f.grid()->Col(), col + 1);

        // Every tool-bar button and popup item is a menu command as well.
        QList<QAction *> inMenus;
        std::function<void(QMenu *)> collect = [&](QMenu *m) {
            for (QAction *a : m->actions()) {
                inMenus << a;
                if (a->menu())
                    collect(a->menu());
            }
        };
        for (QAction *a : w.menuBar()->actions())
            if (a->menu())
                collect(a->menu());
        QList<QAction *> mirrored = w.popupMenu()->actions();
        for (int row : {1, 2})
            mirrored += w.toolbarRow(row)->actions();
        for (QAction *a : std::as_const(mirrored)) {
            if (a->isSeparator())
                continue;
            QVERIFY2(inMenus.contains(w.action(a->objectName())), qPrintable(a->text()));
        }
    }

    // The helper itself on a window written without names or buddies.
    void namesFromLabels()
    {
        QDialog d;
        auto *outer = new QVBoxLayout(&d);
        auto *form = new QFormLayout;
        auto *formEdit = new QLineEdit;
        form->addRow(QStringLiteral("&Frequency:"), formEdit);
        outer->addLayout(form);
        auto *grid = new QGridLayout;
        auto *gridLabel = new QLabel(QStringLiteral("Tag &name"));
        auto *gridCombo = new QComboBox;
        gridCombo->addItems({QStringLiteral("a"), QStringLiteral("b")});
        grid->addWidget(gridLabel, 0, 0);
        grid->addWidget(gridCombo, 0, 1);
        auto *aboveLabel = new QLabel(QStringLiteral("<b>Channels</b>"));
        auto *list = new QListWidget;
        grid->addWidget(aboveLabel, 1, 1);
        grid->addWidget(list, 2, 1);
        outer->addLayout(grid);
        // A table of fields: column titles above, row labels at the left.
        auto *table = new QGridLayout;
        table->addWidget(new QLabel(QStringLiteral("Start:")), 0, 1);
        table->addWidget(new QLabel(QStringLiteral("End:")), 0, 2);
        QLineEdit *cells[2][2];
        for (int r = 0; r < 2; ++r) {
            table->addWidget(new QLabel(QString::number(r + 1)), r + 1, 0);
            for (int c = 0; c < 2; ++c)
                table->addWidget(cells[r][c] = new QLineEdit, r + 1, c + 1);
        }
        outer->addLayout(table);
        auto *row = new QHBoxLayout;
        auto *rowLabel = new QLabel(QStringLiteral("Delay (s)"));
        auto *spin = new QSpinBox;
        row->addWidget(rowLabel);
        row->addWidget(spin);
        outer->addLayout(row);
        auto *tick = new QCheckBox(QStringLiteral("Tag:"));
        auto *tickedEdit = new QLineEdit;
        row->addWidget(tick);
        row->addWidget(tickedEdit);
        auto *icon = new QToolButton;
        icon->setToolTip(QStringLiteral("Pick a colour"));
        auto *unlabelled = new QLineEdit;
        unlabelled->setStatusTip(QStringLiteral("Enter the search text"));
        auto *kept = new QLineEdit;
        kept->setAccessibleName(QStringLiteral("Own name"));
        auto *pages = new QTabWidget;
        auto *page = new QWidget;
        auto *pageList = new QListWidget(page);
        (new QVBoxLayout(page))->addWidget(pageList);
        pages->addTab(page, QStringLiteral("&Talkgroups"));
        auto *group = new QGroupBox(QStringLiteral("Banks"));
        auto *groupList = new QListWidget(group);
        (new QVBoxLayout(group))->addWidget(groupList);
        outer->addWidget(pages);
        outer->addWidget(group);
        auto *ok = new QPushButton(QStringLiteral("&Ok"));
        outer->addWidget(icon);
        outer->addWidget(unlabelled);
        outer->addWidget(kept);
        outer->addWidget(ok);

        makeAccessible(&d);
        struct Case
        {
            QWidget *w;
            QString name;
        };
        const Case cases[] = {{formEdit, QStringLiteral("Frequency")},
                              {gridCombo, QStringLiteral("Tag name")},
                              {list, QStringLiteral("Channels")},
                              {spin, QStringLiteral("Delay (s)")},
                              {tickedEdit, QStringLiteral("Tag")},
                              {cells[0][0], QStringLiteral("Start 1")},
                              {cells[1][1], QStringLiteral("End 2")},
                              {icon, QStringLiteral("Pick a colour")},
                              {unlabelled, QStringLiteral("Enter the search text")},
                              {kept, QStringLiteral("Own name")},
                              {pageList, QStringLiteral("Talkgroups")},
                              {groupList, QStringLiteral("Banks")},
                              {ok, QString()}};
        for (const Case &c : cases)
            QCOMPARE(c.w->accessibleName(), c.name);
        // The labels now lead to their fields (access keys work), and a status tip describes.
        QCOMPARE(gridLabel->buddy(), gridCombo);
        QCOMPARE(rowLabel->buddy(), spin);
        QCOMPARE(unlabelled->accessibleDescription(), QStringLiteral("Enter the search text"));
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QVERIFY2(unnamedControls(&d).isEmpty(), qPrintable(unnamedControls(&d).join(u'\n')));

        // A name taken from a label follows the label when the window is looked at again.
        gridLabel->setText(QStringLiteral("Scan list"));
        makeAccessible(&d);
        QCOMPARE(gridCombo->accessibleName(), QStringLiteral("Scan list"));
    }

    // Controls made in any order are reached by Tab in the order they are seen: rows top to
    // bottom, left to right, a group box as a whole.
    void tabOrderFollowsLayout()
    {
        QDialog d;
        auto *grid = new QGridLayout(&d);
        auto *group = new QGroupBox(QStringLiteral("Group"));
        auto *groupLayout = new QVBoxLayout(group);
        // Made bottom-up and right-to-left on purpose.
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), &d);
        auto *ok = new QPushButton(QStringLiteral("Ok"), &d);
        auto *inner2 = new QLineEdit(group);
        auto *inner1 = new QLineEdit(group);
        auto *right = new QLineEdit(&d);
        auto *left = new QLineEdit(&d);
        groupLayout->addWidget(inner1);
        groupLayout->addWidget(inner2);
        grid->addWidget(left, 0, 0);
        grid->addWidget(right, 0, 1);
        grid->addWidget(group, 1, 0, 1, 2);
        grid->addWidget(ok, 2, 0);
        grid->addWidget(cancel, 2, 1);
        installAccessibility();
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        const QList<QWidget *> expected = {left, right, inner1, inner2, ok, cancel};
        QCOMPARE(tabChain(left, 6), expected);
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
