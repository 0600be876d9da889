/*
 * Fills a range of channel numbers. easy_fill puts the range in order and inside the memory, then
 * writes into each channel the frequencies from easy_fill_freq, a fixed or counting tag, and the
 * ticked on/off flags.
 */
#include "core/memory/easy_fill.h"

#include "core/memory/freq_rules.h"
#include "core/memory/grid_words.h"
#include "core/memory/numbers.h"

#include <cmath>

namespace jov {

namespace {

// Step in 10 Hz units (1 kHz = 100 units).
double stepUnits(const QString &stepKhz)
{
    // "8.33" reads as 833000 at five decimals; any other step is clamped, so "12.5" becomes 1250
    // units.
    if (fixed_value(stepKhz, 5) == 833000) // 8.33 kHz channels are 25/3 kHz apart
        return 2500.0 / 3.0;
    const double khz = qBound(5.0, num_value(stepKhz), 10000.0);
    return khz * 100.0;
}

} // namespace

QString easy_fill_freq(const QString &start, const QString &stepKhz, int index)
{
    const qint64 startUnits = fixed_value(start, 5);
    // A hair above the exact value so that a sum like 3 x 833.333... lands on 2500, not 2499.
    const qint64 units = startUnits + qint64(std::floor(index * stepUnits(stepKhz) + 1e-6));
    const bool negative = units < 0;
    const qint64 a = negative ? -units : units;
    // The sign is split off first so that / and % work on a non-negative count and the decimals
    // never carry a minus.
    QString text = QString::number(a / 100000) + u'.' + zero_padded(int(a % 100000), 5);
    if (negative)
        text.prepend(u'-');
    return format_freq_fixed(text, 9, 5);
}

void easy_fill(Memory &mem, const EasyFill &fill)
{
    int from = fill.from, to = fill.to;
    if (to < from)
        std::swap(from, to);
    from = qMax(1, from);
    to = qMin(BankCount * ChannelsPerBank, to);
    QString head;
    qint64 v = 0;
    // A counting tag needs both ticks and a tag that series_parts splits into a head and a number;
    // otherwise every channel gets the same tag, cut to 16.
    const bool series = fill.setTag && fill.series && series_parts(fill.tag, &head, &v);
    const QString on = QStringLiteral("1"), off = QStringLiteral("0");
    for (int n = from; n <= to; ++n) {
        // Channel numbers run across banks, so bank_of_number and channel_of_number pick the slot.
        Channel &ch = mem.banks[size_t(bank_of_number(n))].channels[size_t(channel_of_number(n))];
        if (fill.setFreq)
            ch[FieldFreq] = easy_fill_freq(fill.start, fill.step, n - from);
        if (fill.setTag)
            ch[FieldTag] = series ? head + QString::number(v + (n - from)) : fill.tag.left(16);
        if (fill.setTrunk)
            ch[FieldTrunk] = fill.trunkOn ? on : off;
        if (fill.setDelay)
            ch[FieldDelay] = fill.delayOn ? on : off;
        if (fill.setLockout)
            ch[FieldLockout] = fill.lockoutOn ? on : off;
        // The record flag goes into the tone field as "1" or "0".
        if (fill.setRecord)
            ch[FieldTone] = fill.recordOn ? on : off;
    }
}

} // namespace jov
