/*
 * Decides whether a bank holds a channel with a frequency above 0 and packs that test for every
 * bank into a fixed status text with one slot per bank.
 */
#include "core/memory/bank_status.h"

#include "core/document.h"
#include "core/memory/numbers.h"

namespace jov {

bool bank_has_data(const Memory &mem, int bank)
{
    if (!valid_bank(bank))
        return false;
    const Bank &b = mem.banks[size_t(bank)];
    for (int ch = 1; ch <= ChannelsPerBank; ++ch)
        if (fixed_value(b.channels[size_t(ch)][FieldFreq], 5) > 0)
            return true;
    return false;
}

QString bank_empty_status(const Memory &mem)
{
    // 22 characters. Bank i (0..8) writes index 2i, so bank index 3 puts "4" at index 6. Bank 9
    // writes "10" at 18..19, and the Dummy "D" replaces the trailing blank at 21.
    QString s = QString(21, u'-') + u' ';
    for (int i = 0; i < 9; ++i)
        if (bank_has_data(mem, i))
            s[2 * i] = QChar(u'1' + i);
    if (bank_has_data(mem, 9)) {
        s[18] = u'1';
        s[19] = u'0';
    }
    if (bank_has_data(mem, DummyBank))
        s[21] = u'D';
    return s;
}

} // namespace jov
