/*
 * Runs a modal print dialog where the user picks one report kind and sends it to the printer, a
 * print preview or a PDF file. All three build a ReportSource from the host's document (memory,
 * current bank, a title line with today's date, and the file name) and pass it with choice() to
 * paint_report. The QPrinter is owned by the command that installPrinting registers and is reused
 * by every opening of the dialog, so choices made in Setup Printer carry over. Print closes the
 * dialog only when paint_report reports a started job; PDF closes it only when the file was
 * written.
 */
#include "gui/files/printie.h"

#include "core/files/safe_write.h"
#include "gui/files/save_name.h"
#include "gui/platform/file_dialogs.h"
#include "gui/shell/command_host.h"
#include "report/report_painter.h"

#include <QAction>
#include <QBuffer>
#include <QFileInfo>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace jov {

// The dialog holds a reference to the printer, which must outlive it; installPrinting keeps it for
// the run.
PrintieDialog::PrintieDialog(CommandHost &host, QPrinter &printer, QWidget *parent)
    : QDialog(parent), m_host(host), m_printer(printer)
{
    setObjectName(QStringLiteral("printie"));
    setWindowTitle(QStringLiteral("Let's Print..."));
    auto *group = new QGroupBox(QStringLiteral("Select an item to print:"), this);
    auto *options = new QVBoxLayout(group);
    // One button per entry of report_choices, in that order, keyed by its kind in m_options.
    for (const ReportChoice &c : report_choices()) {
        auto *button = new QRadioButton(c.caption, group);
        button->setObjectName(QStringLiteral("Option1_%1").arg(int(c.kind)));
        options->addWidget(button);
        m_options.insert(c.kind, button);
    }
    // Active Bank is checked whenever the dialog opens.
    setChoice(ReportKind::ActiveBank);

    const QFont font = report_font();
    m_fontNote = new QLabel(this);
    m_fontNote->setObjectName(QStringLiteral("fontNote"));
    m_fontNote->setWordWrap(true);
    // The note gets text only when report_font is not Arial and names the family actually used.
    if (!report_font_is_arial(font))
        m_fontNote->setText(
            QStringLiteral("Arial is not installed: the reports use %1 8.25 pt instead.")
                .arg(QFontInfo(font).family()));
    // Without text the note stays hidden and takes no room in the layout.
    m_fontNote->setVisible(!m_fontNote->text().isEmpty());

    // Each button gets an object name, and button() looks buttons up by that name.
    const auto addButton = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    QPushButton *print = addButton(QStringLiteral("Print"), QStringLiteral("print"));
    print->setDefault(true);
    QPushButton *setup = addButton(QStringLiteral("Setup Printer"), QStringLiteral("setupPrinter"));
    QPushButton *preview = addButton(QStringLiteral("Print Preview"), QStringLiteral("preview"));
    QPushButton *pdf = addButton(QStringLiteral("Save as PDF\u2026"), QStringLiteral("savePdf"));
    QPushButton *cancel = addButton(QStringLiteral("Cancel"), QStringLiteral("cancel"));
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {print, setup, preview, pdf})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(cancel);

    // The options sit at top left with the font note under them; the button column spans both rows
    // on the right.
    auto *layout = new QGridLayout(this);
    layout->addWidget(group, 0, 0);
    layout->addLayout(buttons, 0, 1, 2, 1);
    layout->addWidget(m_fontNote, 1, 0);

    connect(print, &QPushButton::clicked, this, &PrintieDialog::printReport);
    connect(setup, &QPushButton::clicked, this, &PrintieDialog::setupPrinter);
    connect(preview, &QPushButton::clicked, this, &PrintieDialog::previewReport);
    // Unlike Print, Save as PDF closes the dialog only when the file was written.
    connect(pdf, &QPushButton::clicked, this, [this] {
        if (saveAsPdf())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// QMap iterates in key order; with no button checked the result falls back to ActiveBank.
ReportKind PrintieDialog::choice() const
{
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
        if (it.value()->isChecked())
            return it.key();
    return ReportKind::ActiveBank;
}

void PrintieDialog::setChoice(ReportKind kind)
{
    if (QRadioButton *button = m_options.value(kind))
        button->setChecked(true);
}

QPushButton *PrintieDialog::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

// The title line combines the document's subModel with today's date in the report's short form.
ReportSource PrintieDialog::source() const
{
    const Document &doc = m_host.document();
    return ReportSource{&doc.mem, doc.currentBank,
                        report_title_line(doc.subModel, report_short_date(QDate::currentDate())),
                        doc.fileName};
}

void PrintieDialog::printReport()
{
    // Places are measured from the paper's corner.
    m_printer.setFullPage(true);
    QStringList errors;
    bool started = false;
    // Every error is shown, even when the job started; started alone decides whether the dialog
    // closes.
    paint_report(m_printer, source(), choice(), &errors, &started);
    for (const QString &e : errors)
        m_host.context().prompter.message(e);
    if (started)
        accept();
}

// Changes go straight into the shared printer, so they also apply to later previews, prints and
// PDF page layouts.
void PrintieDialog::setupPrinter()
{
    QPrintDialog dialog(&m_printer, this);
    dialog.exec();
}

void PrintieDialog::previewReport()
{
    // Full page here too, so the preview places things the same way as the printed job.
    m_printer.setFullPage(true);
    QPrintPreviewDialog preview(&m_printer, this);
    preview.setObjectName(QStringLiteral("printPreview"));
    // The source and kind are captured by value when the preview opens, and every repaint draws
    // from them.
    const ReportSource pages = source();
    const ReportKind kind = choice();
    // The preview device never fails; a print started from the preview window reports nothing.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [pages, kind](QPrinter *printer) { paint_report(*printer, pages, kind); });
    preview.exec();
}

bool PrintieDialog::saveAsPdf()
{
    const AppContext ctx = m_host.context();
    const QString chosen = m_host.fileDialogs().saveFileName(
        this, QStringLiteral("Save as PDF"), ctx.folders.data, QStringLiteral("PDF files (*.pdf)"));
    if (chosen.isEmpty())
        return false;
    // A name already ending in ".pdf" in any case is kept; "report" becomes "report.pdf".
    const QString path = chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)
                             ? chosen
                             : chosen + QStringLiteral(".pdf");
    if (!confirm_replace(ctx.prompter, chosen, path))
        return false;

    // Drawn into memory and then written whole, so a failed write keeps an existing file.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QStringList errors;
    {
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("JOV433"));
        // The document's own title: the file's name, not the dialog's caption.
        pdf.setTitle(QFileInfo(path).completeBaseName());
        // The page layout comes from the shared printer and the margins are zeroed, matching the
        // full-page printing.
        pdf.setPageLayout(m_printer.pageLayout());
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        paint_report(pdf, source(), choice(), &errors);
    }
    // Drawing errors are shown, but the file is still written.
    for (const QString &e : errors)
        ctx.prompter.message(e);
    int number = 0;
    QString text;
    // number and text carry the failure code and its description into the message.
    if (!write_file_safely(path, buffer.data(), &number, &text)) {
        ctx.prompter.message(QStringLiteral("The PDF file could not be written.\r\n Err = %1\r\n "
                                            "Error: %2")
                                 .arg(number)
                                 .arg(text));
        return false;
    }
    return true;
}

// Registers the Print command, which commits the grid and runs the dialog against the shared
// printer.
void installPrinting(CommandHost &host)
{
    // One printer for the run, made when first needed (asking the system for its printers can
    // take a moment): the printer and settings chosen once stay chosen.
    auto printer = std::make_shared<std::unique_ptr<QPrinter>>();
    enableCommand(host, cmd::Print, host.dialogParent(), [&host, printer] {
        host.session().commitGrid();
        // The printer is made at high resolution on the first Print and kept for the rest of the
        // run.
        if (!*printer)
            *printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        PrintieDialog dialog(host, **printer, host.dialogParent());
        dialog.exec();
    });
}

} // namespace jov
