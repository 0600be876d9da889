#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace jov {

class CommandHost;

// Opens the bank manager in bank mode with the given data kinds ticked (BankKindChannels,
// BankKindTrunk, BankKindTalkgroups from core). Each apply is its own undo step.
void openBankManager(CommandHost &host, int presetKinds, QWidget *parent = nullptr);

// The channel and bank manager `editmenu`: copy, move or swap one channel ("Edit Memory Data"),
// or one bank with its talkgroups and trunk settings ("Edit Memory Banks"). Every apply is one
// undo step.
class BankManager : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Channels, Banks };

    BankManager(CommandHost &host, Mode mode, int presetKinds, QWidget *parent = nullptr);

    QListWidget *sourceList() const { return m_source; }
    QListWidget *targetList() const { return m_target; }

    // Apply now (as the "&Apply" button); false when nothing changed.
    bool apply();

    // The data kinds the menu's bank mode opens with: those of the last apply in bank mode.
    static int lastKinds();

private:
    void rebuildLists();
    void markPending();
    void accept() override;
    int kinds() const;

    CommandHost &m_host;
    Mode m_mode;
    QListWidget *m_source = nullptr;
    QListWidget *m_target = nullptr;
    QButtonGroup *m_ops = nullptr;
    QRadioButton *m_currentBank = nullptr;
    QRadioButton *m_allBanks = nullptr;
    QCheckBox *m_frequencies = nullptr;
    QCheckBox *m_talkgroups = nullptr;
    QCheckBox *m_trunk = nullptr;
    QCheckBox *m_includeTag = nullptr;
    QPushButton *m_apply = nullptr;
    bool m_pending = false;
};

} // namespace jov
