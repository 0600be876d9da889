/*
 * Reads numbers from text with one lenient scanner. leading skips blanks and tabs, takes one sign,
 * ASCII digits, an optional point and more digits, and returns views of the two digit runs. Each
 * public function turns the same pieces into a double, a saturated int, canonical text or an exact
 * scaled integer, so every reading of a cell agrees on which prefix is the number. Text without
 * digits reads as 0.
 */
#include "core/memory/numbers.h"

#include <cmath>
#include <limits>

namespace jov {

namespace {

struct Leading
{
    bool negative = false;
    QStringView intDigits;
    QStringView fracDigits;
    bool any = false;
};

// "  -12.50abc" gives negative, "12" and "50"; "+.5" gives "" and "5"; "." or "-" alone has no
// digits, so any is false.
Leading leading(QStringView t)
{
    Leading r;
    qsizetype i = 0;
    const qsizetype n = t.size();
    while (i < n && (t[i] == u' ' || t[i] == u'\t'))
        ++i;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) {
        r.negative = t[i] == u'-';
        ++i;
    }
    const qsizetype is = i;
    while (i < n && t[i] >= u'0' && t[i] <= u'9')
        ++i;
    r.intDigits = t.mid(is, i - is);
    if (i < n && t[i] == u'.') {
        const qsizetype fs = ++i;
        while (i < n && t[i] >= u'0' && t[i] <= u'9')
            ++i;
        r.fracDigits = t.mid(fs, i - fs);
    }
    r.any = !r.intDigits.isEmpty() || !r.fracDigits.isEmpty();
    return r;
}

} // namespace

double num_value(QStringView text)
{
    const Leading l = leading(text);
    if (!l.any)
        return 0.0;
    double v = 0.0;
    for (QChar c : l.intDigits) {
        v = v * 10.0 + (c.unicode() - u'0');
        // Integer digits stop adding once the value passes 1e300, which keeps it finite; fraction
        // digits beyond 30 add nothing.
        if (v > 1e300)
            break;
    }
    double scale = 0.1;
    for (QChar c : l.fracDigits.left(30)) {
        v += (c.unicode() - u'0') * scale;
        scale /= 10.0;
    }
    return l.negative ? -v : v;
}

int int_value(QStringView text)
{
    const double v = num_value(text);
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    // int() truncates toward zero: "-3.9" gives -3.
    return int(v);
}

QString num_text(QStringView text)
{
    const Leading l = leading(text);
    if (!l.any)
        return QStringLiteral("0");
    QString ip = l.intDigits.toString();
    // "007.500" gives "7.5" and ".5" gives "0.5"; "-0.0" gives "0", since a zero never gets a
    // sign.
    while (ip.size() > 1 && ip.startsWith(u'0'))
        ip.remove(0, 1);
    if (ip.isEmpty())
        ip = QStringLiteral("0");
    QString fp = l.fracDigits.toString();
    while (fp.endsWith(u'0'))
        fp.chop(1);
    QString r = fp.isEmpty() ? ip : ip + u'.' + fp;
    if (l.negative && r != QStringLiteral("0"))
        r.prepend(u'-');
    return r;
}

qint64 fixed_value(QStringView text, int decimals)
{
    const Leading l = leading(text);
    if (!l.any)
        return 0;
    // The cap keeps the value inside qint64 after up to six decimals of scaling.
    constexpr qint64 cap = std::numeric_limits<qint64>::max() / 100;
    qint64 v = 0;
    for (QChar c : l.intDigits) {
        v = v * 10 + (c.unicode() - u'0');
        if (v > cap / 1000000) { // saturate: far beyond any frequency or count
            v = cap / 1000000;
            break;
        }
    }
    for (int d = 0; d < decimals; ++d) {
        // Missing decimals count as 0 and extra ones are dropped: "146.52" at 5 gives 14652000,
        // and "1.234567" at 5 gives 123456.
        const int digit = d < l.fracDigits.size() ? l.fracDigits[d].unicode() - u'0' : 0;
        v = v * 10 + digit;
    }
    return l.negative ? -v : v;
}

QString zero_padded(int v, int width)
{
    return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0'));
}

int round_half_even(double v)
{
    // NaN and infinities give 0; otherwise 2.5 rounds to 2 and 3.5 to 4.
    if (!std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v); // default rounding mode is to-nearest-even
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

} // namespace jov
