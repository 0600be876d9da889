#include "gui/shell/bank_tab_strip.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QToolButton>

namespace jov {

BankTabStrip::BankTabStrip(int count, int perRow, QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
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
        grid->addWidget(b, i / perRow, i % perRow);
        m_tabs << b;
        m_texts << QString();
        connect(b, &QToolButton::clicked, this, [this, i] {
            m_current = i;
            emit tabClicked(i);
        });
    }
    if (!m_tabs.isEmpty())
        m_tabs.first()->setChecked(true);
}

QString BankTabStrip::tabText(int index) const
{
    return m_texts.value(index);
}

void BankTabStrip::setTabText(int index, const QString &text)
{
    if (index >= 0 && index < count()) {
        // A tab caption is plain text: keep "&" from turning into an access key.
        m_texts[index] = text;
        QString t = text;
        t.replace(u'&', QStringLiteral("&&"));
        m_tabs[index]->setText(t);
    }
}

void BankTabStrip::setCurrentIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    m_current = index;
    m_tabs[index]->setChecked(true);
}

} // namespace jov
