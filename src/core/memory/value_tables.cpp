/*
 * Holds the fixed word lists for channel fields and converts between stored codes and the words
 * shown. A code is a position in its list. Tones use one combined list in which position equals
 * code, so tone_code and tone_word agree with it. Each list is a function-local static built on
 * first call and shared afterwards. word_of does the bounds-checked lookup from code to word for
 * the plain lists.
 */
#include "core/memory/value_tables.h"

#include "core/document.h"
#include "core/memory/numbers.h"

namespace jov {

const QStringList &mode_words()
{
    static const QStringList w = {u"AM"_qs,    u"FM"_qs,    u"MOT"_qs,
                                  u"Edacs"_qs, u"CTCSS"_qs, u"DCS"_qs};
    return w;
}

const QStringList &off_on_words()
{
    static const QStringList w = {u"Off"_qs, u"On"_qs};
    return w;
}

const QStringList &step_words()
{
    static const QStringList w = {u"5.0"_qs,  u"7.5"_qs,   u"10.0"_qs, u"12.5"_qs, u"25.0"_qs,
                                  u"50.0"_qs, u"100.0"_qs, u"Auto"_qs, u"6.25"_qs, u"20.0"_qs};
    return w;
}

const QStringList &ctcss_tones()
{
    // Split on single spaces, so a doubled or trailing blank in the text would add an empty entry.
    static const QStringList w =
        QStringLiteral(
            "67.0 69.3 71.9 74.4 77.0 79.7 82.5 85.4 88.5 91.5 94.8 97.4 100.0 103.5 107.2 110.9 "
            "114.8 118.8 123.0 127.3 131.8 136.5 141.3 146.2 151.4 156.7 159.8 162.2 165.5 167.9 "
            "171.3 173.8 177.3 179.9 183.5 186.2 189.9 192.8 196.6 199.5 203.5 206.5 210.7 218.1 "
            "225.7 229.1 233.6 241.8 250.3 254.1")
            .split(u' ');
    return w;
}

const QStringList &dcs_codes()
{
    static const QStringList w =
        QStringLiteral(
            "023 025 026 031 032 036 043 047 051 053 054 065 071 072 073 074 114 115 116 122 125 "
            "131 132 134 143 145 152 155 156 162 165 172 174 205 212 223 225 226 243 244 245 246 "
            "251 252 255 261 263 265 266 271 274 306 311 315 325 331 332 343 346 351 356 364 365 "
            "371 411 412 413 423 431 432 445 446 452 454 455 462 464 465 466 503 506 516 523 526 "
            "532 546 565 606 612 624 627 631 632 654 662 664 703 712 723 731 732 734 743 754")
            .split(u' ');
    return w;
}

const QStringList &tone_list()
{
    // Built once on first use: positions 1..50 hold the CTCSS tones and 51..154 the DCS codes,
    // which is why tone_code adds 1 and 51.
    static const QStringList w = [] {
        QStringList l{u"None"_qs};
        l += ctcss_tones();
        l += dcs_codes();
        // Inverted DCS codes: offered by the list, never referred to by a channel code.
        for (const QString &c : dcs_codes())
            l << u'-' + c;
        return l;
    }();
    return w;
}

QString mode_code(const QString &word)
{
    const qsizetype i = mode_words().indexOf(word);
    return i < 0 ? QString() : QString::number(i);
}

QString off_on_code(const QString &word)
{
    const qsizetype i = off_on_words().indexOf(word);
    return i < 0 ? QString() : QString::number(i);
}

QString tone_code(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("0");
    qsizetype i = ctcss_tones().indexOf(text);
    // "67.0" is entry 0 and gives "1"; "023" gives "51"; "-023" matches neither list and comes
    // back unchanged.
    if (i >= 0)
        return QString::number(i + 1);
    i = dcs_codes().indexOf(text);
    if (i >= 0)
        return QString::number(i + 51);
    return text;
}

namespace {
QString word_of(const QStringList &words, const QString &code, int first = 0)
{
    bool ok = false;
    const int c = code.toInt(&ok);
    // The code must parse as an integer and lie inside the list after subtracting first:
    // step_word("7") gives "Auto", step_word("10") gives empty.
    if (!ok || c < first || c - first >= words.size())
        return {};
    return words.at(c - first);
}
} // namespace

QString mode_word(const QString &code)
{
    return word_of(mode_words(), code);
}
QString off_on_word(const QString &code)
{
    return word_of(off_on_words(), code);
}
QString step_word(const QString &code)
{
    return word_of(step_words(), code);
}

QString tone_word(const QString &code)
{
    bool ok = false;
    const int c = code.trimmed().toInt(&ok);
    // The code is trimmed first; the limit of 154 keeps the inverted DCS entries, from position
    // 155 on, out of reach.
    if (!ok || c < 0 || c > 154)
        return {};
    return tone_list().at(c);
}

QString field_title(int field)
{
    // Slot 0 is empty so a field number indexes the list directly.
    static const QStringList titles = {QString(),      u"Freq. (MHz)"_qs, u"Tag"_qs,
                                       u"Mode"_qs,     u"CTCSS/DCS"_qs,   u"Attenuator"_qs,
                                       u"Delay"_qs,    u"Lock Out"_qs,    u"Trunk"_qs,
                                       u"Priority"_qs, u"Car#"_qs};
    return field >= 0 && field < titles.size() ? titles.at(field) : QString();
}

int column_kind(const QString &title)
{
    // The search starts at 1, so an empty title, which only field 0 has, always gives 0.
    for (int f = 1; f <= 10; ++f)
        if (field_title(f) == title)
            return f;
    return 0;
}

const QList<int> &grid_fields()
{
    static const QList<int> f = {FieldFreq,    FieldTrunk, FieldDelay,
                                 FieldLockout, FieldTag,   FieldPriority};
    return f;
}

QString submodel_caption(int subModel)
{
    // Any sub-model but 2, out-of-range values too, gets the first caption.
    return subModel == 2 ? QStringLiteral("PRO2051") : QStringLiteral("PRO433/528");
}

QString submodel_name(int subModel)
{
    switch (subModel) {
    case 1:
        return QStringLiteral("PRO-528");
    case 2:
        return QStringLiteral("PRO-2051");
    // Every value but 1 and 2 falls back here, 0 and unknown ones alike.
    default:
        return QStringLiteral("PRO-433");
    }
}

} // namespace jov
