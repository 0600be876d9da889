/*
 * Holds the trunk configuration window's logic as plain values: the texts of its lists, the fleet
 * map preset table, and the two moves between a bank's trunk tables and a TrunkControls.
 * show_trunk_bank reads a bank's type code, settings fields and parameter grid into the controls
 * of the panel that type uses; store_trunk_bank writes them back after correcting them with
 * complete_fleet_blocks or stored_base_config, and leaves the corrected texts in the controls too.
 * Both dispatch on the type code stored in the bank, not on controls.type. The window's controls
 * are shared across banks, so fields a type does not touch keep their last values.
 */
#include "core/trunking/trunk_settings.h"

#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"

namespace jov {

namespace {

// With first "Custom", prefix "Preset ", count 16 and last "None" this gives 18 items; an empty
// first or last is left out, which shifts every position by one.
QStringList numbered(const QString &first, const QString &prefix, int count, const QString &last)
{
    QStringList l;
    if (!first.isEmpty())
        l << first;
    for (int i = 1; i <= count; ++i)
        l << prefix + QString::number(i);
    if (!last.isEmpty())
        l << last;
    return l;
}

// A list selection from a stored text: "0".."max" exactly as the lists are filled.
int selection_of(const QString &text, int max)
{
    // An empty text, a negative value or one above max selects nothing (-1); a fraction is cut, so
    // "2.7" selects 2.
    if (text.isEmpty())
        return -1;
    const double v = num_value(text);
    if (v < 0 || v > max)
        return -1;
    return int(v);
}

// Any negative position is written as the text "-1", not as an empty field.
QString selection_text(int position)
{
    return QString::number(position < 0 ? -1 : position);
}

} // namespace

// Positions equal the type codes 0..8, so a code accepted by show_trunk_bank is also a list index.
const QStringList &trunk_type_texts()
{
    static const QStringList l{
        QStringLiteral("Unknown"),
        QStringLiteral("E2-800 - Motorola Type 2 - 800 MHz"),
        QStringLiteral("E1 - Motorola Type 1 "),
        QStringLiteral("dummy "),
        QStringLiteral("E2-UHF - Motorola Type 2 - UHF"),
        QStringLiteral("E2-H1 - Motorola Type 2 - VHF"),
        QStringLiteral("Ed - Edacs Wide"),
        QStringLiteral("LT"),
        QStringLiteral("Ed-SCt - Edacs SCT"),
    };
    return l;
}

const QStringList &control_channel_texts()
{
    static const QStringList l =
        numbered(QStringLiteral("Off"), QStringLiteral("Plan "), 4, QString());
    return l;
}

const QStringList &end_code_texts()
{
    static const QStringList l{QStringLiteral("Off - Ignore"), QStringLiteral("On - Detect")};
    return l;
}

const QStringList &fleetmap_texts()
{
    static const QStringList l =
        numbered(QStringLiteral("Custom"), QStringLiteral("Preset "), 16, QStringLiteral("None"));
    return l;
}

const QStringList &edacs_format_texts()
{
    static const QStringList l{QStringLiteral("AFS"), QStringLiteral("Decimal")};
    return l;
}

// A preset outside 1..16 gives eight zeros; otherwise row preset - 1 of the table is copied.
std::array<int, 8> fleetmap_preset(int preset)
{
    static constexpr int table[16][8] = {
        {11, 11, 11, 11, 11, 11, 11, 11}, {4, 4, 4, 4, 4, 4, 4, 4},
        {4, 4, 4, 4, 4, 4, 12, 12},       {12, 12, 4, 4, 4, 4, 4, 4},
        {4, 4, 12, 12, 4, 4, 4, 4},       {3, 10, 4, 4, 12, 12, 12, 12},
        {10, 10, 11, 4, 4, 4, 4, 4},      {1, 1, 2, 2, 3, 3, 4, 4},
        {4, 4, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 4, 4},
        {4, 0, 0, 0, 0, 0, 0, 0},         {0, 0, 0, 0, 0, 0, 0, 4},
        {3, 3, 11, 4, 4, 0, 0, 0},        {4, 3, 10, 4, 4, 4, 12, 12},
        {4, 4, 4, 11, 11, 0, 12, 12},     {3, 10, 10, 11, 0, 0, 12, 12},
    };
    std::array<int, 8> codes{};
    if (preset >= 1 && preset <= 16)
        for (int i = 0; i < 8; ++i)
            codes[size_t(i)] = table[preset - 1][i];
    return codes;
}

// Types 0, 3, 8 and unknown codes show no panel here.
TrunkPanel trunk_panel(int trunkType)
{
    switch (trunkType) {
    case 1:
    case 2:
        return TrunkPanel::Motorola;
    case 4:
    case 5:
        return TrunkPanel::VhfUhf;
    case 6:
        return TrunkPanel::Edacs;
    case 7:
        return TrunkPanel::Ltr;
    default:
        return TrunkPanel::None;
    }
}

// The position is stored even for Custom (0), None (17) or -1; only 1..16 rewrite the eight block
// texts.
void choose_fleetmap(TrunkControls &controls, int position)
{
    controls.fleetmap = position;
    if (position >= 1 && position <= 16) {
        const std::array<int, 8> codes = fleetmap_preset(position);
        for (int i = 0; i < 8; ++i)
            controls.blocks[size_t(i)] = QString::number(codes[size_t(i)]);
    }
}

void show_trunk_bank(Bank &bank, TrunkControls &controls)
{
    // Writing QString::number(t) back gives an accepted code its plain decimal text; a code
    // outside 0..8 leaves both the bank and the list untouched apart from clearing the selection.
    const int t = int_value(bank.trunkType);
    if (t >= 0 && t < TrunkTypeCount) {
        controls.type = t;
        bank.trunkType = QString::number(t);
    } else {
        controls.type = -1;
    }
    auto &s = bank.trunkSettings;
    switch (t) {
    case 1:
    case 2:
    case 3: {
        controls.statusBit = s[TsStatusBit] == u"1";
        // Only the exact texts "0" and "1" select an end code; anything else, "-1" included,
        // leaves the list without a selection.
        controls.endCode = s[TsEndCode] == u"0" ? 0 : s[TsEndCode] == u"1" ? 1 : -1;
        if (num_value(s[5]) > 0)
            s[5] = QStringLiteral("1");
        controls.controlChannel = selection_of(s[TsControlChannel], 4);
        controls.fleetmap = selection_of(s[TsFleetmapPreset], 16);
        // Column 0 of the eight parameter rows fills the block boxes first; choose_fleetmap then
        // overwrites them only for a stored preset 1..16, so Custom, None or no preset shows the
        // stored codes.
        for (int i = 0; i < 8; ++i)
            controls.blocks[size_t(i)] = bank.trunkParams[size_t(i)][0];
        // A stored preset always wins over stored block codes.
        choose_fleetmap(controls, controls.fleetmap);
        break;
    }
    case 4:
    case 5:
        controls.vhfStatusBit = s[TsStatusBit] == u"1";
        controls.vhfEndCode = s[TsEndCode] == u"0" ? 0 : s[TsEndCode] == u"1" ? 1 : -1;
        // The parameter grid is read transposed: row 0 holds frequencies, row 1 steps, row 2
        // offsets, and column j is base configuration j.
        for (int j = 0; j < 3; ++j) {
            TrunkControls::BaseConfig &row = controls.base[size_t(j)];
            row.freq = bank.trunkParams[0][size_t(j)];
            row.step = bank.trunkParams[1][size_t(j)];
            row.offset = bank.trunkParams[2][size_t(j)];
        }
        break;
    case 6:
    case 8: {
        const QString &f = s[TsEdacsIdFormat];
        // As with the end code, only "0" and "1" select a format.
        controls.edacsFormat = f == u"0" ? 0 : f == u"1" ? 1 : -1;
        break;
    }
    default:
        break;
    }
}

// Order matters: 14 in block 0 fills all eight; then every even block holding 12 copies it into
// the next block; then 13 in block 0 or 4 fills the three after it; last, values above 14 become
// 14. E.g. {13, 4, 12, 9, ...} ends with blocks 1..3 all 13, because the 13 rule runs after the 12
// rule overwrote block 3. Tests are on exact text, so "013" triggers nothing.
void complete_fleet_blocks(std::array<QString, 8> &blocks)
{
    const QString c12 = QStringLiteral("12"), c13 = QStringLiteral("13"),
                  c14 = QStringLiteral("14");
    if (blocks[0] == c14)
        for (int i = 1; i < 8; ++i)
            blocks[size_t(i)] = c14;
    for (int i = 0; i < 8; i += 2)
        if (blocks[size_t(i)] == c12)
            blocks[size_t(i + 1)] = c12;
    if (blocks[0] == c13)
        for (int i = 1; i <= 3; ++i)
            blocks[size_t(i)] = c13;
    if (blocks[4] == c13)
        for (int i = 5; i <= 7; ++i)
            blocks[size_t(i)] = c13;
    for (QString &b : blocks)
        if (num_value(b) > 14)
            b = c14;
}

TrunkControls::BaseConfig stored_base_config(const TrunkControls::BaseConfig &row, int trunkType)
{
    TrunkControls::BaseConfig r = row;
    const double freq = num_value(r.freq);
    if (freq > 0) {
        // Type 5 clamps to 136..174 and every other type to 406..512: type 4 with "300" becomes
        // "406" before being formatted to widths 8 and 5.
        const double lo = trunkType == 5 ? 136 : 406;
        const double hi = trunkType == 5 ? 174 : 512;
        if (freq < lo)
            r.freq = QString::number(int(lo));
        else if (freq > hi)
            r.freq = QString::number(int(hi));
        r.freq = format_freq_fixed(r.freq, 8, 5);
    } else {
        r.step.clear();
        r.offset.clear();
    }
    // Defaults cascade: a frequency without a step gets 12.5, and with a step an offset of 0
    // becomes 380, so type 4 with only "300" stores 406, 12.5 and 380. Steps above 100 are cut to
    // 100 before formatting; offsets are clamped to 380..758 but not formatted.
    if (freq > 0 && num_value(r.step) == 0)
        r.step = QStringLiteral("12.5");
    const double step = num_value(r.step);
    if (step > 0) {
        if (step > 100)
            r.step = QStringLiteral("100");
        r.step = format_freq_fixed(r.step, 4, 4);
    }
    if (freq > 0 && step > 0 && num_value(r.offset) == 0)
        r.offset = QStringLiteral("380");
    const double offset = num_value(r.offset);
    if (offset > 0) {
        if (offset < 380)
            r.offset = QStringLiteral("380");
        else if (offset > 758)
            r.offset = QStringLiteral("758");
    }
    return r;
}

void store_trunk_bank(TrunkControls &controls, Bank &bank)
{
    auto &s = bank.trunkSettings;
    // The bank's stored code chooses the fields written; a type changed in the list but not yet
    // stored in the bank is not what decides here.
    const int t = int_value(bank.trunkType);
    switch (t) {
    case 1:
    case 2:
    case 3:
        s[TsStatusBit] = controls.statusBit ? QStringLiteral("1") : QStringLiteral("0");
        // A cleared list goes out through selection_text as "-1".
        s[TsEndCode] = selection_text(controls.endCode);
        s[TsControlChannel] = selection_text(controls.controlChannel);
        s[TsFleetmapPreset] = selection_text(controls.fleetmap);
        controls.endCode = -1;
        controls.controlChannel = -1;
        // The blocks are completed in the controls themselves before being copied, so the boxes
        // show the completed codes as well.
        complete_fleet_blocks(controls.blocks);
        for (int i = 0; i < 8; ++i)
            bank.trunkParams[size_t(i)][0] = controls.blocks[size_t(i)];
        break;
    case 4:
    case 5:
        s[TsStatusBit] = controls.vhfStatusBit ? QStringLiteral("1") : QStringLiteral("0");
        s[TsEndCode] = selection_text(controls.vhfEndCode);
        // When the second row's frequency reads 0 the third row's frequency is dropped, and
        // stored_base_config then clears its step and offset too.
        if (num_value(controls.base[1].freq) == 0)
            controls.base[2].freq.clear();
        for (int j = 0; j < 3; ++j) {
            TrunkControls::BaseConfig &row = controls.base[size_t(j)];
            row = stored_base_config(row, t);
            bank.trunkParams[0][size_t(j)] = row.freq;
            bank.trunkParams[1][size_t(j)] = row.step;
            bank.trunkParams[2][size_t(j)] = row.offset;
        }
        controls.vhfEndCode = -1;
        break;
    case 6:
    case 8:
        // No format selected leaves the stored field as it was.
        if (controls.edacsFormat == 0 || controls.edacsFormat == 1)
            s[TsEdacsIdFormat] = QString::number(controls.edacsFormat);
        controls.edacsFormat = -1;
        break;
    default:
        break;
    }
}

void clear_trunk_settings(Bank &bank)
{
    for (int f = 0; f <= 7; ++f)
        bank.trunkSettings[size_t(f)].clear();
    for (auto &row : bank.trunkParams)
        for (QString &cell : row)
            cell.clear();
}

// Channels and the banks' other fields are not touched.
void copy_trunk_tables(const Memory &from, Memory &to)
{
    for (int b = 0; b < BankCount; ++b) {
        const Bank &f = from.banks[size_t(b)];
        Bank &t = to.banks[size_t(b)];
        t.trunkType = f.trunkType;
        t.trunkSettings = f.trunkSettings;
        t.trunkParams = f.trunkParams;
    }
}

} // namespace jov
