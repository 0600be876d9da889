/*
 * Edits the trunked-system settings of each bank, one bank per tab, on a working copy of the
 * document's memory (m_work). Each tab shows one of four panels chosen by the trunk type. Values
 * pass from the bank into the TrunkControls struct through show_trunk_bank, and from there into
 * the widgets through controlsToWidgets. The way back runs through widgetsToControls and
 * store_trunk_bank. m_updating stays set while code fills the widgets, so the tab, type and
 * fleet-map handlers ignore those changes. The edited banks reach the document only through
 * writeBack, which is called by accept and by openBankManager.
 */
#include "gui/trunking/trunkconfig.h"

#include "core/memory/bank_ops.h"
#include "core/memory/numbers.h"
#include "gui/memory/bank_manager.h"
#include "gui/shell/command_host.h"
#include "gui/trunking/key_filters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

namespace jov {

namespace {

// Builds a combo box holding the given texts with nothing chosen (index -1), so a bank whose value
// is unknown shows a blank box, not the first entry.
QComboBox *listBox(const QStringList &items, const QString &name)
{
    auto *c = new QComboBox;
    c->setObjectName(name);
    c->addItems(items);
    c->setCurrentIndex(-1);
    return c;
}

// Sets the box to the given position, or clears it when the position is out of range: position 5
// on a box of 3 items gives -1, which is an empty box.
void select(QComboBox *box, int position)
{
    box->setCurrentIndex(position >= 0 && position < box->count() ? position : -1);
}

} // namespace

void TrunkConfigDialog::run(CommandHost &host)
{
    // The host's trunk-window flag is set only for as long as exec() runs the modal loop, and it
    // is cleared again once the window closes by either button.
    TrunkConfigDialog dialog(host, host.dialogParent());
    host.setTrunkWindowOpen(true);
    dialog.exec();
    host.setTrunkWindowOpen(false);
}

TrunkConfigDialog::TrunkConfigDialog(CommandHost &host, QWidget *parent)
    : QDialog(parent), m_host(host), m_work(host.document().mem)
{
    setObjectName(QStringLiteral("trunkconfig"));
    setWindowTitle(QStringLiteral("Trunk Configuration"));
    setModal(true);
    buildUi();
    // All four panels start hidden; showBank(0) then makes visible only the one that bank 0's type
    // needs.
    m_motorola->hide();
    m_vhf->hide();
    m_edacs->hide();
    m_ltr->hide();
    m_bank = 0;
    m_tabs->setCurrentIndex(0);
    showBank(0);
    if (parent) {
        // The size is settled first so that rect() is final, then the window is placed with its
        // centre on the centre of the parent's screen.
        adjustSize();
        move(parent->screen()->geometry().center() - rect().center());
    }
}

void TrunkConfigDialog::buildUi()
{
    auto *top = new QVBoxLayout(this);
    // The window takes the size of what the chosen type shows: it shrinks again when a panel or
    // the custom fleet-map blocks are hidden, instead of keeping an empty band.
    top->setSizeConstraint(QLayout::SetFixedSize);

    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    for (int b = 0; b < RealBankCount; ++b)
        m_tabs->addTab(QStringLiteral("Bank %1").arg(b + 1));
    top->addWidget(m_tabs);

    auto *head = new QGridLayout;
    head->addWidget(new QLabel(QStringLiteral("Trunk Type:")), 0, 0);
    m_type = listBox(trunk_type_texts(), QStringLiteral("trunkType"));
    head->addWidget(m_type, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Bankname:")), 1, 0);
    m_bankName = new QLineEdit;
    m_bankName->setObjectName(QStringLiteral("bankName"));
    m_bankName->setReadOnly(true);
    head->addWidget(m_bankName, 1, 1);
    top->addLayout(head);

    // Motorola panel
    m_motorola = new QGroupBox(QStringLiteral("Settings (T1 T2-800 T2-900):"));
    m_motorola->setObjectName(QStringLiteral("motorolaPanel"));
    auto *mg = new QGridLayout(m_motorola);
    m_statusBit = new QCheckBox(QStringLiteral("Status Bit ON"));
    m_statusBit->setObjectName(QStringLiteral("statusBit"));
    mg->addWidget(m_statusBit, 0, 0, 1, 2);
    mg->addWidget(new QLabel(QStringLiteral("End Code:")), 1, 0);
    m_endCode = listBox(end_code_texts(), QStringLiteral("endCode"));
    mg->addWidget(m_endCode, 1, 1);
    m_controlLabel = new QLabel(QStringLiteral("Control Channel:"));
    mg->addWidget(m_controlLabel, 2, 0);
    m_controlChannel = listBox(control_channel_texts(), QStringLiteral("controlChannel"));
    mg->addWidget(m_controlChannel, 2, 1);
    m_fleetmapLabel = new QLabel(QStringLiteral("Fleetmap:"));
    mg->addWidget(m_fleetmapLabel, 3, 0);
    m_fleetmap = listBox(fleetmap_texts(), QStringLiteral("fleetmap"));
    mg->addWidget(m_fleetmap, 3, 1);
    m_customLabel = new QLabel(QStringLiteral("Custom:"));
    mg->addWidget(m_customLabel, 4, 0);
    auto *blocks = new QGridLayout;
    // Eight fleet-map block fields with the labels 0 to 7 above them. Each field goes through
    // eventFilter to limit its keys and to be cleared by a double-click.
    for (int i = 0; i < 8; ++i) {
        m_blockLabels[size_t(i)] = new QLabel(QString::number(i));
        m_blockLabels[size_t(i)]->setAlignment(Qt::AlignCenter);
        blocks->addWidget(m_blockLabels[size_t(i)], 0, i);
        auto *e = new QLineEdit;
        e->setObjectName(QStringLiteral("block%1").arg(i));
        e->setMaximumWidth(36);
        e->installEventFilter(this);
        m_blocks[size_t(i)] = e;
        blocks->addWidget(e, 1, i);
    }
    m_clr = new QPushButton(QStringLiteral("clr"));
    m_clr->setObjectName(QStringLiteral("clr"));
    blocks->addWidget(m_clr, 1, 8);
    mg->addLayout(blocks, 4, 1);
    top->addWidget(m_motorola);

    // VHF/UHF panel
    m_vhf = new QGroupBox(QStringLiteral("Settings (T2 VHF T2-UHF)::"));
    m_vhf->setObjectName(QStringLiteral("vhfPanel"));
    auto *vg = new QGridLayout(m_vhf);
    m_vhfStatusBit = new QCheckBox(QStringLiteral("Status Bit ON"));
    m_vhfStatusBit->setObjectName(QStringLiteral("vhfStatusBit"));
    vg->addWidget(m_vhfStatusBit, 0, 0, 1, 2);
    vg->addWidget(new QLabel(QStringLiteral("End Code:")), 1, 0);
    m_vhfEndCode = listBox(end_code_texts(), QStringLiteral("vhfEndCode"));
    vg->addWidget(m_vhfEndCode, 1, 1, 1, 2);
    vg->addWidget(new QLabel(QStringLiteral("Frequency:")), 2, 1);
    vg->addWidget(new QLabel(QStringLiteral("Step:")), 2, 2);
    vg->addWidget(new QLabel(QStringLiteral("Offset CH.")), 2, 3);
    static const char *kinds[3] = {"freq", "step", "offset"};
    for (int j = 0; j < 3; ++j) {
        vg->addWidget(new QLabel(QStringLiteral("Base Config %1:").arg(j + 1)), 3 + j, 0);
        for (int k = 0; k < 3; ++k) {
            auto *e = new QLineEdit;
            // The object names follow the pattern base1_freq … base3_offset, so every cell of the
            // three-by-three grid can be found by name.
            e->setObjectName(QStringLiteral("base%1_%2").arg(j + 1).arg(QLatin1String(kinds[k])));
            e->installEventFilter(this);
            m_base[size_t(j)][size_t(k)] = e;
            vg->addWidget(e, 3 + j, 1 + k);
        }
    }
    // Only the first row's frequency and offset fields get a maximum length; the other rows take
    // any length.
    m_base[0][0]->setMaxLength(10);
    m_base[0][2]->setMaxLength(4);
    top->addWidget(m_vhf);

    m_edacs = new QGroupBox(QStringLiteral("EDACS:"));
    m_edacs->setObjectName(QStringLiteral("edacsPanel"));
    auto *eg = new QHBoxLayout(m_edacs);
    eg->addWidget(new QLabel(QStringLiteral("ID Format:")));
    m_edacsFormat = listBox(edacs_format_texts(), QStringLiteral("edacsFormat"));
    eg->addWidget(m_edacsFormat);
    top->addWidget(m_edacs);

    m_ltr = new QGroupBox(QStringLiteral("LT:"));
    m_ltr->setObjectName(QStringLiteral("ltrPanel"));
    auto *lg = new QHBoxLayout(m_ltr);
    lg->addWidget(new QLabel(QStringLiteral("No parameters to set")));
    top->addWidget(m_ltr);
    top->addStretch();

    auto *buttons = new QHBoxLayout;
    m_clearBank = new QPushButton(QStringLiteral("Clear This Bank"));
    m_clearBank->setObjectName(QStringLiteral("clearBank"));
    m_bankManager = new QPushButton(QStringLiteral("Copy/Move/Swap Banks"));
    m_bankManager->setObjectName(QStringLiteral("bankManager"));
    auto *ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("ok"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    // None of the buttons is a default or auto-default button, so Enter typed in a field does not
    // press Ok or any other button.
    for (QPushButton *b : {m_clearBank, m_bankManager, ok, cancel, m_clr}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    buttons->addWidget(m_clearBank);
    buttons->addWidget(m_bankManager);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);

    connect(m_tabs, &QTabBar::currentChanged, this, &TrunkConfigDialog::tabChanged);
    connect(m_type, &QComboBox::currentIndexChanged, this, &TrunkConfigDialog::typeChosen);
    connect(m_fleetmap, &QComboBox::currentIndexChanged, this, &TrunkConfigDialog::fleetmapChosen);
    connect(m_clr, &QPushButton::clicked, this, [this] {
        for (QLineEdit *e : m_blocks)
            e->clear();
    });
    connect(m_clearBank, &QPushButton::clicked, this, &TrunkConfigDialog::clearThisBank);
    connect(m_bankManager, &QPushButton::clicked, this, &TrunkConfigDialog::openBankManager);
    connect(ok, &QPushButton::clicked, this, &TrunkConfigDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &TrunkConfigDialog::reject);
}

bool TrunkConfigDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only line edits are filtered here; any other watched object goes to the base class.
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit)
        return QDialog::eventFilter(watched, event);
    const bool isBlock = std::find(m_blocks.begin(), m_blocks.end(), edit) != m_blocks.end();
    // A double-click empties a block field and is consumed. On any other field it passes through.
    if (event->type() == QEvent::MouseButtonDblClick && isBlock) {
        edit->clear();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        bool isOffset = false;
        // Checks whether the field is the offset column (index 2) of any base-configuration row.
        for (const auto &row : m_base)
            isOffset = isOffset || row[2] == edit;
        // Block and offset fields accept ASCII digits only. The other base fields (frequency and
        // step) also accept the frequency characters. When refusedKey returns true, the key press
        // is swallowed.
        if (isBlock || isOffset)
            return refusedKey(key, isAsciiDigit);
        return refusedKey(key, isDigitOrFreqChar);
    }
    return QDialog::eventFilter(watched, event);
}

void TrunkConfigDialog::controlsToWidgets()
{
    // Set while the widgets are filled, so the currentIndexChanged handlers for type and fleet map
    // return at once and change nothing in the working copy.
    m_updating = true;
    select(m_type, m_controls.type);
    m_statusBit->setChecked(m_controls.statusBit);
    select(m_endCode, m_controls.endCode);
    select(m_controlChannel, m_controls.controlChannel);
    select(m_fleetmap, m_controls.fleetmap);
    for (int i = 0; i < 8; ++i)
        m_blocks[size_t(i)]->setText(m_controls.blocks[size_t(i)]);
    m_vhfStatusBit->setChecked(m_controls.vhfStatusBit);
    select(m_vhfEndCode, m_controls.vhfEndCode);
    for (int j = 0; j < 3; ++j) {
        const TrunkControls::BaseConfig &row = m_controls.base[size_t(j)];
        m_base[size_t(j)][0]->setText(row.freq);
        m_base[size_t(j)][1]->setText(row.step);
        m_base[size_t(j)][2]->setText(row.offset);
    }
    select(m_edacsFormat, m_controls.edacsFormat);
    m_updating = false;
    // Called after m_updating is cleared because it reads the fleet-map box, which was just set,
    // to decide whether the custom blocks show.
    updateCustomBlocks();
}

void TrunkConfigDialog::widgetsToControls()
{
    // A combo box with nothing chosen stores -1 here.
    m_controls.type = m_type->currentIndex();
    m_controls.statusBit = m_statusBit->isChecked();
    m_controls.endCode = m_endCode->currentIndex();
    m_controls.controlChannel = m_controlChannel->currentIndex();
    m_controls.fleetmap = m_fleetmap->currentIndex();
    for (int i = 0; i < 8; ++i)
        m_controls.blocks[size_t(i)] = m_blocks[size_t(i)]->text();
    m_controls.vhfStatusBit = m_vhfStatusBit->isChecked();
    m_controls.vhfEndCode = m_vhfEndCode->currentIndex();
    for (int j = 0; j < 3; ++j)
        m_controls.base[size_t(j)] = {m_base[size_t(j)][0]->text(), m_base[size_t(j)][1]->text(),
                                      m_base[size_t(j)][2]->text()};
    m_controls.edacsFormat = m_edacsFormat->currentIndex();
}

void TrunkConfigDialog::showBank(int bank)
{
    Bank &b = m_work.banks[size_t(bank)];
    m_bankName->setText(b.name);
    // The controls first take what the widgets show now, and show_trunk_bank then fills them from
    // the new bank. Any field it leaves alone keeps the value shown.
    widgetsToControls();
    show_trunk_bank(b, m_controls);
    controlsToWidgets();
    showTypePanels(m_controls.type);
}

void TrunkConfigDialog::storeBank()
{
    widgetsToControls();
    // Written into the bank of m_bank, so callers must store before they change m_bank. Reading
    // back into the widgets shows the values as stored.
    store_trunk_bank(m_controls, m_work.banks[size_t(m_bank)]);
    controlsToWidgets();
}

void TrunkConfigDialog::tabChanged(int index)
{
    if (m_updating)
        return;
    // Refuses an index out of range or a bank whose stored type code is negative. The tab bar is
    // set back under m_updating, so this handler does not run again for that change.
    if (index < 0 || index >= RealBankCount ||
        int_value(m_work.banks[size_t(index)].trunkType) < 0) {
        // A bank whose type code is negative cannot be shown: stay on the current tab.
        m_updating = true;
        m_tabs->setCurrentIndex(m_bank);
        m_updating = false;
        return;
    }
    // The bank being left is stored first, while m_bank still names it. Only then does the new
    // bank become current.
    storeBank();
    m_bank = index;
    showBank(index);
}

void TrunkConfigDialog::typeChosen(int index)
{
    if (m_updating)
        return;
    // A type change takes effect at once, before the bank is stored.
    if (index >= 0)
        m_work.banks[size_t(m_bank)].trunkType = QString::number(index);
    m_controls.type = index;
    showTypePanels(index);
}

void TrunkConfigDialog::showTypePanels(int type)
{
    // Every block label and field is hidden first. Further down, only the Motorola panel with type
    // index 2 can show them again.
    for (QLabel *l : m_blockLabels)
        l->hide();
    for (QLineEdit *e : m_blocks)
        e->hide();
    const TrunkPanel panel = trunk_panel(type);
    m_motorola->setVisible(panel == TrunkPanel::Motorola);
    m_vhf->setVisible(panel == TrunkPanel::VhfUhf);
    m_edacs->setVisible(panel == TrunkPanel::Edacs);
    m_ltr->setVisible(panel == TrunkPanel::Ltr);
    if (panel == TrunkPanel::Motorola) {
        m_controlLabel->show();
        m_controlChannel->show();
        m_clr->hide();
        // Only type index 2 shows the fleet-map rows, the custom label, the clr button and the
        // block fields.
        const bool fleetmap = type == 2;
        m_fleetmapLabel->setVisible(fleetmap);
        m_fleetmap->setVisible(fleetmap);
        m_customLabel->setVisible(fleetmap);
        m_clr->setVisible(fleetmap);
        for (int i = 0; i < 8; ++i) {
            m_blockLabels[size_t(i)]->setVisible(fleetmap);
            m_blocks[size_t(i)]->setVisible(fleetmap);
        }
    }
    updateCustomBlocks();
}

void TrunkConfigDialog::updateCustomBlocks()
{
    // Nothing to decide while the fleet-map box is hidden, that is for every type other than index
    // 2.
    if (m_fleetmap->isHidden())
        return;
    const int f = m_fleetmap->currentIndex();
    // Any index at or below FleetmapCustom counts as custom, -1 (no choice) included. In that case
    // the blocks stay shown so the user can type them.
    const bool custom = f <= FleetmapCustom;
    m_customLabel->setVisible(custom);
    m_clr->setVisible(custom);
    if (custom)
        for (int i = 0; i < 8; ++i) {
            m_blockLabels[size_t(i)]->show();
            m_blocks[size_t(i)]->show();
        }
}

void TrunkConfigDialog::fleetmapChosen(int index)
{
    if (m_updating)
        return;
    // choose_fleetmap works from the current widget values. Afterwards only the block texts go
    // back into the widgets, under m_updating, so this handler is not re-entered.
    widgetsToControls();
    choose_fleetmap(m_controls, index);
    m_updating = true;
    for (int i = 0; i < 8; ++i)
        m_blocks[size_t(i)]->setText(m_controls.blocks[size_t(i)]);
    m_updating = false;
    updateCustomBlocks();
}

void TrunkConfigDialog::clearThisBank()
{
    // Clears the settings in the working copy only. showBank then shows the cleared values; the
    // document changes only through writeBack.
    clear_trunk_settings(m_work.banks[size_t(m_bank)]);
    showBank(m_bank);
}

void TrunkConfigDialog::writeBack()
{
    // The working copy is copied and captured by value. The command therefore holds its own
    // snapshot of every bank, and later edits in this window do not change it.
    const Memory work = m_work;
    m_host.runTableCommand(QStringLiteral("Trunk Configuration"),
                           [work](Memory &mem, int) { copy_trunk_tables(work, mem); });
}

void TrunkConfigDialog::openBankManager()
{
    // The shown bank is stored and written back before the bank manager opens, so the manager
    // works on what this window shows.
    storeBank();
    writeBack();
    jov::openBankManager(m_host, BankKindTrunk, this);
    // The bank manager may have changed any bank's trunk data: work on what the document holds now.
    copy_trunk_tables(m_host.document().mem, m_work);
    for (int b = 0; b < BankCount; ++b)
        m_work.banks[size_t(b)].name = m_host.document().bank(b).name;
    showBank(m_bank);
}

void TrunkConfigDialog::accept()
{
    // Ok stores the shown bank, then writes every bank back as one undo step. Cancel uses the base
    // reject, so the working copy is dropped.
    storeBank();
    writeBack();
    QDialog::accept();
}

} // namespace jov
