/*
 * Builds the copy, move and swap dialog for single channels or whole banks and turns each apply
 * into one named table command on the host. Both lists hold the same items, rebuilt from the
 * document's memory after each apply and whenever the channel scope changes. A change of source,
 * target, operation or kind box marks the dialog pending and enables Apply, and Ok applies a
 * pending choice before closing. The kinds of the last bank-mode apply live in a file-level static
 * for the rest of the run.
 */
#include "gui/memory/bank_manager.h"

#include "core/memory/bank_ops.h"
#include "core/settings/settings.h"
#include "gui/shell/command_host.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jov {

namespace {

// Only a bank-mode apply updates this; until then the menu opens with frequencies alone ticked.
int s_lastKinds = BankKindChannels;

// The button id is this index, and apply casts it to TransferOp and uses it to pick the undo name,
// so this order must match both.
const char *const OpNames[] = {"Copy", "Move", "Swap"};

} // namespace

int BankManager::lastKinds()
{
    return s_lastKinds;
}

BankManager::BankManager(CommandHost &host, Mode mode, int presetKinds, QWidget *parent)
    : QDialog(parent), m_host(host), m_mode(mode)
{
    setObjectName(QStringLiteral("editmenu"));
    setWindowTitle(mode == Mode::Channels ? QStringLiteral("Edit Memory Data")
                                          : QStringLiteral("Edit Memory Banks"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *lists = new QGridLayout;
    m_source = new QListWidget(this);
    m_source->setObjectName(QStringLiteral("sourceList"));
    m_target = new QListWidget(this);
    m_target->setObjectName(QStringLiteral("targetList"));
    auto *sourceLabel = new QLabel(
        mode == Mode::Channels ? QStringLiteral("From") : QStringLiteral("&Load Bank:"), this);
    auto *targetLabel = new QLabel(
        mode == Mode::Channels ? QStringLiteral("To") : QStringLiteral("&Save Bank:"), this);
    sourceLabel->setBuddy(m_source);
    targetLabel->setBuddy(m_target);
    lists->addWidget(sourceLabel, 0, 0);
    lists->addWidget(targetLabel, 0, 1);
    lists->addWidget(m_source, 1, 0);
    lists->addWidget(m_target, 1, 1);
    m_source->setMinimumWidth(260);
    m_target->setMinimumWidth(260);
    layout->addLayout(lists, 1);

    auto *choices = new QHBoxLayout;
    auto *opBox = new QGroupBox(this);
    auto *opLayout = new QVBoxLayout(opBox);
    m_ops = new QButtonGroup(this);
    // The id given here is the index into OpNames.
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(QLatin1String(OpNames[i]), opBox);
        b->setObjectName(QStringLiteral("op%1").arg(QLatin1String(OpNames[i])));
        m_ops->addButton(b, i);
        opLayout->addWidget(b);
    }
    m_ops->button(0)->setChecked(true);
    choices->addWidget(opBox);

    if (mode == Mode::Channels) {
        auto *scopeBox = new QGroupBox(this);
        auto *scopeLayout = new QVBoxLayout(scopeBox);
        m_currentBank = new QRadioButton(QStringLiteral("Current Bank"), scopeBox);
        m_currentBank->setObjectName(QStringLiteral("currentBank"));
        m_allBanks = new QRadioButton(QStringLiteral("All Banks"), scopeBox);
        m_allBanks->setObjectName(QStringLiteral("allBanks"));
        m_currentBank->setChecked(true);
        scopeLayout->addWidget(m_currentBank);
        scopeLayout->addWidget(m_allBanks);
        choices->addWidget(scopeBox);
        // Row positions mean different channels in the two scopes, so both lists go back to the
        // first row; a row that actually changes marks the dialog pending.
        connect(m_allBanks, &QRadioButton::toggled, this, [this] {
            rebuildLists();
            m_source->setCurrentRow(0);
            m_target->setCurrentRow(0);
        });
    } else {
        auto *kindBox = new QGroupBox(this);
        auto *kindLayout = new QVBoxLayout(kindBox);
        m_frequencies = new QCheckBox(QStringLiteral("Frequencies"), kindBox);
        m_frequencies->setObjectName(QStringLiteral("kindFrequencies"));
        m_talkgroups = new QCheckBox(QStringLiteral("Talkgroups"), kindBox);
        m_talkgroups->setObjectName(QStringLiteral("kindTalkgroups"));
        m_trunk = new QCheckBox(QStringLiteral("Trunk sett."), kindBox);
        m_trunk->setObjectName(QStringLiteral("kindTrunk"));
        m_includeTag = new QCheckBox(QStringLiteral("Include Bank Tag"), kindBox);
        m_includeTag->setObjectName(QStringLiteral("includeBankTag"));
        // Each kind box is ticked from its bit in presetKinds.
        m_frequencies->setChecked(presetKinds & BankKindChannels);
        m_talkgroups->setChecked(presetKinds & BankKindTalkgroups);
        m_trunk->setChecked(presetKinds & BankKindTrunk);
        // The tag box follows the copytags setting, which apply writes back.
        m_includeTag->setChecked(host.context().settings.on(QStringLiteral("copytags")));
        for (QCheckBox *c : {m_frequencies, m_talkgroups, m_trunk, m_includeTag}) {
            kindLayout->addWidget(c);
            connect(c, &QCheckBox::toggled, this, &BankManager::markPending);
        }
        choices->addWidget(kindBox);
    }
    choices->addStretch(1);
    layout->addLayout(choices);

    auto *buttons = new QHBoxLayout;
    m_apply = new QPushButton(QStringLiteral("&Apply"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    m_apply->setEnabled(false);
    // Apply and Cancel never take Enter, which goes to Ok as the default button.
    m_apply->setAutoDefault(false);
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    cancel->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    connect(ok, &QPushButton::clicked, this, &BankManager::accept);
    connect(cancel, &QPushButton::clicked, this, &BankManager::reject);

    // The lists are filled and the first rows chosen before the row signals are connected, so the
    // initial selection does not count as a pending change.
    rebuildLists();
    m_source->setCurrentRow(0);
    m_target->setCurrentRow(0);
    m_pending = false;
    m_apply->setEnabled(false);
    connect(m_source, &QListWidget::currentRowChanged, this, &BankManager::markPending);
    connect(m_target, &QListWidget::currentRowChanged, this, &BankManager::markPending);
    connect(m_ops, &QButtonGroup::idClicked, this, &BankManager::markPending);
}

void BankManager::markPending()
{
    m_pending = true;
    m_apply->setEnabled(true);
}

int BankManager::kinds() const
{
    // Channel mode always moves channel data; the tag box is not a kind but a separate flag passed
    // to transfer_bank.
    if (m_mode == Mode::Channels)
        return BankKindChannels;
    // With no box ticked this is 0, and that value is passed on as it stands.
    return (m_frequencies->isChecked() ? BankKindChannels : 0) |
           (m_talkgroups->isChecked() ? BankKindTalkgroups : 0) |
           (m_trunk->isChecked() ? BankKindTrunk : 0);
}

void BankManager::rebuildLists()
{
    const Memory &mem = m_host.document().mem;
    const QStringList items =
        m_mode == Mode::Channels
            ? channel_list_items(mem, m_host.document().currentBank, m_allBanks->isChecked())
            : bank_list_items(mem);
    for (QListWidget *list : {m_source, m_target}) {
        const int row = list->currentRow();
        // Signals are blocked so clearing and refilling does not mark the dialog pending.
        const QSignalBlocker block(list);
        list->clear();
        list->addItems(items);
        // A row kept within the new count stays selected; otherwise the list has no current row
        // and apply does nothing until one is picked.
        if (row >= 0 && row < list->count())
            list->setCurrentRow(row);
    }
}

bool BankManager::apply()
{
    const int s = m_source->currentRow();
    const int t = m_target->currentRow();
    // checkedId is -1 when no button is checked, which is clamped to 0, the first operation.
    const int opIndex = qMax(0, m_ops->checkedId());
    const auto op = TransferOp(opIndex);
    // Pending is cleared before the checks below, so a click that does nothing still disables
    // Apply.
    m_pending = false;
    m_apply->setEnabled(false);
    if (s < 0 || t < 0)
        return false;

    bool changed = false;
    if (m_mode == Mode::Channels) {
        const int bank = m_host.document().currentBank;
        const bool all = m_allBanks->isChecked();
        int sb = 0, sc = 0, tb = 0, tc = 0;
        // List positions become bank and channel pairs, which depend on the current bank and the
        // All Banks scope.
        channel_of_list_position(s, bank, all, &sb, &sc);
        channel_of_list_position(t, bank, all, &tb, &tc);
        static const char *const names[] = {"Copy Memory Channel", "Move Memory Channel",
                                            "Swap Memory Channels"};
        // The captured values fix the positions at this moment; the result says whether the
        // command changed the tables.
        changed = m_host.runTableCommand(QLatin1String(names[opIndex]), [=](Memory &mem, int) {
            transfer_channel(mem, op, sb, sc, tb, tc);
        });
    } else {
        const bool includeName = m_includeTag->isChecked();
        Settings &settings = m_host.context().settings;
        // The tag choice is saved at each apply, even when the command then changes nothing.
        settings.set(QStringLiteral("copytags"), includeName ? 1 : 0);
        const int k = kinds();
        s_lastKinds = k;
        static const char *const names[] = {"Copy Memory Bank", "Move Memory Bank",
                                            "Swap Memory Banks"};
        // In bank mode the list positions are passed straight on as bank indices.
        changed = m_host.runTableCommand(QLatin1String(names[opIndex]), [=](Memory &mem, int) {
            transfer_bank(mem, op, k, s, t, includeName);
        });
    }
    // The items show the new contents while the chosen rows stay where they were.
    rebuildLists();
    return changed;
}

void BankManager::accept()
{
    // The result of the pending apply is not checked; the dialog closes either way.
    if (m_pending)
        apply();
    QDialog::accept();
}

void openBankManager(CommandHost &host, int presetKinds, QWidget *parent)
{
    // Grid edits are committed first so the lists and the transfer see them in the document.
    host.session().commitGrid();
    BankManager dialog(host, BankManager::Mode::Banks, presetKinds,
                       parent ? parent : host.dialogParent());
    dialog.exec();
}

} // namespace jov
