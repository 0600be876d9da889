/*
 * Compares two memory images field by field, limited to the banks and ranges that a CompareScope
 * selects. Each mismatch becomes a MemoryDifference with a place, a readable field name and both
 * texts. difference_lines formats these differences as tab-separated rows. The naming helpers turn
 * indices into words; the check lambda decides when two differing texts still hold the same value.
 */
#include "core/files/memory_diff.h"

#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"

namespace jov {

namespace {

// Indices without a name fall back to "setting N".
QString trunk_setting_name(int i)
{
    switch (i) {
    case TsControlChannel:
        return QStringLiteral("control_channel");
    case TsStatusBit:
        return QStringLiteral("status_bit");
    case TsEndCode:
        return QStringLiteral("end_code");
    case TsEdacsIdFormat:
        return QStringLiteral("edacs_id_format");
    case TsFleetmapPreset:
        return QStringLiteral("fleetmap_preset");
    default:
        return QStringLiteral("setting %1").arg(i);
    }
}

// trunk_params cell (i, j) named by what it holds for the bank's type: fleet-map block codes for
// Motorola Type 1, band plans for the VHF/UHF types.
QString trunk_param_name(int type, int i, int j)
{
    // For example type 4 with i = 1 and j = 2 gives "step 3". Any other cell gets the generic
    // row,column name.
    if (type == 2 && j == 0)
        return QStringLiteral("block %1").arg(i);
    if ((type == 4 || type == 5) && i < 3) {
        static const char *const rows[] = {"base", "step", "offset"};
        return QStringLiteral("%1 %2").arg(QLatin1String(rows[i])).arg(j + 1);
    }
    return QStringLiteral("trunk_params %1,%2").arg(i).arg(j);
}

} // namespace

CompareScope CompareScope::everything()
{
    CompareScope s;
    s.names.fill(true);
    s.channels.fill(true);
    s.trunk.fill(true);
    s.talkgroups.fill(true);
    s.ranges.fill(true);
    return s;
}

QString channel_field_name(int field)
{
    static const char *const names[ChannelFieldCount] = {
        "spare",   "freq",  "tag",      "mode",   "tone",     "attenuator", "delay",
        "lockout", "trunk", "priority", "car_no", "reserved", "step"};
    // Any index outside the table is named "comment".
    if (field < 0 || field >= ChannelFieldCount)
        return QStringLiteral("comment");
    return QLatin1String(names[field]);
}

QString talkgroup_field_name(int field)
{
    static const char *const names[] = {"id", "tag", "lockout", "priority", "reserved"};
    if (field < 0 || field > TgReserved)
        return QString();
    return QLatin1String(names[field]);
}

QString MemoryDifference::where() const
{
    // Banks are shown 1-based; a search range ignores the bank.
    const QString bankText = QStringLiteral("Bank %1").arg(bank + 1);
    switch (kind) {
    case Kind::BankName:
        return bankText + QStringLiteral(" name");
    case Kind::Channel:
        return bankText + QStringLiteral(" channel %1").arg(index);
    case Kind::Talkgroup:
        return bankText + QStringLiteral(" talkgroup %1").arg(index);
    case Kind::Trunk:
        return bankText + QStringLiteral(" trunk");
    case Kind::ListTag:
        return bankText + QStringLiteral(" list %1").arg(index);
    case Kind::SearchRange:
        return QStringLiteral("Search range %1").arg(index);
    }
    // Reached only for a kind value outside the listed cases.
    return bankText;
}

namespace {

bool same_number(const QString &x, const QString &y)
{
    // Both sides must parse as numbers. So "abc" against "abd" is still reported, while "00123"
    // against "123" is not.
    bool okX = false, okY = false;
    const double a = x.trimmed().toDouble(&okX);
    const double b = y.trimmed().toDouble(&okY);
    return okX && okY && a == b;
}

} // namespace

QList<MemoryDifference> compare_memories(const Memory &a, const Memory &b,
                                         const CompareScope &scope)
{
    QList<MemoryDifference> out;
    using Kind = MemoryDifference::Kind;
    const auto check = [&out](Kind kind, int bank, int index, const QString &field,
                              const QString &x, const QString &y) {
        // A missing text and an empty one are the same cell. Texts are the data only in names,
        // tags and comments; elsewhere two forms of one number are the same value ("00123" and
        // "123", "0146.5200" and "146.52").
        const bool textIsData = kind == Kind::BankName || kind == Kind::ListTag ||
                                field == QLatin1String("tag") || field == QLatin1String("comment");
        if (x != y && (textIsData || !same_number(x, y)))
            out.append({kind, bank, index, field, x, y});
    };
    for (int bk = 0; bk < RealBankCount; ++bk) {
        const size_t i = size_t(bk);
        const Bank &ba = a.banks[i];
        const Bank &bb = b.banks[i];
        if (scope.names[i])
            check(Kind::BankName, bk, 0, QStringLiteral("name"), ba.name, bb.name);
        if (scope.channels[i])
            for (int c = 1; c <= ChannelsPerBank; ++c) {
                const Channel &ca = ba.channels[size_t(c)];
                const Channel &cb = bb.channels[size_t(c)];
                // Two empty channels are the same, whatever their hidden fields hold: no file and
                // no scanner keeps them.
                const bool emptyA = fixed_value(ca[FieldFreq], 5) <= 0;
                const bool emptyB = fixed_value(cb[FieldFreq], 5) <= 0;
                if (emptyA && emptyB)
                    continue;
                // A frequency is compared by value ("146.5200" is "0146.5200"); field 0 holds
                // nothing and no file keeps it.
                if (!same_freq(ca[FieldFreq], cb[FieldFreq]))
                    check(Kind::Channel, bk, c, channel_field_name(FieldFreq),
                          freq_text(ca[FieldFreq]), freq_text(cb[FieldFreq]));
                for (int f = FieldFreq + 1; f < ChannelFieldCount; ++f)
                    check(Kind::Channel, bk, c, channel_field_name(f), ca[f], cb[f]);
                check(Kind::Channel, bk, c, QStringLiteral("comment"), ca.comment, cb.comment);
            }
        if (scope.talkgroups[i])
            for (int e = 1; e <= TalkgroupsPerBank; ++e)
                for (int f = TgId; f <= TgReserved; ++f)
                    check(Kind::Talkgroup, bk, e, talkgroup_field_name(f),
                          ba.talkgroups[size_t(e)][size_t(f)], bb.talkgroups[size_t(e)][size_t(f)]);
        if (scope.trunk[i]) {
            check(Kind::Trunk, bk, 0, QStringLiteral("type"), ba.trunkType, bb.trunkType);
            for (int s = 0; s < int(ba.trunkSettings.size()); ++s)
                check(Kind::Trunk, bk, 0, trunk_setting_name(s), ba.trunkSettings[size_t(s)],
                      bb.trunkSettings[size_t(s)]);
            // The type read from a names the parameter cells for both sides.
            const int type = int_value(ba.trunkType);
            for (int r = 0; r < 8; ++r)
                for (int j = 0; j < 3; ++j)
                    check(Kind::Trunk, bk, 0, trunk_param_name(type, r, j),
                          ba.trunkParams[size_t(r)][size_t(j)],
                          bb.trunkParams[size_t(r)][size_t(j)]);
            // Scan-list tags fall under the trunk scope flag.
            for (int k = 0; k < ScanListCount; ++k)
                check(Kind::ListTag, bk, k + 1, QStringLiteral("tag"), ba.scanlistTags[size_t(k)],
                      bb.scanlistTags[size_t(k)]);
        }
    }
    for (int r = 0; r < SearchRangeCount; ++r) {
        if (!scope.ranges[size_t(r)])
            continue;
        check(Kind::SearchRange, 0, r + 1, QStringLiteral("start"), a.searchRanges[size_t(r)][0],
              b.searchRanges[size_t(r)][0]);
        check(Kind::SearchRange, 0, r + 1, QStringLiteral("end"), a.searchRanges[size_t(r)][1],
              b.searchRanges[size_t(r)][1]);
    }
    return out;
}

QStringList difference_lines(const QList<MemoryDifference> &diffs)
{
    QStringList lines;
    lines.reserve(diffs.size());
    for (const MemoryDifference &d : diffs)
        lines << d.where() + u'\t' + d.field + u'\t' + d.a + u'\t' + d.b;
    return lines;
}

} // namespace jov
