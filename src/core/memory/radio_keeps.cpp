/*
 * Rebuilds, from a memory as sent, the memory a read of the scanner would return, and works out
 * which parts a transfer carried so a comparison checks only those. radio_keeps runs each real
 * bank through keep_channels, keep_trunk and keep_talkgroups. Each step blanks its part of the
 * output bank, then copies back only what the scanner keeps. Search ranges then pass through two
 * fixed-width formats. carried_type is shared by the trunk and talkgroup steps, so both see the
 * same type, while transfer_scope only reads the sent memory.
 */
#include "core/memory/radio_keeps.h"

#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"

namespace jov {

namespace {

// Only the exact text "1" stays set; anything else, blank included, reads back as "0".
QString on_off(const QString &field)
{
    return field == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
}

bool all_digits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The trunk type a bank's record makes the scanner report: type 3 travels as Type 2 and an
// unknown code as no system at all.
int carried_type(const QString &trunkType)
{
    const int t = int_value(trunkType);
    if (t == 3)
        return 1;
    // Values outside 0..8 give 0: "9" gives 0, while "5" stays 5.
    return t >= 0 && t <= 8 ? t : 0;
}

// The ID a read leaves for a six-character reply in a bank of (carried) type `type`.
QString read_id(const QString &reply, int type, QString *tag)
{
    QString id = reply;
    *tag = reply;
    const bool dash = id.contains(u'-');
    bool keep = true;
    switch (type) {
    case 0:
        keep = false;
        break;
    case 1:
    case 4:
    case 5:
        keep = num_value(id) != 0;
        if (keep) {
            // The scanner pads to six digits; the read drops those zeros again, except a single
            // one (a five-digit ID keeps it).
            int zeros = 0;
            // "000123" counts three zeros and becomes "123"; "000001" stops at five and becomes
            // "1"; "012345" has one zero and stays as it is.
            while (zeros < 5 && zeros < id.size() && id[zeros] == u'0')
                ++zeros;
            if (zeros >= 2)
                id = id.mid(zeros);
        }
        break;
    case 2:
        keep = dash;
        break;
    case 6:
        keep = num_value(id) != 0 || dash;
        break;
    case 7:
        keep = num_value(id) != 0;
        break;
    // Type 8, and any type not listed, keeps the reply unchanged.
    default:
        break;
    }
    if (!keep) {
        tag->clear();
        return QString();
    }
    return id;
}

void keep_channels(const Bank &s, Bank &o)
{
    // Every slot, index 0 included, is blanked first, so only the copy below decides what survives
    // and slot 0 stays a bare "Empty".
    for (Channel &ch : o.channels) {
        for (QString &f : ch.field)
            f.clear();
        ch[FieldFreq] = QStringLiteral("Empty");
        ch.comment.clear();
    }
    for (int c = 1; c <= ChannelsPerBank; ++c) {
        const Channel &sc = s.channels[size_t(c)];
        Channel &oc = o.channels[size_t(c)];
        oc[FieldFreq] = format_freq_fixed(sc[FieldFreq].trimmed(), 8, 5);
        oc[FieldAttenuator] = QStringLiteral("0");
        for (int f : {FieldDelay, FieldLockout, FieldTrunk, FieldPriority})
            oc[f] = on_off(sc[f]);
    }
}

void keep_trunk(const Bank &s, Bank &o)
{
    // The settings below test the type as sent, not as carried, so a sent type 3 keeps its control
    // channel even though it reports type 1.
    const int sentType = int_value(s.trunkType);
    const int type = carried_type(s.trunkType);
    const bool motorola = sentType >= 1 && sentType <= 5;
    o.trunkType = QString::number(type);
    o.trunkSettings.fill(QString());
    for (auto &row : o.trunkParams)
        row.fill(QString());
    for (int k = 0; k < ScanListCount; ++k)
        o.scanlistTags[size_t(k)].clear();

    const QString &cc = s.trunkSettings[TsControlChannel];
    const bool plan =
        (sentType >= 1 && sentType <= 3) && cc.size() == 1 && cc[0] >= u'1' && cc[0] <= u'4';
    o.trunkSettings[TsControlChannel] = plan ? cc : QStringLiteral("0");
    o.trunkSettings[TsStatusBit] =
        motorola ? on_off(s.trunkSettings[TsStatusBit]) : QStringLiteral("0");
    o.trunkSettings[TsEndCode] =
        motorola ? on_off(s.trunkSettings[TsEndCode]) : QStringLiteral("0");
    o.trunkSettings[TsEdacsIdFormat] =
        sentType == 6 ? on_off(s.trunkSettings[TsEdacsIdFormat]) : QStringLiteral("0");

    if (sentType == 2)
        for (int i = 0; i < 8; ++i) {
            const QString &code = s.trunkParams[size_t(i)][0];
            const QString sent = num_value(code) == 0 ? QStringLiteral("0") : code;
            // Padded, then cut to two characters: "5" gives "05", "123" gives "12", and a code
            // whose value is zero gives "00".
            o.trunkParams[size_t(i)][0] = sent.rightJustified(2, u'0').left(2);
        }
    if (sentType == 5)
        for (int j = 0; j < 3; ++j) {
            o.trunkParams[0][size_t(j)] =
                format_freq_fixed(s.trunkParams[0][size_t(j)], 8, 5).mid(1);
            o.trunkParams[1][size_t(j)] = format_freq_fixed(s.trunkParams[1][size_t(j)], 4, 4);
            o.trunkParams[2][size_t(j)] =
                num_text(s.trunkParams[2][size_t(j)]).rightJustified(3, u'0').left(3);
        }
}

void keep_talkgroups(const Bank &s, Bank &o)
{
    const int type = carried_type(s.trunkType);
    for (int e = 1; e <= TalkgroupsPerBank; ++e) {
        const TalkgroupEntry &st = s.talkgroups[size_t(e)];
        TalkgroupEntry &ot = o.talkgroups[size_t(e)];
        ot.fill(QString());
        QString tag;
        // The ID goes through its six-character reply form first, then is trimmed by the carried
        // type.
        ot[TgId] = read_id(reply_talkgroup_id(st[TgId]), type, &tag);
        ot[TgTag] = tag;
        // Only a record with an ID carries the lockout flag.
        if (!st[TgId].isEmpty() && st[TgLockout] == QLatin1String("1"))
            ot[TgLockout] = QStringLiteral("1");
    }
}

} // namespace

QString reply_talkgroup_id(const QString &id)
{
    // read_id then drops these six zeros for every carried type except 8.
    if (id.isEmpty())
        return QStringLiteral("000000");
    if (all_digits(id))
        return id.rightJustified(6, u'0', true);
    return id.leftJustified(6, u' ', true);
}

Memory radio_keeps(const Memory &sent)
{
    Memory out;
    for (int b = 0; b < RealBankCount; ++b) {
        const Bank &s = sent.banks[size_t(b)];
        Bank &o = out.banks[size_t(b)];
        keep_channels(s, o);
        keep_trunk(s, o);
        keep_talkgroups(s, o);
    }
    for (int r = 0; r < SearchRangeCount; ++r)
        for (int f = 0; f < 2; ++f)
            out.searchRanges[size_t(r)][size_t(f)] = format_freq_fixed(
                format_freq_fixed(sent.searchRanges[size_t(r)][size_t(f)], 7, 4), 8, 5);
    return out;
}

CompareScope transfer_scope(const Memory &sent, const std::array<bool, RealBankCount> &banks,
                            bool freqs, bool trunk, bool chain)
{
    CompareScope s;
    for (int b = 0; b < RealBankCount; ++b) {
        const size_t i = size_t(b);
        s.channels[i] = banks[i] && freqs;
        s.trunk[i] = banks[i] && trunk;
        // Talkgroups count only where the sent trunk type is a number above 0.
        s.talkgroups[i] = banks[i] && trunk && num_value(sent.banks[i].trunkType) > 0;
    }
    for (int r = 0; r < SearchRangeCount; ++r) {
        const SearchRange &range = sent.searchRanges[size_t(r)];
        // Both ends must hold a positive value; a half-filled range is not counted.
        s.ranges[size_t(r)] = chain && fixed_value(range[0], 5) > 0 && fixed_value(range[1], 5) > 0;
    }
    return s;
}

} // namespace jov
