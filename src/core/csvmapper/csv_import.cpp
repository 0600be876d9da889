/*
 * Imports CSV table rows as channels of one memory bank. csv_import_into_bank finds its columns by
 * the role names in header row 0, through csv_role_column. For each data row it checks the
 * frequency with freq_in_bands, finds the next usable channel and writes every channel field.
 * Tones come from csv_row_tone, which chooses between csv_tone_code and csv_dcs_code. The counts
 * of what happened go into a CsvImportReport, whose text() words them for the user.
 */
#include "core/csvmapper/csv_import.h"

#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"
#include "core/memory/value_tables.h"

namespace jov {

namespace {

constexpr qint64 mhz(qint64 m)
{
    // mhz(54) is 5400000, the same scale that fixed_value gives with five decimals.
    return m * 100000;
} // 10 Hz units

QString plural(int n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromLatin1(n == 1 ? one : many));
}

} // namespace

bool freq_in_bands(const QString &text, int subModel)
{
    // With five decimals, "146.52" becomes 14652000.
    const qint64 f = fixed_value(text, 5);
    struct Gap
    {
        qint64 above, below; // above < f < below is outside the bands
    };
    // Ranges between the bands; the tests are strict, so each boundary itself counts as in band.
    QList<Gap> gaps;
    switch (subModel) {
    case 1:
        gaps = {{mhz(54), mhz(108)},
                {mhz(174), mhz(216)},
                {mhz(225), mhz(400)},
                {mhz(512), mhz(806)},
                {mhz(956), mhz(1240)}};
        break;
    case 2:
        gaps = {
            {mhz(54), mhz(108)}, {mhz(174), mhz(400)}, {mhz(512), mhz(806)}, {mhz(956), mhz(1240)}};
        break;
    default:
        gaps = {
            {mhz(54), mhz(108)}, {mhz(174), 17975000}, {mhz(512), mhz(806)}, {mhz(956), mhz(1240)}};
        break;
    }
    // Outside the overall range: a frequency of 27 MHz passes for sub-model 2, whose range starts
    // at 25 MHz, but fails for the others, whose range starts at 29 MHz.
    if (f < (subModel == 2 ? mhz(25) : mhz(29)) || f > mhz(1300))
        return false;
    for (const Gap &g : gaps)
        if (f > g.above && f < g.below)
            return false;
    return true;
}

QString csv_switch_code(const QString &text)
{
    static const QStringList on = {
        QStringLiteral("ON"), QStringLiteral("YES"), QStringLiteral("Y"), QStringLiteral("TRUE"),
        QStringLiteral("1"),  QStringLiteral("X"),   QStringLiteral("*"), QStringLiteral("V")};
    // Matched after trimming and upper-casing, so " yes" reads as "1".
    const QString t = text.trimmed().toUpper();
    // Tick marks from other programs (check mark, ballot box with check) count as on too.
    if (on.contains(t) || t == QStringLiteral("\u2713") || t == QStringLiteral("\u2714") ||
        t == QStringLiteral("\u2611"))
        return QStringLiteral("1");
    return QStringLiteral("0");
}

QString csv_tone_code(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    // Texts naming NAC or CSQ give no tone, whatever number they hold.
    if (t.isEmpty() || t.contains(QStringLiteral("NAC")) || t.contains(QStringLiteral("CSQ")))
        return {};
    // The first number in the text.
    qsizetype i = 0;
    // Skips to the first digit, then takes the digits and points after it: "PL 67.0" yields
    // "67.0".
    while (i < t.size() && !t[i].isDigit())
        ++i;
    qsizetype j = i;
    while (j < t.size() && (t[j].isDigit() || t[j] == u'.'))
        ++j;
    const QString number = t.mid(i, j - i);
    if (number.isEmpty())
        return {};
    // DCS when the text names DPL or DCS, or when a "D" stands directly before the number, as in
    // "D023N", where the number starts at index 1.
    const bool dcs = t.contains(QStringLiteral("DPL")) || t.contains(QStringLiteral("DCS")) ||
                     (t.startsWith(u'D') && i == 1);
    // Pads to three digits to match the DCS table: "23" becomes "023".
    const QString padded = number.rightJustified(3, u'0');
    if (dcs) {
        const qsizetype k = dcs_codes().indexOf(padded);
        // DCS codes are numbered from 51 by their position in dcs_codes().
        return k < 0 ? QString() : QString::number(51 + k);
    }
    // A CTCSS tone with one decimal ("67" is 67.0); a whole number that is no tone may be a DCS
    // code written without its marker ("023", "114").
    const qint64 tenths = fixed_value(number, 1);
    const QString tone = QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
    const qsizetype c = ctcss_tones().indexOf(tone);
    // CTCSS codes are numbered from 1 by their position in ctcss_tones().
    if (c >= 0)
        return QString::number(c + 1);
    // Only a whole number may fall back to DCS: "114" is no tone, so it is looked up as code
    // "114".
    if (!number.contains(u'.')) {
        const qsizetype k = dcs_codes().indexOf(padded);
        if (k >= 0)
            return QString::number(51 + k);
    }
    return {};
}

QString csv_dcs_code(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    // Empty or already marked text is read as it stands; the empty case yields "".
    if (t.isEmpty() || t.startsWith(u'D') || t.contains(QStringLiteral("DPL")) ||
        t.contains(QStringLiteral("DCS")))
        return csv_tone_code(t);
    // The "D" prefix forces the DCS path: "23" becomes "D23", whose number starts at index 1.
    return csv_tone_code(u'D' + t);
}

QString csv_row_tone(const CsvTable &table, int row, int subtoneCol, int ctcssCol, int dcsCol)
{
    // Column 0 means the column is absent and reads as an empty cell.
    const auto cell = [&](int col) { return col ? table.at(row, col) : QString(); };
    if (subtoneCol) {
        // A tone mode word says which column holds the tone the receiver squelches on; a tone
        // that is only transmitted ("Tone", to open a repeater) or a mode this scanner has no
        // squelch for gives none.
        const QString text = table.at(row, subtoneCol).trimmed().toUpper();
        if (text == QLatin1String("TSQL"))
            return csv_tone_code(cell(ctcssCol));
        if (text == QLatin1String("DTCS"))
            return csv_dcs_code(cell(dcsCol));
        // Any other word is read as a tone itself, so "Tone", "CSQ" or an empty cell give none.
        return csv_tone_code(text);
    }
    const QString ctcss = csv_tone_code(cell(ctcssCol));
    // The CTCSS column wins; the DCS column is used only when the CTCSS column gives no tone.
    return ctcss.isEmpty() ? csv_dcs_code(cell(dcsCol)) : ctcss;
}

int csv_role_column(const CsvTable &table, const QString &role)
{
    // Searches header row 0 from column 1, because column 0 holds row numbers; the first match
    // wins.
    for (int c = 1; c <= table.lastCol(); ++c)
        if (table.at(0, c) == role)
            return c;
    return 0;
}

QString CsvImportReport::text(int bank, const QString &layout) const
{
    QStringList lines;
    if (!layout.isEmpty())
        lines << QStringLiteral("Recognised layout: %1.").arg(layout);
    if (imported > 0)
        lines << QStringLiteral("Imported %1 into Bank %2, channels %3 to %4.")
                     .arg(plural(imported, "row", "rows"))
                     .arg(bank + 1)
                     .arg(firstChannel)
                     .arg(lastChannel);
    else
        lines << QStringLiteral("No rows were imported into Bank %1.").arg(bank + 1);
    // All the skip reasons are gathered into one line.
    QStringList skipped;
    if (noFrequency)
        skipped << plural(noFrequency, "row without a frequency", "rows without a frequency");
    if (outOfBand)
        skipped << plural(outOfBand, "row outside the scanner's bands",
                          "rows outside the scanner's bands");
    if (bankFull)
        skipped << plural(bankFull, "row because the bank was full",
                          "rows because the bank was full");
    if (!skipped.isEmpty())
        lines << QStringLiteral("Skipped: ") + skipped.join(QStringLiteral(", ")) + u'.';
    if (channelsInUse)
        lines << QStringLiteral("Channels in use left as they were: %1.").arg(channelsInUse);
    if (replaced)
        lines << QStringLiteral("Channels in use replaced: %1.").arg(replaced);
    return lines.join(u'\n');
}

bool csv_import_into_bank(const CsvTable &table, Memory &mem, const CsvImportOptions &o,
                          CsvImportReport *report, QString *error)
{
    CsvImportReport r;
    // Every failure happens before any channel is written, so mem stays untouched; the report then
    // holds only zeros.
    const auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        if (report)
            *report = r;
        return false;
    };
    if (o.bank < 0 || o.bank >= RealBankCount)
        return fail(QStringLiteral("There is no bank %1.").arg(o.bank + 1));
    if (o.fromChannel < 1 || o.fromChannel > ChannelsPerBank)
        return fail(QStringLiteral("There is no channel %1 in a bank.").arg(o.fromChannel));
    const int freqCol = csv_role_column(table, QStringLiteral("Frequency (MHz)"));
    if (freqCol == 0)
        return fail(QStringLiteral("No column is labelled \"Frequency (MHz)\"."));

    const int tagCol = csv_role_column(table, QStringLiteral("Tag/Name"));
    const int modeCol = csv_role_column(table, QStringLiteral("Mode"));
    const int subtoneCol = csv_role_column(table, QStringLiteral("Subtone"));
    const int ctcssCol = csv_role_column(table, QStringLiteral("CTCSS"));
    const int dcsCol = csv_role_column(table, QStringLiteral("DCS"));
    // Each switch field takes its column through csv_switch_code, and is "0" when the column is
    // absent.
    const struct
    {
        int field;
        int col;
    } switches[] = {
        {FieldDelay, csv_role_column(table, QStringLiteral("Delay On/Off"))},
        {FieldLockout, csv_role_column(table, QStringLiteral("LockOut"))},
        {FieldTrunk, csv_role_column(table, QStringLiteral("Trunk On/Off"))},
        {FieldPriority, csv_role_column(table, QStringLiteral("Priority"))},
    };

    Bank &bank = mem.banks[size_t(o.bank)];
    int ch = o.fromChannel;
    // Row 0 holds the role labels, so data starts at row 1.
    for (int row = 1; row <= table.lastRow(); ++row) {
        bool blank = true;
        // A row with every cell blank is skipped without being counted.
        for (int c = 1; c <= table.lastCol() && blank; ++c)
            blank = table.at(row, c).trimmed().isEmpty();
        if (blank)
            continue;
        const QString freq = num_text(table.at(row, freqCol));
        // A row with text but no frequency above 0 counts as noFrequency.
        if (num_value(freq) <= 0) {
            ++r.noFrequency;
            continue;
        }
        if (!freq_in_bands(freq, o.subModel)) {
            ++r.outOfBand;
            continue;
        }
        // Without overwrite, occupied channels are passed over, and each one passed is counted.
        while (ch <= ChannelsPerBank && !o.overwrite &&
               num_value(bank.channels[size_t(ch)][FieldFreq]) > 0) {
            ++r.channelsInUse;
            ++ch;
        }
        // Once channel 100 is passed, every remaining row with a valid frequency counts as
        // bankFull.
        if (ch > ChannelsPerBank) {
            ++r.bankFull;
            continue;
        }
        // Channels are indexed by their channel number, 1..100.
        Channel &target = bank.channels[size_t(ch)];
        // The target can hold a frequency here only when overwrite is on.
        if (num_value(target[FieldFreq]) > 0)
            ++r.replaced;
        target[FieldFreq] = normalise_freq(freq, o.subModel);
        target[FieldTag] = tagCol ? stored_tag(table.at(row, tagCol).trimmed()) : QString();
        // "0" only when the Mode cell reads AM, in any case; anything else, including a missing
        // column, gives "1".
        target[FieldMode] =
            modeCol && table.at(row, modeCol).trimmed().compare(u"AM", Qt::CaseInsensitive) == 0
                ? QStringLiteral("0")
                : QStringLiteral("1");
        const QString tone = csv_row_tone(table, row, subtoneCol, ctcssCol, dcsCol);
        // No receive tone is stored as "0".
        target[FieldTone] = tone.isEmpty() ? QStringLiteral("0") : tone;
        // Fields that have no CSV column are reset: the attenuator, CarNo, and a step of 7.
        target[FieldAttenuator] = QStringLiteral("0");
        for (const auto &s : switches)
            target[s.field] = s.col ? csv_switch_code(table.at(row, s.col)) : QStringLiteral("0");
        target[FieldCarNo] = QStringLiteral("0");
        target[FieldStep] = QStringLiteral("7"); // Auto
        // firstChannel stays 0 until the first row is written, so it marks the first channel used.
        if (r.firstChannel == 0)
            r.firstChannel = ch;
        r.lastChannel = ch;
        ++r.imported;
        ++ch;
    }
    if (report)
        *report = r;
    return true;
}

} // namespace jov
