#pragma once

#include "core/document.h"
#include "core/trunking/talkgroup_edit.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QRadioButton;

namespace jov {

class CommandHost;

// editrunk: copies, moves or swaps talkgroup IDs and tags, or whole scan lists, within the shown
// bank or across all banks. Every "Apply" takes effect in the window's lists at once; the changes
// reach the document as one undo step when the window closes.
class EditTrunkDialog : public QDialog
{
    Q_OBJECT
public:
    EditTrunkDialog(CommandHost &host, int currentBank, QWidget *parent = nullptr);

    void apply();
    void accept() override;
    void reject() override;

private:
    EditScope scope() const;
    EditKind kind() const;
    EditOp op() const;
    void refill(bool keepSelection);
    void choiceMade();
    void writeBack();

    CommandHost &m_host;
    int m_bank;
    Memory m_work;
    bool m_pending = false;
    QListWidget *m_from = nullptr;
    QListWidget *m_to = nullptr;
    QRadioButton *m_activeBank = nullptr;
    QRadioButton *m_allBanks = nullptr;
    QRadioButton *m_ids = nullptr;
    QRadioButton *m_lists = nullptr;
    QRadioButton *m_copy = nullptr;
    QRadioButton *m_move = nullptr;
    QRadioButton *m_swap = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace jov
