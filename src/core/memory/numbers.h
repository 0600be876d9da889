#pragma once

#include <QString>
#include <QStringView>

namespace jov {

// The program reads every number from text the same lenient way: skip leading blanks, take the
// longest leading decimal number ("." as separator, optional sign) and 0 when there is none.
// Nothing ever fails on bad text.
double num_value(QStringView text);

// The same leading number, truncated to a whole number and saturated to the int range.
int int_value(QStringView text);

// Decimal text of the leading number as the program writes numbers back ("12", "0.5", "-3").
QString num_text(QStringView text);

// Leading number in exact units of 10^-decimals (truncated beyond that many decimals, saturated).
// Used wherever frequencies are compared or rounded, so no binary floating point is involved.
qint64 fixed_value(QStringView text, int decimals);

// Decimal text of v padded with leading zeros to `width` digits (7, 3 -> "007").
QString zero_padded(int v, int width);

// Round half to even (the rounding the settings reader applies).
int round_half_even(double v);

} // namespace jov
