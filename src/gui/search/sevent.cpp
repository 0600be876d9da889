/*
 * Edits the document's ten chain-search ranges in a modal dialog, with one row of start box, end
 * box and preset list per range. Each opening rereads the preset file into a table that lasts for
 * the whole run, and every preset list is filled from that table. The boxes filter keys and put a
 * frequency into the document's sub-model form when editing ends. Choosing a preset fills its row.
 * Ok looks for half-filled rows, asks before going on, and then writes all ranges through the host
 * as one table command.
 */
#include "gui/search/sevent.h"

#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"
#include "core/prompter.h"
#include "gui/shell/command_host.h"
#include "gui/trunking/key_filters.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace jov {

SearchPresets &SearchRangeDialog::presets()
{
    static SearchPresets table;
    return table;
}

void SearchRangeDialog::run(CommandHost &host)
{
    SearchRangeDialog dialog(host, host.dialogParent());
    dialog.exec();
}

SearchRangeDialog::SearchRangeDialog(CommandHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_host(host)
{
    setObjectName(QStringLiteral("sevent"));
    setWindowTitle(QStringLiteral("Search Events:"));
    setModal(true);

    // A missing or unreadable file is no error: the lists show what an earlier reading gave.
    const QString file =
        QDir(host.context().folders.program).filePath(QString::fromLatin1(SearchPresetFileName));
    read_search_preset_file(file, presets());
    const auto items = search_preset_items(presets());

    auto *top = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Start:")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("End:")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Preset Search Ranges:")), 0, 3);
    const auto &ranges = host.document().mem.searchRanges;
    for (int i = 0; i < SearchRangeCount; ++i) {
        grid->addWidget(new QLabel(QString::number(i + 1)), i + 1, 0);
        for (int k = 0; k < 2; ++k) {
            // A cleared range shows empty: its nine-character zero would fill the box.
            const QString &value = ranges[size_t(i)][size_t(k)];
            auto *e = new QLineEdit(num_value(value) > 0 ? value : QString());
            e->setObjectName(QStringLiteral("%1%2")
                                 .arg(k == 0 ? QLatin1String("start") : QLatin1String("end"))
                                 .arg(i + 1));
            e->setMaxLength(9);
            e->installEventFilter(this);
            connect(e, &QLineEdit::editingFinished, this, [this, e] { normaliseBox(e); });
            (k == 0 ? m_start : m_end)[size_t(i)] = e;
            grid->addWidget(e, i + 1, 1 + k);
        }
        auto *c = new QComboBox;
        c->setObjectName(QStringLiteral("preset%1").arg(i + 1));
        // Each item carries its preset record number as data, which choosePreset reads back.
        for (const auto &[record, text] : items)
            c->addItem(text, record);
        // At first no preset shows as chosen. The activated signal below fires even when the same
        // entry is picked again, so a preset can be reapplied after its row was edited.
        c->setCurrentIndex(-1);
        c->setMinimumContentsLength(36);
        connect(c, &QComboBox::activated, this, [this, i](int index) { choosePreset(i, index); });
        m_preset[size_t(i)] = c;
        grid->addWidget(c, i + 1, 3);
    }
    top->addLayout(grid);
    auto *note = new QLabel(
        QStringLiteral("Preset Search ranges are stored in src.txt file.    You can edit "
                       "src.txt in Notepad and add your personal preset ranges."));
    note->setWordWrap(true);
    top->addWidget(note);

    auto *buttons = new QHBoxLayout;
    auto *clear = new QPushButton(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("clear"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("ok"));
    // With no auto-default button, Enter in a box does not press Ok or any other button.
    for (QPushButton *b : {clear, cancel, ok})
        b->setAutoDefault(false);
    buttons->addWidget(clear);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    top->addLayout(buttons);
    connect(clear, &QPushButton::clicked, this, &SearchRangeDialog::clearAll);
    connect(cancel, &QPushButton::clicked, this, &SearchRangeDialog::reject);
    connect(ok, &QPushButton::clicked, this, &SearchRangeDialog::accept);

    // adjustSize comes first so that rect() has the laid-out size. The dialog is then centred on
    // the parent's screen, not on the parent window.
    if (parent) {
        adjustSize();
        move(parent->screen()->geometry().center() - rect().center());
    }
}

bool SearchRangeDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Key presses on any of the boxes go to refusedKey with the search character rule, and its
    // result decides whether the key is swallowed.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched))
        return refusedKey(static_cast<QKeyEvent *>(event), search_char_allowed);
    // A full box takes no more characters: entering it selects its text, so typing replaces it.
    // (After the click that gave the focus has placed the cursor.)
    if (event->type() == QEvent::FocusIn)
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    // Every other event, and a focus-in once its deferred selection is queued, passes on
    // unchanged.
    return QDialog::eventFilter(watched, event);
}

void SearchRangeDialog::normaliseBox(QLineEdit *box)
{
    // A zero is how a range is cleared: it must not turn into the lowest frequency of the band.
    if (num_value(box->text()) <= 0)
        return;
    box->setText(normalise_freq(box->text(), m_host.document().subModel));
}

void SearchRangeDialog::choosePreset(int row, int index)
{
    // An invalid index yields no item data and reads as record 0, so it falls outside 1 to
    // MaxSearchPresets and changes nothing.
    const int record = m_preset[size_t(row)]->itemData(index).toInt();
    if (record < 1 || record > MaxSearchPresets)
        return;
    // The table is indexed by record number directly, so record 3 fills the row from presets()[3].
    const SearchPreset &p = presets()[size_t(record)];
    m_start[size_t(row)]->setText(p.start);
    m_end[size_t(row)]->setText(p.end);
}

void SearchRangeDialog::clearAll()
{
    for (int i = 0; i < SearchRangeCount; ++i) {
        m_start[size_t(i)]->clear();
        m_end[size_t(i)]->clear();
    }
}

QString SearchRangeDialog::incompleteRanges() const
{
    QStringList lines;
    for (int i = 0; i < SearchRangeCount; ++i) {
        // A box counts as filled only when its value is above zero, so a typed zero is as empty as
        // a blank box. Row 3 with a start but no end gives "Search range 3 has no end frequency."
        const bool start = num_value(m_start[size_t(i)]->text()) > 0;
        const bool end = num_value(m_end[size_t(i)]->text()) > 0;
        if (start != end)
            lines << QStringLiteral("Search range %1 has no %2 frequency.")
                         .arg(i + 1)
                         .arg(start ? QStringLiteral("end") : QStringLiteral("start"));
    }
    return lines.join(u'\n');
}

void SearchRangeDialog::accept()
{
    // A range needs both ends; one that lacks either is cleared, so the user hears which first.
    if (const QString incomplete = incompleteRanges(); !incomplete.isEmpty()) {
        const auto answer = m_host.context().prompter.question(
            incomplete + QStringLiteral("\nIncomplete ranges are cleared."), windowTitle(),
            Prompter::OkCancel);
        // Choosing Cancel or closing the question keeps the dialog open with its boxes untouched.
        if (answer != Prompter::Ok)
            return;
    }
    std::array<std::pair<QString, QString>, SearchRangeCount> stored;
    const int model = m_host.document().subModel;
    // stored_search_range gives each row its stored form for the sub-model, and the boxes are set
    // to that form so they show what is kept.
    for (int i = 0; i < SearchRangeCount; ++i) {
        stored[size_t(i)] =
            stored_search_range(m_start[size_t(i)]->text(), m_end[size_t(i)]->text(), model);
        m_start[size_t(i)]->setText(stored[size_t(i)].first);
        m_end[size_t(i)]->setText(stored[size_t(i)].second);
    }
    // The lambda holds its own copy of the ten pairs and overwrites every range, cleared ones
    // included; the bank argument goes unused.
    m_host.runTableCommand(QStringLiteral("Search Ranges"), [stored](Memory &mem, int) {
        for (int i = 0; i < SearchRangeCount; ++i) {
            mem.searchRanges[size_t(i)][0] = stored[size_t(i)].first;
            mem.searchRanges[size_t(i)][1] = stored[size_t(i)].second;
        }
    });
    QDialog::accept();
}

} // namespace jov
