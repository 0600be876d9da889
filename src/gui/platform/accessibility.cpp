#include "gui/platform/accessibility.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace jov {

namespace {

// Names this code gave (as opposed to names a window set itself) follow their label on each pass.
const char *const AutoNameProperty = "jovAutoAccessibleName";

bool isQtPart(const QWidget *w, const QWidget *root)
{
    // Qt's own pieces of a composite control (spin-box editor, scroll bars, tab-bar scroll
    // buttons, tool-bar extension button ...) are announced as part of that control. Pages of a
    // tab widget and the contents of a scroll area are the window's own controls.
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
            qobject_cast<const QTabBar *>(p))
            return true;
        if (p->objectName().startsWith(QLatin1String("qt_scrollarea_")) &&
            p->objectName() != QLatin1String("qt_scrollarea_viewport"))
            return true;
    }
    return false;
}

bool isControl(const QWidget *w, const QWidget *root)
{
    if (w->isWindow() && w != root)
        return false;
    if (qobject_cast<const QScrollBar *>(w) || qobject_cast<const QHeaderView *>(w))
        return false;
    if (isQtPart(w, root))
        return false;
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        // The editor of an editable combo box or a spin box is that control.
        return !qobject_cast<const QComboBox *>(edit->parentWidget()) &&
               !qobject_cast<const QAbstractSpinBox *>(edit->parentWidget());
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTabBar *>(w);
}

// A caption in a layout cell: a label, or a tick box whose text ends in a colon ("Tag:" ticks the
// field beside it on or off and names it).
QWidget *asCaption(QLayoutItem *item)
{
    QWidget *w = item ? item->widget() : nullptr;
    if (qobject_cast<QLabel *>(w))
        return w;
    auto *button = qobject_cast<QAbstractButton *>(w);
    if (button && button->isCheckable() && button->text().trimmed().endsWith(u':'))
        return w;
    return nullptr;
}

QString captionText(const QWidget *caption)
{
    if (auto *label = qobject_cast<const QLabel *>(caption))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(caption))
        return button->text();
    return {};
}

// The layout that holds `w` directly, searched from `layout` down.
QLayout *layoutHolding(QLayout *layout, QWidget *w, int *index)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w) {
            *index = i;
            return layout;
        }
        if (QLayout *found = layoutHolding(item->layout(), w, index))
            return found;
    }
    return nullptr;
}

// A field in a table of fields (a grid layout with column titles above and row labels in the
// first column, such as the search ranges): "<column title> <row label>", e.g. "Start 3".
QString tableCellName(QGridLayout *grid, int row, int col)
{
    if (row < 1 || col < 1)
        return {};
    auto *rowLabel = qobject_cast<QLabel *>(asCaption(grid->itemAtPosition(row, 0)));
    if (!rowLabel)
        return {};
    for (int r = 0; r < row; ++r) {
        QLayoutItem *item = grid->itemAtPosition(r, col);
        auto *title = qobject_cast<QLabel *>(asCaption(item));
        if (!title)
            continue;
        int tr = 0, tc = 0, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(grid->indexOf(title), &tr, &tc, &rowSpan, &colSpan);
        if (colSpan != 1)
            return {};
        const QString head = accessibleLabelText(title->text());
        const QString side = accessibleLabelText(rowLabel->text());
        return head.isEmpty() || side.isEmpty() ? QString() : head + u' ' + side;
    }
    return {};
}

// The caption beside or above `w` in its layout; *tableName is set instead for a field in a table
// of fields.
QWidget *captionInLayout(QWidget *w, QString *tableName)
{
    QWidget *parent = w->parentWidget();
    int index = -1;
    QLayout *layout = parent ? layoutHolding(parent->layout(), w, &index) : nullptr;
    if (!layout)
        return nullptr;
    if (auto *form = qobject_cast<QFormLayout *>(layout))
        return qobject_cast<QLabel *>(form->labelForField(w));
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, col = 0, rowSpan = 0, colSpan = 0;
        grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
        *tableName = tableCellName(grid, row, col);
        if (!tableName->isEmpty())
            return nullptr;
        if (col > 0)
            if (QWidget *left = asCaption(grid->itemAtPosition(row, col - 1)))
                return left;
        if (row > 0)
            return qobject_cast<QLabel *>(asCaption(grid->itemAtPosition(row - 1, col)));
        return nullptr;
    }
    if (qobject_cast<QBoxLayout *>(layout) && index > 0)
        return asCaption(layout->itemAt(index - 1));
    return nullptr;
}

// The caption of `w`: the label whose buddy it is, else the caption beside or above it.
QWidget *captionOf(QWidget *w, QWidget *root, QString *tableName)
{
    const QList<QLabel *> labels = root->findChildren<QLabel *>();
    for (QLabel *l : labels)
        if (l->buddy() == w)
            return l;
    QWidget *caption = captionInLayout(w, tableName);
    if (!caption || accessibleLabelText(captionText(caption)).isEmpty())
        return nullptr;
    // A label that already leads to another control is that control's caption.
    auto *label = qobject_cast<QLabel *>(caption);
    if (label && label->buddy())
        return nullptr;
    return caption;
}

QString placeholderOf(QWidget *w)
{
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        return edit->placeholderText();
    if (auto *combo = qobject_cast<QComboBox *>(w))
        return combo->placeholderText();
    if (auto *text = qobject_cast<QTextEdit *>(w))
        return text->placeholderText();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
        return plain->placeholderText();
    return {};
}

// The caption of what holds `w`: the nearest titled group box, or the tab of the page it is on.
QString enclosingCaption(QWidget *w, QWidget *root)
{
    for (QWidget *p = w->parentWidget(); p && p != root; p = p->parentWidget()) {
        if (auto *box = qobject_cast<QGroupBox *>(p); box && !box->title().isEmpty())
            return box->title();
        if (auto *tabs = qobject_cast<QTabWidget *>(p)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(w))
                    return tabs->tabText(i);
        }
    }
    return {};
}

void nameControl(QWidget *w, QWidget *root)
{
    const bool auto_ = w->property(AutoNameProperty).toBool();
    if (!w->accessibleName().isEmpty() && !auto_)
        return;
    QString name;
    if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        // A button's caption is its name already.
        if (!accessibleLabelText(button->text()).isEmpty()) {
            if (auto_) {
                w->setAccessibleName(QString());
                w->setProperty(AutoNameProperty, false);
            }
            return;
        }
    } else {
        QString tableName;
        if (QWidget *caption = captionOf(w, root, &tableName)) {
            auto *label = qobject_cast<QLabel *>(caption);
            if (label && !label->buddy())
                label->setBuddy(w);
            name = accessibleLabelText(captionText(caption));
        } else {
            name = tableName;
        }
    }
    if (name.isEmpty()) {
        for (const QString &s :
             {w->toolTip(), w->statusTip(), placeholderOf(w), enclosingCaption(w, root)}) {
            name = accessibleLabelText(s);
            if (!name.isEmpty())
                break;
        }
    }
    if (name.isEmpty() && !auto_)
        return;
    if (w->accessibleName() != name)
        w->setAccessibleName(name);
    w->setProperty(AutoNameProperty, !name.isEmpty());
}

// A button only the mouse could reach (a tool button made NoFocus) takes Tab too; a tool bar's
// buttons stay as they are, their commands are in the menus.
void reachByKeyboard(QWidget *w)
{
    if (w->focusPolicy() == Qt::NoFocus && qobject_cast<QAbstractButton *>(w) &&
        !qobject_cast<QToolBar *>(w->parentWidget()))
        w->setFocusPolicy(Qt::TabFocus);
}

void describeControl(QWidget *w)
{
    if (w->accessibleDescription().isEmpty() && w->toolTip().isEmpty() && !w->statusTip().isEmpty())
        w->setAccessibleDescription(w->statusTip());
}

// ---------------------------------------------------------------- access keys

// The letter after a single "&" (lower case), or a null character.
QChar accessKeyOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != u'&')
            continue;
        if (text.at(i + 1) == u'&') {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return {};
}

QString withoutAccessKey(const QString &text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size() && text.at(i + 1) != u'&')
            continue;
        out += text.at(i);
        if (text.at(i) == u'&' && i + 1 < text.size())
            out += text.at(++i);
    }
    return out;
}

// The caption with an access key on a letter not in `used`: a word's first letter if one is free,
// else any letter or digit. Unchanged when none is free.
QString withFreeAccessKey(const QString &text, const QSet<QChar> &used)
{
    const auto free = [&](qsizetype i) {
        const QChar c = text.at(i);
        return c.isLetterOrNumber() && c.unicode() < 128 && !used.contains(c.toLower());
    };
    for (int pass = 0; pass < 2; ++pass)
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == u'&')
                return text; // "&&" in a caption: left as written
            const bool wordStart = i == 0 || !text.at(i - 1).isLetterOrNumber();
            if ((pass == 1 || wordStart) && free(i))
                return text.left(i) + u'&' + text.mid(i);
        }
    return text;
}

// A caption that takes an access key: its text and how to set it.
struct Captioned
{
    QString text;
    std::function<void(const QString &)> set;
    bool command = false; // a push button
};

QList<Captioned> captionedControls(QWidget *window)
{
    QList<Captioned> out;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (w->window() != window || isQtPart(w, window) ||
            w->property(NoAccessKeyProperty).toBool())
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (qobject_cast<QToolButton *>(b) || b->text().trimmed().isEmpty())
                continue;
            out << Captioned{b->text(), [b](const QString &t) { b->setText(t); },
                             qobject_cast<QPushButton *>(b) != nullptr};
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->buddy() && l->textFormat() != Qt::RichText && !Qt::mightBeRichText(l->text()) &&
                !l->text().trimmed().isEmpty())
                out << Captioned{l->text(), [l](const QString &t) { l->setText(t); }};
        } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out << Captioned{tabs->tabText(i),
                                 [tabs, i](const QString &t) { tabs->setTabText(i, t); }};
        }
    }
    return out;
}

// Every captioned control of the window gets an access key of its own: a key the caption has
// keeps it unless an earlier control (or the menu bar) holds it already.
void assignAccessKeys(QWidget *window)
{
    QSet<QChar> used;
    for (QMenuBar *bar : window->findChildren<QMenuBar *>())
        if (bar->window() == window)
            for (QAction *a : bar->actions())
                if (const QChar k = accessKeyOf(a->text()); !k.isNull())
                    used.insert(k);
    QList<Captioned> controls = captionedControls(window);
    QList<Captioned *> without;
    for (Captioned &c : controls) {
        const QChar k = accessKeyOf(c.text);
        if (!k.isNull() && !used.contains(k)) {
            used.insert(k);
            continue;
        }
        without << &c;
    }
    // Commands first: when a window has more captions than keys, its buttons keep theirs.
    std::stable_partition(without.begin(), without.end(),
                          [](const Captioned *c) { return c->command; });
    for (Captioned *c : std::as_const(without)) {
        const QString plain = withoutAccessKey(c->text);
        const QString keyed = withFreeAccessKey(plain, used);
        if (const QChar k = accessKeyOf(keyed); !k.isNull())
            used.insert(k);
        if (keyed != c->text)
            c->set(keyed);
    }
}

// ---------------------------------------------------------------- tab order

bool takesTabFocus(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

// A control whose children are its own parts: it is one stop in the tab order.
bool isAtomic(const QWidget *w)
{
    if (qobject_cast<const QScrollArea *>(w) || qobject_cast<const QGroupBox *>(w))
        return false;
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSlider *>(w) ||
           qobject_cast<const QTabBar *>(w);
}

// The children of a container in reading order: rows from top to bottom (widgets whose vertical
// extents overlap form one row), left to right within a row. Hidden children keep their place
// after the shown ones, in the order they were made, until they are shown and laid out.
QList<QWidget *> readingOrder(QWidget *container)
{
    QList<QWidget *> shown, hidden;
    const QList<QWidget *> children =
        container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *c : children) {
        if (c->isWindow())
            continue;
        (c->isVisibleTo(container) ? shown : hidden) << c;
    }
    std::stable_sort(shown.begin(), shown.end(), [](const QWidget *a, const QWidget *b) {
        return a->geometry().top() < b->geometry().top();
    });
    QList<QWidget *> ordered;
    for (qsizetype i = 0; i < shown.size();) {
        // One row: everything that starts above the middle of the row's first widget.
        const QRect first = shown[i]->geometry();
        const int rowLimit = first.top() + qMax(1, first.height() / 2);
        qsizetype end = i + 1;
        while (end < shown.size() && shown[end]->geometry().top() < rowLimit)
            ++end;
        std::stable_sort(shown.begin() + i, shown.begin() + end,
                         [](const QWidget *a, const QWidget *b) {
                             return a->geometry().left() < b->geometry().left();
                         });
        ordered.append(shown.mid(i, end - i));
        i = end;
    }
    return ordered + hidden;
}

void collectTabStops(QWidget *container, QList<QWidget *> &stops)
{
    for (QWidget *c : readingOrder(container)) {
        if (takesTabFocus(c))
            stops << c;
        if (!isAtomic(c))
            collectTabStops(c, stops);
    }
}

void orderTabs(QWidget *window)
{
    QList<QWidget *> stops;
    collectTabStops(window, stops);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

// A dialog at least as wide as its title, which a title bar would otherwise cut short ("Setup
// D…ult Data"). The title bar's font is the window manager's: a bold face of the window's font
// with room for the icon and the buttons stands in for it.
void fitTitle(QWidget *window)
{
    if (!qobject_cast<QDialog *>(window) || window->windowTitle().isEmpty())
        return;
    QFont bold = window->font();
    bold.setBold(true);
    const int needed = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) * 6 / 5 + 140;
    if (window->width() < needed && window->maximumWidth() >= needed)
        window->resize(needed, window->height());
}

// ---------------------------------------------------------------- automatic pass

class AccessibilityHook : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            QWidget *window = w->window();
            if (w == window) {
                // Shown windows are laid out: name and order them now, before the first key. A
                // pass its parts' Show events queued just before is not needed any more.
                m_pending.remove(window);
                makeAccessible(window);
                fitTitle(window);
            } else if (!isControl(w, window) && !qobject_cast<QLabel *>(w) &&
                       !w->findChild<QWidget *>()) {
                // Neither a control, a caption nor a container (the progress bar each redraw
                // shows): nothing to name or order.
            } else if (!m_pending.contains(window)) {
                // A part of a shown window appeared (a page, a panel): once, after the layout.
                m_pending.insert(window, QPointer<QWidget>(window));
                QTimer::singleShot(0, this, [this, window] {
                    QPointer<QWidget> p = m_pending.take(window);
                    if (p)
                        makeAccessible(p);
                });
            }
        }
        return false;
    }

private:
    QHash<QWidget *, QPointer<QWidget>> m_pending;
};

// ---------------------------------------------------------------- interfaces

// A drop-down list named by its label. Qt names a list by its current item on Linux, so "Country"
// was heard as "USA"; the item stays its value.
class LabelledComboAccessible : public QAccessibleWidget
{
public:
    explicit LabelledComboAccessible(QComboBox *combo)
        : QAccessibleWidget(combo, QAccessible::ComboBox)
    {
    }
    QComboBox *combo() const { return static_cast<QComboBox *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value ||
            (t == QAccessible::Name && combo()->accessibleName().isEmpty()))
            return combo()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(combo()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == combo()->view() ? 0 : -1;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction())
            combo()->showPopup();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

QAccessibleInterface *programFactory(const QString &className, QObject *object)
{
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    // A window built on a plain widget (the web-service import window) is a window to a screen
    // reader, not a "filler".
    if (w->isWindow() && className == QLatin1String(w->metaObject()->className()) &&
        w->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(w, QAccessible::Window);
    if (className == QLatin1String("QComboBox")) {
        auto *combo = static_cast<QComboBox *>(w);
        if (!combo->isEditable())
            return new LabelledComboAccessible(combo);
    }
    return nullptr;
}

} // namespace

QString accessibleLabelText(const QString &labelText)
{
    QString t = Qt::mightBeRichText(labelText)
                    ? QTextDocumentFragment::fromHtml(labelText).toPlainText()
                    : labelText;
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) == u'&' && i + 1 < t.size()) {
            ++i; // "&x" is an access key, "&&" a literal ampersand
        }
        out += t.at(i);
    }
    out = out.simplified();
    while (out.endsWith(u':'))
        out.chop(1);
    return out.trimmed();
}

void makeAccessible(QWidget *window)
{
    if (!window)
        return;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (!isControl(w, window))
            continue;
        nameControl(w, window);
        describeControl(w);
        reachByKeyboard(w);
    }
    assignAccessKeys(window);
    orderTabs(window);
}

void installAccessibility()
{
    static QPointer<AccessibilityHook> hook;
    if (hook || !qApp)
        return;
    hook = new AccessibilityHook(qApp);
    qApp->installEventFilter(hook);
    QAccessible::installFactory(programFactory);
}

} // namespace jov
