#pragma once

#include "core/document.h"
#include "core/settings/state_files.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <array>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QRadioButton;
class QStackedWidget;

namespace jov {

class Grid;
class Prompter;
class Settings;

// The memory grid `memtabel` with its cell-editor frame above it: one bank of the memory table,
// one channel per row, edited by keyboard, mouse, an edit box and option buttons. The grid is a
// working copy: store_bank copies it into the memory table, vultabel2 draws the table into it.
class MemoryGridEditor : public QWidget
{
    Q_OBJECT
public:
    static constexpr int GridRows = ChannelsPerBank + 1; // header + 100 channels
    static constexpr int GridCols = 7;                   // channel numbers + six data columns
    static constexpr int FreqBoxTwips = 1755;
    static constexpr int TagBoxTwips = 2000;

    MemoryGridEditor(Document &doc, Settings &settings, DefaultData &defaultData,
                     Prompter &prompter, QWidget *parent = nullptr);

    Grid *memtabel() const { return m_grid; }
    QLineEdit *editBox() const { return m_box; }
    QLabel *lengthLabel() const { return m_lengthLabel; }
    QWidget *optionPanel() const { return m_optionPanel; }
    const QList<QRadioButton *> &optionButtons() const { return m_options; }
    QComboBox *tableTagList() const { return m_tableTagList; }
    QComboBox *bankTagList() const { return m_bankTagList; }

    // Grid layout: rows, columns, titles, fixed-cell and row colours, default widths, alignment.
    void setupGrid();
    void setAlignmentSetting(int align);
    // Column widths 1..6 in twips.
    QList<int> columnWidths() const;
    void setColumnWidths(const QList<int> &twips);
    // The widths of the sample texts in the grid's font.
    QList<int> defaultColumnWidths() const;

    // Table <-> grid. The grid is a view: store_bank stores back only the channels whose cells
    // the user changed since they were drawn, and says whether there were any.
    void vultabel2();
    void draw_cell(int field, int channel, int gridColumn);
    bool store_bank();
    bool hasPendingEdits() const;
    // Shows `text` in a cell as if it had been drawn from the table (a command put it into a
    // channel the grid draws blank): it is no edit of the user's.
    void showAsDrawn(int row, int col, const QString &text);
    void fil_defdata(int row);

    // Field shown in a grid column (by its title), and the column of a field (0 when not shown).
    int fieldOfColumn(int col) const;
    int columnOfField(int field) const;

    // Bank switching helpers (the main window runs the sequence).
    void renumber();       // column 0: the channel numbers of the current bank
    void selectAllCells(); // rows 1..100, columns 1..6
    void blankSelection();
    void showFreqEditorForFirstChannel();
    void updateStatus(); // help text and channel numbers of the selection
    QString helpTextOf(int field) const;

    // The switch toggle (Space or double-click in a switch column).
    void toggle();
    // Option button i chosen (as a click does).
    void chooseOption(int index);

    // Easy-tag lists (setting option9).
    void clearEasyTags();
    void rebuildEasyTags();
    void addEasyTag(int bank, const QString &tag);
    QStringList tableTags() const { return m_tableTags; }
    QStringList bankTags(int bank) const;

    void setStartingUp(bool on) { m_startingUp = on; }
    void setPopupMenu(QMenu *menu) { m_popup = menu; }
    void setProgressBar(QProgressBar *bar) { m_progress = bar; }
    void hidePanels();
    // The edit box shows the current cell again (after Delete, an undo, a redraw).
    void refreshEditBox();

signals:
    void helpTextChanged(const QString &text);
    void channelNumbersChanged(int current, int far);
    // Ctrl+D / Ctrl+U in the grid.
    void shiftChannelRequested(bool down);
    // The grid holds a confirmed change (an entry, a toggle, Delete): one undo step `name`.
    void edited(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onKeyDown(QKeyEvent *event, bool *handled);
    void onSelChange();
    void onMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &pos);
    void onMouseMove(Qt::MouseButtons buttons, const QPoint &pos);
    void onDblClick();
    bool boxKey(QKeyEvent *event);
    void showEditPanel(int field, const QString &text);
    void showOptionPanel(int field);
    void writeSelectedCells(const QString &text);
    // What was typed into the current cell is confirmed (Enter, leaving the cell).
    void flushTyping();
    void moveBelowSelection();
    static bool isSwitchField(int field);
    void refreshTagLists();

    Document &m_doc;
    Settings &m_settings;
    DefaultData &m_defaultData;
    Prompter &m_prompter;

    Grid *m_grid = nullptr;
    QStackedWidget *m_panels = nullptr;
    QWidget *m_editPanel = nullptr;
    QWidget *m_optionPanel = nullptr;
    QWidget *m_emptyPanel = nullptr;
    QLineEdit *m_box = nullptr;
    QLabel *m_lengthLabel = nullptr;
    QComboBox *m_tableTagList = nullptr;
    QComboBox *m_bankTagList = nullptr;
    QList<QRadioButton *> m_options;
    QMenu *m_popup = nullptr;
    QProgressBar *m_progress = nullptr;

    std::array<int, GridCols> m_fieldOfCol{};
    // The text of every data cell as last drawn from the table.
    std::array<std::array<QString, GridCols>, GridRows> m_drawn;
    bool rowEdited(int row) const;
    int m_boxField = 0;
    bool m_appendKeys = false; // false: the next typed key replaces the frequency cell
    bool m_startingUp = false;
    bool m_typing = false; // cells changed since the last confirmed entry

    QStringList m_tableTags;
    std::array<QStringList, RealBankCount> m_bankTagLists;
};

} // namespace jov
