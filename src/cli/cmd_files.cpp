// Sub-commands on the export files: CSV export and printed reports as PDF.
#include "cli/cli_common.h"

#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/files/csv_export.h"
#include "core/files/report_layout.h"
#include "core/files/safe_write.h"
#include "report/report_painter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>

namespace {

using namespace jovcli;

// Takes "NAME VALUE" out of args: false when NAME is given without a value.
bool take_value(QStringList &args, const QString &name, QString *value)
{
    // Only the first occurrence is taken. When the option is absent, this returns true and leaves
    // *value unchanged, which is how the "a4" default of "--paper" survives.
    const qsizetype i = args.indexOf(name);
    if (i < 0)
        return true;
    if (i + 1 >= args.size())
        return false;
    *value = args.at(i + 1);
    args.remove(i, 2);
    return true;
}

bool take_flag(QStringList &args, const QString &name)
{
    // Every copy of the flag is removed, so a repeated flag counts once.
    return args.removeAll(name) > 0;
}

// "--bank N" with N 1..10 as the user sees the banks; the bank index 0..9 in *bank.
bool take_bank(QStringList &args, bool *given, int *bank)
{
    QString text;
    if (!take_value(args, QStringLiteral("--bank"), &text))
        return false;
    *given = !text.isNull();
    if (!*given)
        return true;
    bool ok = false;
    const int n = text.toInt(&ok);
    *bank = n - 1;
    return ok && n >= 1 && n <= jov::RealBankCount;
}

// Reads the file the way File > Open does: into a fresh table, nothing checked or changed.
bool read_input(const QString &path, jov::Document &doc, int *rc)
{
    const jov::ReadResult r = jov::read_channel_file(path, doc.mem);
    if (!r.ok) {
        *rc = fail(r.message());
        return false;
    }
    // The absolute path is kept as the document's file name, which the print report uses as its
    // source name.
    doc.fileName = QFileInfo(path).absoluteFilePath();
    return true;
}

int cmd_export_csv(const QStringList &in)
{
    const QString use = QStringLiteral(
        "usage: jov433-cli export-csv IN.rsm (--bank N | --all) [--talkgroups] -o OUT.csv");
    QStringList args = in;
    QString output;
    bool bankGiven = false;
    int bank = 0;
    // "-o" must be present with a non-empty value.
    if (!take_value(args, QStringLiteral("-o"), &output) || output.isEmpty() ||
        !take_bank(args, &bankGiven, &bank))
        return usage(use);
    const bool all = take_flag(args, QStringLiteral("--all"));
    const bool talkgroups = take_flag(args, QStringLiteral("--talkgroups"));
    // Exactly one input must remain, and exactly one of "--all" and "--bank" must be given.
    if (args.size() != 1 || args.first().startsWith(u'-') || all == bankGiven)
        return usage(use);
    jov::Document doc;
    int rc = ExitOk;
    if (!read_input(args.first(), doc, &rc))
        return rc;
    // The two switches choose one of four kinds. With "--all" the bank index stays 0, but it is
    // still passed.
    const jov::CsvExportKind kind =
        talkgroups
            ? (all ? jov::CsvExportKind::TalkgroupsAll : jov::CsvExportKind::TalkgroupsCurrent)
            : (all ? jov::CsvExportKind::AllBanks : jov::CsvExportKind::CurrentBank);
    QString error;
    if (!jov::write_csv_export(doc.mem, kind, bank, output, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, error));
    return ExitOk;
}

int cmd_print(const QStringList &in)
{
    const QString use =
        QStringLiteral("usage: jov433-cli print IN.rsm --report active|all|tg|alltg|search "
                       "[--bank N] [--paper a4|letter] -o OUT.pdf");
    QStringList args = in;
    QString output, report, paper = QStringLiteral("a4");
    bool bankGiven = false;
    int bank = 0;
    if (!take_value(args, QStringLiteral("-o"), &output) || output.isEmpty() ||
        !take_value(args, QStringLiteral("--report"), &report) ||
        !take_value(args, QStringLiteral("--paper"), &paper) ||
        !take_bank(args, &bankGiven, &bank) || args.size() != 1 || args.first().startsWith(u'-'))
        return usage(use);
    // Report names are matched exactly and with case against this table.
    static const QList<QPair<QString, jov::ReportKind>> reports = {
        {QStringLiteral("active"), jov::ReportKind::ActiveBank},
        {QStringLiteral("all"), jov::ReportKind::AllBanks},
        {QStringLiteral("tg"), jov::ReportKind::TalkgroupsActive},
        {QStringLiteral("alltg"), jov::ReportKind::TalkgroupsAll},
        {QStringLiteral("search"), jov::ReportKind::Search},
    };
    const auto found = std::find_if(reports.begin(), reports.end(),
                                    [&](const auto &r) { return r.first == report; });
    if (found == reports.end())
        return usage(use);
    // Only "a4" and "letter" are accepted; "--paper" defaults to "a4".
    QPageSize::PageSizeId size = QPageSize::A4;
    if (paper == u"letter")
        size = QPageSize::Letter;
    else if (paper != u"a4")
        return usage(use);

    jov::Document doc;
    int rc = ExitOk;
    if (!read_input(args.first(), doc, &rc))
        return rc;
    // The bank is 0 when "--bank" is absent. The title line joins the sub-model and today's short
    // date.
    jov::ReportSource source{
        &doc.mem, bank,
        jov::report_title_line(doc.subModel, jov::report_short_date(QDate::currentDate())),
        doc.fileName};

    // Drawn into memory first, so a failed write leaves an existing file as it was.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QStringList errors;
    {
        // The writer lives only inside this block. It is destroyed before buffer.data() is read,
        // so its output is complete in the buffer first.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("JOV433"));
        pdf.setTitle(QStringLiteral("JOV433 report"));
        pdf.setPageSize(QPageSize(size));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        jov::paint_report(pdf, source, found->second, &errors);
    }
    // Each drawing error is reported, but the PDF is still written; the exit code then shows the
    // failure.
    for (const QString &e : errors)
        fail(e);
    int number = 0;
    QString error;
    // The number output is not used by this command.
    if (!jov::write_file_safely(output, buffer.data(), &number, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, error));
    return errors.isEmpty() ? ExitOk : ExitFailure;
}

const CommandRegistrar
    r1("export-csv", cmd_export_csv,
       "export-csv IN.rsm (--bank N | --all) [--talkgroups] -o OUT.csv   CSV export");
const CommandRegistrar r2("print", cmd_print,
                          "print IN.rsm --report active|all|tg|alltg|search [--bank N] "
                          "[--paper a4|letter] -o OUT.pdf   a report as PDF",
                          true);

} // namespace
