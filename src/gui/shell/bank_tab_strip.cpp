/*
 * Builds a strip of checkable tool buttons, one per bank, wrapped into rows and grouped so that
 * only one is checked at a time, and gives screen readers a page-tab-list view of it. The
 * constructor installs an accessibility factory once per process. That factory reports the strip
 * as a page-tab list and each of its buttons as a page tab, taking the tab's name from the strip's
 * stored caption. A click records the index and emits tabClicked, while setCurrentIndex checks a
 * tab without emitting. Captions are kept as given in m_texts and stored with "&" escaped on the
 * buttons.
 */
#include "gui/shell/bank_tab_strip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

namespace jov {

namespace {

// The strip draws its tabs with tool buttons; screen readers get what they are: a page-tab list
// whose page tabs are selected (the shown bank) or not, and pressed to show their bank.
class BankTabAccessible : public QAccessibleWidget
{
public:
    explicit BankTabAccessible(QToolButton *tab) : QAccessibleWidget(tab, QAccessible::PageTab) {}

    QToolButton *tab() const { return static_cast<QToolButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            // The cast holds because the factory only builds this interface for a button whose
            // parent passes qobject_cast to BankTabStrip. The name comes from m_texts, so a
            // caption "R&D" is read as typed and not as the escaped button text "R&&D".
            const auto *strip = static_cast<const BankTabStrip *>(tab()->parentWidget());
            for (int i = 0; i < strip->count(); ++i)
                if (strip->tab(i) == tab())
                    return strip->tabText(i);
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Qt sees a checkable button, but the reader is told of a selectable page tab that is
        // selected or not, so it announces the shown bank rather than a toggle state.
        s.selectable = true;
        s.selected = tab()->isChecked();
        s.checkable = false;
        s.checked = false;
        return s;
    }
    QStringList actionNames() const override
    {
        // Press comes first in the list, so it is the default action a reader offers.
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            tab()->click();
        else
            QAccessibleWidget::doAction(name);
    }
};

QAccessibleInterface *bankTabFactory(const QString &className, QObject *object)
{
    // Objects that are not widgets get nullptr here, which leaves them to the other installed
    // factories and Qt's own.
    auto *w = qobject_cast<QWidget *>(object);
    if (!w)
        return nullptr;
    // The strip is matched by its namespaced class name; the strip itself becomes a plain widget
    // interface with the page-tab-list role.
    if (className == QLatin1String("jov::BankTabStrip"))
        return new QAccessibleWidget(w, QAccessible::PageTabList);
    // Only tool buttons that sit directly in a strip become page tabs; every other QToolButton
    // keeps its default interface.
    if (className == QLatin1String("QToolButton") &&
        qobject_cast<BankTabStrip *>(w->parentWidget()))
        return new BankTabAccessible(static_cast<QToolButton *>(w));
    return nullptr;
}

} // namespace

BankTabStrip::BankTabStrip(int count, int perRow, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    // A function-local static runs this lambda only once, so building a second strip does not
    // install the factory a second time.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(bankTabFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("TabStrip1"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(1);
    grid->setVerticalSpacing(1);
    m_group->setExclusive(true);
    // Tabs look like raised pages; the shown one gets the window colour, the others a darker one.
    const QString style = QStringLiteral(
        "QToolButton { border: 1px solid #8a9a8a; border-bottom: none; border-top-left-radius: 4px;"
        " border-top-right-radius: 4px; padding: 3px 10px; background: #dfe6df; }"
        "QToolButton:checked { background: palette(window); font-weight: bold; }"
        "QToolButton:hover { background: #eef5ee; }");
    for (int i = 0; i < count; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("tab%1").arg(i));
        b->setCheckable(true);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setStyleSheet(style);
        m_group->addButton(b, i);
        // Tabs fill row by row: with perRow 6, tab 7 goes to row 1, column 1.
        grid->addWidget(b, i / perRow, i % perRow);
        m_tabs << b;
        m_texts << QString();
        // In an exclusive group, toggled fires on the tab that becomes checked and on the one that
        // loses it. Each of them tells readers that its selected state changed.
        connect(b, &QToolButton::toggled, b, [b] {
            QAccessible::State changed;
            changed.selected = true;
            QAccessibleStateChangeEvent event(b, changed);
            QAccessible::updateAccessibility(&event);
        });
        // The handler hangs on clicked, not toggled, because setCurrentIndex checks tabs through
        // setChecked, which emits no clicked. Only a user's click sets m_current here and emits
        // tabClicked.
        connect(b, &QToolButton::clicked, this, [this, i] {
            m_current = i;
            emit tabClicked(i);
        });
    }
    // Checking tab 0 matches m_current's starting value of 0; the exclusive group keeps that
    // single check from then on.
    if (!m_tabs.isEmpty())
        m_tabs.first()->setChecked(true);
}

QString BankTabStrip::tabText(int index) const
{
    // QList::value gives an empty string for an index outside the list instead of failing.
    return m_texts.value(index);
}

void BankTabStrip::setTabText(int index, const QString &text)
{
    if (index >= 0 && index < count()) {
        // A tab caption is plain text: keep "&" from turning into an access key.
        m_texts[index] = text;
        QString t = text;
        // For example, "Fire & EMS" is stored as is and shown as "Fire && EMS", which the button
        // draws as a single "&".
        t.replace(u'&', QStringLiteral("&&"));
        m_tabs[index]->setText(t);
    }
}

void BankTabStrip::setCurrentIndex(int index)
{
    // An out-of-range index leaves both the checked tab and m_current unchanged.
    if (index < 0 || index >= count())
        return;
    m_current = index;
    // Checking this tab unchecks the previous one through the exclusive group.
    m_tabs[index]->setChecked(true);
}

} // namespace jov
