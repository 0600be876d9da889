/*
 * Edits a private copy, m_work, of the document memory. The radio buttons choose scope, kind and
 * operation. Both lists are refilled from editrunk_items for that choice, and Apply runs
 * editrunk_apply on the copy with the two selected rows. Closing with Ok or Cancel calls
 * writeBack, which hands the talkgroups and scan-list tags of every bank to the host as one table
 * command. Apply is enabled only after a list item or an operation button has been clicked.
 */
#include "gui/trunking/editrunk.h"

#include "gui/shell/command_host.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace jov {

EditTrunkDialog::EditTrunkDialog(CommandHost &host, int currentBank, QWidget *parent)
    : QDialog(parent), m_host(host), m_bank(currentBank), m_work(host.document().mem)
{
    setObjectName(QStringLiteral("editrunk"));
    setWindowTitle(QStringLiteral("Edit Trunk ID's"));
    setModal(true);

    auto *top = new QVBoxLayout(this);
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("From:")), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("To:")), 0, 1);
    m_from = new QListWidget;
    m_from->setObjectName(QStringLiteral("fromList"));
    m_to = new QListWidget;
    m_to->setObjectName(QStringLiteral("toList"));
    lists->addWidget(m_from, 1, 0);
    lists->addWidget(m_to, 1, 1);
    top->addLayout(lists, 1);

    // Each radio button is added to its own group box's layout. Radio buttons are auto-exclusive
    // only among siblings, so every box keeps its own single choice.
    const auto radio = [](const QString &text, const QString &name, QLayout *into) {
        auto *r = new QRadioButton(text);
        r->setObjectName(name);
        into->addWidget(r);
        return r;
    };
    auto *options = new QHBoxLayout;
    auto *scopeBox = new QGroupBox;
    auto *scopeLayout = new QVBoxLayout(scopeBox);
    m_activeBank = radio(QStringLiteral("Active Bank"), QStringLiteral("activeBank"), scopeLayout);
    m_allBanks = radio(QStringLiteral("All Banks"), QStringLiteral("allBanks"), scopeLayout);
    auto *kindBox = new QGroupBox;
    auto *kindLayout = new QVBoxLayout(kindBox);
    m_ids = radio(QStringLiteral("ID's"), QStringLiteral("ids"), kindLayout);
    m_lists = radio(QStringLiteral("Lists"), QStringLiteral("lists"), kindLayout);
    auto *opBox = new QGroupBox;
    auto *opLayout = new QVBoxLayout(opBox);
    m_copy = radio(QStringLiteral("&Copy"), QStringLiteral("copyOp"), opLayout);
    m_move = radio(QStringLiteral("&Move"), QStringLiteral("moveOp"), opLayout);
    m_swap = radio(QStringLiteral("&Swap"), QStringLiteral("swapOp"), opLayout);
    options->addWidget(scopeBox);
    options->addWidget(kindBox);
    options->addWidget(opBox);
    top->addLayout(options);
    m_activeBank->setChecked(true);
    m_ids->setChecked(true);
    m_copy->setChecked(true);

    auto *buttons = new QHBoxLayout;
    m_apply = new QPushButton(QStringLiteral("&Apply"));
    m_apply->setObjectName(QStringLiteral("apply"));
    m_apply->setEnabled(false);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("ok"));
    // With auto-default off, no button becomes the dialog's default just by taking focus.
    for (QPushButton *b : {m_apply, cancel, ok})
        b->setAutoDefault(false);
    buttons->addWidget(m_apply);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    top->addLayout(buttons);

    // The lists are filled before the signals are connected, so the initial fill raises no
    // handlers.
    refill(false);

    // toggled fires for both the button turned off and the one turned on. Reacting only to "on"
    // gives one refill per change. A scope or kind change resets both lists to row 0 and does not
    // enable Apply.
    for (QRadioButton *r : {m_activeBank, m_allBanks, m_ids, m_lists})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                refill(false);
        });
    for (QRadioButton *r : {m_copy, m_move, m_swap})
        connect(r, &QRadioButton::clicked, this, &EditTrunkDialog::choiceMade);
    connect(m_from, &QListWidget::itemClicked, this, &EditTrunkDialog::choiceMade);
    connect(m_to, &QListWidget::itemClicked, this, &EditTrunkDialog::choiceMade);
    connect(m_apply, &QPushButton::clicked, this, &EditTrunkDialog::apply);
    connect(ok, &QPushButton::clicked, this, &EditTrunkDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &EditTrunkDialog::reject);

    // Centred on the parent's screen only when there is a parent; otherwise the window manager
    // places it.
    if (parent) {
        resize(640, 480);
        move(parent->screen()->geometry().center() - rect().center());
    }
}

EditScope EditTrunkDialog::scope() const
{
    return m_allBanks->isChecked() ? EditScope::AllBanks : EditScope::ActiveBank;
}

EditKind EditTrunkDialog::kind() const
{
    return m_lists->isChecked() ? EditKind::Lists : EditKind::Ids;
}

EditOp EditTrunkDialog::op() const
{
    // When more than one button reads as checked, Swap wins over Move and Move wins over Copy.
    return m_swap->isChecked() ? EditOp::Swap : m_move->isChecked() ? EditOp::Move : EditOp::Copy;
}

// With keepSelection, both lists return to the rows they had before the refill. Without it, both
// start at row 0.
void EditTrunkDialog::refill(bool keepSelection)
{
    const int from = keepSelection ? m_from->currentRow() : 0;
    const int to = keepSelection ? m_to->currentRow() : 0;
    const QStringList items = editrunk_items(m_work, scope(), kind(), m_bank);
    for (QListWidget *list : {m_from, m_to}) {
        list->clear();
        list->addItems(items);
    }
    m_from->setCurrentRow(from);
    m_to->setCurrentRow(to);
}

void EditTrunkDialog::choiceMade()
{
    m_pending = true;
    m_apply->setEnabled(true);
}

// Uses whatever rows are current in the two lists. The pending flag clears, and the lists are
// refilled with their rows kept so the result is visible in place.
void EditTrunkDialog::apply()
{
    editrunk_apply(m_work, scope(), kind(), op(), m_from->currentRow(), m_to->currentRow(), m_bank);
    m_pending = false;
    refill(true);
}

void EditTrunkDialog::writeBack()
{
    // A table command records no step when nothing was applied.
    const Memory work = m_work;
    // Only the talkgroups and scan-list tags of each bank are taken from the copy; every other
    // part of the document stays as the host holds it. The copy is captured by value because the
    // lambda runs inside the host.
    m_host.runTableCommand(QStringLiteral("Edit Trunk ID's"), [work](Memory &mem, int) {
        for (int b = 0; b < BankCount; ++b) {
            mem.banks[size_t(b)].talkgroups = work.banks[size_t(b)].talkgroups;
            mem.banks[size_t(b)].scanlistTags = work.banks[size_t(b)].scanlistTags;
        }
    });
}

void EditTrunkDialog::accept()
{
    // A choice made but not yet applied is applied first, so Ok includes it in the step.
    if (m_pending)
        apply();
    writeBack();
    QDialog::accept();
}

void EditTrunkDialog::reject()
{
    // What was applied stays applied, as "Apply" promises.
    writeBack();
    QDialog::reject();
}

} // namespace jov
