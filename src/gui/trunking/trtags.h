#pragma once

#include "core/trunking/talkgroup_edit.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;

namespace jov {

class CommandHost;
class Grid;

// trtags: the talkgroup lists of every bank, one bank per tab. The window edits a private copy of
// all banks' entries; it writes the copy back (one undo step) on "Ok" and before it opens the
// copy/move/swap window or the bank manager. "Cancel" drops what was not written back.
class TalkgroupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TalkgroupDialog(CommandHost &host, QWidget *parent = nullptr);

    static void run(CommandHost &host);

    Grid *grid() const { return m_grid; }
    int currentBank() const { return m_bank; }

    void accept() override;
    void reject() override;

    // The grid commands (buttons, popup menu and keys).
    void copySelection();
    void cutSelection();
    void pasteClipboard();
    void deleteSelection();
    void centerTags();
    void alignLeft();
    void insertSingleId();
    void removeSingleId();
    void moveLine(int direction);

private:
    void buildUi();
    int bankType(int bank) const;
    void showBank(int bank);
    // Clean-up and normaliser over the shown bank's IDs, then the grid into the working copy.
    void leaveBank();
    void tabChanged(int index);
    // Writes every bank of the working copy into the document as one undo step.
    void commit();
    void reload();
    void rowSelected();
    void idEntered();
    void tagEntered();
    void flagToggled(int col, bool on);
    void gridKeyDown(QKeyEvent *event, bool *handled);
    void gridKeyPress(const QString &text, bool *handled);
    void gridDoubleClick();
    void writeSelected(const QString &text);
    void editIds();
    void openBankManager();
    bool singleRow() const;
    bool eventFilter(QObject *watched, QEvent *event) override;

    CommandHost &m_host;
    TalkgroupCopy m_copy;
    int m_bank = 0;
    bool m_updating = false;
    bool m_appendKeys = false; // false: the next typed key replaces the current cell

    QTabBar *m_tabs = nullptr;
    Grid *m_grid = nullptr;
    QLineEdit *m_id = nullptr;
    QLineEdit *m_tag = nullptr;
    QLabel *m_idCount = nullptr;
    QLabel *m_tagCount = nullptr;
    QCheckBox *m_lockout = nullptr;
    QCheckBox *m_priority = nullptr;
    QLabel *m_trunk = nullptr;
    QLabel *m_format = nullptr;
    QMenu *m_popup = nullptr;
};

} // namespace jov
