/*
 * Shows one bank of the document's channel table in a grid, with a panel above it that edits the
 * current cell: a line edit with length label and easy-tag lists for the frequency and tag
 * columns, and a row of radio buttons for the on/off columns. vultabel2 draws the current bank
 * into the grid and records each drawn text in m_drawn, and store_bank writes back only rows whose
 * grid text now differs from that record. Keys on the grid or in the box write into every selected
 * row of the active column and set m_typing, and flushTyping turns pending typing into one
 * "Typing" edited signal when the cell is left or Enter is pressed. Easy tags are kept as sorted,
 * duplicate-free, capped lists for the whole table and for each real bank, shown in the combo
 * boxes only while the "option9" setting is on.
 */
#include "gui/memory/memory_grid_editor.h"

#include "core/memory/channel_words.h"
#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"
#include "core/memory/value_tables.h"
#include "core/prompter.h"
#include "core/settings/settings.h"
#include "gui/platform/accessibility.h"
#include "gui/platform/grid.h"

#include "core/memory/entry_rules.h"
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace jov {

namespace {

// Seven buttons are built once; showOptionPanel shows only as many as the field has display words
// and hides the rest.
constexpr int MaxOptionButtons = 7;
// Caps for the easy-tag lists: once a list holds this many, insertSorted ignores new tags, even
// ones that would sort first.
constexpr int MaxTableTags = 1000;
constexpr int MaxBankTags = 100;

// Width templates per field: defaultColumnWidths measures this text in the grid font, so a column
// fits its widest expected value plus padding; the run of W letters reserves room for a long tag,
// and unlisted fields get ten spaces.
QString sampleText(int field)
{
    switch (field) {
    case FieldFreq:
        return QStringLiteral(" Frequency     ");
    case FieldTrunk:
        return QStringLiteral("  PL/DPL  ");
    case FieldDelay:
        return QStringLiteral("  Record  ");
    case FieldLockout:
        return QStringLiteral("  Beep Alert  ");
    case FieldTag:
        return QStringLiteral(" CommentsWWWWWWWWWWW  ");
    case FieldPriority:
        return QStringLiteral("  Lock Out  ");
    default:
        return QStringLiteral("          ");
    }
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Keeps the list ascending and duplicate-free, which lower_bound relies on: an equal entry at the
// insert point means a duplicate and nothing changes. With {"Air", "Fire"}, "Bus" goes between
// them and "Fire" is skipped.
void insertSorted(QStringList &list, const QString &text, int cap)
{
    auto it = std::lower_bound(list.begin(), list.end(), text);
    if (it != list.end() && *it == text)
        return;
    if (list.size() >= cap)
        return;
    list.insert(it, text);
}

} // namespace

// Builds the widgets only; the grid has no rows, columns or titles until setupGrid runs, and no
// channel data until vultabel2.
MemoryGridEditor::MemoryGridEditor(Document &doc, Settings &settings, DefaultData &defaultData,
                                   Prompter &prompter, QWidget *parent)
    : QWidget(parent), m_doc(doc), m_settings(settings), m_defaultData(defaultData),
      m_prompter(prompter)
{
    setObjectName(QStringLiteral("memtabelEditor"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);

    // Cell-editor frame: the edit panel or the option panel (or neither).
    m_panels = new QStackedWidget(this);
    m_panels->setObjectName(QStringLiteral("celleditors"));
    m_editPanel = new QWidget(m_panels);
    m_editPanel->setObjectName(QStringLiteral("editpanel"));
    auto *el = new QHBoxLayout(m_editPanel);
    el->setContentsMargins(2, 2, 2, 2);
    m_box = new QLineEdit(m_editPanel);
    m_box->setObjectName(QStringLiteral("Text1"));
    // Starts in frequency mode; showEditPanel switches the width and maximum length for each field
    // it shows.
    m_box->setMaxLength(MaxFreqChars);
    m_box->setFixedWidth(Grid::toPixels(FreqBoxTwips));
    // The editor sees the box's key presses first, so boxKey can confirm on Enter and refuse
    // characters that entry_accepts rejects.
    m_box->installEventFilter(this);
    m_lengthLabel = new QLabel(m_editPanel);
    m_lengthLabel->setObjectName(QStringLiteral("lengthLabel"));
    m_lengthLabel->setMinimumWidth(24);
    m_tableTagList = new QComboBox(m_editPanel);
    m_tableTagList->setObjectName(QStringLiteral("tableTagList"));
    m_tableTagList->setMinimumContentsLength(16);
    m_bankTagList = new QComboBox(m_editPanel);
    m_bankTagList->setObjectName(QStringLiteral("bankTagList"));
    m_bankTagList->setMinimumContentsLength(16);
    m_tableTagList->setAccessibleName(QStringLiteral("Easy tags of the whole table"));
    m_bankTagList->setAccessibleName(QStringLiteral("Easy tags of this bank"));
    el->addWidget(m_box);
    el->addWidget(m_lengthLabel);
    el->addWidget(m_tableTagList);
    el->addWidget(m_bankTagList);
    el->addStretch(1);
    // The length label and the tag lists appear only for the tag field, as showEditPanel decides.
    m_lengthLabel->hide();
    m_tableTagList->hide();
    m_bankTagList->hide();
    connect(m_box, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_lengthLabel->setText(QString::number(t.length())); });
    // Picking a tag only puts it into the box and focuses it; the grid changes when Enter is
    // pressed there.
    for (QComboBox *list : {m_tableTagList, m_bankTagList})
        connect(list, &QComboBox::textActivated, this, [this](const QString &t) {
            m_box->setText(t);
            m_box->setFocus();
        });

    m_optionPanel = new QWidget(m_panels);
    m_optionPanel->setObjectName(QStringLiteral("optionpanel"));
    auto *ol = new QHBoxLayout(m_optionPanel);
    ol->setContentsMargins(2, 2, 2, 2);
    for (int i = 0; i < MaxOptionButtons; ++i) {
        auto *b = new QRadioButton(m_optionPanel);
        b->setObjectName(QStringLiteral("Option%1").arg(i));
        // Not auto-exclusive: chooseOption checks one button and unchecks the others itself, and
        // showOptionPanel can leave every button unchecked.
        b->setAutoExclusive(false);
        b->setProperty(NoAccessKeyProperty, true); // the caption is the value it writes
        b->hide();
        ol->addWidget(b);
        m_options << b;
        // The captured index lets the click write that button's caption through chooseOption.
        connect(b, &QRadioButton::clicked, this, [this, i] { chooseOption(i); });
    }
    ol->addStretch(1);
    m_emptyPanel = new QWidget(m_panels);
    m_panels->addWidget(m_editPanel);
    m_panels->addWidget(m_optionPanel);
    m_panels->addWidget(m_emptyPanel);
    // The stack is fixed to the taller of box and combo plus 6 px, so switching between panels
    // never moves the grid.
    m_panels->setFixedHeight(qMax(m_box->sizeHint().height(), m_tableTagList->sizeHint().height()) +
                             6);
    layout->addWidget(m_panels);

    m_grid = new Grid(this);
    m_grid->setObjectName(QStringLiteral("memtabel"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    m_grid->setFont(f);
    // Ctrl+D and Ctrl+U shift channels while the grid has the focus.
    m_grid->setOwnedKeys({QKeySequence(Qt::CTRL | Qt::Key_D), QKeySequence(Qt::CTRL | Qt::Key_U)});
    layout->addWidget(m_grid, 1);

    // Grid events drive the editor; selection changes swap the panel, keys edit cells, and the
    // mouse opens the popup or updates the status.
    connect(m_grid, &Grid::KeyDown, this, &MemoryGridEditor::onKeyDown);
    connect(m_grid, &Grid::SelChange, this, &MemoryGridEditor::onSelChange);
    connect(m_grid, &Grid::MouseDown, this, &MemoryGridEditor::onMouseDown);
    connect(m_grid, &Grid::MouseMove, this, &MemoryGridEditor::onMouseMove);
    connect(m_grid, &Grid::DblClick, this, &MemoryGridEditor::onDblClick);
}

// ---------------------------------------------------------------- layout

void MemoryGridEditor::setupGrid()
{
    // Redraw stays off while titles and widths are set, so the grid repaints once at the end.
    m_grid->setRedraw(false);
    m_grid->setRows(GridRows);
    m_grid->setCols(GridCols);
    const QList<int> &fields = grid_fields();
    // Column 0 holds channel numbers and maps to field 0; every other column's field is read back
    // from its title through column_kind, so the map follows whatever order grid_fields gives.
    m_fieldOfCol.fill(0);
    for (int c = 1; c < GridCols; ++c) {
        m_grid->setTextMatrix(0, c, field_title(fields[c - 1]));
        m_fieldOfCol[size_t(c)] = column_kind(m_grid->TextMatrix(0, c));
        m_grid->setColumnDescription(c, helpTextOf(m_fieldOfCol[size_t(c)]));
    }
    m_grid->setRowHeight(0, 500);
    const QFontMetrics fm(m_grid->font());
    // Data rows are one text line plus 6 pixels high.
    m_grid->verticalHeader()->setDefaultSectionSize(fm.height() + 6);
    m_grid->setColWidth(0, Grid::toTwips(fm.horizontalAdvance(QStringLiteral(" Channel ")) + 8));
    setColumnWidths(defaultColumnWidths());
    // In a wide window the tag column takes the room the other columns leave.
    m_grid->setFillColumn(columnOfField(FieldTag));
    m_grid->setBackColorFixed(QColor(224, 255, 224));
    m_grid->setRowColors(QColor(255, 255, 255), QColor(239, 255, 239));
    // Fills column 0 with the channel numbers of the current bank.
    renumber();
    m_grid->setRedraw(true);
}

void MemoryGridEditor::setAlignmentSetting(int align)
{
    // Setting 1 centres, 2 aligns right, and any other value aligns left; every column, the number
    // column included, gets the same alignment.
    Qt::Alignment h = Qt::AlignLeft;
    if (align == 1)
        h = Qt::AlignHCenter;
    else if (align == 2)
        h = Qt::AlignRight;
    for (int c = 0; c < GridCols; ++c)
        m_grid->setColAlignment(c, h | Qt::AlignVCenter);
}

// One width per data column in twips, starting at column 1: the same layout columnWidths returns
// and setColumnWidths accepts.
QList<int> MemoryGridEditor::defaultColumnWidths() const
{
    const QFontMetrics fm(m_grid->font());
    QList<int> widths;
    for (int c = 1; c < GridCols; ++c)
        widths << Grid::toTwips(fm.horizontalAdvance(sampleText(fieldOfColumn(c))));
    return widths;
}

QList<int> MemoryGridEditor::columnWidths() const
{
    QList<int> widths;
    for (int c = 1; c < GridCols; ++c)
        widths << m_grid->ColWidth(c);
    return widths;
}

void MemoryGridEditor::setColumnWidths(const QList<int> &twips)
{
    // A shorter list sets only the leading columns; entries beyond the last data column are
    // ignored.
    for (int c = 1; c < GridCols && c - 1 < twips.size(); ++c)
        m_grid->setColWidth(c, twips[c - 1]);
}

int MemoryGridEditor::fieldOfColumn(int col) const
{
    // Out-of-range columns give 0, the same field as the number column, so callers treat them as
    // no field.
    return col >= 0 && col < GridCols ? m_fieldOfCol[size_t(col)] : 0;
}

int MemoryGridEditor::columnOfField(int field) const
{
    // Returns the first column showing the field, or 0 when no column does; fil_defdata checks for
    // that 0.
    for (int c = 1; c < GridCols; ++c)
        if (m_fieldOfCol[size_t(c)] == field)
            return c;
    return 0;
}

// ---------------------------------------------------------------- table <-> grid

void MemoryGridEditor::draw_cell(int field, int channel, int gridColumn)
{
    // Text comes from the current bank's channel through display_text; recording it in m_drawn
    // marks the cell unedited for rowEdited, while header row and number column are never tracked.
    const QString text = display_text(m_doc.channel(channel, m_doc.currentBank), field);
    m_grid->setTextMatrix(channel, gridColumn, text);
    if (channel >= 1 && channel < GridRows && gridColumn >= 1 && gridColumn < GridCols)
        m_drawn[size_t(channel)][size_t(gridColumn)] = text;
}

void MemoryGridEditor::showAsDrawn(int row, int col, const QString &text)
{
    // Counts the new text as drawn, so store_bank ignores this cell unless it changes again.
    m_grid->setTextMatrix(row, col, text);
    if (row >= 1 && row < GridRows && col >= 1 && col < GridCols)
        m_drawn[size_t(row)][size_t(col)] = text;
}

bool MemoryGridEditor::rowEdited(int row) const
{
    // A row is edited when any data cell differs from the text last drawn or stored for it.
    for (int c = 1; c < GridCols; ++c)
        if (m_grid->TextMatrix(row, c) != m_drawn[size_t(row)][size_t(c)])
            return true;
    return false;
}

bool MemoryGridEditor::hasPendingEdits() const
{
    for (int ch = 1; ch <= ChannelsPerBank; ++ch)
        if (rowEdited(ch))
            return true;
    return false;
}

void MemoryGridEditor::vultabel2()
{
    const int bank = m_doc.currentBank;
    // Banks outside 0 to 20 or refused by valid_bank get a beep and a message, and the grid keeps
    // its old content.
    if (bank < 0 || bank > 20 || !valid_bank(bank)) {
        QApplication::beep();
        m_prompter.message(QStringLiteral("convert error"));
        return;
    }
    // Restores the caller's redraw state afterwards, so a caller that turned repaint off keeps it
    // off.
    const bool wasRedraw = m_grid->Redraw();
    m_grid->setRedraw(false);
    if (m_progress) {
        m_progress->setValue(0);
        m_progress->show();
    }
    for (int c = 1; c < GridCols; ++c) {
        const int field = fieldOfColumn(c);
        for (int ch = 1; ch <= ChannelsPerBank; ++ch)
            draw_cell(field, ch, c);
        if (m_progress)
            m_progress->setValue(c * 100 / (GridCols - 1));
    }
    // With easy tags on, every tag of the drawn bank joins the lists, so they always cover the
    // bank on screen.
    if (m_settings.on(QStringLiteral("option9"))) {
        const int tagCol = columnOfField(FieldTag);
        for (int ch = 1; ch <= ChannelsPerBank; ++ch)
            addEasyTag(bank, m_grid->TextMatrix(ch, tagCol));
        refreshTagLists();
    }
    if (m_progress)
        m_progress->hide();
    m_grid->setRedraw(wasRedraw);
    // Drawing a bank discards pending typing without emitting an edited signal.
    m_typing = false;
    // The box now shows the current cell of the newly drawn bank.
    refreshEditBox();
    // The grid is named after the bank it shows: a screen reader hears the new name on a bank
    // switch, then the current cell of the new bank.
    const QString caption = m_doc.tab_caption(bank);
    if (m_grid->accessibleName() != caption) {
        m_grid->setAccessibleName(caption);
        m_grid->announceCurrentCell();
    }
}

bool MemoryGridEditor::store_bank()
{
    const int bank = m_doc.currentBank;
    // Returns false both for a rejected bank and when no row was edited; only true means the table
    // changed.
    if (bank < 0 || bank > 20 || !valid_bank(bank)) {
        QApplication::beep();
        m_prompter.message(QStringLiteral("Create error, click tabs and try again."));
        return false;
    }
    // Only the channels the user edited: a channel drawn blank keeps what the table holds for it
    // (an emptied channel's hidden fields, a cleared bank's forms), so drawing a bank and storing
    // it back changes nothing. An edited channel takes all six shown cells, as it always has.
    const int zero = m_settings.value(QStringLiteral("zero"));
    bool any = false;
    for (int ch = 1; ch <= ChannelsPerBank; ++ch) {
        if (!rowEdited(ch))
            continue;
        any = true;
        Channel &channel = m_doc.channel(ch, bank);
        for (int c = 1; c < GridCols; ++c) {
            const int field = fieldOfColumn(c);
            const QString text = m_grid->TextMatrix(ch, c);
            // Recording the stored text as drawn means a second store without new edits writes
            // nothing.
            m_drawn[size_t(ch)][size_t(c)] = text;
            // Columns that map to field 0 are not written into the channel.
            if (field > 0)
                channel[field] = text;
        }
        store_channel_words(channel, zero);
    }
    // Tag lists are refreshed only when at least one channel was stored.
    if (any && m_settings.on(QStringLiteral("option9"))) {
        const int tagCol = columnOfField(FieldTag);
        for (int ch = 1; ch <= ChannelsPerBank; ++ch)
            addEasyTag(bank, m_grid->TextMatrix(ch, tagCol));
        refreshTagLists();
    }
    return any;
}

void MemoryGridEditor::fil_defdata(int row)
{
    // For each of trunk, delay and lockout whose switch sw is 1, writes "On" when val is 1 and
    // "Off" otherwise; sw {1,0,1} with val {1,0,0} sets Trunk On, Lockout Off and leaves Delay
    // alone. Callers use it after a non-zero frequency is confirmed.
    static const int fields[3] = {FieldTrunk, FieldDelay, FieldLockout};
    for (int i = 0; i < 3; ++i) {
        if (m_defaultData.sw[size_t(i)] != 1)
            continue;
        const int col = columnOfField(fields[i]);
        if (col > 0)
            m_grid->setTextMatrix(row, col,
                                  m_defaultData.val[size_t(i)] == 1 ? QStringLiteral("On")
                                                                    : QStringLiteral("Off"));
    }
}

// ---------------------------------------------------------------- bank switching helpers

void MemoryGridEditor::renumber()
{
    const bool wasRedraw = m_grid->Redraw();
    m_grid->setRedraw(false);
    // Column 0 shows channel_number for the current bank, so the same row can carry a different
    // number in another bank.
    for (int ch = 1; ch <= ChannelsPerBank; ++ch)
        m_grid->setTextMatrix(ch, 0, QString::number(channel_number(m_doc.currentBank, ch)));
    m_grid->setRedraw(wasRedraw);
}

void MemoryGridEditor::selectAllCells()
{
    // Covers every channel row and data column, leaving out the header row and the number column.
    m_grid->selectCells(1, 1, ChannelsPerBank, GridCols - 1);
}

void MemoryGridEditor::blankSelection()
{
    // Clears the whole selected rectangle, every column, while m_drawn keeps the old text, so
    // those rows count as edited.
    for (int r = m_grid->selTop(); r <= m_grid->selBottom(); ++r)
        for (int c = m_grid->selLeft(); c <= m_grid->selRight(); ++c)
            m_grid->setTextMatrix(r, c, QString());
}

void MemoryGridEditor::showFreqEditorForFirstChannel()
{
    const Channel &first = m_doc.channel(1, m_doc.currentBank);
    // An empty first channel opens the box blank instead of showing its display text.
    showEditPanel(FieldFreq, m_doc.is_empty(1, m_doc.currentBank) ? QString()
                                                                  : display_text(first, FieldFreq));
}

QString MemoryGridEditor::helpTextOf(int field) const
{
    switch (field) {
    case FieldFreq:
        return QStringLiteral("Enter frequency. Use <ENTER> to jump to next channel.");
    case FieldTag:
        return QStringLiteral(
            "Enter tag. Maximum 16 characters are stored. Tip: you can also use special "
            "characters like ? + { } [ ] _ | ");
    case FieldTrunk:
        return QStringLiteral(
            "Use double click or spacebar to toggle between Off/On. Set to ON when "
            "frequency is part of trunk system");
    case FieldDelay:
        return QStringLiteral("Use double click or spacebar to toggle between Off/On. ");
    case FieldPriority:
        return QStringLiteral("Use double click or spacebar to toggle between Off/On.");
    case FieldLockout:
        return QStringLiteral("Use double click or spacebar to toggle between Off/On");
    default:
        return {};
    }
}

void MemoryGridEditor::updateStatus()
{
    // Reports the help of the active column and the channel numbers of the anchor row and the
    // selection's other end.
    emit helpTextChanged(helpTextOf(fieldOfColumn(m_grid->Col())));
    emit channelNumbersChanged(channel_number(m_doc.currentBank, m_grid->Row()),
                               channel_number(m_doc.currentBank, m_grid->RowSel()));
}

// ---------------------------------------------------------------- panels

bool MemoryGridEditor::isSwitchField(int field)
{
    return field == FieldTrunk || field == FieldDelay || field == FieldLockout ||
           field == FieldPriority;
}

void MemoryGridEditor::hidePanels()
{
    // A selection spanning columns has no single field, so neither editor is shown.
    m_panels->setCurrentWidget(m_emptyPanel);
}

void MemoryGridEditor::showEditPanel(int field, const QString &text)
{
    // m_boxField tells boxKey which rules apply to later keys in the box.
    m_boxField = field;
    // The box edits the cell of this column: it carries the column's title and help text.
    m_box->setAccessibleName(m_grid->TextMatrix(0, columnOfField(field)));
    m_box->setAccessibleDescription(helpTextOf(field));
    const bool tag = field == FieldTag;
    // Tags get the wider box and MaxTagTyped characters; every other field uses the frequency
    // sizes.
    m_box->setFixedWidth(Grid::toPixels(tag ? TagBoxTwips : FreqBoxTwips));
    m_box->setMaxLength(tag ? MaxTagTyped : MaxFreqChars);
    m_box->setText(text);
    m_lengthLabel->setVisible(tag);
    const bool lists = tag && m_settings.on(QStringLiteral("option9"));
    m_tableTagList->setVisible(lists);
    // Banks from RealBankCount up have no per-bank list, so only the table list is shown there.
    m_bankTagList->setVisible(lists && m_doc.currentBank < RealBankCount);
    if (lists)
        refreshTagLists();
    m_panels->setCurrentWidget(m_editPanel);
}

void MemoryGridEditor::showOptionPanel(int field)
{
    // The display words of the field: "Off", "On" for the switch fields.
    const QStringList words = isSwitchField(field) ? off_on_words() : QStringList();
    // Non-switch fields get no words, so every button is hidden.
    m_optionPanel->setAccessibleName(m_grid->TextMatrix(0, columnOfField(field)));
    for (int i = 0; i < m_options.size(); ++i) {
        QRadioButton *b = m_options[i];
        b->setAccessibleDescription(helpTextOf(field));
        const QString word = i < words.size() ? words[i] : QString();
        b->setText(word);
        b->setVisible(!word.isEmpty());
        b->setChecked(false);
    }
    // Only a one-row selection checks the button matching the cell; over several rows the values
    // can differ, so none is checked.
    if (m_grid->Row() == m_grid->RowSel()) {
        const QString cell = m_grid->Text();
        for (QRadioButton *b : std::as_const(m_options))
            if (!b->isHidden() && b->text() == cell)
                b->setChecked(true);
    }
    m_panels->setCurrentWidget(m_optionPanel);
}

void MemoryGridEditor::onSelChange()
{
    // Selection changes while starting up are ignored entirely, including pending typing.
    if (m_startingUp)
        return;
    // Leaving a cell confirms what was typed into it.
    flushTyping();
    const int col = m_grid->Col();
    // A selection stretching right of the active column, or the number column, keeps whatever
    // panel is showing.
    if (m_grid->ColSel() > col || col == 0)
        return;
    const int field = fieldOfColumn(col);
    if (field == FieldFreq || field == FieldTag)
        showEditPanel(field, m_grid->Text());
    else if (isSwitchField(field))
        showOptionPanel(field);
    updateStatus();
}

void MemoryGridEditor::chooseOption(int index)
{
    // Hidden or out-of-range buttons are ignored, so a stale click cannot write an empty caption.
    if (index < 0 || index >= m_options.size() || m_options[index]->isHidden())
        return;
    for (int i = 0; i < m_options.size(); ++i)
        m_options[i]->setChecked(i == index);
    const QString caption = m_options[index]->text();
    // Narrow the selection to the active column (keeping its rows) without redrawing the panel.
    const int row = m_grid->Row(), col = m_grid->Col(), rowSel = m_grid->RowSel();
    // Blocking grid signals keeps onSelChange from flushing typing and rebuilding the panel while
    // the selection narrows.
    const QSignalBlocker block(m_grid);
    m_grid->selectCells(row, col, rowSel, col);
    // Every selected row of the active column gets the caption, reported as one "Toggle" step.
    writeSelectedCells(caption);
    emit edited(QStringLiteral("Toggle"));
}

void MemoryGridEditor::toggle()
{
    const int col = m_grid->Col();
    const int field = fieldOfColumn(col);
    if (!isSwitchField(field))
        return;
    if (m_panels->currentWidget() != m_optionPanel)
        showOptionPanel(field);
    if (m_grid->selTop() == 1 && m_grid->selBottom() == ChannelsPerBank) {
        // A whole column: only Priority reacts, all at once, led by row 2.
        if (field != FieldPriority)
            return;
        // Row 2 decides: "Off" there turns the whole column "On", any other text turns it all
        // "Off".
        const QString v = m_grid->TextMatrix(2, col) == QLatin1String("Off")
                              ? QStringLiteral("On")
                              : QStringLiteral("Off");
        for (int r = 1; r <= ChannelsPerBank; ++r)
            m_grid->setTextMatrix(r, col, v);
        emit edited(QStringLiteral("Toggle"));
        return;
    }
    // Cycles to the next visible button after the checked one, wrapping; with "Off" and "On", Off
    // checked gives On and On checked wraps to Off. When none is checked, the first visible one is
    // chosen.
    int selected = -1;
    for (int i = 0; i < m_options.size(); ++i)
        if (!m_options[i]->isHidden() && m_options[i]->isChecked())
            selected = i;
    const int n = int(m_options.size());
    int next = -1;
    if (selected < 0) {
        for (int j = 0; j < n && next < 0; ++j)
            if (!m_options[j]->isHidden())
                next = j;
    } else {
        for (int k = 1; k <= n && next < 0; ++k)
            if (!m_options[(selected + k) % n]->isHidden())
                next = (selected + k) % n;
    }
    if (next >= 0)
        chooseOption(next);
}

// ---------------------------------------------------------------- grid events

void MemoryGridEditor::flushTyping()
{
    // One "Typing" step covers everything typed since the last flush, however many keys it took.
    if (!m_typing)
        return;
    m_typing = false;
    emit edited(QStringLiteral("Typing"));
}

void MemoryGridEditor::refreshEditBox()
{
    // Only the edit panel mirrors the cell, and never for the header row.
    if (m_panels->currentWidget() == m_editPanel && m_grid->Row() >= 1)
        m_box->setText(m_grid->Text());
}

void MemoryGridEditor::writeSelectedCells(const QString &text)
{
    // Every change here is only pending until flushTyping reports it as an edit.
    m_typing = true;
    const int col = m_grid->Col();
    // Writes the active column only, in each row from the selection's top to its bottom.
    for (int r = m_grid->selTop(); r <= m_grid->selBottom(); ++r)
        m_grid->setTextMatrix(r, col, text);
}

void MemoryGridEditor::moveBelowSelection()
{
    const int below = m_grid->selBottom() + 1;
    // The next digit starts a fresh value in the new cell instead of appending.
    m_appendKeys = false;
    if (below <= ChannelsPerBank) {
        m_grid->setRow(below);
        // Model indices are one less than the grid row and column, the same offset the popup
        // position uses.
        m_grid->scrollTo(m_grid->model()->index(below - 1, m_grid->Col() - 1));
    } else {
        // Below the last channel, the selection collapses to the current row.
        m_grid->setRow(m_grid->Row()); // collapse the selection, stay on the last row
    }
}

void MemoryGridEditor::onKeyDown(QKeyEvent *event, bool *handled)
{
    const int key = event->key();
    // The keypad flag is dropped, so keypad digits and Enter match the main keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int col = m_grid->Col();
    const int field = fieldOfColumn(col);

    // Tab and Backtab cycle through the data columns, wrapping from the last to 1 and back.
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && (mods & Qt::ShiftModifier))) {
        m_grid->setCol(col <= 1 ? GridCols - 1 : col - 1);
        *handled = true;
        return;
    }
    if (key == Qt::Key_Tab) {
        m_grid->setCol(col >= GridCols - 1 ? 1 : col + 1);
        *handled = true;
        return;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        // The keyboard's way to the popup menu: at the current cell, as a right-click there.
        const QRect cell =
            m_grid->visualRect(m_grid->model()->index(m_grid->Row() - 1, m_grid->Col() - 1));
        if (m_popup)
            m_popup->popup(m_grid->viewport()->mapToGlobal(cell.center()));
        *handled = true;
        return;
    }
    // Ctrl+D asks for a downward shift and Ctrl+U for the opposite; the grid owns these keys so
    // they arrive here.
    if (mods == Qt::ControlModifier && (key == Qt::Key_D || key == Qt::Key_U)) {
        emit shiftChannelRequested(key == Qt::Key_D);
        *handled = true;
        return;
    }
    if (key == Qt::Key_Delete && mods == Qt::NoModifier) {
        blankSelection();
        refreshEditBox();
        *handled = true;
        emit edited(QStringLiteral("Delete"));
        return;
    }
    // Other Ctrl, Alt and Meta combinations are left for the grid and the menus.
    if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;

    const QString text = event->text();
    const QChar ch = text.isEmpty() ? QChar() : text.at(0);

    if (isSwitchField(field)) {
        // O, N and 1 write "On", F and 0 write "Off", each flushed at once as its own "Typing"
        // step.
        if (key == Qt::Key_O || key == Qt::Key_N || key == Qt::Key_1) {
            writeSelectedCells(QStringLiteral("On"));
            flushTyping();
            *handled = true;
        } else if (key == Qt::Key_F || key == Qt::Key_0) {
            writeSelectedCells(QStringLiteral("Off"));
            flushTyping();
            *handled = true;
        } else if (key == Qt::Key_Space) {
            toggle();
            *handled = true;
        }
        // After a change on a one-row selection, the panel is rebuilt so the checked button
        // follows the new value.
        if (*handled && m_panels->currentWidget() == m_optionPanel &&
            m_grid->Row() == m_grid->RowSel())
            showOptionPanel(field);
        return;
    }

    if (field == FieldFreq) {
        if (key == Qt::Key_Backspace) {
            // Removes the last character of the current cell and writes the result to every
            // selected row; an empty cell stays empty.
            writeSelectedCells(m_grid->Text().chopped(qMin(1, int(m_grid->Text().size()))));
            m_box->setText(m_grid->Text());
            *handled = true;
        } else if (isEnter(key)) {
            const QString cell = m_grid->Text();
            // Only a non-zero value is confirmed through confirmed_entry and gets the default
            // data; otherwise the text stays as typed.
            if (num_value(cell) != 0) {
                m_grid->setText(confirmed_entry(FieldFreq, cell, m_doc.subModel));
                fil_defdata(m_grid->Row());
            }
            // Setting m_typing first makes Enter always emit one "Typing" step, even with no prior
            // keys.
            m_typing = true;
            flushTyping();
            moveBelowSelection();
            *handled = true;
        } else if (ch.isDigit() || ch == u'-' || ch == u'.') {
            // Only ASCII digits, minus and dot are handled; other digit scripts are swallowed.
            if (ch.unicode() < 128) {
                // The first digit after arriving replaces the cell and later ones append: on
                // "146.520", typing 1 then 4 gives "1", then "14". A cell showing "Empty" counts
                // as blank.
                QString cur = m_appendKeys ? m_grid->Text() : QString();
                if (cur == QLatin1String("Empty"))
                    cur.clear();
                if (entry_accepts(FieldFreq, ch, cur.length())) {
                    writeSelectedCells(cur + ch);
                    m_appendKeys = true;
                    m_box->setText(m_grid->Text());
                }
            }
            *handled = true;
        } else if (!text.isEmpty() && ch.unicode() >= 32) {
            *handled = true; // any other character is ignored
        }
        return;
    }

    // Tag keys always append to the cell text; m_appendKeys plays no part here.
    if (field == FieldTag) {
        if (key == Qt::Key_Backspace) {
            writeSelectedCells(m_grid->Text().chopped(qMin(1, int(m_grid->Text().size()))));
            m_box->setText(m_grid->Text());
            *handled = true;
        } else if (isEnter(key)) {
            const QString cut = confirmed_entry(FieldTag, m_grid->Text(), m_doc.subModel);
            m_grid->setText(cut);
            // A confirmed tag joins the easy-tag lists of the table and of the current bank.
            addEasyTag(m_doc.currentBank, cut);
            refreshTagLists();
            m_typing = true;
            flushTyping();
            moveBelowSelection();
            *handled = true;
        } else if (!text.isEmpty() && ch.unicode() >= 32) {
            const QString cur = m_grid->Text();
            if (entry_accepts(FieldTag, ch, cur.length())) {
                writeSelectedCells(cur + ch);
                m_box->setText(m_grid->Text());
            }
            *handled = true;
        }
    }
}

void MemoryGridEditor::onMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &pos)
{
    if (button == Qt::RightButton) {
        // The popup is optional: without one, a right-click does nothing.
        if (m_popup)
            m_popup->popup(m_grid->viewport()->mapToGlobal(pos));
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // A click ends appending, so the next digit replaces the clicked cell.
    m_appendKeys = false;
    updateStatus();
}

void MemoryGridEditor::onMouseMove(Qt::MouseButtons buttons, const QPoint &)
{
    if (!(buttons & Qt::LeftButton))
        return;
    // Dragging across columns hides the panels, since no single field is selected.
    if (m_grid->Col() == m_grid->ColSel())
        updateStatus();
    else
        hidePanels();
}

void MemoryGridEditor::onDblClick()
{
    if (isSwitchField(fieldOfColumn(m_grid->Col())))
        toggle();
}

// ---------------------------------------------------------------- the edit box

bool MemoryGridEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress)
        return boxKey(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

bool MemoryGridEditor::boxKey(QKeyEvent *event)
{
    const int key = event->key();
    const QString text = event->text();
    const QChar ch = text.isEmpty() ? QChar() : text.at(0);
    // Keys with no text, control characters, DEL, or Ctrl or Alt held are passed through untouched
    // so editing and shortcuts keep working.
    const bool control = text.isEmpty() || ch.unicode() < 32 || ch.unicode() == 127 ||
                         (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));

    // Enter confirms the box text, writes it to the selected rows and flushes it as one step; it
    // is swallowed even for fields with no rule here.
    if (isEnter(key)) {
        if (m_boxField == FieldFreq) {
            const QString v = confirmed_entry(FieldFreq, m_box->text(), m_doc.subModel);
            m_box->setText(v);
            writeSelectedCells(v);
            if (num_value(v) != 0)
                fil_defdata(m_grid->Row());
        } else if (m_boxField == FieldTag) {
            const QString cut = confirmed_entry(FieldTag, m_box->text(), m_doc.subModel);
            m_box->setText(cut);
            writeSelectedCells(cut);
            addEasyTag(m_doc.currentBank, cut);
            refreshTagLists();
        }
        flushTyping();
        return true;
    }
    if (control)
        return false;
    if (m_boxField == FieldFreq || m_boxField == FieldTag) {
        // Typing over a selection replaces it: only the length of what stays counts.
        const qsizetype kept = m_box->text().length() - m_box->selectedText().length();
        // A refused character is swallowed; a selected tag text is judged as if the box were
        // empty.
        return !entry_accepts(m_boxField, ch,
                              m_boxField == FieldTag && m_box->hasSelectedText() ? 0 : kept);
    }
    return false;
}

// ---------------------------------------------------------------- easy tags

void MemoryGridEditor::clearEasyTags()
{
    // Empties the table list and every bank list, then the combo boxes follow.
    m_tableTags.clear();
    for (QStringList &l : m_bankTagLists)
        l.clear();
    refreshTagLists();
}

void MemoryGridEditor::addEasyTag(int bank, const QString &tag)
{
    // Leading spaces are stripped and trailing ones kept, so " Air" and "Air" are one tag; blank
    // tags are ignored.
    QString t = tag;
    qsizetype lead = 0;
    while (lead < t.size() && t.at(lead) == u' ')
        ++lead;
    t.remove(0, lead);
    if (t.isEmpty())
        return;
    insertSorted(m_tableTags, t, MaxTableTags);
    // Banks from RealBankCount up feed only the table list.
    if (bank >= 0 && bank < RealBankCount)
        insertSorted(m_bankTagLists[size_t(bank)], t, MaxBankTags);
}

void MemoryGridEditor::rebuildEasyTags()
{
    m_tableTags.clear();
    for (QStringList &l : m_bankTagLists)
        l.clear();
    // Rebuilds from every bank, skipping empty channels, so tags of deleted channels disappear.
    for (int b = 0; b < BankCount; ++b)
        for (int ch = 1; ch <= ChannelsPerBank; ++ch)
            if (!m_doc.is_empty(ch, b))
                addEasyTag(b, m_doc.channel(ch, b)[FieldTag]);
    refreshTagLists();
}

QStringList MemoryGridEditor::bankTags(int bank) const
{
    return bank >= 0 && bank < RealBankCount ? m_bankTagLists[size_t(bank)] : QStringList();
}

void MemoryGridEditor::refreshTagLists()
{
    // With easy tags off the combo boxes are left as they are.
    if (!m_settings.on(QStringLiteral("option9")))
        return;
    auto fill = [](QComboBox *box, const QStringList &items) {
        QStringList current;
        for (int i = 0; i < box->count(); ++i)
            current << box->itemText(i);
        // An unchanged list is not rebuilt, so the box keeps its state.
        if (current == items)
            return;
        // Change signals from the clear and refill stay blocked, and index -1 leaves no tag shown.
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(items);
        box->setCurrentIndex(-1);
    };
    fill(m_tableTagList, m_tableTags);
    fill(m_bankTagList, bankTags(m_doc.currentBank));
}

} // namespace jov
