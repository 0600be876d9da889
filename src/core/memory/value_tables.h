#pragma once

#include <QString>
#include <QStringList>

namespace jov {

// Mode codes "0".."5".
const QStringList &mode_words(); // "AM", "FM", "MOT", "Edacs", "CTCSS", "DCS"
// Off/On codes "0"/"1".
const QStringList &off_on_words(); // "Off", "On"
// Step codes "0".."9" in kHz (code order is not numeric order).
const QStringList &step_words();  // "5.0", "7.5", ... "Auto", "6.25", "20.0"
const QStringList &ctcss_tones(); // 50 tones, code 1..50
const QStringList &dcs_codes();   // 104 codes, code 51..154
// The tone drop-down list: "None", 50 tones, 104 DCS codes, then the 104 inverted DCS codes
// ("-023".."-754"). List position = tone code for 0..154.
const QStringList &tone_list();

// Word -> code, exact and case-sensitive; returns an empty string when the word is unknown.
QString mode_code(const QString &word);
QString off_on_code(const QString &word);
// Tone text -> code: a CTCSS entry i -> i, a DCS entry i -> 51 + i, empty -> "0"; any other
// text (including "None") is returned unchanged.
QString tone_code(const QString &text);

// Code -> display word; empty for unknown codes.
QString mode_word(const QString &code);
QString off_on_word(const QString &code);
QString tone_word(const QString &code);
QString step_word(const QString &code);

// Field titles 1..10 ("Freq. (MHz)", "Tag", "Mode", "CTCSS/DCS", "Attenuator", "Delay",
// "Lock Out", "Trunk", "Priority", "Car#"); empty for other fields.
QString field_title(int field);
// column_kind: the field number whose title equals the column title, 0 when none.
int column_kind(const QString &title);

// The six grid columns in order.
const QList<int> &
grid_fields(); // FieldFreq, FieldTrunk, FieldDelay, FieldLockout, FieldTag, FieldPriority

// Scanner menu caption of a sub-model: "PRO433/528" (0, 1) or "PRO2051" (2).
QString submodel_caption(int subModel);
// The model's name as the scanner window lists it: "PRO-433", "PRO-528", "PRO-2051".
QString submodel_name(int subModel);

} // namespace jov
