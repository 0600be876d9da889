/*
 * Key-by-key checks and the final stored form of typed frequency and tag entries.
 */
#include "core/memory/entry_rules.h"

#include "core/document.h"
#include "core/memory/freq_rules.h"

namespace jov {

bool entry_accepts(int field, QChar ch, qsizetype length)
{
    const char16_t c = ch.unicode();
    // `length < MaxFreqChars` allows the 10th character and no more. c < 128 keeps isDigit to
    // ASCII digits.
    if (field == FieldFreq)
        return c < 128 && (ch.isDigit() || c == u'-' || c == u'.') && length < MaxFreqChars;
    // `<=` lets the entry hold a 17th character, MaxTagTyped; confirmed_entry cuts it back to 16.
    if (field == FieldTag)
        return c >= 32 && c <= 126 && c != u'"' && length <= StoredTagChars;
    return false;
}

QString confirmed_entry(int field, const QString &typed, int subModel)
{
    if (field == FieldFreq)
        return normalise_freq(typed, subModel);
    if (field == FieldTag)
        return typed.left(StoredTagChars);
    return typed;
}

} // namespace jov
