/*
 * Canonicalises the channel table's text. Frequencies are read into exact integers in units of 10
 * Hz with fixed_value, pulled into the sub-model's bands, rounded down onto a channel raster, and
 * written back through format_freq_fixed as four decimals with at most two leading zeros removed.
 * A 6.25 kHz fifth decimal that this form cuts is recognised again from decimals three and four.
 * check_channel combines this with the tag character rules and range rules for mode, tone and the
 * on/off fields. check_bank and check_table run it over channels 1..100 of one bank or of every
 * bank.
 */
#include "core/memory/freq_rules.h"

#include "core/document.h"
#include "core/memory/numbers.h"

#include <QList>

namespace jov {

namespace {

constexpr qint64 Unit = 100000; // frequencies are computed in units of 10 Hz (1e-5 MHz)

constexpr qint64 mhz(qint64 whole)
{
    return whole * Unit;
}
constexpr qint64 F179_75 = 17975000;   // 179.75 MHz
constexpr qint64 F150_81 = 15081000;   // 150.81 MHz
constexpr qint64 F154_6275 = 15462750; // 154.6275 MHz

// Plain decimal text of a value in units ("29", "453.00625").
QString units_text(qint64 u)
{
    // The sign is handled apart so that / and % work on a positive value. 45300625 gives "453" and
    // "00625", so "453.00625"; 2900000 gives "29" once every zero of "00000" is chopped.
    const bool neg = u < 0;
    if (neg)
        u = -u;
    QString r = QString::number(u / Unit);
    QString frac = QStringLiteral("%1").arg(u % Unit, 5, 10, QLatin1Char('0'));
    while (frac.endsWith(u'0'))
        frac.chop(1);
    if (!frac.isEmpty())
        r += u'.' + frac;
    return neg ? u'-' + r : r;
}

// The 3rd and 4th decimals of a fixed-form frequency mark a 6.25 kHz channel whose fifth decimal
// (a 5) was cut by the four-decimal form.
bool implied_fifth_decimal(const QString &s)
{
    const qsizetype dot = s.indexOf(u'.');
    if (dot < 0)
        return false;
    // Decimals three and four of the fixed form: "0453.0062" gives "62" (a 453.00625 channel),
    // while "0146.5200" gives "20".
    const QStringView pair = QStringView(s).mid(dot + 3, 2);
    return pair == u"12" || pair == u"62" || pair == u"37" || pair == u"87";
}

QString strip_leading_blanks_and_zeros(const QString &text)
{
    // A blank or all-zero text becomes empty and "0.5" becomes ".5"; the callers add the point and
    // the zeros back.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'0'))
        ++i;
    return text.mid(i);
}

// Final form of a normalised frequency: fixed (8, 5) less its leading zeros (at most two).
QString channel_form(const QString &plain)
{
    // Stored frequencies keep four decimals only, so a fifth is dropped here: "453.00625" becomes
    // "0453.0062" and then "453.0062". At most two zeros are stripped, so 29 MHz stays "29.0000".
    QString s = format_freq_fixed(plain, 8, 5);
    if (s.startsWith(QStringLiteral("00")))
        s.remove(0, 2);
    else if (s.startsWith(u'0'))
        s.remove(0, 1);
    return s;
}

} // namespace

QString format_freq_fixed(const QString &text, int width, int dotPos, QString *padded)
{
    // Trace of 146.52 with (8, 5): nothing to strip, and the point is at index 3. One zero is
    // prepended ("0146.52"), two are appended to reach 9 characters, and left(9) gives
    // "0146.5200". An integer part longer than dotPos - 1 digits is never shortened, so the cut
    // then removes decimals instead.
    QString s = strip_leading_blanks_and_zeros(text);
    if (!s.contains(u'.'))
        s += u'.';
    const qsizetype dot = s.indexOf(u'.');
    if (dot + 1 < dotPos)
        s.prepend(QString(dotPos - 1 - dot, u'0'));
    if (s.size() < width + 1)
        s.append(QString(width + 1 - s.size(), u'0'));
    if (padded)
        *padded = s;
    return s.left(width + 1);
}

QString freq_text(QStringView cell)
{
    // A negative value reads as 0. Only one trailing zero is chopped, so four decimals always
    // remain: 14652000 gives "52000", then "5200", so "146.5200".
    const qint64 u = qMax<qint64>(0, fixed_value(cell, 5));
    QString decimals = QString::number(u % 100000).rightJustified(5, u'0');
    if (decimals.endsWith(u'0'))
        decimals.chop(1);
    return QString::number(u / 100000) + u'.' + decimals;
}

bool same_freq(QStringView a, QStringView b)
{
    return fixed_value(a, 5) == fixed_value(b, 5);
}

QString format_freq_short(const QString &text, int decimals)
{
    QString s = text;
    if (s.startsWith(u'.'))
        s.prepend(u'0');
    s = strip_leading_blanks_and_zeros(s);
    if (!s.contains(u'.'))
        s += u'.';
    // Decimals are counted after the point and only padded: "146.5" with 4 gives "146.5000", while
    // "146.52125" with 4 stays as it is.
    const qsizetype have = s.size() - s.indexOf(u'.') - 1;
    if (have < decimals)
        s.append(QString(decimals - have, u'0'));
    return s;
}

QString normalise_freq(const QString &text, int subModel)
{
    if (text.isEmpty())
        return text;
    QString s = format_freq_fixed(text, 8, 5);
    // Restoring the implied 5 makes "453.0062" read as 45300625 rather than 45300620, so the 6.25
    // kHz raster below keeps it.
    if (implied_fifth_decimal(s))
        s += u'5';

    // Band limits of the sub-model.
    qint64 f = fixed_value(s, 5);
    // A frequency strictly inside (above, below) drops to `to`, the lower edge of that gap; with
    // sub-model 0, 100 MHz becomes 54 MHz. Because `to` equals `above`, a clamped value cannot
    // fall into a later gap.
    struct Clamp
    {
        qint64 above, below, to; // above < f < below -> to
    };
    const qint64 lo = subModel == 2 ? mhz(25) : mhz(29);
    QList<Clamp> clamps;
    switch (subModel) {
    case 1:
        clamps = {{mhz(54), mhz(108), mhz(54)},
                  {mhz(174), mhz(216), mhz(174)},
                  {mhz(225), mhz(400), mhz(225)},
                  {mhz(512), mhz(806), mhz(512)},
                  {mhz(956), mhz(1240), mhz(956)}};
        break;
    case 2:
        clamps = {{mhz(54), mhz(108), mhz(54)},
                  {mhz(174), mhz(400), mhz(174)},
                  {mhz(512), mhz(806), mhz(512)},
                  {mhz(956), mhz(1240), mhz(956)}};
        break;
    default:
        clamps = {{mhz(54), mhz(108), mhz(54)},
                  {mhz(174), F179_75, mhz(174)},
                  {mhz(512), mhz(806), mhz(512)},
                  {mhz(956), mhz(1240), mhz(956)}};
        break;
    }
    // Below the lowest frequency (25 MHz for sub-model 2, 29 otherwise) the value rises to it;
    // above 1300 MHz it falls to 1300.
    if (f < lo)
        f = lo;
    for (const Clamp &c : clamps)
        if (f > c.above && f < c.below)
            f = c.to;
    if (f > mhz(1300))
        f = mhz(1300);

    // Channel rasters by whole MHz: round down onto the raster.
    const qint64 whole = f / Unit;
    qint64 raster = 0; // in units
    if ((whole >= 25 && whole < 54) || (whole >= 137 && whole < 174) ||
        (whole >= 216 && whole < 225))
        raster = 500; // 5 kHz
    else if (whole >= 400 && whole < 512)
        raster = subModel == 2 ? 1250 : 625;
    else if ((whole >= 108 && whole < 137) || (whole >= 225 && whole < 400) ||
             (whole >= 806 && whole < 956) || (whole >= 1240 && whole < 1300))
        raster = 1250; // 12.5 kHz
    // Trace of 146.5237 MHz: f = 14652370, and tenths = nearest = 1465237, which is 37 past a
    // multiple of 50, so f becomes 1465200 * 10 = 14652000 (146.52 MHz). A value at most 50 Hz
    // below a 5 kHz step rounds onto the step in the test and is left unchanged.
    if (raster == 500) {
        // The 5 kHz test works on tenths of a kHz (4 decimals), rounded to nearest for the test
        // and truncated for the new value.
        const qint64 tenths = f / 10;
        const qint64 nearest = (f + 5) / 10;
        if (nearest % 50 != 0)
            f = (tenths / 50) * 50 * 10;
    } else if (raster > 0 && f % raster != 0) {
        // 125.0100 MHz is 12501000, which is 1000 past a multiple of 1250, so it drops to 12500000
        // (125.0000).
        f = (f / raster) * raster;
    }
    return channel_form(units_text(f));
}

QString clean_tag(const QString &text)
{
    QString r;
    r.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u',' || c == u'"' || c == u';' || c == u'=' || c == u'`')
            r += u'_';
        else if ((c >= 1 && c <= 31) || (c >= 91 && c <= 93) || c >= 123)
            continue;
        else
            r += ch;
    }
    return r;
}

QString stored_tag(const QString &text)
{
    // Cutting after cleaning means removed characters do not count toward the 16.
    return clean_tag(text).left(16);
}

namespace {

bool is_01(const QString &v)
{
    return v == u"0" || v == u"1";
}

// Step assignment for a normalised channel (setting option12).
void assign_step(Channel &ch)
{
    // The frequency is rewritten through this reference; a channel with an implied fifth decimal
    // (6.25 kHz) is left as it is.
    QString &freq = ch[FieldFreq];
    if (implied_fifth_decimal(freq))
        return;
    const qint64 u = fixed_value(freq, 5);
    // Values are in tenths of a kHz: multiples of 125, 75 or 50 lie on 12.5, 7.5 or 5 kHz steps
    // and need nothing.
    const qint64 f = (u + 5) / 10; // tenths of a kHz, rounded
    const bool m125 = f % 125 == 0, m75 = f % 75 == 0, m50 = f % 50 == 0;
    if (m125 || m75 || m50)
        return;
    // Between 150.81 and 154.6275 MHz (exclusive), a value 5 kHz above a 7.5 kHz multiple gets
    // step "1" and keeps its frequency. For example, f = 1508825 (150.8825 MHz) gives (f - 50) %
    // 75 == 0.
    const bool inBand = u > F150_81 && u < F154_6275;
    if (inBand && (f - 50) % 75 == 0) {
        ch[FieldStep] = QStringLiteral("1");
        return;
    }
    // Anything else is truncated onto 5 kHz: 180.0010 MHz gives f = 1800010 and becomes
    // "180.0000".
    freq = channel_form(units_text((f / 50) * 50 * 10));
}

void check_channel(Channel &ch, const CheckOptions &o)
{
    // A frequency that reads as zero, including empty or unparsable text, is written as
    // "0000.0000", and the rest of the channel is left unchecked.
    if (fixed_value(ch[FieldFreq], 5) == 0) {
        ch[FieldFreq] = QStringLiteral("0000.0000");
        return;
    }
    ch[FieldFreq] = normalise_freq(ch[FieldFreq], o.subModel);
    // The step assignment must see the already normalised frequency, so it runs after
    // normalise_freq.
    if (o.autoStep && o.bandplan < 5)
        assign_step(ch);

    QString &mode = ch[FieldMode];
    const double m = num_value(mode);
    // Modes 0..5 are kept. A reading of 0 from empty text, or from text of six or more characters,
    // counts as invalid and becomes "1".
    if (m < 0 || m > 5 || (m == 0 && (mode.isEmpty() || mode.size() >= 6)))
        mode = QStringLiteral("1");

    QString &tone = ch[FieldTone];
    const double t = num_value(tone);
    if (t < 1 || t > 300 || tone.isEmpty())
        tone = QStringLiteral("0");

    // These fields must read exactly "0" or "1"; anything else, including "01" or " 1", becomes
    // "0".
    for (int f : {FieldAttenuator, FieldDelay, FieldLockout, FieldTrunk, FieldPriority})
        if (!is_01(ch[f]))
            ch[f] = QStringLiteral("0");

    ch[FieldTag] = stored_tag(ch[FieldTag]);
    ch[FieldCarNo] = num_text(ch[FieldCarNo]);
}

} // namespace

void check_bank(Bank &bank, const CheckOptions &options)
{
    // Channel index 0 is never checked; the loop covers 1..ChannelsPerBank only.
    for (int c = 1; c <= ChannelsPerBank; ++c)
        check_channel(bank.channels[size_t(c)], options);
}

void check_table(Memory &mem, const CheckOptions &options)
{
    for (Bank &bank : mem.banks)
        check_bank(bank, options);
}

void check_table(Document &doc, const CheckOptions &options)
{
    check_table(doc.mem, options);
}

} // namespace jov
