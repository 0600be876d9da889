#pragma once

#include "core/document.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

class QIODevice;

namespace jov {

// The channel data file (".rsm"): CR LF lines in the 8-bit code page (Latin-1 here, which maps
// every byte to one character and back unchanged).

// The bytes of the file for a memory image (the Dummy bank is never written).
//
// Every value is written so that the reader gets it back. There is no escaping in the format, so
// the few characters it cannot carry are cleaned first (the writer's cleaned form):
// - in every value a line break (CR, LF) or NUL becomes a blank;
// - in quoted values (channel and talkgroup fields) a double quote directly followed by a comma
//   becomes a single quote;
// - in unquoted values double quotes are dropped, and so are commas except in the bank name, the
//   last field of its line, which the reader cuts at its first comma.
// Text outside Latin-1 cannot be stored in the 8-bit file and becomes "?".
QByteArray channel_file_bytes(const Memory &mem);
QString quoted_file_value(QString v);
QString plain_file_value(QString v, bool keepCommas = false);

// Writes the file through QSaveFile: on any failure the previous file is left as it was, the
// result is false and `error` says why. A four-character path beginning with "." gets
// "radioshack" appended first (the writer has always done so).
bool write_channel_file(const Memory &mem, const QString &path, QString *error = nullptr);

struct ReadResult
{
    bool ok = false;
    int line = 0;   // the line being read when it failed (1-based)
    QString reason; // what was wrong
    bool fileMissing = false;
    // The message the program shows: "Not a valid file! Line: " n " Error: " reason.
    QString message() const;
};

// Reads a file into `mem` (which should start as a copy of the open memory: bank names and
// search ranges the file does not name are kept). Every bank's channels, talkgroups and trunk
// data are reset first. On failure `mem` is left partly filled: callers parse into a copy and
// only swap it in on success.
ReadResult read_channel_file(const QString &path, Memory &mem);
ReadResult read_channel_bytes(const QByteArray &bytes, Memory &mem);

// The name of an automatic backup taken at `when`: "dd_MM_yyyy_HH_mm_ss membackup.rsm" (the date
// and time with every separator a "_", so the name is valid on every system).
QString backup_file_name(const QDateTime &when);

} // namespace jov
