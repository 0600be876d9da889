#pragma once

#include "core/search/search_ranges.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;

namespace jov {

class CommandHost;

// sevent: the ten chain-search ranges, with the preset ranges of SRC.TXT to pick from. "Ok" stores
// every range complete or cleared as one undo step; "Cancel" stores nothing.
class SearchRangeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SearchRangeDialog(CommandHost &host, QWidget *parent = nullptr);

    static void run(CommandHost &host);

    // search_presets: kept for the whole run; each opening reads SRC.TXT over it.
    static SearchPresets &presets();

    void accept() override;
    void clearAll();

private:
    void choosePreset(int row, int index);
    void normaliseBox(QLineEdit *box);
    // One line per range with only a start or only an end; empty when every range is whole.
    QString incompleteRanges() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    CommandHost &m_host;
    std::array<QLineEdit *, 10> m_start{};
    std::array<QLineEdit *, 10> m_end{};
    std::array<QComboBox *, 10> m_preset{};
};

} // namespace jov
