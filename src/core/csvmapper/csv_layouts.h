#pragma once

#include <QString>
#include <QStringList>

namespace jov {

// Channel lists in a layout the mapper knows by its header line: the frequency database's exports
// (county, agency and search lists) and CHIRP's CSV. Their columns are labelled by name instead
// of by content, so Import Into Bank needs no hand labelling.
struct CsvLayout
{
    QString name;      // shown in the window and in the import report; empty when none matched
    QStringList roles; // the role of each field of the header line ("" for none)

    bool known() const { return !name.isEmpty(); }
};

QString csv_layout_rr_name();    // "RadioReference frequency list"
QString csv_layout_chirp_name(); // "CHIRP channel list"

// The known layout whose header `fields` is (names compared without case, surrounding blanks and
// quotes left by a blank before them), or an unknown layout.
//  - Frequency database: "Frequency Output" and "Alpha Tag" present. "Frequency Output" ->
//    "Frequency (MHz)", "Alpha Tag" -> "Tag/Name", "PL Output Tone" or "PL Tone" -> "Subtone",
//    "Mode" -> "Mode".
//  - CHIRP: "Location", "Name", "Frequency" and "Mode" present. "Frequency" ->
//    "Frequency (MHz)", "Name" -> "Tag/Name", "Tone" -> "Subtone" (the tone mode), "cToneFreq" ->
//    "CTCSS", "DtcsCode" -> "DCS", "Mode" -> "Mode".
CsvLayout csv_match_layout(const QStringList &fields);

} // namespace jov
