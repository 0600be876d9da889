/*
 * Converts one channel between stored codes and grid words. store_channel_words turns words into
 * codes before storage, and display_text turns stored codes back into words when a cell is drawn.
 */
#include "core/memory/channel_words.h"

#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"
#include "core/memory/value_tables.h"

namespace jov {

void store_channel_words(Channel &ch, int zeroSetting)
{
    QString &freq = ch[FieldFreq];
    if (freq.isEmpty())
        freq = QStringLiteral("0");
    // A channel whose frequency reads as 0 keeps its other fields exactly as typed.
    if (fixed_value(freq, 5) == 0)
        return;

    if (const QString code = mode_code(ch[FieldMode]); !code.isEmpty())
        ch[FieldMode] = code;
    for (int f = FieldAttenuator; f <= FieldPriority; ++f)
        if (const QString code = off_on_code(ch[f]); !code.isEmpty())
            ch[f] = code;
    ch[FieldCarNo] = num_text(ch[FieldCarNo]);
    ch[FieldTone] = tone_code(ch[FieldTone]);

    // Compared in whole MHz: "1450.5" reads as 1450, above 1300, and is stored as "1300" before
    // formatting.
    if (fixed_value(freq, 0) > 1300)
        freq = QStringLiteral("1300");
    // Only zeroSetting 1 picks the short four-decimal form; every other value gets the fixed form.
    freq = zeroSetting == 1 ? format_freq_short(freq, 4) : format_freq_fixed(freq, 8, 5);
}

QString display_text(const Channel &ch, int field)
{
    // An empty channel draws blank in every field, the tag included.
    if (fixed_value(ch[FieldFreq], 5) <= 0)
        return {};
    const QString &v = ch[field];
    switch (field) {
    case FieldFreq:
        return format_freq_short(v, 4);
    case FieldAttenuator:
    case FieldDelay:
    case FieldLockout:
    case FieldTrunk:
    case FieldPriority:
        return off_on_word(v);
    case FieldTone:
        return tone_word(v);
    case FieldMode:
        return mode_word(v);
    default:
        return v;
    }
}

} // namespace jov
