#pragma once

#include "core/files/report_layout.h"

#include <QDialog>
#include <QMap>

class QLabel;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace jov {

class CommandHost;

// "Let's Print..." (`printie`): one of five reports, printed on the chosen printer, shown in a
// print preview or saved as a PDF file.
class PrintieDialog : public QDialog
{
    Q_OBJECT
public:
    // `printer` outlives the dialog, so the printer chosen with "Setup Printer" is kept for the
    // next print of the run.
    PrintieDialog(CommandHost &host, QPrinter &printer, QWidget *parent = nullptr);

    QPrinter &printer() { return m_printer; }
    ReportKind choice() const;
    void setChoice(ReportKind kind);
    QRadioButton *option(ReportKind kind) const { return m_options.value(kind); }
    QPushButton *button(const QString &objectName) const;
    // The note under the choices naming the font the reports use when Arial is missing.
    QLabel *fontNote() const { return m_fontNote; }

    // "Print": prints the chosen report on the printer; the dialog closes unless the printer
    // could not be started. Every printer error is shown and the report goes on.
    void printReport();
    // "Setup Printer": the printer dialog.
    void setupPrinter();
    // "Print Preview": the chosen report in a preview window.
    void previewReport();
    // "Save as PDF...": the chosen report as a PDF file; true when the file was written.
    bool saveAsPdf();

    // The pages the dialog prints, with the title line of today.
    ReportSource source() const;

private:
    CommandHost &m_host;
    QPrinter &m_printer;
    QMap<ReportKind, QRadioButton *> m_options;
    QLabel *m_fontNote = nullptr;
};

// "&Print..." (command id print): stores the grid and opens the dialog.
void installPrinting(CommandHost &host);

} // namespace jov
