/*
 * A top-level window that loads delimited text into an editable grid, lets the user clean it up
 * and label its columns, and imports the result into a bank of the host document. Most commands
 * follow one path: close any open edit box, copy the grid into a CsvTable with table(), change
 * that copy with a csv_* function, then write it back with setTable(), which keeps the selection.
 * Row 0 of the grid holds column labels that act as roles; headerMenu sets them and importIntoBank
 * reads them, and column 0 is skipped when labels are fitted or chosen. A QLineEdit laid over a
 * cell does in-place editing: a double-click opens it, and Enter, Escape, focus loss or moving to
 * another cell closes it. The window's placement is read from the registry in twips when it is
 * built and written back when it closes.
 */
#include "gui/csvmapper/csv_mapper_window.h"

#include "core/csvmapper/csv_import.h"
#include "core/memory/numbers.h"
#include "core/settings/setting_ranges.h"
#include "gui/platform/file_dialogs.h"
#include "gui/platform/grid.h"
#include "gui/shell/command_host.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jov {

namespace {

const QString Caption = QStringLiteral("CSV Mapper: Import And Modify CSV Files .104");
// The dialog only lists files by these patterns; how a picked file is read is left to
// csv_open_file.
const QString OpenFilter =
    QStringLiteral("CSV Files (*.csv);;Text Files (*.txt);;MEM Files (*.mem);;"
                   "M96 Files (*.m96);;ICOM PCR files (*.mch);;All Files (*.*)");
const QString SaveFilter = QStringLiteral("CSV Files (*.csv)");
// Used as the dialog title, the name of the table command in runTableCommand and the caption of
// the import messages, so all three match.
const QString ImportTitle = QStringLiteral("Import Into Bank");

// The choices of "Import Into Bank...": bank, first channel, overwrite.
class ImportDialog : public QDialog
{
public:
    // The widgets are public fields so that importIntoBank can read the choices after exec()
    // returns Accepted.
    ImportDialog(const Document &doc, QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("csvImportBank"));
        setWindowTitle(ImportTitle);
        auto *form = new QFormLayout(this);
        bank = new QComboBox(this);
        bank->setObjectName(QStringLiteral("bank"));
        for (int b = 0; b < RealBankCount; ++b)
            bank->addItem(doc.tab_caption(b));
        // A current bank at or past RealBankCount is not in the list, so the first bank is
        // preselected instead.
        bank->setCurrentIndex(doc.currentBank < RealBankCount ? doc.currentBank : 0);
        from = new QSpinBox(this);
        from->setObjectName(QStringLiteral("fromChannel"));
        // Channels are numbered from 1 here, up to ChannelsPerBank, and the value goes to the
        // import options unchanged.
        from->setRange(1, ChannelsPerBank);
        overwrite = new QCheckBox(QStringLiteral("Overwrite"), this);
        overwrite->setObjectName(QStringLiteral("overwrite"));
        form->addRow(QStringLiteral("Bank:"), bank);
        form->addRow(QStringLiteral("From channel:"), from);
        form->addRow(QString(), overwrite);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
    }

    QComboBox *bank;
    QSpinBox *from;
    QCheckBox *overwrite;
};

} // namespace

// The window deletes itself once closed (WA_DeleteOnClose), so everything it must keep, such as
// its placement, is saved in closeEvent.
CsvMapperWindow::CsvMapperWindow(CommandHost &host, QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_host(host), m_prompter(host.context().prompter, this)
{
    setObjectName(QStringLiteral("csvimport"));
    setWindowTitle(Caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // Starts in the data folder; fileOpen and fileSaveAs then move it to the folder of the last
    // file used.
    m_folder = host.context().folders.data;

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    // buildTabs creates m_tabs, so it must run before the tabs are added to the layout.
    buildTabs(central);
    layout->addWidget(m_tabs);

    m_grid = new Grid(central);
    m_grid->setObjectName(QStringLiteral("trunkgrid"));
    m_grid->setAccessibleName(QStringLiteral("CSV data"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The viewport filter records the selection before each mouse press; doubleClicked needs it to
    // tell a sort from an edit.
    m_grid->viewport()->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    setCentralWidget(central);

    // A child of the viewport, so the cell rectangle from visualRect can be used as its geometry
    // directly.
    m_editBox = new QLineEdit(m_grid->viewport());
    m_editBox->setObjectName(QStringLiteral("editBox"));
    m_editBox->hide();
    m_editBox->installEventFilter(this);
    connect(m_editBox, &QLineEdit::returnPressed, this, [this] { closeEditBox(true); });

    // Panel 0 shows the layout name from setLayoutName; panels 1 onward take the texts of
    // csv_selection_status in order, and panel 1 is wider for its longer text.
    for (int i = 0; i < 6; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        m_panels[i]->setMinimumWidth(i == 1 ? 170 : 70);
        statusBar()->addWidget(m_panels[i]);
    }

    buildMenus();

    connect(m_grid, &Grid::SelChange, this, [this] {
        // Moving the selection to another cell commits the open edit before the status is
        // refreshed.
        if (m_editBox->isVisible() && (m_grid->Row() != m_editRow || m_grid->Col() != m_editCol))
            closeEditBox(true);
        refreshStatus();
    });
    connect(m_grid, &Grid::LeaveCell, this, [this] {
        if (m_editBox->isVisible())
            closeEditBox(true);
    });
    connect(m_grid, &Grid::MouseMove, this, [this] { refreshStatus(); });
    connect(m_grid, &Grid::DblClick, this, &CsvMapperWindow::doubleClicked);
    // The context menu mirrors five Edit actions, found by object name, and each item triggers the
    // menu action itself, so both run the same slot; the names must match those given in
    // buildMenus.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QMenu menu(this);
        for (const char *name : {"csvCut", "csvCopy", "csvPaste", "csvDelete", "csvFillDown"}) {
            QAction *a = command(QString::fromLatin1(name));
            QAction *item = menu.addAction(a->text().remove(u'&'));
            connect(item, &QAction::triggered, a, &QAction::trigger);
        }
        menu.exec(m_grid->mapToGlobal(pos));
    });
    connect(m_grid->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &CsvMapperWindow::headerMenu);

    // The grid is filled and the first data cell (1,1) selected before the placement is restored
    // and the window sized.
    setTable(csv_start_table());
    m_grid->selectCells(1, 1, 1, 1);
    refreshStatus();
    restorePlacement();
}

CsvMapperWindow::~CsvMapperWindow() = default;

QAction *CsvMapperWindow::command(const QString &name) const
{
    // Looks the action up by its object name among the window's children; it returns null when no
    // action has that name.
    return findChild<QAction *>(name);
}

void CsvMapperWindow::buildMenus()
{
    // A shortcut is limited to this window (WindowShortcut), so Ctrl+C and the others act here
    // only while this window is active.
    const auto add = [this](QMenu *menu, const char *name, const QString &text,
                            void (CsvMapperWindow::*slot)(), const QKeySequence &key = {}) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
        }
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    add(file, "csvNew", QStringLiteral("New"), &CsvMapperWindow::fileNew);
    add(file, "csvNewFromClipboard", QStringLiteral("New From Clipboard"),
        &CsvMapperWindow::fileNewFromClipboard);
    add(file, "csvOpen", QStringLiteral("Open"), &CsvMapperWindow::fileOpen);
    add(file, "csvSaveAs", QStringLiteral("Save &As CSV"), &CsvMapperWindow::fileSaveAs);
    file->addSeparator();
    add(file, "csvImportBank", QStringLiteral("Import Into Bank\u2026"),
        &CsvMapperWindow::importIntoBank);
    file->addSeparator();
    QAction *exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("csvExit"));
    // Exit goes through close(), so closeEvent still commits the edit box and stores the
    // placement.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu *edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    add(edit, "csvCut", QStringLiteral("Cu&t"), &CsvMapperWindow::editCut,
        QKeySequence(Qt::CTRL | Qt::Key_X));
    add(edit, "csvCopy", QStringLiteral("&Copy"), &CsvMapperWindow::editCopy,
        QKeySequence(Qt::CTRL | Qt::Key_C));
    add(edit, "csvPaste", QStringLiteral("&Paste"), &CsvMapperWindow::editPaste,
        QKeySequence(Qt::CTRL | Qt::Key_V));
    add(edit, "csvSelectAll", QStringLiteral("Select All"), &CsvMapperWindow::editSelectAll,
        QKeySequence(Qt::CTRL | Qt::Key_A));
    add(edit, "csvDelete", QStringLiteral("Delete"), &CsvMapperWindow::editDelete,
        QKeySequence(Qt::Key_Delete));
    add(edit, "csvRemoveLines", QStringLiteral("Remove Selected Line(s)"),
        &CsvMapperWindow::removeSelectedLines);
    add(edit, "csvFillDown", QStringLiteral("Fill Down"), &CsvMapperWindow::editFillDown,
        QKeySequence(Qt::CTRL | Qt::Key_D));

    QMenu *options = menuBar()->addMenu(QStringLiteral("Options"));
    add(options, "csvRemoveEmpty", QStringLiteral("Remove Empty Lines"),
        &CsvMapperWindow::removeEmptyLines);
}

void CsvMapperWindow::buildTabs(QWidget *central)
{
    // Two tabs: the first holds the line filters that filters() reads at each file open, the
    // second the cell filters that applyFilter uses on the selection.
    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("tabs"));

    auto *openTab = new QWidget(m_tabs);
    auto *grid = new QVBoxLayout(openTab);
    m_comma = new QCheckBox(QStringLiteral("Line must have at least one comma"), openTab);
    m_comma->setObjectName(QStringLiteral("filterComma"));
    // Only the comma filter starts checked; the other line filters are off until the user turns
    // them on.
    m_comma->setChecked(true);
    m_frequency = new QCheckBox(QStringLiteral("Line must include a frequency"), openTab);
    m_frequency->setObjectName(QStringLiteral("filterFrequency"));
    m_digits = new QCheckBox(QStringLiteral("Line must include a number of at least"), openTab);
    m_digits->setObjectName(QStringLiteral("filterDigits"));
    m_digitCount = new QComboBox(openTab);
    m_digitCount->setObjectName(QStringLiteral("filterDigitCount"));
    // filters() turns the chosen text into the digit count with toInt, so only 2, 3 and 4 can come
    // back.
    m_digitCount->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    m_dash = new QCheckBox(QStringLiteral("Line must include a dash"), openTab);
    m_dash->setObjectName(QStringLiteral("filterDash"));
    m_string = new QCheckBox(QStringLiteral("Line must include following string:"), openTab);
    m_string->setObjectName(QStringLiteral("filterString"));
    m_stringText = new QLineEdit(openTab);
    m_stringText->setObjectName(QStringLiteral("filterStringText"));

    auto *addColumnButton = new QPushButton(QStringLiteral("Add Column"), openTab);
    addColumnButton->setObjectName(QStringLiteral("addColumn"));
    connect(addColumnButton, &QPushButton::clicked, this, &CsvMapperWindow::addColumn);

    auto *row1 = new QHBoxLayout;
    row1->addWidget(m_comma);
    row1->addWidget(m_frequency);
    row1->addStretch(1);
    row1->addWidget(addColumnButton);
    auto *row2 = new QHBoxLayout;
    row2->addWidget(m_digits);
    row2->addWidget(m_digitCount);
    row2->addWidget(new QLabel(QStringLiteral("digits."), openTab));
    row2->addSpacing(20);
    row2->addWidget(m_dash);
    row2->addStretch(1);
    auto *row3 = new QHBoxLayout;
    row3->addWidget(m_string);
    row3->addWidget(m_stringText, 1);
    grid->addLayout(row1);
    grid->addLayout(row2);
    grid->addLayout(row3);
    m_tabs->addTab(openTab, QStringLiteral("File Open Filter Options:"));

    auto *filterTab = new QWidget(m_tabs);
    auto *box = new QGroupBox(QStringLiteral("Filter Options (selected cells):"), filterTab);
    auto *boxLayout = new QVBoxLayout(box);
    m_replace = new QRadioButton(QStringLiteral("Replace String:"), box);
    m_replace->setObjectName(QStringLiteral("optionReplace"));
    // Replace is preselected, and applyFilter also falls back to it when neither case option is
    // checked.
    m_replace->setChecked(true);
    m_replaceFrom = new QLineEdit(box);
    m_replaceFrom->setObjectName(QStringLiteral("replaceFrom"));
    m_replaceTo = new QLineEdit(box);
    m_replaceTo->setObjectName(QStringLiteral("replaceTo"));
    m_lower = new QRadioButton(QStringLiteral("Convert Selection To Lower Case"), box);
    m_lower->setObjectName(QStringLiteral("optionLower"));
    m_upper = new QRadioButton(QStringLiteral("Convert Selection To Upper Case"), box);
    m_upper->setObjectName(QStringLiteral("optionUpper"));
    auto *replaceRow = new QHBoxLayout;
    replaceRow->addWidget(m_replace);
    replaceRow->addWidget(m_replaceFrom, 1);
    replaceRow->addWidget(new QLabel(QStringLiteral("by:"), box));
    replaceRow->addWidget(m_replaceTo, 1);
    boxLayout->addLayout(replaceRow);
    boxLayout->addWidget(m_lower);
    boxLayout->addWidget(m_upper);
    auto *apply = new QPushButton(QStringLiteral("Apply"), filterTab);
    apply->setObjectName(QStringLiteral("apply"));
    connect(apply, &QPushButton::clicked, this, &CsvMapperWindow::applyFilter);
    auto *filterLayout = new QHBoxLayout(filterTab);
    filterLayout->addWidget(box, 1);
    filterLayout->addWidget(apply, 0, Qt::AlignBottom);
    m_tabs->addTab(filterTab, QStringLiteral("Filters:"));
}

// ---- Grid <-> table -----------------------------------------------------------------------------

CsvTable CsvMapperWindow::table() const
{
    // Copies every grid cell, the label row 0 and column 0 included, into a table of the same
    // size; the csv_* functions change this copy, never the grid itself.
    CsvTable t(m_grid->Rows(), m_grid->Cols());
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c)
            t.at(r, c) = m_grid->TextMatrix(r, c);
    return t;
}

void CsvMapperWindow::setTable(const CsvTable &t)
{
    // The selection is taken before the grid is resized, and set again at the end.
    const CsvSelection sel = selection();
    // Redraw stays off while rows, columns and cells are written, so the grid is repainted once
    // rather than after each cell.
    m_grid->setRedraw(false);
    if (m_grid->Cols() != t.cols())
        m_grid->setCols(t.cols());
    if (m_grid->Rows() != t.rows())
        m_grid->setRows(t.rows());
    for (int r = 0; r < t.rows(); ++r)
        for (int c = 0; c < t.cols(); ++c)
            m_grid->setTextMatrix(r, c, t.at(r, c));
    // Columns only grow here: fitHeader widens a column that is too narrow for its label and never
    // shrinks one.
    for (int c = 1; c < t.cols(); ++c)
        fitHeader(c);
    m_grid->setRedraw(true);
    setSelection(sel); // clamped to the new size
}

// A column is at least as wide as its label ("Frequency (MHz)"), so the label is not clipped.
void CsvMapperWindow::fitHeader(int col)
{
    const QHeaderView *header = m_grid->horizontalHeader();
    // The label's width plus both header margins plus 8 pixels; with a 90-pixel label and a
    // 3-pixel margin that is 90 + 6 + 8 = 104 pixels, turned into twips to compare with ColWidth.
    const int needed = header->fontMetrics().horizontalAdvance(m_grid->TextMatrix(0, col)) +
                       2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    if (m_grid->ColWidth(col) < Grid::toTwips(needed))
        m_grid->setColWidth(col, Grid::toTwips(needed));
}

CsvSelection CsvMapperWindow::selection() const
{
    // The anchor cell (Row, Col) and the opposite corner (RowSel, ColSel), in the order
    // CsvSelection takes them.
    return {m_grid->Row(), m_grid->Col(), m_grid->RowSel(), m_grid->ColSel()};
}

void CsvMapperWindow::setSelection(const CsvSelection &sel)
{
    m_grid->selectCells(sel.row, sel.col, sel.rowSel, sel.colSel);
}

void CsvMapperWindow::setLayoutName(const QString &name)
{
    // The name is kept for the import report and shown in panel 0; an empty name also clears the
    // tooltip.
    m_layoutName = name;
    m_panels[0]->setText(name);
    m_panels[0]->setToolTip(
        name.isEmpty() ? QString() : QStringLiteral("Columns labelled by the header of a ") + name);
}

void CsvMapperWindow::refreshStatus()
{
    // Refreshed on every selection change and mouse move over the grid.
    const QStringList texts = csv_selection_status(selection());
    for (int i = 0; i < texts.size(); ++i)
        m_panels[i + 1]->setText(texts[i]);
}

// ---- Placement --------------------------------------------------------------------------------

void CsvMapperWindow::restorePlacement()
{
    // The stored values are text, so each goes through int_value together with its default.
    RegistryStore &reg = m_host.context().registry;
    const auto value = [&](const char *name, const char *def) {
        return int_value(
            reg.read_registry_value(QString::fromLatin1(name), QString::fromLatin1(def)));
    };
    // Held in range first: a damaged value must not overflow in the twips-to-pixels step.
    const int left = value("csvleft", "100x"), top = value("csvtop", "100x");
    const int width = WindowTwipsRange.clamp(value("csvwidth", "11640x"));
    const int height = WindowTwipsRange.clamp(value("csvheight", "8100x"));
    // Uses the window's own screen, else the primary screen, and a fixed 1024 x 768 area when
    // there is no screen at all.
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Sizes are kept only above 1000 twips, positions only when the window stays on the screen.
    resize(Grid::toPixels(width > 1000 ? width : 11640),
           Grid::toPixels(height > 1000 ? height : 8100));
    // Starting from the current position, a coordinate that is rejected below leaves that axis
    // where it was.
    QPoint p = pos();
    // A left edge is used only when it is not negative and leaves at least 1000 twips of the
    // screen's width to its right; top is checked against the height in the same way.
    if (left >= 0 && left <= Grid::toTwips(area.width()) - 1000)
        p.setX(Grid::toPixels(left));
    if (top >= 0 && top <= Grid::toTwips(area.height()) - 1000)
        p.setY(Grid::toPixels(top));
    move(p);
}

void CsvMapperWindow::storePlacement()
{
    // Placement is stored in twips, the unit restorePlacement reads it in, and synced at once.
    RegistryStore &reg = m_host.context().registry;
    reg.write_text(QStringLiteral("csvleft"), QString::number(Grid::toTwips(x())));
    reg.write_text(QStringLiteral("csvtop"), QString::number(Grid::toTwips(y())));
    reg.write_text(QStringLiteral("csvwidth"), QString::number(Grid::toTwips(width())));
    reg.write_text(QStringLiteral("csvheight"), QString::number(Grid::toTwips(height())));
    reg.sync();
}

void CsvMapperWindow::closeEvent(QCloseEvent *event)
{
    // The edit box is committed and the placement stored before the base class handles the close.
    closeEditBox(true);
    storePlacement();
    QMainWindow::closeEvent(event);
}

// ---- File -------------------------------------------------------------------------------------

CsvFilters CsvMapperWindow::filters() const
{
    // A snapshot of the first tab, taken at each file open, so changing a filter affects only the
    // next open.
    CsvFilters f;
    f.comma = m_comma->isChecked();
    f.frequency = m_frequency->isChecked();
    f.digits = m_digits->isChecked();
    f.digitCount = m_digitCount->currentText().toInt();
    f.dash = m_dash->isChecked();
    f.string = m_string->isChecked();
    f.text = m_stringText->text();
    return f;
}

void CsvMapperWindow::fileNew()
{
    // Any pending edit is discarded, and the layout name is cleared because the new table has no
    // file header.
    closeEditBox(false);
    setLayoutName(QString());
    setTable(csv_new_table());
    m_grid->selectCells(1, 1, 1, 1);
}

void CsvMapperWindow::fileNewFromClipboard()
{
    closeEditBox(false);
    setLayoutName(QString());
    const CsvTable t = csv_from_clipboard(QGuiApplication::clipboard()->text());
    setTable(t);
    m_grid->selectCells(1, 1, 1, 1);
    // A column narrower than a new text is widened to the text plus 500 twips.
    const QFontMetrics fm(m_grid->font());
    // Only columns 1 and 2 are checked, over rows 1 to lastRow; a column 1000 twips wide and a
    // text needing 1200 is set to 1700, and later rows compare with that new width.
    for (int c = 1; c <= 2; ++c)
        for (int r = 1; r <= t.lastRow(); ++r) {
            // The text is measured as the grid shows it, through Grid::shownText, not at its full
            // length.
            const int needed = Grid::toTwips(fm.horizontalAdvance(Grid::shownText(t.at(r, c))));
            if (m_grid->ColWidth(c) < needed)
                m_grid->setColWidth(c, needed + 500);
        }
}

void CsvMapperWindow::fileOpen()
{
    const QString path =
        m_host.fileDialogs().openFileName(this, QStringLiteral("Open"), m_folder, OpenFilter);
    // A cancelled dialog gives an empty path and leaves the folder and the table as they were.
    if (path.isEmpty())
        return;
    m_folder = QFileInfo(path).absolutePath();
    openFile(path);
}

void CsvMapperWindow::openFile(const QString &path)
{
    closeEditBox(false);
    const CsvOpenResult r = csv_open_file(path, filters());
    // A failed read changes nothing in the grid; the error text from csv_open_file is shown
    // instead.
    if (!r.ok) {
        m_prompter.message(QStringLiteral("Cannot read %1: %2").arg(path, r.error),
                           QStringLiteral("Open"));
        return;
    }
    // A file that is too large still loads; the message only warns the user first.
    if (r.tooLarge)
        m_prompter.message(csv_too_large_message());
    setLayoutName(r.layout.name);
    setTable(r.table);
    m_grid->selectCells(1, 1, 1, 1);
    // The view is scrolled back to the first data row so the new table is seen from its top.
    m_grid->setTopRow(1);
}

void CsvMapperWindow::fileSaveAs()
{
    // The edit box is committed first, so a pending edit is part of the saved file.
    closeEditBox(true);
    const QString chosen = m_host.fileDialogs().saveFileName(this, QStringLiteral("Save As CSV"),
                                                             m_folder, SaveFilter);
    if (chosen.isEmpty())
        return;
    // The chosen name goes through csv_save_path first, and the folder is taken from the resulting
    // path.
    const QString path = csv_save_path(chosen);
    m_folder = QFileInfo(path).absolutePath();
    QString error;
    if (!csv_save_file(table(), path, &error))
        m_prompter.message(QStringLiteral("Cannot write %1: %2").arg(path, error),
                           QStringLiteral("Save As CSV"));
}

void CsvMapperWindow::importIntoBank()
{
    closeEditBox(true);
    const CsvTable t = table();
    Prompter &prompter = m_prompter;
    // Column 0 is never a data column, so 0 from csv_role_column means no column has this label
    // and the import stops before its dialog opens.
    if (csv_role_column(t, QStringLiteral("Frequency (MHz)")) == 0) {
        prompter.message(QStringLiteral("No column is labelled \"Frequency (MHz)\"."), ImportTitle);
        return;
    }
    ImportDialog dialog(m_host.document(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The bank is an index into the dialog's list, the first channel is 1-based, and the
    // document's current model goes along with them.
    const CsvImportOptions options{dialog.bank->currentIndex(), dialog.from->value(),
                                   dialog.overwrite->isChecked(), m_host.document().subModel};
    CsvImportReport report;
    QString error;
    bool ok = true;
    // The import runs inside the host's table command, titled ImportTitle; ok, report and error
    // are captured by reference so they can be read once it returns.
    m_host.runTableCommand(ImportTitle, [&](Memory &mem, int) {
        ok = csv_import_into_bank(t, mem, options, &report, &error);
    });
    // The report names the target bank and the layout name; a failed import shows its error text
    // instead.
    prompter.message(ok ? report.text(options.bank, m_layoutName) : error, ImportTitle);
}

// ---- Edit -------------------------------------------------------------------------------------

void CsvMapperWindow::editCopy()
{
    closeEditBox(true);
    const QString text = csv_copy_text(table(), selection());
    // An empty copy text leaves the clipboard as it was.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void CsvMapperWindow::editCut()
{
    // editCopy commits and closes the edit box first, so the closeEditBox(false) in editDelete
    // finds it hidden and discards nothing.
    editCopy();
    editDelete();
}

void CsvMapperWindow::editDelete()
{
    closeEditBox(false);
    CsvTable t = table();
    csv_clear_cells(t, selection());
    setTable(t);
}

void CsvMapperWindow::editPaste()
{
    closeEditBox(false);
    CsvTable t = table();
    // csv_paste returns the selection covering the pasted area; it is set after setTable, which
    // would otherwise restore the old one.
    const CsvSelection sel = csv_paste(t, selection(), QGuiApplication::clipboard()->text());
    setTable(t);
    setSelection(sel);
}

void CsvMapperWindow::editSelectAll()
{
    closeEditBox(true);
    setSelection(csv_select_all(table()));
}

void CsvMapperWindow::editFillDown()
{
    closeEditBox(true);
    CsvTable t = table();
    csv_fill_down(t, selection());
    setTable(t);
}

void CsvMapperWindow::removeSelectedLines()
{
    closeEditBox(false);
    CsvTable t = table();
    // Row and RowSel are the two ends of the selection and can come in either order.
    csv_remove_lines(t, m_grid->Row(), m_grid->RowSel());
    setTable(t);
}

void CsvMapperWindow::removeEmptyLines()
{
    closeEditBox(true);
    CsvTable t = table();
    csv_remove_empty_lines(t);
    setTable(t);
}

void CsvMapperWindow::addColumn()
{
    closeEditBox(true);
    CsvTable t = table();
    csv_add_column(t);
    setTable(t);
}

void CsvMapperWindow::applyFilter()
{
    closeEditBox(true);
    CsvTable t = table();
    // Lower case wins over upper case, and Replace is used when neither is checked; both replace
    // texts are always passed along.
    const CsvCellFilter kind = m_lower->isChecked()   ? CsvCellFilter::Lower
                               : m_upper->isChecked() ? CsvCellFilter::Upper
                                                      : CsvCellFilter::Replace;
    csv_apply_filter(t, selection(), kind, m_replaceFrom->text(), m_replaceTo->text());
    setTable(t);
}

// ---- Double-click: edit box or sort ------------------------------------------------------------

bool CsvMapperWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The first click of a double-click collapses the selection; the second press of the pair, when
    // the platform sends one, finds it collapsed already. Keep the selections before both presses.
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The selection before the previous press is shifted back one step before the current one
        // is recorded.
        m_selBeforePrevPress = m_selBeforePress;
        m_selBeforePress = selection();
    }
    // Escape discards the edit and is consumed here, so it does not reach the line edit or the
    // window.
    if (watched == m_editBox && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        closeEditBox(false);
        return true;
    }
    // Losing focus commits; closeEditBox hides the box before it writes, so the FocusOut its
    // hiding causes finds it hidden and does nothing.
    if (watched == m_editBox && event->type() == QEvent::FocusOut && m_editBox->isVisible())
        closeEditBox(true);
    return QMainWindow::eventFilter(watched, event);
}

void CsvMapperWindow::doubleClicked()
{
    const CsvSelection current{m_grid->Row(), m_grid->Col(), m_grid->Row(), m_grid->Col()};
    // When the newest recorded selection is already the single clicked cell, the first click
    // collapsed it, so the selection before the previous press is used.
    const CsvSelection before =
        m_selBeforePress == current ? m_selBeforePrevPress : m_selBeforePress;
    const int row = m_grid->Row(), col = m_grid->Col();
    const bool inside = row >= before.top() && row <= before.bottom() && col >= before.left() &&
                        col <= before.right();
    // A double-click inside a selection of one column and more than one row sorts those rows: with
    // rows 3 to 7 of column 2 selected, it sorts rows 3 to 7 by column 2 ascending, and the next
    // such double-click sorts them descending.
    if (inside && before.left() == before.right() && before.top() < before.bottom()) {
        CsvTable t = table();
        csv_sort_rows(t, before.top(), before.bottom(), before.col, m_sortAscending);
        // The direction is one flag for the whole window, not one per column, and flips after
        // every sort.
        m_sortAscending = !m_sortAscending;
        setTable(t);
        setSelection(before);
        return;
    }
    // Otherwise the edit box opens only when the current selection is a single cell.
    if (m_grid->Row() == m_grid->RowSel() && m_grid->Col() == m_grid->ColSel())
        openEditBox();
}

void CsvMapperWindow::openEditBox()
{
    m_editRow = m_grid->Row();
    m_editCol = m_grid->Col();
    // The model's row and column indices are one less than the grid's row and column numbers,
    // hence the offsets.
    const QRect cell = m_grid->visualRect(m_grid->model()->index(m_editRow - 1, m_editCol - 1));
    m_editBox->setGeometry(cell);
    // The box edits what the cell shows; the hidden rest of a huge text stays behind it.
    const QString text = m_grid->TextMatrix(m_editRow, m_editCol);
    // If shownText gives the first 10 of 25 characters, the box edits those 10 and closeEditBox
    // appends the other 15 back on commit.
    m_editShown = Grid::shownText(text);
    m_editRest = text.mid(m_editShown.size());
    m_editBox->setText(m_editShown);
    m_editBox->show();
    m_editBox->setFocus();
    m_editBox->selectAll();
}

void CsvMapperWindow::closeEditBox(bool keep)
{
    // Does nothing when no edit is open, so every command can call it without checking first.
    if (!m_editBox->isVisible())
        return;
    m_editBox->hide();
    // A commit writes the cell only when the shown text was changed, keeping a long cell's hidden
    // rest behind the new text.
    if (keep && m_editBox->text() != m_editShown)
        m_grid->setTextMatrix(m_editRow, m_editCol, m_editBox->text() + m_editRest);
    m_editShown.clear();
    m_editRest.clear();
    m_grid->setFocus();
}

// ---- Column roles -----------------------------------------------------------------------------

// The role of a column can also be chosen by hand: a right-click on its header offers the role
// names, which "Import Into Bank" reads.
void CsvMapperWindow::headerMenu(const QPoint &pos)
{
    // Header sections count from 0 and grid columns from 1; a click outside any section gives -1
    // and so column 0, which is refused along with positions past the last column.
    const int col = m_grid->horizontalHeader()->logicalIndexAt(pos) + 1;
    if (col < 1 || col >= m_grid->Cols())
        return;
    QMenu menu(this);
    const QString current = m_grid->TextMatrix(0, col);
    // The role that matches the current label is shown checked; picking a role writes it into row
    // 0 and widens the column to fit it.
    for (const QString &role : csv_role_names()) {
        QAction *a = menu.addAction(role);
        a->setCheckable(true);
        a->setChecked(role == current);
        connect(a, &QAction::triggered, this, [this, col, role] {
            m_grid->setTextMatrix(0, col, role);
            fitHeader(col);
        });
    }
    menu.exec(m_grid->horizontalHeader()->mapToGlobal(pos));
}

} // namespace jov
