/*
 * Turns talkgroup IDs typed into the talkgroup window into the form a bank's trunk type stores,
 * and supplies that window's key filters, label texts and grid labels. A typed ID goes through
 * stored_talkgroup_id: clean_talkgroup_id trims it and blanks out non-ASCII characters,
 * id_format_for_type maps the trunk type code to an IdFormat, and normalize_id hands the text to
 * one of four per-format normalisers. The normalisers read digit runs with num_value and clamp,
 * pad, cut or zero the text instead of reporting an error; the one for AFS IDs can also return an
 * empty text. No state is kept between calls.
 */
#include "core/trunking/talkgroup_ids.h"

#include "core/memory/numbers.h"

namespace jov {

// Two indices walk inward past spaces; on a text of blanks only they meet and an empty text is
// returned.
QString trim_blanks(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.mid(start, end - start);
}

namespace {

bool starts_with_i(const QString &text)
{
    return text.startsWith(u'i') || text.startsWith(u'I');
}

// Individual calls: "i" and five digits, the digits capped at `limit` (above it they read 00000).
QString normalize_individual(const QString &text, int limit)
{
    QString s = text;
    // Pads the digits after the first character to five, and the literal prefix also makes the
    // letter lower case: "I7" (size 2) becomes "i00007", "i123" becomes "i00123". Texts of one
    // character, or of six and more, keep their length and their letter.
    switch (s.size()) {
    case 2:
        s = QStringLiteral("i0000") + s.right(1);
        break;
    case 3:
        s = QStringLiteral("i000") + s.right(2);
        break;
    case 4:
        s = QStringLiteral("i00") + s.right(3);
        break;
    case 5:
        s = QStringLiteral("i0") + s.right(4);
        break;
    default:
        break;
    }
    // Reads characters 1..5 only: with limit 16383, "i20000" becomes "i00000", and anything after
    // the sixth character is kept as it was.
    if (num_value(QStringView(s).mid(1, 5)) > limit)
        s = s.left(1) + QStringLiteral("00000") + s.mid(6);
    return s;
}

double leading_digits_value(const QString &text)
{
    // Counts only the run of ASCII digits at the start, so "4095-12" reads 4095; isDigit alone
    // would also accept digits of other scripts, hence the code test below 128.
    qsizetype n = 0;
    while (n < text.size() && text.at(n).isDigit() && text.at(n).unicode() < 128)
        ++n;
    return num_value(QStringView(text).left(n));
}

} // namespace

IdFormat id_format_for_type(int trunkType)
{
    switch (trunkType) {
    case 1:
    case 3:
    case 4:
    case 5:
        return IdFormat::Type2;
    case 2:
        return IdFormat::Type1;
    case 6:
    case 8:
        return IdFormat::Edacs;
    case 7:
        return IdFormat::Ltr;
    default:
        return IdFormat::None;
    }
}

QString clean_talkgroup_id(const QString &text)
{
    QString s = trim_blanks(text);
    for (QChar &c : s)
        if (c.unicode() >= 128)
            c = u' ';
    // The second trim removes blanks that replaced characters leave at an end: "12é" becomes "12 "
    // and then "12".
    return trim_blanks(s);
}

// Keeps only digits, "-" and ".", then rejects the gaps: 70000 gives "0", while 712345 passes the
// range test and is cut to its last five characters, "12345".
QString normalize_type2_id(const QString &text)
{
    QString s;
    for (QChar c : text)
        if ((c >= u'0' && c <= u'9') || c == u'-' || c == u'.')
            s += c;
    const double v = num_value(s);
    if ((v > 65535 && v < 700000) || v > 765535)
        return QStringLiteral("0");
    s = trim_blanks(s);
    // 7 followed by five digits is how some lists write a talkgroup: keep the five digits.
    if (s.size() > 5)
        s = s.right(5);
    return s;
}

// The 65536 cap is tested on the leading digit run before the individual form is looked at, so
// "70000-1" gives "0"; other texts below the cap are returned exactly as given.
QString normalize_type1_id(const QString &text)
{
    if (leading_digits_value(text) > 65536)
        return QStringLiteral("0");
    if (starts_with_i(text))
        return normalize_individual(text, 65536);
    return text;
}

QString normalize_edacs_id(const QString &text)
{
    if (starts_with_i(text))
        return normalize_individual(text, 16383);
    if (text.contains(u'-')) {
        QString s = text;
        // p is the 1-based position of the first dash; the steps below move the dash to index 2 so
        // the agency always has two characters: "123-4" drops its first character, "7-12" becomes
        // "07-12", "-12" becomes "00-12".
        const qsizetype p = s.indexOf(u'-') + 1;
        // Three or more characters before the dash give an empty text.
        if (p > 4)
            return QString();
        if (p == 4)
            s = s.mid(1);
        else if (p == 2)
            s.prepend(u'0');
        else if (p == 1)
            s.prepend(QStringLiteral("00"));
        if (num_value(QStringView(s).left(2)) > 15)
            s = QStringLiteral("15") + s.mid(2);
        s = s.left(6);
        // A single fleet digit gets a leading zero: "05-9" becomes "05-09". A full trace: "3-207"
        // becomes "03-207", fleet 20 is capped to "03-157", subfleet 7 stays.
        if (s.size() == 4)
            s.insert(3, u'0');
        if (s.size() >= 4 && num_value(QStringView(s).mid(3, 2)) > 15)
            s = s.left(3) + QStringLiteral("15") + s.mid(5);
        if (s.size() >= 6 && num_value(QStringView(s).mid(5, 1)) > 7)
            s = s.left(5) + u'7';
        if (s == u"00----")
            return QString();
        return s;
    }
    // Without a dash the ID is read as decimal: 0 and values above 2047 give "0", values in range
    // keep their text.
    const double v = num_value(text);
    if (v == 0 || v > 2047)
        return QStringLiteral("0");
    return text;
}

QString normalize_ltr_id(const QString &text)
{
    if (num_value(text) == 0)
        return QStringLiteral("0");
    // Padding to six puts short IDs in area 0, home 01: "5" becomes "001005", "42" becomes
    // "001042", four or five digits only get leading zeros.
    QString s = text.left(6);
    switch (s.size()) {
    case 1:
        s.prepend(QStringLiteral("00100"));
        break;
    case 2:
        s.prepend(QStringLiteral("0010"));
        break;
    case 3:
        s.prepend(QStringLiteral("001"));
        break;
    case 4:
        s.prepend(QStringLiteral("00"));
        break;
    case 5:
        s.prepend(u'0');
        break;
    default:
        break;
    }
    // Each part is then clamped: "912300" gets area 1, home "12" stays, user 300 becomes 254,
    // giving "112254"; home "00" becomes "01" and "25" becomes "20".
    if (s.size() == 6) {
        if (num_value(QStringView(s).left(1)) > 1)
            s.replace(0, 1, u'1');
        if (num_value(QStringView(s).mid(1, 1)) > 2)
            s.replace(1, 1, u'2');
        const double home = num_value(QStringView(s).mid(1, 2));
        if (home < 1)
            s.replace(1, 2, QStringLiteral("01"));
        else if (home > 20)
            s.replace(1, 2, QStringLiteral("20"));
        if (num_value(QStringView(s).right(3)) > 254)
            s.replace(3, 3, QStringLiteral("254"));
    }
    return s;
}

QString normalize_id(IdFormat format, const QString &text)
{
    switch (format) {
    case IdFormat::Type2:
        return normalize_type2_id(text);
    case IdFormat::Type1:
        return normalize_type1_id(text);
    case IdFormat::Edacs:
        return normalize_edacs_id(text);
    case IdFormat::Ltr:
        return normalize_ltr_id(text);
    case IdFormat::None:
        break;
    }
    return text;
}

QString stored_talkgroup_id(int trunkType, const QString &text)
{
    const QString cleaned = clean_talkgroup_id(text);
    if (cleaned.isEmpty())
        return cleaned;
    return normalize_id(id_format_for_type(trunkType), cleaned);
}

bool id_char_allowed(int trunkType, QChar c)
{
    if ((c >= u'0' && c <= u'9') || c == u'.' || c == u'I' || c == u'i')
        return true;
    return c == u'-' && (trunkType == 2 || trunkType == 6 || trunkType == 8);
}

bool tag_char_allowed(QChar c)
{
    return c.unicode() >= 32 && c.unicode() <= 126 && c != u',' && c != u'"';
}

// Types 3, 4 and 5 share type 1's text; any code not listed gets an empty text.
QString trunk_label_text(int trunkType)
{
    switch (trunkType) {
    case 1:
    case 3:
    case 4:
    case 5:
        return QStringLiteral("Motorola Type 2");
    case 2:
        return QStringLiteral("Motorola Type 1");
    case 6:
        return QStringLiteral("Edacs");
    case 7:
        return QStringLiteral("LT");
    default:
        return QString();
    }
}

QString id_format_text(int trunkType)
{
    switch (trunkType) {
    case 1:
    case 3:
    case 4:
    case 5:
        return QStringLiteral("ID: 00000-65535 ");
    case 2:
        return QStringLiteral("ID: BFFF-SS  B= Block Number(0-7) / F= Fleet Number (0-127 / S= Sub "
                              "Fleet Number (0-15)");
    case 6:
        return QStringLiteral("AFS: AA-FFS where  AA= Agency (00-15)  FF= Fleet (00-15)  S= "
                              "Subfleet (0-7) or decimal (0-2047)  ICALL= i-----");
    case 7:
        return QStringLiteral("AHHUUU where  A= Area Code (0-1)  HH= Home Repeater (01-20)  UUU= "
                              "User ID (000-254)");
    default:
        return QString();
    }
}

// (entry - 1) / 10 + 1 and (entry - 1) % 10 + 1 are both 1..10, and the last % 10 shows 10 as 0:
// entry 47 gives "5-7", entry 90 gives "9-0". Entries outside 1..100 are not checked.
QString talkgroup_entry_label(int entry)
{
    const int list = ((entry - 1) / 10 + 1) % 10;
    const int position = ((entry - 1) % 10 + 1) % 10;
    return QString::number(list) + u'-' + QString::number(position);
}

} // namespace jov
