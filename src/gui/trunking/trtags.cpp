/*
 * Edits the talkgroup entries of every real bank in one modal window. A TalkgroupCopy taken from
 * the document holds all banks, and the grid shows one of them. Switching tabs first writes the
 * grid back into the copy with leaveBank, then shows the new bank with showBank. The ID and tag
 * boxes mirror the current grid row through rowSelected and write into it only on Enter. Ok hands
 * the whole copy to the host as one "Talkgroups" step. Escape asks only when the copy differs from
 * the document, and Cancel closes without asking. The ID editor and bank manager buttons commit
 * first, run their tool, then reload the copy.
 */
#include "gui/trunking/trtags.h"

#include "core/memory/bank_ops.h"
#include "core/memory/numbers.h"
#include "core/prompter.h"
#include "core/trunking/talkgroup_ids.h"
#include "gui/memory/bank_manager.h"
#include "gui/platform/grid.h"
#include "gui/shell/command_host.h"
#include "gui/trunking/editrunk.h"
#include "gui/trunking/key_filters.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace jov {

namespace {

// Grid column numbers. Column 0 holds the entry labels and row 0 the headings, so grid row n is
// entry n of the bank.
constexpr int ColId = 1;
constexpr int ColTag = 2;
constexpr int ColLockout = 3;
constexpr int ColPriority = 4;
constexpr int ColListTag = 5;
constexpr int LastRow = TalkgroupsPerBank;

// Only the exact text "On" counts as set; " " and "Off" both read as clear.
bool isOn(const QString &cell)
{
    return cell == u"On";
}

// "Off" and blank or whitespace-only text count as off. Any other text is neither on nor off.
bool isOff(const QString &cell)
{
    return cell == u"Off" || cell.trimmed().isEmpty();
}

} // namespace

void TalkgroupDialog::run(CommandHost &host)
{
    TalkgroupDialog dialog(host, host.dialogParent());
    // The host's trunk-window flag is set for exactly as long as the modal loop runs.
    host.setTrunkWindowOpen(true);
    dialog.exec();
    host.setTrunkWindowOpen(false);
}

TalkgroupDialog::TalkgroupDialog(CommandHost &host, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_host(host)
{
    setObjectName(QStringLiteral("trtags"));
    setWindowTitle(QStringLiteral("Trunk Id's:"));
    setModal(true);
    buildUi();
    m_copy = TalkgroupCopy::fromMemory(host.document().mem);
    const int shown = host.document().currentBank;
    // A current bank outside the real banks falls back to bank 0.
    m_bank = shown >= 0 && shown < RealBankCount ? shown : 0;
    // setCurrentIndex emits currentChanged. The m_updating guard keeps tabChanged from running
    // leaveBank, which would write the still-empty grid into the copy.
    m_updating = true;
    m_tabs->setCurrentIndex(m_bank);
    m_updating = false;
    showBank(m_bank);
    // The cursor starts on entry 1's ID, and the boxes are filled from that row.
    m_grid->setRow(1);
    m_grid->setCol(ColId);
    rowSelected();
    if (parent) {
        resize(760, 620);
        move(parent->screen()->geometry().center() - rect().center());
    }
}

void TalkgroupDialog::buildUi()
{
    auto *top = new QVBoxLayout(this);
    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    // All ten banks in sight: the window widens to its tabs rather than hiding two of them.
    m_tabs->setUsesScrollButtons(false);
    for (int b = 0; b < RealBankCount; ++b)
        m_tabs->addTab(m_host.document().tab_caption(b));
    top->addWidget(m_tabs);

    auto *boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("ID:")), 0, 0);
    m_id = new QLineEdit;
    m_id->setObjectName(QStringLiteral("idBox"));
    // The dialog filters the box's keys: Enter writes the box into the grid, and other keys are
    // checked against the allowed characters.
    m_id->installEventFilter(this);
    boxes->addWidget(m_id, 0, 1);
    m_idCount = new QLabel(QStringLiteral("0"));
    m_idCount->setObjectName(QStringLiteral("idCount"));
    boxes->addWidget(m_idCount, 0, 2);
    boxes->addWidget(new QLabel(QStringLiteral("Tag:")), 0, 3);
    m_tag = new QLineEdit;
    m_tag->setObjectName(QStringLiteral("tagBox"));
    m_tag->setMaxLength(17);
    m_tag->installEventFilter(this);
    boxes->addWidget(m_tag, 0, 4);
    m_tagCount = new QLabel(QStringLiteral("0"));
    m_tagCount->setObjectName(QStringLiteral("tagCount"));
    boxes->addWidget(m_tagCount, 0, 5);
    m_lockout = new QCheckBox(QStringLiteral("LockOut"));
    m_lockout->setObjectName(QStringLiteral("lockoutBox"));
    boxes->addWidget(m_lockout, 0, 6);
    m_priority = new QCheckBox(QStringLiteral("Priority"));
    m_priority->setObjectName(QStringLiteral("priorityBox"));
    boxes->addWidget(m_priority, 0, 7);
    boxes->addWidget(new QLabel(QStringLiteral("Trunk:")), 1, 0);
    m_trunk = new QLabel;
    m_trunk->setObjectName(QStringLiteral("trunkText"));
    boxes->addWidget(m_trunk, 1, 1, 1, 3);
    boxes->addWidget(new QLabel(QStringLiteral("Format:")), 2, 0);
    m_format = new QLabel;
    m_format->setObjectName(QStringLiteral("formatText"));
    m_format->setWordWrap(true);
    boxes->addWidget(m_format, 2, 1, 1, 7);
    top->addLayout(boxes);

    auto *tools = new QHBoxLayout;
    // Each tool button gets an object name, a caption and a tip, and is connected to its slot in
    // the order it is added to the row.
    const auto tool = [&](const QString &name, const QString &text, const QString &tip, auto slot) {
        auto *b = new QToolButton;
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        connect(b, &QToolButton::clicked, this, slot);
        tools->addWidget(b);
        return b;
    };
    tool(QStringLiteral("cutButton"), QStringLiteral("Cut"), QStringLiteral("Cut"),
         [this] { cutSelection(); });
    tool(QStringLiteral("copyButton"), QStringLiteral("Copy"), QStringLiteral("Copy"),
         [this] { copySelection(); });
    tool(QStringLiteral("pasteButton"), QStringLiteral("Paste"), QStringLiteral("Paste"),
         [this] { pasteClipboard(); });
    tool(QStringLiteral("deleteButton"), QStringLiteral("Del"),
         QStringLiteral("delete selected area"), [this] { deleteSelection(); });
    tool(QStringLiteral("centerButton"), QStringLiteral("Center"), QStringLiteral("Center Tags"),
         [this] { centerTags(); });
    tool(QStringLiteral("leftButton"), QStringLiteral("Left"), QStringLiteral("Align Left"),
         [this] { alignLeft(); });
    tool(QStringLiteral("downButton"), QStringLiteral("Down"),
         QStringLiteral("Move single line down"), [this] { moveLine(1); });
    tool(QStringLiteral("upButton"), QStringLiteral("Up"), QStringLiteral("Move single line up"),
         [this] { moveLine(-1); });
    tool(QStringLiteral("insertButton"), QStringLiteral("Ins"), QStringLiteral("Insert single id"),
         [this] { insertSingleId(); });
    tool(QStringLiteral("removeButton"), QStringLiteral("Rem"), QStringLiteral("Remove single id"),
         [this] { removeSingleId(); });
    tools->addStretch();
    top->addLayout(tools);

    m_grid = new Grid;
    m_grid->setObjectName(QStringLiteral("tagGrid"));
    m_grid->setAccessibleName(QStringLiteral("Talkgroups"));
    // One row more than the bank has entries, for the heading row. Six columns: the label column
    // and the five data columns.
    m_grid->setRows(TalkgroupsPerBank + 1);
    m_grid->setCols(6);
    const QStringList heads{QString(),
                            QStringLiteral("ID"),
                            QStringLiteral("Tag"),
                            QStringLiteral("LockOut"),
                            QStringLiteral("Priority"),
                            QStringLiteral("Scan List Tag")};
    for (int c = 0; c < 6; ++c) {
        m_grid->setTextMatrix(0, c, heads.at(c));
        m_grid->setColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    }
    for (int n = 1; n <= TalkgroupsPerBank; ++n)
        m_grid->setTextMatrix(n, 0, talkgroup_entry_label(n));
    m_grid->setColWidth(ColId, Grid::toTwips(90));
    m_grid->setColWidth(ColTag, Grid::toTwips(160));
    m_grid->setColWidth(ColListTag, Grid::toTwips(180));
    // While the fill style is FillRepeat, each format call applies to the whole selected range.
    // This makes the scan-list column cyan and, when the host asks for it, sets a fixed font on
    // the tag column. Afterwards, single fill is restored and the selection goes back to one cell.
    m_grid->setFillStyle(Grid::FillRepeat);
    m_grid->selectCells(1, ColListTag, LastRow, ColListTag);
    m_grid->setCellBackColor(Qt::cyan);
    if (m_host.useFixedTagFont()) {
        m_grid->selectCells(1, ColTag, LastRow, ColTag);
        m_grid->setCellFontName(QStringLiteral("Courier New"));
    }
    m_grid->setFillStyle(Grid::FillSingle);
    m_grid->selectCells(1, ColId, 1, ColId);
    m_grid->setOwnedKeys(
        {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Delete});
    top->addWidget(m_grid, 1);

    m_popup = new QMenu(this);
    m_popup->addAction(QStringLiteral("Cut"), this, &TalkgroupDialog::cutSelection);
    m_popup->addAction(QStringLiteral("Copy"), this, &TalkgroupDialog::copySelection);
    m_popup->addAction(QStringLiteral("Paste"), this, &TalkgroupDialog::pasteClipboard);
    m_popup->addAction(QStringLiteral("Delete"), this, &TalkgroupDialog::deleteSelection)
        ->setShortcut(QKeySequence::Delete);

    auto *buttons = new QHBoxLayout;
    auto *editIds = new QPushButton(QStringLiteral("Copy/Move/Swap ID's"));
    editIds->setObjectName(QStringLiteral("editIds"));
    auto *bankManager = new QPushButton(QStringLiteral("Copy/Move/Swap Banks"));
    bankManager->setObjectName(QStringLiteral("bankManager"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("cancel"));
    auto *ok = new QPushButton(QStringLiteral("Ok"));
    ok->setObjectName(QStringLiteral("ok"));
    for (QPushButton *b : {editIds, bankManager, cancel, ok})
        b->setAutoDefault(false);
    buttons->addWidget(editIds);
    buttons->addWidget(bankManager);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    top->addLayout(buttons);

    connect(m_tabs, &QTabBar::currentChanged, this, &TalkgroupDialog::tabChanged);
    // Any selection change ends append mode, so the next key typed replaces the new cell's text
    // instead of adding to it.
    connect(m_grid, &Grid::SelChange, this, [this] {
        m_appendKeys = false;
        rowSelected();
    });
    connect(m_grid, &Grid::KeyDown, this, &TalkgroupDialog::gridKeyDown);
    connect(m_grid, &Grid::KeyPress, this, &TalkgroupDialog::gridKeyPress);
    connect(m_grid, &Grid::DblClick, this, &TalkgroupDialog::gridDoubleClick);
    connect(m_grid, &Grid::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &) {
                if (button == Qt::RightButton)
                    m_popup->popup(QCursor::pos());
            });
    // The counters show the current character count of each box.
    connect(m_id, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_idCount->setText(QString::number(t.size())); });
    connect(m_tag, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_tagCount->setText(QString::number(t.size())); });
    // clicked fires only on user clicks, not on the setChecked calls in rowSelected. flagToggled
    // also checks m_updating.
    connect(m_lockout, &QCheckBox::clicked, this, [this](bool on) { flagToggled(ColLockout, on); });
    connect(m_priority, &QCheckBox::clicked, this,
            [this](bool on) { flagToggled(ColPriority, on); });
    connect(editIds, &QPushButton::clicked, this, &TalkgroupDialog::editIds);
    connect(bankManager, &QPushButton::clicked, this, &TalkgroupDialog::openBankManager);
    connect(ok, &QPushButton::clicked, this, &TalkgroupDialog::accept);
    // Cancel says what it does; Escape (reject) asks first when something changed.
    connect(cancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
}

int TalkgroupDialog::bankType(int bank) const
{
    // The bank's trunk type as a number. It picks the ID format, the allowed ID characters and the
    // labels shown.
    return int_value(m_host.document().bank(bank).trunkType);
}

// Entries come from the copy, but the scan-list tags and the trunk type come from the document. A
// lockout or priority value of "1" shows as "On"; anything else shows as a single space. Entry n
// shows scan-list tag (n - 1) / 10, so entries 1 to 10 show tag 0 and entry 11 shows tag 1.
void TalkgroupDialog::showBank(int bank)
{
    const auto &entries = m_copy.banks[size_t(bank)];
    const Bank &b = m_host.document().bank(bank);
    for (int n = 1; n <= TalkgroupsPerBank; ++n) {
        const TalkgroupEntry &e = entries[size_t(n)];
        m_grid->setTextMatrix(n, ColId, e[TgId]);
        m_grid->setTextMatrix(n, ColTag, e[TgTag]);
        m_grid->setTextMatrix(n, ColLockout,
                              e[TgLockout] == u"1" ? QStringLiteral("On") : QStringLiteral(" "));
        m_grid->setTextMatrix(n, ColPriority,
                              e[TgPriority] == u"1" ? QStringLiteral("On") : QStringLiteral(" "));
        m_grid->setTextMatrix(n, ColListTag, b.scanlistTags[size_t((n - 1) / 10)]);
    }
    const int type = bankType(bank);
    m_trunk->setText(trunk_label_text(type));
    m_format->setText(id_format_text(type));
    // Named after the bank it shows, so a screen reader hears the switch to another bank.
    const QString name = QStringLiteral("Talkgroups, ") + m_tabs->tabText(bank);
    // Set and announced only when the bank's name differs, so redisplaying the same bank stays
    // silent.
    if (m_grid->accessibleName() != name) {
        m_grid->setAccessibleName(name);
        m_grid->announceCurrentCell();
    }
}

// The reverse of showBank for the current bank. Each non-empty ID is converted with
// stored_talkgroup_id for the bank's type and written back into both the grid and the copy,
// together with the tag and the two switches.
void TalkgroupDialog::leaveBank()
{
    const int type = bankType(m_bank);
    auto &entries = m_copy.banks[size_t(m_bank)];
    for (int n = 1; n <= TalkgroupsPerBank; ++n) {
        QString id = m_grid->TextMatrix(n, ColId);
        if (!id.isEmpty()) {
            id = stored_talkgroup_id(type, id);
            m_grid->setTextMatrix(n, ColId, id);
        }
        TalkgroupEntry &e = entries[size_t(n)];
        e[TgId] = id;
        e[TgTag] = m_grid->TextMatrix(n, ColTag);
        // An unused entry keeps its blank switches (a new table holds blanks), so looking at
        // the window changes nothing; an entry in use stores both as 0 or 1.
        const bool inUse = !e[TgId].isEmpty() || !e[TgTag].isEmpty();
        for (const auto &[field, col] :
             {std::pair{TgLockout, ColLockout}, {TgPriority, ColPriority}}) {
            // A grid cell reading "On" stores "1". Otherwise "0" is stored only when the entry is
            // in use or the field already held a value. An empty entry with blank switches
            // therefore stays blank.
            if (isOn(m_grid->TextMatrix(n, col)))
                e[field] = QStringLiteral("1");
            else if (inUse || !e[field].isEmpty())
                e[field] = QStringLiteral("0");
        }
    }
}

void TalkgroupDialog::tabChanged(int index)
{
    // Ignored while the constructor sets the tab, and for indexes outside the real banks. The grid
    // still holds the old bank here, so leaveBank must run before m_bank changes.
    if (m_updating || index < 0 || index >= RealBankCount)
        return;
    leaveBank();
    m_bank = index;
    showBank(index);
    rowSelected();
}

void TalkgroupDialog::commit()
{
    leaveBank();
    // The grid is saved into the copy first, and the copy is captured by value for the host's
    // table command.
    const TalkgroupCopy copy = m_copy;
    m_host.runTableCommand(QStringLiteral("Talkgroups"),
                           [copy](Memory &mem, int) { write_talkgroup_copy(copy, mem); });
}

void TalkgroupDialog::reload()
{
    // Rebuilds the copy and the tab captions from the document after another tool has changed it,
    // then redraws the shown bank.
    m_copy = TalkgroupCopy::fromMemory(m_host.document().mem);
    for (int b = 0; b < RealBankCount; ++b)
        m_tabs->setTabText(b, m_host.document().tab_caption(b));
    showBank(m_bank);
    rowSelected();
}

void TalkgroupDialog::accept()
{
    commit();
    QDialog::accept();
}

// Builds a trial memory with the copy written in. If it equals the document, the window closes
// without a question. Yes commits and closes through accept, and No closes without committing.
// Cancel, or any other answer, keeps the window open with the edits still in the grid.
void TalkgroupDialog::reject()
{
    leaveBank();
    Memory trial = m_host.document().mem;
    write_talkgroup_copy(m_copy, trial);
    if (trial == m_host.document().mem) {
        QDialog::reject();
        return;
    }
    switch (
        m_host.context().prompter.question(QStringLiteral("Keep the changes to the talkgroups?"),
                                           windowTitle(), Prompter::YesNoCancel)) {
    case Prompter::Yes:
        accept();
        break;
    case Prompter::No:
        QDialog::reject();
        break;
    default:
        break;
    }
}

void TalkgroupDialog::editIds()
{
    // The ID editor copies the document memory when it is built, so committing first gives it the
    // grid's edits. reload afterwards shows its result.
    commit();
    EditTrunkDialog dialog(m_host, m_bank, this);
    dialog.exec();
    reload();
}

void TalkgroupDialog::openBankManager()
{
    commit();
    jov::openBankManager(m_host, BankKindTalkgroups, this);
    reload();
}

void TalkgroupDialog::rowSelected()
{
    const int row = m_grid->Row();
    // Row 0 is the heading row and fills no boxes. m_updating stops the checkbox changes from
    // writing back into the grid.
    if (row < 1)
        return;
    m_updating = true;
    m_id->setText(m_grid->TextMatrix(row, ColId));
    m_tag->setText(m_grid->TextMatrix(row, ColTag));
    m_lockout->setChecked(isOn(m_grid->TextMatrix(row, ColLockout)));
    m_priority->setChecked(isOn(m_grid->TextMatrix(row, ColPriority)));
    m_updating = false;
}

void TalkgroupDialog::idEntered()
{
    // The typed ID is converted to its stored form for the bank's type and shown in both the box
    // and the current row.
    const QString id = stored_talkgroup_id(bankType(m_bank), m_id->text());
    m_id->setText(id);
    if (m_grid->Row() >= 1)
        m_grid->setTextMatrix(m_grid->Row(), ColId, id);
}

void TalkgroupDialog::tagEntered()
{
    // Only the first 16 characters are kept; the same text goes into the box and the current row.
    const QString tag = m_tag->text().left(16);
    m_tag->setText(tag);
    if (m_grid->Row() >= 1)
        m_grid->setTextMatrix(m_grid->Row(), ColTag, tag);
}

void TalkgroupDialog::flagToggled(int col, bool on)
{
    // Changes made by rowSelected, or made with no data row current, are not written into the
    // grid.
    if (m_updating || m_grid->Row() < 1)
        return;
    m_grid->setTextMatrix(m_grid->Row(), col, on ? QStringLiteral("On") : QStringLiteral(" "));
}

bool TalkgroupDialog::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_id || watched == m_tag) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter is consumed and writes the box's text into the grid. Returning true drops a key.
        // refusedKey lets keys that type nothing pass, so editing keys work in both boxes.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            watched == m_id ? idEntered() : tagEntered();
            return true;
        }
        if (watched == m_id) {
            const int type = bankType(m_bank);
            return refusedKey(key, [type](QChar c) { return id_char_allowed(type, c); });
        }
        return refusedKey(key, tag_char_allowed);
    }
    return QDialog::eventFilter(watched, event);
}

void TalkgroupDialog::writeSelected(const QString &text)
{
    // Writes into every selected row, with the columns clamped to ID through Priority. A selection
    // of columns 0 to 5 writes columns 1 to 4 only, and the label and scan-list columns stay as
    // they are.
    for (int r = m_grid->selTop(); r <= m_grid->selBottom(); ++r)
        for (int c = qMax(1, m_grid->selLeft()); c <= qMin(ColPriority, m_grid->selRight()); ++c)
            m_grid->setTextMatrix(r, c, text);
}

void TalkgroupDialog::gridKeyDown(QKeyEvent *event, bool *handled)
{
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Backspace removes the last character of an ID or tag cell and switches to append mode,
        // so following keys extend the cell. In other columns it is swallowed with no effect.
        if (col == ColId || col == ColTag) {
            QString t = m_grid->Text();
            t.chop(1);
            m_grid->setText(t);
            m_appendKeys = true; // correcting the cell: what follows is added to it
            rowSelected();
        }
        *handled = true;
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter stores an ID in its converted form, then moves down one row, staying on LastRow at
        // the bottom. The model index passed to scrollTo is one less than the grid's row and
        // column.
        if (col == ColId && !m_grid->Text().isEmpty())
            m_grid->setText(stored_talkgroup_id(bankType(m_bank), m_grid->Text()));
        if (col == ColId || col == ColTag) {
            m_grid->setRow(qMin(row + 1, LastRow));
            m_grid->setCol(col);
            m_grid->scrollTo(m_grid->model()->index(m_grid->Row() - 1, col - 1));
        }
        *handled = true;
        return;
    case Qt::Key_Tab:
        // Tab and Backtab cycle through columns ID to Scan List Tag and wrap: Tab from 5 goes to
        // 1, and Backtab from 1 goes to 5.
        m_grid->setCol(col >= ColListTag ? ColId : col + 1);
        *handled = true;
        return;
    case Qt::Key_Backtab:
        m_grid->setCol(col <= ColId ? ColListTag : col - 1);
        *handled = true;
        return;
    case Qt::Key_Delete:
        deleteSelection();
        *handled = true;
        return;
    case Qt::Key_C:
    case Qt::Key_X:
    case Qt::Key_V:
        // Without Ctrl these letters are not marked as handled here.
        if (ctrl) {
            if (event->key() == Qt::Key_C)
                copySelection();
            else if (event->key() == Qt::Key_X)
                cutSelection();
            else
                pasteClipboard();
            *handled = true;
        }
        return;
    default:
        return;
    }
}

void TalkgroupDialog::gridKeyPress(const QString &text, bool *handled)
{
    *handled = true;
    // The text must hold at least one character; only its first character is used. Every key press
    // is marked handled, so columns other than ID and tag ignore typing.
    const QChar c = text.at(0);
    const int col = m_grid->Col();
    // As in the main grid, the first key typed into a cell replaces what it held.
    const QString cell = m_appendKeys ? m_grid->Text() : QString();
    m_appendKeys = true;
    if (col == ColId) {
        // The cell may hold at most 7 characters before the new one is added, which caps an ID at
        // 8. The new text goes to every editable selected cell through writeSelected.
        if (cell.size() <= 7 && id_char_allowed(bankType(m_bank), c))
            writeSelected(cell + c);
    } else if (col == ColTag) {
        if (tag_char_allowed(c))
            writeSelected(cell + c);
    }
    rowSelected();
}

void TalkgroupDialog::gridDoubleClick()
{
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (row < 1 || (col != ColLockout && col != ColPriority))
        return;
    const QString cell = m_grid->TextMatrix(row, col);
    // Any text other than exactly "On" is switched on, and "On" is cleared to a single space.
    const bool turnOn = isOff(cell) || !isOn(cell);
    m_grid->setTextMatrix(row, col, turnOn ? QStringLiteral("On") : QStringLiteral(" "));
    // Clearing row 1 with the whole column selected sets the column by the state of row 2.
    if (!turnOn && row == 1 && m_grid->selTop() == 1 && m_grid->selBottom() == LastRow) {
        // For example, if row 2 is blank or "Off", every row of the column becomes "On". Otherwise
        // every row becomes the text "Off", which isOn reads as clear.
        const QString value =
            isOff(m_grid->TextMatrix(2, col)) ? QStringLiteral("On") : QStringLiteral("Off");
        for (int r = 1; r <= LastRow; ++r)
            m_grid->setTextMatrix(r, col, value);
    }
    rowSelected();
}

void TalkgroupDialog::copySelection()
{
    QString text = m_grid->Clip();
    if (text.isEmpty())
        return;
    // The grid's clip text separates rows with a bare carriage return. Each one becomes CR LF on
    // the clipboard, and an empty selection puts nothing there.
    text.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
    QApplication::clipboard()->setText(text);
}

void TalkgroupDialog::cutSelection()
{
    copySelection();
    // Clears every selected column from 1 rightwards, including the scan-list column when it is
    // selected.
    for (int r = m_grid->selTop(); r <= m_grid->selBottom(); ++r)
        for (int c = qMax(1, m_grid->selLeft()); c <= m_grid->selRight(); ++c)
            m_grid->setTextMatrix(r, c, QString());
    rowSelected();
}

void TalkgroupDialog::deleteSelection()
{
    // Nothing is deleted while the current column is the scan-list column. In other columns, the
    // selected cells from column 1 rightwards are cleared.
    if (m_grid->Col() == ColListTag)
        return;
    for (int r = m_grid->selTop(); r <= m_grid->selBottom(); ++r)
        for (int c = qMax(1, m_grid->selLeft()); c <= m_grid->selRight(); ++c)
            m_grid->setTextMatrix(r, c, QString());
    rowSelected();
}

void TalkgroupDialog::pasteClipboard()
{
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    const PasteExtent extent = paste_extent(text);
    const int row = m_grid->selTop();
    const int col = m_grid->selLeft();
    // The pasted area is sized from the clipboard. Rows stop at LastRow, and an area that would
    // pass the scan-list column ends at Priority instead. For example, column 4 with 3 extra
    // columns gives 7, which exceeds 5 and becomes 4.
    const int rowSel = qMin(row + extent.extraRows, LastRow);
    int colSel = col + extent.extraCols;
    if (colSel > ColListTag)
        colSel = ColPriority;
    m_grid->selectCells(row, col, rowSel, colSel);
    m_grid->setClip(sanitised_paste(text));
    rowSelected();
}

void TalkgroupDialog::centerTags()
{
    // Rewrites the tags of every entry in the shown bank, not just the selection.
    for (int r = 1; r <= LastRow; ++r)
        m_grid->setTextMatrix(r, ColTag, centered_tag(m_grid->TextMatrix(r, ColTag)));
    rowSelected();
}

void TalkgroupDialog::alignLeft()
{
    for (int r = 1; r <= LastRow; ++r)
        m_grid->setTextMatrix(r, ColTag, left_aligned_tag(m_grid->TextMatrix(r, ColTag)));
    rowSelected();
}

bool TalkgroupDialog::singleRow() const
{
    // True when a data row is current and the selection covers just that row.
    return m_grid->Row() >= 1 && m_grid->Row() == m_grid->RowSel();
}

void TalkgroupDialog::insertSingleId()
{
    if (!singleRow())
        return;
    const int row = m_grid->Row();
    // Rows are shifted down starting from the bottom, so each is copied before it is overwritten.
    // The entry in LastRow is lost, and the current row is left blank. The scan-list column does
    // not move.
    for (int r = LastRow; r > row; --r)
        for (int c = ColId; c <= ColPriority; ++c)
            m_grid->setTextMatrix(r, c, m_grid->TextMatrix(r - 1, c));
    for (int c = ColId; c <= ColPriority; ++c)
        m_grid->setTextMatrix(row, c, QString());
    rowSelected();
}

void TalkgroupDialog::removeSingleId()
{
    if (!singleRow())
        return;
    // Each entry below the current row moves up one, and LastRow is left blank.
    for (int r = m_grid->Row(); r < LastRow; ++r)
        for (int c = ColId; c <= ColPriority; ++c)
            m_grid->setTextMatrix(r, c, m_grid->TextMatrix(r + 1, c));
    for (int c = ColId; c <= ColPriority; ++c)
        m_grid->setTextMatrix(LastRow, c, QString());
    rowSelected();
}

void TalkgroupDialog::moveLine(int direction)
{
    if (!singleRow())
        return;
    const int row = m_grid->Row();
    const int other = row + direction;
    // Moving past the first or last entry only beeps. Otherwise the two rows' ID-to-Priority cells
    // swap, and the selection follows the moved entry.
    if (other < 1 || other > LastRow) {
        QApplication::beep();
        return;
    }
    for (int c = ColId; c <= ColPriority; ++c) {
        const QString t = m_grid->TextMatrix(row, c);
        m_grid->setTextMatrix(row, c, m_grid->TextMatrix(other, c));
        m_grid->setTextMatrix(other, c, t);
    }
    m_grid->selectCells(other, ColId, other, ColPriority);
    rowSelected();
}

} // namespace jov
