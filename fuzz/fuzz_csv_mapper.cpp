// The CSV mapper's reader (Open): lines, filters, the table, then Save and Import Into Bank on it.
// The first byte picks the filters and the import's options.
#include "core/csvmapper/csv_import.h"
#include "core/csvmapper/csv_mapper.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t pick = data[0];
    jov::CsvFilters filters;
    filters.comma = pick & 1;
    filters.frequency = pick & 2;
    filters.digits = pick & 4;
    filters.digitCount = 2 + (pick >> 6) % 3;
    filters.dash = pick & 8;
    filters.string = pick & 16;
    filters.text = QStringLiteral("a");
    const jov::CsvLines lines = jov::csv_read_lines(jovfuzz::bytes(data + 1, size - 1));
    jov::CsvTable table = jov::csv_open_lines(lines.lines, filters);
    (void)jov::csv_save_bytes(table);
    jov::Memory mem;
    jov::CsvImportOptions options;
    options.bank = pick % jov::RealBankCount;
    options.overwrite = pick & 32;
    options.subModel = (pick >> 6) % 3;
    jov::CsvImportReport report;
    jov::csv_import_into_bank(table, mem, options, &report);
    return 0;
}
