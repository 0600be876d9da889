#pragma once

#include "core/csvmapper/csv_mapper.h"
#include "core/prompter.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace jov {

class CommandHost;
class Grid;

// csvimport: the modeless CSV mapper. It reads a CSV or text file (or the clipboard) into its own
// grid through the line filters, labels the columns, lets the user clean the cells up, saves the
// grid as CSV and imports rows with a frequency into a bank of the main document. Every rule is a
// core function over a CsvTable; this window only wires them to the grid.
class CsvMapperWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit CsvMapperWindow(CommandHost &host, QWidget *parent = nullptr);
    ~CsvMapperWindow() override;

    Grid *trunkgrid() const { return m_grid; }
    QAction *command(const QString &name) const; // by object name, e.g. "csvOpen"

    // The grid as a table and back.
    CsvTable table() const;
    void setTable(const CsvTable &table);
    CsvSelection selection() const;
    void setSelection(const CsvSelection &sel);
    // Widens a column to its label.
    void fitHeader(int col);

    // "Open" after the file was chosen, with the filter choices of the first tab.
    void openFile(const QString &path);
    CsvFilters filters() const;
    // The known layout the open file was labelled by ("" when none); the first status panel
    // shows it and the import report names it.
    QString layoutName() const { return m_layoutName; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildTabs(QWidget *central);
    void restorePlacement();
    void storePlacement();
    void refreshStatus();
    void setLayoutName(const QString &name);

    void fileNew();
    void fileNewFromClipboard();
    void fileOpen();
    void fileSaveAs();
    void importIntoBank();
    void editCut();
    void editCopy();
    void editPaste();
    void editDelete();
    void editSelectAll();
    void editFillDown();
    void removeSelectedLines();
    void removeEmptyLines();
    void addColumn();
    void applyFilter();
    void doubleClicked();
    void openEditBox();
    void closeEditBox(bool keep);
    void headerMenu(const QPoint &pos);

    CommandHost &m_host;
    WindowPrompter m_prompter; // the mapper's boxes stay over the mapper
    Grid *m_grid = nullptr;
    QLineEdit *m_editBox = nullptr;
    int m_editRow = 0, m_editCol = 0;
    QString m_editShown, m_editRest; // the edited cell's shown text and the part behind it
    QString m_layoutName;
    CsvSelection m_selBeforePress;
    CsvSelection m_selBeforePrevPress;
    bool m_sortAscending = true;
    QString m_folder;

    QTabWidget *m_tabs = nullptr;
    QCheckBox *m_comma = nullptr;
    QCheckBox *m_frequency = nullptr;
    QCheckBox *m_digits = nullptr;
    QComboBox *m_digitCount = nullptr;
    QCheckBox *m_dash = nullptr;
    QCheckBox *m_string = nullptr;
    QLineEdit *m_stringText = nullptr;
    QRadioButton *m_replace = nullptr;
    QRadioButton *m_lower = nullptr;
    QRadioButton *m_upper = nullptr;
    QLineEdit *m_replaceFrom = nullptr;
    QLineEdit *m_replaceTo = nullptr;
    QLabel *m_panels[6] = {};
};

} // namespace jov
