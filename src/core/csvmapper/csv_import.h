#pragma once

#include "core/csvmapper/csv_mapper.h"
#include "core/document.h"

#include <QString>

namespace jov {

// "Import Into Bank...": the mapper's rows with a frequency become channels of one bank, the
// columns read by the role names in their headers.

struct CsvImportOptions
{
    int bank = 0;        // 0..9
    int fromChannel = 1; // 1..100
    bool overwrite = false;
    int subModel = 0; // frequencies are normalised and band-checked for this sub-model
};

struct CsvImportReport
{
    int imported = 0;
    int noFrequency = 0;   // rows with text but no frequency above 0
    int outOfBand = 0;     // frequencies outside the sub-model's bands
    int bankFull = 0;      // rows left over when channel 100 was passed
    int channelsInUse = 0; // channels holding data that were passed over (Overwrite off)
    int replaced = 0;      // channels holding data that were written over (Overwrite on)
    int firstChannel = 0;  // first and last channel written (0 when none)
    int lastChannel = 0;

    // The report shown to the user; `layout` names the known layout the file was labelled by.
    QString text(int bank, const QString &layout = QString()) const;
};

// Whether a frequency lies in the sub-model's bands (the ranges normalise_freq keeps).
bool freq_in_bands(const QString &text, int subModel);
// A switch cell: On, Yes, Y, True, 1, X, * and ticks read as "1"; anything else "0".
QString csv_switch_code(const QString &text);
// A tone cell ("67.0", "67.0 PL", "114 DPL", "D023N", "023") -> tone code 1..154; "" when it is
// none of the model's CTCSS tones or DCS codes.
QString csv_tone_code(const QString &text);
// A cell of a "DCS" column: a bare number is a DCS code ("23", "114"), never a CTCSS tone.
QString csv_dcs_code(const QString &text);
// The receive tone code of a row ("" for none) from the columns labelled "Subtone", "CTCSS" and
// "DCS" (0 when absent). With a "Subtone" column, its text decides: the tone mode "TSQL" takes
// the "CTCSS" column, "DTCS" the "DCS" column, anything else is read as a tone itself (so
// "Tone", "CSQ" and an empty cell give none). Without one, the "CTCSS" column, else the "DCS"
// column.
QString csv_row_tone(const CsvTable &table, int row, int subtoneCol, int ctcssCol, int dcsCol);
// The first data column whose header is `role`, 0 when there is none.
int csv_role_column(const CsvTable &table, const QString &role);

// Imports into `mem`. False (and `error`) when the table has no "Frequency (MHz)" column or the
// options are out of range; `mem` is then untouched.
bool csv_import_into_bank(const CsvTable &table, Memory &mem, const CsvImportOptions &options,
                          CsvImportReport *report, QString *error = nullptr);

} // namespace jov
