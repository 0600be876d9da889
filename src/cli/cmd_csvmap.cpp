// csvmap: the CSV mapper's "Open" with its line filters, then "Save As CSV" or "Import Into Bank".
#include "cli/cli_common.h"

#include "core/csvmapper/csv_import.h"
#include "core/csvmapper/csv_mapper.h"
#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/memory/freq_rules.h"

namespace {

using namespace jovcli;

// Shows two forms: one saves the opened table as CSV, and the other imports it into a bank of a
// channel file.
const char *const Usage =
    "usage: jov433-cli csvmap IN [--no-comma] [--frequency] [--digits N] [--dash] [--string TEXT]\n"
    "                         [--model N] -o OUT.csv\n"
    "       jov433-cli csvmap IN [filters] [--model N] [--role COLUMN=ROLE]...\n"
    "                         --import-bank N [--from CH] [--overwrite] --into DOC.rsm -o OUT.rsm\n"
    "  COLUMN is a column number (1 = the file's first field) or a name in the file's first line;\n"
    "  ROLE is a role name such as \"Tag/Name\", \"Frequency (MHz)\", \"Mode\", \"Subtone\" or\n"
    "  \"Unknown\" (no role).";

// The data column a --role names: a number 1.. or a text of the table's first row (the file's
// header line), compared without case; 0 when there is none.
int role_column(const jov::CsvTable &table, const QString &name)
{
    // A numeric name is taken as a column number and range-checked: with lastCol 5, "3" gives 3,
    // and "7" or "0" gives 0. A header text that is all digits is therefore matched as a number,
    // not as a name.
    bool isNumber = false;
    const int n = name.toInt(&isNumber);
    if (isNumber)
        return n >= 1 && n <= table.lastCol() ? n : 0;
    // Header texts are compared after trimming and without case, and the first matching column
    // wins when names repeat.
    for (int c = 1; c <= table.lastCol(); ++c)
        if (table.at(1, c).trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return 0;
}

int cmd_csvmap(const QStringList &in)
{
    const auto bad = [] { return usage(QString::fromLatin1(Usage)); };
    jov::CsvFilters filters;
    QString input, output, into;
    QList<QPair<QString, QString>> roles; // --role COLUMN=ROLE, in order
    int bank = 0, from = 1, model = 0;
    bool importing = false, overwrite = false;
    // Options are read in one pass and may come in any order. The single argument that is not an
    // option becomes the input path.
    for (int i = 0; i < in.size(); ++i) {
        const QString &a = in[i];
        const bool hasValue = i + 1 < in.size();
        // Takes the next argument as the value by advancing i. With no next argument it sets 0 and
        // fails, so a trailing "--model" is rejected.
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
            // "--digits" turns the filter on and needs a count of 2 to 4.
            filters.digits = true;
            if (!number(2, 4, &filters.digitCount))
                return bad();
        } else if (a == QLatin1String("--string")) {
            if (!hasValue)
                return bad();
            filters.string = true;
            // The text is taken as given, even when it starts with '-'.
            filters.text = in[++i];
        } else if (a == QLatin1String("--model")) {
            if (!number(0, 2, &model))
                return bad();
        } else if (a == QLatin1String("--import-bank")) {
            importing = true;
            // The bank is 1-based here and is turned into an index with bank - 1 when the import
            // runs.
            if (!number(1, jov::RealBankCount, &bank))
                return bad();
        } else if (a == QLatin1String("--from")) {
            if (!number(1, jov::ChannelsPerBank, &from))
                return bad();
        } else if (a == QLatin1String("--role")) {
            const QString assignment = hasValue ? in[++i] : QString();
            // The last '=' splits the pair, so a column name may itself contain '=': "a=b=Mode"
            // gives column "a=b" and role "Mode". Here eq is -1 when there is no '=' and 0 when
            // the column part is empty, and both are rejected.
            const qsizetype eq = assignment.lastIndexOf(u'=');
            if (eq <= 0)
                return bad();
            QString role;
            // The role is matched without case, and the spelling from csv_role_names is stored, so
            // "mode" is stored as that list's spelling of it.
            for (const QString &name : jov::csv_role_names())
                if (name.compare(assignment.mid(eq + 1).trimmed(), Qt::CaseInsensitive) == 0)
                    role = name;
            if (role.isEmpty())
                return usage(QStringLiteral("unknown role \"%1\"; the roles are: %2")
                                 .arg(assignment.mid(eq + 1), jov::csv_role_names().join(u", ")));
            // The column part is kept untrimmed here, because role_column trims it when it looks
            // for the column.
            roles.append({assignment.left(eq), role});
        } else if (a == QLatin1String("--overwrite")) {
            overwrite = true;
        } else if (a == QLatin1String("--into") || a == QLatin1String("-o")) {
            // "-o" and "--into" share this branch; if either is given twice, the later value wins.
            if (!hasValue)
                return bad();
            (a == QLatin1String("-o") ? output : into) = in[++i];
        } else if (a.startsWith(u'-') || !input.isEmpty()) {
            return bad();
        } else {
            input = a;
        }
    }
    // "-o" is always required, and "--into" must be given exactly when "--import-bank" is, so
    // "--import-bank 2" without "--into" is refused, and so is "--into" alone.
    if (input.isEmpty() || output.isEmpty() || importing != !into.isEmpty())
        return bad();

    const jov::CsvOpenResult opened = jov::csv_open_file(input, filters);
    if (!opened.ok)
        return fail(QStringLiteral("cannot read %1: %2").arg(input, opened.error));
    // Too large is only a warning on stderr; the table that was read is still used.
    if (opened.tooLarge)
        std::fprintf(stderr, "%s\n", jov::csv_too_large_message().toLatin1().constData());
    // Copied because opened is const and the "--role" overrides must write into the table.
    jov::CsvTable table = opened.table;
    // Roles are applied in command-line order, so a later "--role" for the same column replaces an
    // earlier one.
    for (const auto &[column, role] : roles) {
        const int c = role_column(table, column);
        if (c == 0)
            return fail(QStringLiteral("no column %1 in %2").arg(column, input));
        // Row 0 holds each column's role, while row 1 is the file's first line.
        table.at(0, c) = role;
    }

    // Without an import, the table, with any role overrides, is saved as CSV to "-o".
    if (!importing) {
        QString error;
        if (!jov::csv_save_file(table, output, &error))
            return fail(QStringLiteral("cannot write %1: %2").arg(output, error));
        return ExitOk;
    }

    jov::Document doc;
    // The document named by "--into" is read; if the read fails, its message ends the command.
    const jov::ReadResult read = jov::read_channel_file(into, doc.mem);
    if (!read.ok)
        return fail(read.message());
    jov::CsvImportReport report;
    QString error;
    if (!jov::csv_import_into_bank(table, doc.mem,
                                   jov::CsvImportOptions{bank - 1, from, overwrite, model}, &report,
                                   &error))
        return fail(error);
    // The table is brought to its checked form, as after every table command of the program.
    jov::check_table(doc, jov::CheckOptions{model, false, 1});
    // The result goes to the "-o" path, and the "--into" file itself is only read.
    if (!jov::write_channel_file(doc.mem, output, &error))
        return fail(QStringLiteral("cannot write %1: %2").arg(output, error));
    // The import report is printed only after the write has succeeded.
    out(report.text(bank - 1, opened.layout.name));
    return ExitOk;
}

const CommandRegistrar
    r1("csvmap", cmd_csvmap,
       "csvmap IN [filters] -o OUT.csv | ... [--role COL=ROLE] --import-bank N --into DOC.rsm "
       "-o OUT.rsm"
       "   CSV mapper open, save or import");

} // namespace
