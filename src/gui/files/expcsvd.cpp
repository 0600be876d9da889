/*
 * Shows a modal dialog with one radio button per CsvExportKind and, on Ok, writes that export of
 * the document's memory to a file the user names. The buttons live in m_options keyed by kind;
 * choice() reads back the checked one and setChoice() checks one. exportToFile asks for a name,
 * completes it with csv_export_file_name, confirms replacing an existing file and calls
 * write_csv_export with the current bank. Only a successful write closes the dialog.
 * installCsvExport wires the export command to build and run the dialog.
 */
#include "gui/files/expcsvd.h"

#include "gui/files/save_name.h"
#include "gui/platform/file_dialogs.h"
#include "gui/shell/command_host.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jov {

ExpCsvDialog::ExpCsvDialog(CommandHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("expcsvd"));
    setWindowTitle(QStringLiteral("Export CSV data"));
    auto *group = new QGroupBox(QStringLiteral("Options:"), this);
    auto *options = new QVBoxLayout(group);
    // The order here is the order of the buttons on screen; each kind's int value also names its
    // button.
    const QList<QPair<CsvExportKind, QString>> captions = {
        {CsvExportKind::CurrentBank, QStringLiteral("Export Current Bank")},
        {CsvExportKind::AllBanks, QStringLiteral("Export All Memory Banks")},
        {CsvExportKind::TalkgroupsCurrent, QStringLiteral("Export Trunk Id's (current bank)")},
        {CsvExportKind::TalkgroupsAll, QStringLiteral("Export Trunk Id's (all banks)")},
    };
    for (const auto &[kind, caption] : captions) {
        auto *button = new QRadioButton(caption, group);
        button->setObjectName(QStringLiteral("Option%1").arg(int(kind)));
        options->addWidget(button);
        m_options.insert(kind, button);
    }
    // Current Bank is checked whenever the dialog opens.
    setChoice(CsvExportKind::CurrentBank);

    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    // A cancelled name or a failed write leaves the dialog open so the user can pick again.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (exportToFile())
            accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

CsvExportKind ExpCsvDialog::choice() const
{
    // QMap iterates in key order; with no button checked the result falls back to CurrentBank.
    for (auto it = m_options.cbegin(); it != m_options.cend(); ++it)
        if (it.value()->isChecked())
            return it.key();
    return CsvExportKind::CurrentBank;
}

void ExpCsvDialog::setChoice(CsvExportKind kind)
{
    if (QRadioButton *button = m_options.value(kind))
        button->setChecked(true);
}

bool ExpCsvDialog::exportToFile()
{
    const AppContext ctx = m_host.context();
    const QString chosen =
        m_host.fileDialogs().saveFileName(this, QStringLiteral("Export CSV data"), ctx.folders.data,
                                          QStringLiteral("Comma Separated Files (*.csv)"));
    if (chosen.isEmpty())
        return false;
    // The completed name can differ from the typed one, so the replace question is asked about the
    // completed name.
    const QString path = csv_export_file_name(chosen);
    if (!confirm_replace(ctx.prompter, chosen, path))
        return false;
    const Document &doc = m_host.document();
    QString error;
    // A failed write puts its reason in error, which is shown before the dialog stays open.
    if (!write_csv_export(doc.mem, choice(), doc.currentBank, path, &error)) {
        ctx.prompter.message(error);
        return false;
    }
    return true;
}

void installCsvExport(CommandHost &host)
{
    // commitGrid runs before the dialog is built, so exportToFile reads the document after it.
    enableCommand(host, cmd::ExportCsv, host.dialogParent(), [&host] {
        host.session().commitGrid();
        ExpCsvDialog dialog(host, host.dialogParent());
        dialog.exec();
    });
}

} // namespace jov
