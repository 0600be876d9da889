/*
 * Builds the modal "Find and Replace Tag" dialog: two text fields of at most 17 characters, a
 * Current Bank / All Banks choice and Apply and Close buttons. Apply stores the grid's pending
 * work, asks tag_replacements for the changes in the chosen scope, and runs them through the
 * command host as one table command named "Replace". Close only accepts the dialog, so several
 * Applies can be made in one session, each its own undo step.
 */
#include "gui/memory/replace_dialog.h"

#include "core/memory/find_replace.h"
#include "core/prompter.h"
#include "gui/shell/command_host.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jov {

ReplaceDialog::ReplaceDialog(CommandHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("vervang"));
    setWindowTitle(QStringLiteral("Find and Replace Tag"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("findWhat"));
    m_replace = new QLineEdit(this);
    m_replace->setObjectName(QStringLiteral("replaceWith"));
    m_find->setMaxLength(17);
    m_replace->setMaxLength(17);
    form->addRow(QStringLiteral("Find What:"), m_find);
    form->addRow(QStringLiteral("Replace With:"), m_replace);
    layout->addLayout(form);

    auto *scope = new QGroupBox(this);
    auto *scopeLayout = new QHBoxLayout(scope);
    auto *current = new QRadioButton(QStringLiteral("Current Bank"), scope);
    current->setObjectName(QStringLiteral("currentBank"));
    m_allBanks = new QRadioButton(QStringLiteral("All Banks"), scope);
    m_allBanks->setObjectName(QStringLiteral("allBanks"));
    // Current Bank starts checked; only the All Banks button is kept, and the scope is read from
    // it alone.
    current->setChecked(true);
    scopeLayout->addWidget(current);
    scopeLayout->addWidget(m_allBanks);
    layout->addWidget(scope);

    auto *buttons = new QHBoxLayout;
    auto *apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("applyButton"));
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    apply->setDefault(true); // Enter applies
    // With auto-default off, focusing Close never makes it the default, so Enter keeps reaching
    // Apply.
    close->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(apply);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(apply, &QPushButton::clicked, this, [this] { this->apply(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

bool ReplaceDialog::apply()
{
    // Committed first so the search below reads a table that includes the grid's unsaved edits.
    m_host.session().commitGrid();
    const bool all = m_allBanks->isChecked();
    const QList<TagReplacement> list =
        tag_replacements(m_host.document().mem, m_find->text(), m_replace->text(), all,
                         m_host.document().currentBank);
    // No matches: no command runs, no undo step is made, and false is returned.
    if (list.isEmpty())
        return false;
    if (all)
        for (const TagReplacement &r : list)
            m_host.context().prompter.message(r.tag);
    // The list is captured by value and the lambda ignores its int argument.
    return m_host.runTableCommand(QStringLiteral("Replace"),
                                  [list](Memory &mem, int) { apply_tag_replacements(mem, list); });
}

} // namespace jov
