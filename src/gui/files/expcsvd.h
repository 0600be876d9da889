#pragma once

#include "core/files/csv_export.h"

#include <QDialog>
#include <QMap>

class QPushButton;
class QRadioButton;

namespace jov {

class CommandHost;

// "Export CSV data" (`expcsvd`): one of four exports, written to a file the user names.
class ExpCsvDialog : public QDialog
{
    Q_OBJECT
public:
    ExpCsvDialog(CommandHost &host, QWidget *parent = nullptr);

    CsvExportKind choice() const;
    void setChoice(CsvExportKind kind);
    QRadioButton *option(CsvExportKind kind) const { return m_options.value(kind); }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

    // "Ok": asks for the file name and writes the export. True when the file was written (the
    // dialog then closes); false when the user cancelled the save dialog or the write failed.
    bool exportToFile();

private:
    CommandHost &m_host;
    QMap<CsvExportKind, QRadioButton *> m_options;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

// "&Export CSV Data" (command id exportCsv): stores the grid and opens the dialog.
void installCsvExport(CommandHost &host);

} // namespace jov
