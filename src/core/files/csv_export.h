#pragma once

#include "core/document.h"

#include <QByteArray>
#include <QString>

namespace jov {

// What "Export CSV data" writes; the values are the dialog's option numbers.
enum class CsvExportKind : int {
    CurrentBank = 0,       // header A, the 100 channels of the current bank
    AllBanks = 1,          // header A, the 100 channels of banks 0..9
    TalkgroupsCurrent = 4, // header B, the 100 talkgroup entries of the current bank
    TalkgroupsAll = 5,     // header B, the 100 talkgroup entries of banks 0..9
};

// The bytes of the export: CR LF lines in the 8-bit code page (Latin-1), no quoting. `bank` is
// the current bank (0..10) for the single-bank kinds.
QByteArray csv_export_bytes(const Memory &mem, CsvExportKind kind, int bank);

// The file name the export writes: ".CSV" appended when the name holds neither ".CSV" nor ".csv".
QString csv_export_file_name(const QString &chosen);

// Writes the export through QSaveFile, so a failed write leaves an existing file as it was. On
// failure returns false and `error` holds the message the dialog shows ("Problem in export
// routine 1." with the error number and text).
bool write_csv_export(const Memory &mem, CsvExportKind kind, int bank, const QString &path,
                      QString *error = nullptr);

} // namespace jov
