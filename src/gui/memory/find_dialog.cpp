/*
 * Searches the memory for frequency or tag text, one hit per press of Find, and moves the grid to
 * each hit. m_lastPosition carries the search between presses: find_next continues from it and
 * returns the hit's position, with 0 meaning no hit. Storing that 0 makes the next press start
 * over. Editing the text or changing either option resets the position. The two options are read
 * from, and written back to, the settings findoptie0 and findoptie1 as they change.
 */
#include "gui/memory/find_dialog.h"

#include "core/memory/find_replace.h"
#include "core/settings/settings.h"
#include "gui/memory/memory_grid_editor.h"
#include "gui/platform/grid.h"
#include "gui/shell/command_host.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jov {

FindDialog::FindDialog(CommandHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("find"));
    setWindowTitle(QStringLiteral("Find Data"));
    setModal(true);
    Settings &settings = host.context().settings;

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("findText"));
    m_text->setAccessibleName(QStringLiteral("Text to find"));
    auto *next = new QPushButton(QStringLiteral("Find >>"), this);
    next->setObjectName(QStringLiteral("findButton"));
    // The Close button below has autoDefault off, so Enter keeps going to Find.
    next->setDefault(true); // Enter is Find Next: each press goes on to the next hit
    row->addWidget(m_text, 1);
    row->addWidget(next);
    layout->addLayout(row);

    auto *choices = new QHBoxLayout;
    // Radio buttons with the same parent are exclusive, so each group box holds one pair without a
    // button group.
    auto *what = new QGroupBox(this);
    auto *whatLayout = new QVBoxLayout(what);
    m_frequency = new QRadioButton(QStringLiteral("Frequency"), what);
    m_frequency->setObjectName(QStringLiteral("searchFrequency"));
    m_comments = new QRadioButton(QStringLiteral("Comments"), what);
    m_comments->setObjectName(QStringLiteral("searchComments"));
    whatLayout->addWidget(m_frequency);
    whatLayout->addWidget(m_comments);
    auto *where = new QGroupBox(this);
    auto *whereLayout = new QVBoxLayout(where);
    m_currentBank = new QRadioButton(QStringLiteral("Current Bank"), where);
    m_currentBank->setObjectName(QStringLiteral("currentBank"));
    m_allBanks = new QRadioButton(QStringLiteral("All Banks"), where);
    m_allBanks->setObjectName(QStringLiteral("allBanks"));
    whereLayout->addWidget(m_currentBank);
    whereLayout->addWidget(m_allBanks);
    choices->addWidget(what);
    choices->addWidget(where);
    // The saved options are applied after this and before the toggled connections below, so
    // restoring them neither writes the settings nor resets the search.
    layout->addLayout(choices);
    (settings.value(QStringLiteral("findoptie0")) == 1 ? m_comments : m_frequency)
        ->setChecked(true);
    (settings.value(QStringLiteral("findoptie1")) == 1 ? m_allBanks : m_currentBank)
        ->setChecked(true);

    for (int i = 0; i < 3; ++i) {
        m_result[i] = new QLabel(this);
        m_result[i]->setObjectName(QStringLiteral("result%1").arg(i + 1));
        layout->addWidget(m_result[i]);
    }
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    close->setAutoDefault(false);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(close);
    layout->addLayout(bottom);

    connect(next, &QPushButton::clicked, this, &FindDialog::findNext);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_text, &QLineEdit::textEdited, this, &FindDialog::restart);
    // Only one button of each pair is connected: choosing the other one untoggles it, which stores
    // 0.
    connect(m_comments, &QRadioButton::toggled, this, [this, s = &settings](bool on) {
        s->set(QStringLiteral("findoptie0"), on ? 1 : 0);
        restart();
    });
    connect(m_allBanks, &QRadioButton::toggled, this, [this, s = &settings](bool on) {
        s->set(QStringLiteral("findoptie1"), on ? 1 : 0);
        restart();
    });
}

void FindDialog::restart()
{
    m_lastPosition = 0;
}

bool FindDialog::findNext()
{
    // The labels are cleared first, so a miss leaves them blank.
    for (QLabel *l : m_result)
        l->clear();
    const FindQuery query{m_text->text(), m_comments->isChecked(), m_allBanks->isChecked(),
                          m_host.document().currentBank};
    const FindHit hit = find_next(m_host.document().mem, query, m_lastPosition);
    // A miss stores 0, so the press after it starts from the beginning.
    m_lastPosition = hit.position;
    if (hit.position == 0)
        return false;
    m_result[0]->setText(QStringLiteral("Channel #%1").arg(hit.channelNumber()));
    // Hits in a bank numbered RealBankCount or higher get no bank line, and the third label then
    // sits under the first.
    if (hit.bank < RealBankCount)
        m_result[1]->setText(QStringLiteral("in bank %1").arg(hit.bank + 1));
    m_result[2]->setText(QStringLiteral("contains this data."));
    showHit(hit);
    return true;
}

// The grid goes to the channel found (its bank first) and selects it.
void FindDialog::showHit(const FindHit &hit)
{
    // The bank is switched first because the grid shows only the current bank.
    if (hit.bank != m_host.document().currentBank)
        m_host.show_bank(hit.bank);
    MemoryGridEditor *editor = m_host.gridEditor();
    if (!editor)
        return;
    // The column is that of the field searched. Values below 1 from columnOfField fall back to
    // column 1.
    const int col = editor->columnOfField(m_comments->isChecked() ? FieldTag : FieldFreq);
    editor->memtabel()->selectCells(hit.channel, qMax(1, col), hit.channel, qMax(1, col));
    // scrollTo takes a model index, whose row is hit.channel - 1, where selectCells took
    // hit.channel.
    editor->memtabel()->scrollTo(editor->memtabel()->model()->index(hit.channel - 1, 0));
    editor->updateStatus();
}

QStringList FindDialog::resultTexts() const
{
    return {m_result[0]->text(), m_result[1]->text(), m_result[2]->text()};
}

} // namespace jov
