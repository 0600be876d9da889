#pragma once

#include <QChar>
#include <QString>

namespace jov {

// Blanks only, at both ends (tabs and other white space are part of the text).
QString trim_blanks(const QString &text);

// Which ID form a bank's trunk type asks for. The trunk type alone decides it, everywhere.
enum class IdFormat {
    None,  // type 0 (and anything unknown): IDs are kept as typed
    Type2, // types 1, 3, 4, 5: decimal talkgroups 0..65535
    Type1, // type 2: block-fleet-subfleet "BFFF-SS" or an individual "i00000"
    Edacs, // types 6, 8: AFS "AA-FFS", decimal 1..2047 or an individual "i00000"
    Ltr,   // type 7: "AHHUUU"
};

IdFormat id_format_for_type(int trunkType);

// Before normalising: trim blanks at both ends, turn every character of code 128 or above into a
// blank, trim again.
QString clean_talkgroup_id(const QString &text);

QString normalize_type2_id(const QString &text);
QString normalize_type1_id(const QString &text);
QString normalize_edacs_id(const QString &text);
QString normalize_ltr_id(const QString &text);

// The normaliser of the format (None keeps the text).
QString normalize_id(IdFormat format, const QString &text);

// What the talkgroup window stores for a typed ID: clean-up, then the normaliser of the type.
// An ID that is empty after the clean-up stays empty.
QString stored_talkgroup_id(int trunkType, const QString &text);

// Keys the ID box and the grid's ID column accept (besides control keys): digits, ".", "I", "i",
// and "-" in banks whose IDs carry one (types 2, 6, 8).
bool id_char_allowed(int trunkType, QChar c);
// Keys the tag box and the grid's tag column accept: printable ASCII except "," and '"'.
bool tag_char_allowed(QChar c);

// The "Trunk:" and "Format:" texts the talkgroup window shows for a bank's trunk type.
QString trunk_label_text(int trunkType);
QString id_format_text(int trunkType);

// Grid label of entry 1..100: list digit "-" position digit (1-1 .. 1-0, 2-1 .. 0-0).
QString talkgroup_entry_label(int entry);

} // namespace jov
