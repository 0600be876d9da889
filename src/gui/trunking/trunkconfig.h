#pragma once

#include "core/document.h"
#include "core/trunking/trunk_settings.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace jov {

class CommandHost;

// trunkconfig: the trunked system of each bank (type, settings, fleet map or base configurations),
// one bank per tab. It edits a copy of the trunk tables; "Ok" writes them back as one undo step,
// "Cancel" drops them.
class TrunkConfigDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TrunkConfigDialog(CommandHost &host, QWidget *parent = nullptr);

    // Opens the window modally; the automatic backup waits while it is open.
    static void run(CommandHost &host);

    int currentBank() const { return m_bank; }

    void accept() override;

private:
    void buildUi();
    void showBank(int bank);
    void storeBank();
    void tabChanged(int index);
    void typeChosen(int index);
    void fleetmapChosen(int index);
    void showTypePanels(int type);
    void updateCustomBlocks();
    void controlsToWidgets();
    void widgetsToControls();
    // Writes the working copy into the document as one undo step.
    void writeBack();
    void clearThisBank();
    void openBankManager();
    bool eventFilter(QObject *watched, QEvent *event) override;

    CommandHost &m_host;
    Memory m_work;
    TrunkControls m_controls;
    int m_bank = 0;
    bool m_updating = false;

    QTabBar *m_tabs = nullptr;
    QComboBox *m_type = nullptr;
    QLineEdit *m_bankName = nullptr;
    // Motorola panel
    QGroupBox *m_motorola = nullptr;
    QCheckBox *m_statusBit = nullptr;
    QComboBox *m_endCode = nullptr;
    QLabel *m_controlLabel = nullptr;
    QComboBox *m_controlChannel = nullptr;
    QLabel *m_fleetmapLabel = nullptr;
    QComboBox *m_fleetmap = nullptr;
    QLabel *m_customLabel = nullptr;
    std::array<QLabel *, 8> m_blockLabels{};
    std::array<QLineEdit *, 8> m_blocks{};
    QPushButton *m_clr = nullptr;
    // VHF/UHF panel
    QGroupBox *m_vhf = nullptr;
    QCheckBox *m_vhfStatusBit = nullptr;
    QComboBox *m_vhfEndCode = nullptr;
    std::array<std::array<QLineEdit *, 3>, 3> m_base{}; // [row][freq, step, offset]
    // EDACS and LTR panels
    QGroupBox *m_edacs = nullptr;
    QComboBox *m_edacsFormat = nullptr;
    QGroupBox *m_ltr = nullptr;

    QPushButton *m_clearBank = nullptr;
    QPushButton *m_bankManager = nullptr;
};

} // namespace jov
