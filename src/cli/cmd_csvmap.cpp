// csvmap: the CSV mapper's "Open" with its line filters, then "Save As CSV" or "Import Into Bank".
#include "cli/cli_common.h"

#include "core/csvmapper/csv_import.h"
#include "core/csvmapper/csv_mapper.h"
#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/memory/freq_rules.h"

namespace {

using namespace jovcli;

const char *const Usage =
    "usage: jov433-cli csvmap IN [--no-comma] [--frequency] [--digits N] [--dash] [--string TEXT]\n"
    "                         [--model N] -o OUT.csv\n"
    "       jov433-cli csvmap IN [filters] [--model N] --import-bank N [--from CH] [--overwrite]\n"
    "                         --into DOC.rsm -o OUT.rsm";

int cmd_csvmap(const QStringList &in)
{
    const auto bad = [] { return usage(QString::fromLatin1(Usage)); };
    jov::CsvFilters filters;
    QString input, output, into;
    int bank = 0, from = 1, model = 0;
    bool importing = false, overwrite = false;
    for (int i = 0; i < in.size(); ++i) {
        const QString &a = in[i];
        const bool hasValue = i + 1 < in.size();
        const auto number = [&](int lo, int hi, int *value) {
            bool ok = false;
            *value = hasValue ? in[++i].toInt(&ok) : 0;
            return ok && *value >= lo && *value <= hi;
        };
        if (a == QLatin1String("--no-comma")) {
            filters.comma = false;
        } else if (a == QLatin1String("--frequency")) {
            filters.frequency = true;
        } else if (a == QLatin1String("--dash")) {
            filters.dash = true;
        } else if (a == QLatin1String("--digits")) {
            filters.digits = true;
            if (!number(2, 4, &filters.digitCount))
                return bad();
        } else if (a == QLatin1String("--string")) {
            if (!hasValue)
                return bad();
            filters.string = true;
            filters.text = in[++i];
        } else if (a == QLatin1String("--model")) {
            if (!number(0, 2, &model))
                return bad();
        } else if (a == QLatin1String("--import-bank")) {
            importing = true;
            if (!number(1, jov::RealBankCount, &bank))
                return bad();
        } else if (a == QLatin1String("--from")) {
            if (!number(1, jov::ChannelsPerBank, &from))
                return bad();
        } else if (a == QLatin1String("--overwrite")) {
            overwrite = true;
        } else if (a == QLatin1String("--into") || a == QLatin1String("-o")) {
            if (!hasValue)
                return bad();
            (a == QLatin1String("-o") ? output : into) = in[++i];
        } else if (a.startsWith(u'-') || !input.isEmpty()) {
            return bad();
        } else {
            input = a;
        }
    }
    if (input.isEmpty() || output.isEmpty() || importing != !into.isEmpty())
        return bad();

    const jov::CsvOpenResult opened = jov::csv_open_file(input, filters);
    if (!opened.ok)
        return fail(QStringLiteral("cannot read %1: %2").arg(input, opened.error));
    if (opened.tooLarge)
        std::fprintf(stderr, "%s\n", jov::csv_too_large_message().toLatin1().constData());

    if (!importing) {
        QString error;
        if (!jov::csv_save_file(opened.table, output, &error))
            return fail(QStringLiteral("cannot write %1: %2").arg(output, error));
        return ExitOk;
    }

    jov::Document doc;
    const jov::ReadResult read = jov::read_channel_file(into, doc.mem);
    if (!read.ok)
        return fail(read.message());
    jov::CsvImportReport report;
    QString error;
    if (!jov::csv_import_into_bank(opened.table, doc.mem,
                                   jov::CsvImportOptions{bank - 1, from, overwrite, model}, &report,
                                   &error))
        return fail(error);
    // The table is brought to its checked form, as after every table command of the program.
    jov::check_table(doc, jov::CheckOptions{model, false, 1});
    if (!jov::write_channel_file(doc.mem, output, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, error));
    out(report.text(bank - 1));
    return ExitOk;
}

const CommandRegistrar
    r1("csvmap", cmd_csvmap,
       "csvmap IN [filters] -o OUT.csv | ... --import-bank N --into DOC.rsm -o OUT.rsm"
       "   CSV mapper open, save or import");

} // namespace
