#pragma once

#include <QList>
#include <QWidget>

class QButtonGroup;
class QToolButton;

namespace jov {

// The bank tab strip: one tab per bank, laid out in rows of six.
class BankTabStrip : public QWidget
{
    Q_OBJECT
public:
    explicit BankTabStrip(int count, int perRow, QWidget *parent = nullptr);

    int count() const { return int(m_tabs.size()); }
    QString tabText(int index) const;
    void setTabText(int index, const QString &text);
    int currentIndex() const { return m_current; }
    // Marks a tab as the shown one without emitting tabClicked.
    void setCurrentIndex(int index);
    QToolButton *tab(int index) const { return m_tabs.value(index); }

signals:
    void tabClicked(int index);

private:
    QList<QToolButton *> m_tabs;
    QStringList m_texts;
    QButtonGroup *m_group;
    int m_current = 0;
};

} // namespace jov
