// The import mapping: tags, tone codes, conventional, site and trunk import, bank naming, and the
// tables the browse trees mirror.
#include "webimport/rr_import.h"

#include <QTest>

using namespace jov;

// Registering both types lets the data-driven rows below store them as QTest columns and read them
// back with QFETCH.
Q_DECLARE_METATYPE(jov::TagOptions)
Q_DECLARE_METATYPE(jov::TagKind)

namespace {

// Rows come back ticked so the import picks them up by default; a test unticks one by hand when it
// needs a skipped row.
FrequencyRow freqRow(const QString &freq, const QString &descr, const QString &alpha = QString(),
                     const QString &tone = QString())
{
    FrequencyRow r;
    r.freq = freq;
    r.descr = descr;
    r.alpha = alpha;
    r.tone = tone;
    r.ticked = true;
    return r;
}

// The LCN is stored as text, so 5 becomes "5", because the row type keeps its LCN as a string.
SiteFreqRow siteFreq(const QString &freq, int lcn, const QString &use, bool ticked = true)
{
    SiteFreqRow r;
    r.freq = freq;
    r.lcn = QString::number(lcn);
    r.use = use;
    r.ticked = ticked;
    return r;
}

// Only the tick state is set; the selection rules below look at ticks alone.
SiteRow site(bool ticked)
{
    SiteRow r;
    r.ticked = ticked;
    return r;
}

TalkgroupRow talkgroup(const QString &dec, const QString &descr, const QString &alpha = QString())
{
    TalkgroupRow r;
    r.dec = dec;
    r.descr = descr;
    r.alpha = alpha;
    r.ticked = true;
    return r;
}

// Any part left out stays an empty string, and the trunk-type rows show that an empty band label
// lets the type and flavor decide.
SystemDetails system(const QString &type, const QString &flavor = QString(),
                     const QString &band = QString())
{
    SystemDetails s;
    s.typeName = type;
    s.flavorName = flavor;
    s.bandLabel = band;
    return s;
}

// After reset_for_new_table, every channel the tests read back without writing compares equal to
// "Empty". The assertions below use that to tell untouched channels from written ones.
Memory emptyMemory()
{
    Memory m;
    reset_for_new_table(m);
    return m;
}

// Channel numbers passed in are the 1-based numbers the tests use, from 1 up to 100. Index 0 is
// never read here.
QString freqAt(const Memory &m, int bank, int ch)
{
    return m.banks[size_t(bank)].channels[size_t(ch)][FieldFreq];
}

} // namespace

// Each slot covers one part of the import mapping: tag building, tone codes, conventional and site
// placement, trunk settings, talkgroups, bank names, system details, and the browse trees with
// their keys.
class TestRRImport : public QObject
{
    Q_OBJECT

private slots:
    void buildTag_data();
    void buildTag();
    void toneCode_data();
    void toneCode();
    void conventionalFillsFreeChannels();
    void conventionalStartAndFullBank();
    void siteChannelPlacement_data();
    void siteChannelPlacement();
    void siteImportStopsAt49Channels();
    void trunkType_data();
    void trunkType();
    void typeOneSystemSettings();
    void bandPlanCopiedForVhfUhf();
    void talkgroupsLimitedTo100WithOneWarning();
    void talkgroupIds();
    void trunkedSelectionRules();
    void bankNaming();
    void systemDetails();
    void treesAndKeys();
    void tickingByKey();
};

// Going by the rows, the first TagOptions flag removes spaces when a text is over 16 characters,
// the second prefers the alpha tag, and the third upper-cases. Every result ends up at most 16
// characters.
void TestRRImport::buildTag_data()
{
    QTest::addColumn<QString>("descr");
    QTest::addColumn<QString>("alpha");
    QTest::addColumn<TagOptions>("options");
    QTest::addColumn<TagKind>("kind");
    QTest::addColumn<QString>("expected");

    const TagOptions spaces{true, false, false};
    const TagOptions keepAll{false, false, false};
    const TagOptions display{true, true, false};
    const TagOptions upper{true, true, true};
    const auto conv = TagKind::Conventional;
    const auto tg = TagKind::Talkgroup;
    // "Sheriff North Disp" is 18 characters, so its three spaces go and 15 letters plus "p" give
    // "SheriffNorthDisp" at 16.
    QTest::newRow("20 chars lose spaces") << "Sheriff North Disp"
                                          << "" << spaces << conv << "SheriffNorthDisp";
    QTest::newRow("12 chars keep spaces") << "Fire Disp 1"
                                          << "" << spaces << conv << "Fire Disp 1";
    // 4+1+8+1+2 = 16 characters. That is not over the limit, so the spaces stay.
    QTest::newRow("exactly 16 kept") << "Fire Dispatch 12"
                                     << "" << spaces << conv << "Fire Dispatch 12";
    // With space removal off, the text is only cut to its first 16 characters: "Sheriff North Di".
    QTest::newRow("option off: cut only") << "Sheriff North Dispatch"
                                          << "" << keepAll << conv << "Sheriff North Di";
    QTest::newRow("alpha tag preferred") << "Sheriff North Dispatch"
                                         << "SO N" << display << conv << "SO N";
    QTest::newRow("empty alpha: description") << "Tac 2"
                                              << "" << display << conv << "Tac 2";
    QTest::newRow("alpha ignored when off") << "Tac 2"
                                            << "T2" << spaces << conv << "Tac 2";
    QTest::newRow("upper case") << "Tac 2"
                                << "tac two" << upper << conv << "TAC TWO";
    // A talkgroup tag keeps its spaces even with the option on. The first 16 characters, "Police;
    // Dispatch", are cut first, and then ';' becomes '_'.
    QTest::newRow("talkgroup cleaned, spaces kept") << "Police; Dispatch \"Main\" North"
                                                    << "" << spaces << tg << "Police_ Dispatch";
    QTest::newRow("conventional not cleaned") << "A;B"
                                              << "" << spaces << conv << "A;B";
    // The cut comes first: "[PD]=Main,Channe" is 16 characters. In this row the brackets then drop
    // out, and '=' and ',' become '_'. That leaves 14 characters, which are upper-cased.
    QTest::newRow("talkgroup alpha cut then cleaned")
        << "x"
        << "[PD]=Main,Channel-1" << upper << tg << "PD_MAIN_CHANNE";
}

void TestRRImport::buildTag()
{
    QFETCH(QString, descr);
    QFETCH(QString, alpha);
    QFETCH(TagOptions, options);
    QFETCH(TagKind, kind);
    QFETCH(QString, expected);
    QCOMPARE(BuildTag(descr, alpha, options, kind), expected);
}

// A CTCSS tone maps to codes 1 to 50 and a DCS code to 51 to 154. Anything else gives an empty
// code, including CSQ, NA, any text with a P25 NAC, a tone outside the list, zero and empty text.
void TestRRImport::toneCode_data()
{
    QTest::addColumn<QString>("tone");
    QTest::addColumn<QString>("code");
    QTest::newRow("first CTCSS") << "67.0 PL"
                                 << "1";
    QTest::newRow("last CTCSS") << "254.1 PL"
                                << "50";
    QTest::newRow("DCS 114") << "114 DPL"
                             << "67";
    // "023" and "23" give the same code, so the leading zero of a DCS code is optional.
    QTest::newRow("DCS three digits") << "023 DPL"
                                      << "51";
    QTest::newRow("DCS without leading zero") << "23 DPL"
                                              << "51";
    QTest::newRow("DCS 74 without zero") << "74 DPL"
                                         << "66";
    QTest::newRow("last DCS") << "754 DPL"
                              << "154";
    QTest::newRow("CSQ") << "CSQ"
                         << "";
    QTest::newRow("NA right aligned") << "      NA"
                                      << "";
    QTest::newRow("P25 NAC with digits") << "293 NAC"
                                         << "";
    // The NAC rule wins even though "67.0 PL" alone would give code 1.
    QTest::newRow("P25 after PL text") << "67.0 PL 293 NAC"
                                       << "";
    QTest::newRow("unknown tone") << "67.5 PL"
                                  << "";
    QTest::newRow("zero") << "0 PL"
                          << "";
    QTest::newRow("empty") << ""
                           << "";
    // A trailing space after the tone does not stop the match.
    QTest::newRow("padded as shown") << "67.0 PL "
                                     << "1";
}

void TestRRImport::toneCode()
{
    QFETCH(QString, tone);
    QFETCH(QString, code);
    QCOMPARE(import_tone_code(tone), code);
}

void TestRRImport::conventionalFillsFreeChannels()
{
    // Bank 3 (shown as Bank 4) gets a taken channel 2. Channel 1 only has a mode and no frequency,
    // so it still counts as free.
    Memory mem = emptyMemory();
    Channel &taken = mem.banks[3].channels[2];
    taken[FieldFreq] = QStringLiteral("0155.5000");
    taken[FieldTag] = QStringLiteral("mine");
    mem.banks[3].channels[1][FieldMode] = QStringLiteral("0");

    ImportTables t;
    t.freqs << freqRow(QStringLiteral("851.0125"), QStringLiteral("Sheriff North Dispatch"),
                       QString(), QStringLiteral("67.0 PL"))
            << freqRow(QStringLiteral("453.25"), QStringLiteral("Skipped"))
            << freqRow(QStringLiteral("460.1"), QStringLiteral("Tac 2"), QStringLiteral("TAC2"),
                       QStringLiteral("114 DPL"));
    // The middle row is unticked, so only two rows are placed: into channel 1, then past the taken
    // channel 2 into channel 3.
    t.freqs[1].ticked = false;
    ImportOptions o;
    o.bank = 3;
    // With display tags off, the description is used. "Sheriff North Dispatch" is 22 characters,
    // so its spaces are dropped before the cut to 16.
    o.tags.displayTags = false;
    ImportOutcome out;
    // An empty SystemDetails is enough for the conventional view. The call returns true when the
    // import was carried out.
    QVERIFY(ImportSelection(mem, t, ImportView::Conventional, SystemDetails(), o, out));

    const Bank &b = mem.banks[3];
    QCOMPARE(b.channels[1][FieldFreq], u"851.0125"_qs);
    QCOMPARE(b.channels[1][FieldTag], u"SheriffNorthDispatch"_qs.left(16));
    QCOMPARE(b.channels[1][FieldTone], u"1"_qs);
    // Each written conventional channel gets step "7" no matter what it held before.
    QCOMPARE(b.channels[1][FieldStep], u"7"_qs);
    QCOMPARE(b.channels[1][FieldMode], u"0"_qs);   // mode is kept
    QCOMPARE(b.channels[2][FieldTag], u"mine"_qs); // never overwritten
    QCOMPARE(b.channels[3][FieldFreq], u"460.1"_qs);
    QCOMPARE(b.channels[3][FieldTag], u"Tac 2"_qs);
    // "114 DPL" maps to 67, matching the toneCode table above.
    QCOMPARE(b.channels[3][FieldTone], u"67"_qs);
    QCOMPARE(freqAt(mem, 3, 4), u"Empty"_qs);
    QCOMPARE(out.channelsWritten, 2);
    QVERIFY(out.messages.isEmpty());
    // The report takes the 0-based bank index and prints it 1-based. The range runs from the first
    // to the last channel written, and channel 2 is counted as the one in-use channel left alone.
    QCOMPARE(out.conventionalReport(3), u"Imported 2 frequencies into Bank 4, channels 1 to 3.\n"
                                        u"Channels in use left as they were: 1."_qs);
    // Nothing outside the bank changed.
    Memory untouched = emptyMemory();
    // Banks on both sides of the target are checked, so a write to the wrong index would show
    // here.
    for (int bank : {0, 1, 2, 4, 9, 10})
        QVERIFY(mem.banks[size_t(bank)] == untouched.banks[size_t(bank)]);
}

void TestRRImport::conventionalStartAndFullBank()
{
    Memory mem = emptyMemory();
    // Every odd channel from 1 to 99 is taken, which leaves only even channels free.
    for (int ch = 1; ch <= 100; ch += 2)
        mem.banks[0].channels[size_t(ch)][FieldFreq] = QStringLiteral("0146.5200");
    ImportTables t;
    for (int i = 0; i < 60; ++i)
        t.freqs << freqRow(QString::number(150 + i), QStringLiteral("f%1").arg(i));
    ImportOptions o;
    // The start channel is given as text. Channel 10 itself stays empty, so filling starts above
    // it.
    o.startText = QStringLiteral("10");
    ImportOutcome out;
    // The default ImportOptions targets bank index 0, which is why the report below says Bank 1.
    import_conventional(mem, t, o, out);
    // Free channels after 10 are 12, 14 .. 100: 45 of them; the report names the 15 left out.
    QCOMPARE(out.channelsWritten, 45);
    // The 45 in-use channels are the odd ones from 11 to 99; taken channels below the start are
    // not counted. 60 rows minus 45 written leaves 15 skipped.
    QCOMPARE(out.conventionalReport(0),
             u"Imported 45 frequencies into Bank 1, channels 12 to 100.\n"
             u"Skipped: 15 ticked frequencies because the bank was full.\n"
             u"Channels in use left as they were: 45."_qs);
    QCOMPARE(freqAt(mem, 0, 10), u"Empty"_qs);
    QCOMPARE(freqAt(mem, 0, 12), u"150"_qs);
    // Row 44 is the 45th row written, so channel 100 holds 150 + 44. Frequencies are stored as
    // given, without zero padding.
    QCOMPARE(freqAt(mem, 0, 100), u"194"_qs);
    QCOMPARE(freqAt(mem, 0, 99), u"0146.5200"_qs);
    QVERIFY(out.messages.isEmpty());
}

// The hidden fifth row, 851.5 with LCN 4 and use "d", is unticked in every case and never appears.
void TestRRImport::siteChannelPlacement_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("band");
    QTest::addColumn<bool>("primary");
    QTest::addColumn<bool>("alternate");
    // channel -> frequency expected after the import, "" = untouched
    QTest::addColumn<QStringList>("expected");

    // Rows: 851.1 LCN 5 "d", 851.2 LCN 3 "", 851.3 LCN 1 "a", 851.4 LCN 250 ""; channel 1 holds
    // 0160.0000 beforehand.
    QTest::newRow("Motorola, no control channels: 1,2,3 in order, overwriting")
        << "Motorola"
        << "" << false << false << QStringList{"851.1", "851.2", "851.3", "851.4", "Empty"};
    // EDACS places by LCN even with the control-channel flags set. LCN 4 belongs to the unticked
    // row, so channel 4 stays empty.
    QTest::newRow("EDACS: channel = LCN, LCN outside 1..100 skipped")
        << "EDACS"
        << "" << true << true << QStringList{"851.3", "Empty", "851.2", "Empty", "851.1"};
    QTest::newRow("LTR upper-cased like EDACS")
        << "Ltr"
        << "" << true << false << QStringList{"851.3", "Empty", "851.2", "Empty", "851.1"};
    // Only "d" rows are taken, and they go to free channels: channel 1 is taken, so 851.1 lands in
    // channel 2.
    QTest::newRow("primary only: d rows into free channels")
        << "Motorola"
        << "" << true << false << QStringList{"0160.0000", "851.1", "Empty", "Empty", "Empty"};
    QTest::newRow("primary and alternate")
        << "Project 25"
        << "" << true << true << QStringList{"0160.0000", "851.1", "851.3", "Empty", "Empty"};
    // The ticked "d" row is left out; only the "a" row 851.3 is placed.
    QTest::newRow("alternate only with a d row ticked")
        << "Motorola"
        << "" << false << true << QStringList{"0160.0000", "851.3", "Empty", "Empty", "Empty"};
    // With a UHF band label, the control-channel flags are ignored and rows go in plain order, as
    // in the first case.
    QTest::newRow("UHF band plan: no control-channel mode")
        << "Motorola"
        << "UHF" << true << true << QStringList{"851.1", "851.2", "851.3", "851.4", "Empty"};
}

void TestRRImport::siteChannelPlacement()
{
    QFETCH(QString, type);
    QFETCH(QString, band);
    QFETCH(bool, primary);
    QFETCH(bool, alternate);
    QFETCH(QStringList, expected);

    Memory mem = emptyMemory();
    // Pre-filling channel 1 shows the difference between modes that overwrite and modes that only
    // fill free channels.
    mem.banks[2].channels[1][FieldFreq] = QStringLiteral("0160.0000");
    ImportTables t;
    t.siteFreqs << siteFreq(u"851.1"_qs, 5, u"d"_qs) << siteFreq(u"851.2"_qs, 3, QString())
                << siteFreq(u"851.3"_qs, 1, u"a"_qs) << siteFreq(u"851.4"_qs, 250, QString())
                << siteFreq(u"851.5"_qs, 4, u"d"_qs, false);
    ImportOptions o;
    o.bank = 2;
    o.primaryCc = primary;
    o.alternateCc = alternate;
    ImportOutcome out;
    import_sites(mem, t, system(type, QString(), band), o, out);
    for (int ch = 1; ch <= expected.size(); ++ch)
        QCOMPARE(freqAt(mem, 2, ch), expected[ch - 1]);
    // Every written channel is a trunked FM channel without a tag.
    for (int ch = 1; ch <= 5; ++ch) {
        const Channel &c = mem.banks[2].channels[size_t(ch)];
        if (c[FieldFreq].startsWith(u"851")) {
            QCOMPARE(c[FieldMode], u"1"_qs);
            QCOMPARE(c[FieldStep], u"7"_qs);
            QCOMPARE(c[FieldDelay], u"1"_qs);
            QCOMPARE(c[FieldTrunk], u"1"_qs);
            QCOMPARE(c[FieldTag], QString());
        }
    }
}

void TestRRImport::siteImportStopsAt49Channels()
{
    Memory mem = emptyMemory();
    ImportTables t;
    // 70 rows with LCNs 1 to 70 are more than the site import takes.
    for (int i = 1; i <= 70; ++i)
        t.siteFreqs << siteFreq(QString::number(850 + i * 0.025), i, QString());
    ImportOptions o;
    o.primaryCc = o.alternateCc = false;
    ImportOutcome out;
    import_sites(mem, t, system(u"Motorola"_qs), o, out);
    // The cap is 49 channels, so channel 50 stays empty although 21 rows remain.
    QCOMPARE(out.channelsWritten, 49);
    QVERIFY(freqAt(mem, 0, 49) != u"Empty"_qs);
    QCOMPARE(freqAt(mem, 0, 50), u"Empty"_qs);
}

// Type and flavor pick the code case-insensitively, as "Edacs" and "EDACS" show. A VHF or UHF band
// label overrides both and gives 5 or 4.
void TestRRImport::trunkType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("flavor");
    QTest::addColumn<QString>("band");
    QTest::addColumn<QString>("code");
    QTest::newRow("Motorola Type II") << "Motorola"
                                      << "Type II"
                                      << ""
                                      << "1";
    QTest::newRow("Motorola Type I") << "Motorola"
                                     << "Type I"
                                     << ""
                                     << "2";
    QTest::newRow("Type III Hybrid") << "Motorola"
                                     << "Type III Hybrid"
                                     << ""
                                     << "2";
    QTest::newRow("LTR") << "LTR"
                         << "Standard"
                         << ""
                         << "7";
    QTest::newRow("EDACS") << "Edacs"
                           << "Networked"
                           << ""
                           << "6";
    QTest::newRow("EDACS narrowband") << "EDACS"
                                      << "Narrowband"
                                      << ""
                                      << "7";
    QTest::newRow("Project 25") << "Project 25"
                                << "Type I"
                                << ""
                                << "1";
    QTest::newRow("VHF band plan") << "Motorola"
                                   << "Type II"
                                   << "VHF"
                                   << "5";
    QTest::newRow("UHF band plan wins over EDACS") << "EDACS"
                                                   << ""
                                                   << "UHF"
                                                   << "4";
}

void TestRRImport::trunkType()
{
    QFETCH(QString, type);
    QFETCH(QString, flavor);
    QFETCH(QString, band);
    QFETCH(QString, code);
    QCOMPARE(import_trunk_type(system(type, flavor, band)), code);
}

// Both tag-filter settings are run, so the control-channel setting is checked with and without
// filters.
void TestRRImport::typeOneSystemSettings()
{
    for (const bool tagFilters : {false, true}) {
        Memory mem = emptyMemory();
        ImportTables t;
        ImportOptions o;
        o.bank = 5;
        o.useTagFilters = tagFilters;
        ImportOutcome out;
        // Empty tables are imported, so only the bank's trunk type and trunk settings change.
        import_trunk(mem, t, system(u"Motorola"_qs, u"Type I"_qs), o, out);
        const Bank &b = mem.banks[5];
        QCOMPARE(b.trunkType, u"2"_qs);
        QCOMPARE(b.trunkSettings[TsControlChannel], u"1"_qs);
        QCOMPARE(b.trunkSettings[TsFleetmapPreset], u"0"_qs);

        import_trunk(mem, t, system(u"Motorola"_qs, u"Type II"_qs), o, out);
        QCOMPARE(b.trunkType, u"1"_qs);
        QCOMPARE(b.trunkSettings[TsControlChannel], tagFilters ? u"1"_qs : u"0"_qs);
        import_trunk(mem, t, system(u"EDACS"_qs), o, out);
        QCOMPARE(b.trunkSettings[TsControlChannel], u"0"_qs);
    }
}

void TestRRImport::bandPlanCopiedForVhfUhf()
{
    SystemDetails s = system(u"Motorola"_qs, u"Type II"_qs);
    RRTrsDetails reply;
    // Each reply row holds three fields. set_system_details keeps three of these four rows and
    // labels the plan UHF.
    reply.bandplan = {{u"406"_qs, u"380"_qs, u"12.5"_qs},
                      {u"410"_qs, u"0"_qs, u"25"_qs},
                      {u"420"_qs, u"400"_qs, u"12.5"_qs},
                      {u"430"_qs, u"1"_qs, u"5"_qs}};
    set_system_details(s, reply, {}, {}, {});
    QCOMPARE(s.bandLabel, u"UHF"_qs);
    QCOMPARE(s.bandplan.size(), 3);

    Memory mem = emptyMemory();
    ImportOutcome out;
    ImportOptions o;
    import_trunk(mem, ImportTables(), s, o, out);
    const TrunkParams &p = mem.banks[0].trunkParams;
    QCOMPARE(mem.banks[0].trunkType, u"4"_qs);
    // Column 0 stores the first kept row's first, third and second fields in that order: 406,
    // 12.5, 380. Column 2 does the same for the 420 row.
    QCOMPARE((QStringList{p[0][0], p[1][0], p[2][0]}), (QStringList{"406", "12.5", "380"}));
    QCOMPARE((QStringList{p[0][2], p[1][2], p[2][2]}), (QStringList{"420", "12.5", "400"}));

    // No band label: the parameters are left alone.
    s.bandLabel.clear();
    Memory other = emptyMemory();
    other.banks[0].trunkParams[0][0] = u"11"_qs;
    import_trunk(other, ImportTables(), s, o, out);
    QCOMPARE(other.banks[0].trunkParams[0][0], u"11"_qs);
    QCOMPARE(other.banks[0].trunkParams[1][0], QString());
}

void TestRRImport::talkgroupsLimitedTo100WithOneWarning()
{
    Memory mem = emptyMemory();
    // A lockout set beforehand on slot 1 checks that the import writes only the ID and tag.
    mem.banks[1].talkgroups[1][TgLockout] = u"1"_qs;
    ImportTables t;
    for (int i = 1; i <= 120; ++i)
        t.talkgroups << talkgroup(QString::number(1000 + i), QStringLiteral("TG %1").arg(i));
    // With the first row unticked, 119 rows are ticked, 19 over the 100-slot limit.
    t.talkgroups[0].ticked = false;
    ImportOptions o;
    o.bank = 1;
    ImportOutcome out;
    import_trunk(mem, t, system(u"Motorola"_qs), o, out);
    QCOMPARE(out.talkgroupsWritten, 100);
    // Going over the limit gives one message in total, not one per dropped row.
    QCOMPARE(out.messages.size(), 1);
    QCOMPARE(out.messages[0].text, import_text::tooManyTalkgroups);
    const Bank &b = mem.banks[1];
    QCOMPARE(b.talkgroups[1][TgId], u"1002"_qs); // the unticked first row is not stored
    QCOMPARE(b.talkgroups[1][TgTag], u"TG 2"_qs);
    QCOMPARE(b.talkgroups[1][TgLockout], u"1"_qs); // lockout kept
    // Slot 100 takes the 100th ticked row, which is row 101 (ID 1101).
    QCOMPARE(b.talkgroups[100][TgId], u"1101"_qs);

    // Exactly 100: no warning.
    t.talkgroups[0].ticked = true;
    // Rows 1 to 100 ticked and the rest unticked gives exactly 100, which stays silent.
    for (int i = 100; i < 120; ++i)
        t.talkgroups[i].ticked = false;
    ImportOutcome exact;
    import_trunk(mem, t, system(u"Motorola"_qs), o, exact);
    QCOMPARE(exact.talkgroupsWritten, 100);
    QVERIFY(exact.messages.isEmpty());
}

void TestRRImport::talkgroupIds()
{
    Memory mem = emptyMemory();
    mem.banks[0].talkgroups[5][TgId] = u"777"_qs;
    ImportTables t;
    // The first description holds HTML entities, and the second holds literal double quotes.
    t.talkgroups << talkgroup(u"12345"_qs, u"Fire &amp; Rescue &quot;A&quot;"_qs)
                 << talkgroup(u"1234"_qs, u"Say \"hi\""_qs) << talkgroup(u"123"_qs, u"x"_qs)
                 << talkgroup(u"0"_qs, u"no id"_qs);
    // With ID "0", the subfleet text "3-07" is what gets stored as the LTR ID.
    t.talkgroups[3].subfleet = u"3-07"_qs;
    ImportOptions o;
    o.tags.displayTags = false;
    ImportOutcome out;
    import_trunk(mem, t, system(u"LTR"_qs), o, out);
    const Bank &b = mem.banks[0];
    // LTR pads 4- and 5-digit IDs to six digits with leading zeros, while "123" stays as it is.
    // The entities are decoded; the &quot; quotes are dropped, while literal quotes become
    // apostrophes.
    QCOMPARE(b.talkgroups[1][TgId], u"012345"_qs);
    QCOMPARE(b.talkgroups[1][TgTag], u"Fire & Rescue A"_qs);
    QCOMPARE(b.talkgroups[2][TgId], u"001234"_qs);
    QCOMPARE(b.talkgroups[2][TgTag], u"Say 'hi'"_qs);
    QCOMPARE(b.talkgroups[3][TgId], u"123"_qs);
    QCOMPARE(b.talkgroups[4][TgId], u"3-07"_qs);
    QCOMPARE(b.talkgroups[5][TgId], u"777"_qs); // entries after the last import are kept

    Memory moto = emptyMemory();
    // Motorola stores the ID unpadded, so the same row gives "12345".
    import_trunk(moto, t, system(u"Motorola"_qs), o, out);
    QCOMPARE(moto.banks[0].talkgroups[1][TgId], u"12345"_qs);
}

void TestRRImport::trunkedSelectionRules()
{
    ImportOptions o;
    o.bank = 4;
    // No site ticked: refused, nothing changed.
    {
        Memory mem = emptyMemory();
        // A copy of the memory is kept to prove that a refused import changes nothing.
        const Memory before = mem;
        ImportTables t;
        t.sites << site(false) << site(false);
        t.siteFreqs << siteFreq(u"851.1"_qs, 1, QString());
        t.talkgroups << talkgroup(u"100"_qs, u"x"_qs);
        ImportOutcome out;
        // ImportSelection returns false when it refuses, and the reason is in out.messages.
        QVERIFY(!ImportSelection(mem, t, ImportView::TrunkSystems, system(u"Motorola"_qs), o, out));
        QCOMPARE(out.messages.size(), 1);
        QCOMPARE(out.messages[0].text, u"Please select at least one site."_qs);
        QVERIFY(mem == before);
    }
    // A single site is taken whole even when nothing was ticked.
    {
        Memory mem = emptyMemory();
        ImportTables t;
        // With exactly one site in the table, its frequencies are imported even though neither the
        // site nor any frequency is ticked.
        t.sites << site(false);
        t.siteFreqs << siteFreq(u"851.1"_qs, 1, QString(), false)
                    << siteFreq(u"851.2"_qs, 2, QString(), false);
        ImportOutcome out;
        // o is shared across blocks, so the flags cleared here stay cleared for the EDACS block
        // that follows.
        o.primaryCc = o.alternateCc = false;
        QVERIFY(ImportSelection(mem, t, ImportView::TrunkSystems, system(u"Motorola"_qs), o, out));
        QCOMPARE(freqAt(mem, 4, 2), u"851.2"_qs);
        // A Motorola system with no flavor gets trunk type 1.
        QCOMPARE(mem.banks[4].trunkType, u"1"_qs);
        QVERIFY(out.messages.isEmpty());
    }
    // Two EDACS sites: warned, and the import goes on.
    {
        Memory mem = emptyMemory();
        ImportTables t;
        // Two ticked EDACS sites would collide on LCN channels, so a warning is added, but
        // ImportSelection still returns true.
        t.sites << site(true) << site(true);
        t.siteFreqs << siteFreq(u"851.1"_qs, 7, QString());
        t.talkgroups << talkgroup(u"2049"_qs, u"Ops"_qs);
        ImportOutcome out;
        QVERIFY(ImportSelection(mem, t, ImportView::TrunkSystems, system(u"Edacs"_qs), o, out));
        QCOMPARE(out.messages.size(), 1);
        QCOMPARE(out.messages[0].title, u"Edacs/LTR LCN warning"_qs);
        // The message text separates its lines with '\r'.
        QVERIFY(out.messages[0].text.endsWith(u"properly.\rPlease select only one site."_qs));
        QCOMPARE(freqAt(mem, 4, 7), u"851.1"_qs);
        QCOMPARE(mem.banks[4].talkgroups[1][TgId], u"2049"_qs);
        // EDACS with no flavor gets trunk type 6.
        QCOMPARE(mem.banks[4].trunkType, u"6"_qs);
    }
}

void TestRRImport::bankNaming()
{
    struct Case
    {
        BankNameChoice choice;
        QString agency;
        QString custom;
        QString name;
    };
    // Keep leaves "Bank: 3". The long agency name loses its spaces, since it is over 16
    // characters, and is cut to "CaliforniaHighwa". "A, B" becomes "A;B". In the custom name, the
    // quotes and comma become '_' and the text is cut to 16.
    const QList<Case> cases = {
        {BankNameChoice::Keep, u"Alameda"_qs, u"x"_qs, u"Bank: 3"_qs},
        {BankNameChoice::AgencyName, u"California Highway Patrol, Golden Gate"_qs, QString(),
         u"CaliforniaHighwa"_qs},
        {BankNameChoice::AgencyName, u"A, B"_qs, QString(), u"A;B"_qs},
        {BankNameChoice::Custom, QString(), u"My \"Fire\", Bank one two"_qs,
         u"My _Fire__ Bank "_qs},
    };
    for (const Case &c : cases) {
        // Both views must give the same bank name for the same options.
        for (const ImportView view : {ImportView::Conventional, ImportView::TrunkSystems}) {
            Memory mem = emptyMemory();
            mem.banks[2].name = u"Bank: 3"_qs;
            ImportTables t;
            // One ticked site keeps the trunked view from refusing with the "select at least one
            // site" message.
            t.sites << site(true);
            ImportOptions o;
            o.bank = 2;
            o.nameChoice = c.choice;
            o.agencyName = c.agency;
            o.customName = c.custom;
            ImportOutcome out;
            QVERIFY(ImportSelection(mem, t, view, SystemDetails(), o, out));
            QCOMPARE(mem.banks[2].name, c.name);
            // The cleaned name is also returned in the outcome, so a caller can show what was
            // actually stored.
            if (c.choice == BankNameChoice::AgencyName)
                QCOMPARE(out.agencyNameShown, c.name);
            if (c.choice == BankNameChoice::Custom)
                QCOMPARE(out.customNameShown, c.name);
        }
    }
}

void TestRRImport::systemDetails()
{
    // The type numbers are not list positions: 8 is the fourth entry.
    const QList<RRSystemType> types = {
        {1, u"Motorola"_qs}, {2, u"EDACS"_qs}, {3, u"LTR"_qs}, {8, u"Project 25"_qs}};
    const QList<RRSystemFlavor> flavors = {
        {1, 1, u"Type I"_qs}, {1, 2, u"Type II"_qs}, {2, 10, u"Narrowband"_qs}};
    RRTrsDetails r;
    r.sType = 8;
    r.sFlavor = 10;
    r.hasFleetmap = true;
    // The fleetmap text joins the eight entries with '-' and shows an empty entry as a space.
    // fleetmapSizes holds one entry per fleetmap entry.
    r.fleetmap = {u"A"_qs, u"Q"_qs, QString(), u"2"_qs, u"M"_qs, u"L"_qs, u"O"_qs, u"K"_qs};
    SystemDetails d;
    set_system_details(d, r, types, flavors, {});
    QCOMPARE(d.typeName, u"Project 25"_qs); // by its number, not by list position
    QCOMPARE(d.flavorName, u"Narrowband"_qs);
    QCOMPARE(d.fleetmapText, u"A-Q- -2-M-L-O-K"_qs);
    QCOMPARE(QStringList(d.fleetmapSizes.begin(), d.fleetmapSizes.end()),
             (QStringList{"1", "14", "", "0", "12", "", "13", "11"}));
    // With no band plan in the reply, the band label is empty.
    QCOMPARE(d.bandLabel, QString());

    // Unknown numbers: the first entry beyond the list, else the list position; 0 keeps.
    r.sType = 40;
    r.sFlavor = 0;
    r.hasFleetmap = false;
    // A plan around 150 MHz is labelled VHF.
    r.bandplan = {{u"150.0"_qs, u"0"_qs, u"5"_qs}};
    set_system_details(d, r, types, flavors, {});
    QCOMPARE(d.typeName, u"Motorola"_qs);
    // A flavor of 0 leaves the earlier "Narrowband" in place because d is reused.
    QCOMPARE(d.flavorName, u"Narrowband"_qs);
    QCOMPARE(d.fleetmapText, u" - - - - - - - - "_qs);
    QCOMPARE(d.bandLabel, u"VHF"_qs);
    // 4 matches no type number, so it is read as the 1-based position 4, which is Project 25. 40
    // is beyond the list and fell back to the first entry, Motorola.
    r.sType = 4;
    set_system_details(d, r, types, flavors, {});
    QCOMPARE(d.typeName, u"Project 25"_qs);
}

void TestRRImport::treesAndKeys()
{
    QList<RRSite> sites(2);
    sites[0].siteDescr = u"North, Hill"_qs;
    sites[0].siteNotes = u"main"_qs;
    sites[0].siteFreqs = {{1, 851.0125, u"d"_qs}, {2, 852.5, QString()}};
    sites[1].siteDescr = u"Bay"_qs;
    ImportTables t;
    // Building the tree also fills the import tables with one row per site and frequency, each
    // with a key.
    const ImportNode siteTree = build_site_tree(sites, t);
    QCOMPARE(siteTree.text, u"Sites: 2"_qs);
    // The site line shows the description, a two-digit channel count, and the notes.
    QCOMPARE(siteTree.children[0].text, u"North, Hill  Channels: 02  main"_qs);
    QCOMPARE(siteTree.children[0].children[0].text, u"Frequency: 851.0125     LCN: 1   / d"_qs);
    // Frequency keys come before site keys: site 1's frequencies are d1 and d2, while site 2 has
    // none.
    QCOMPARE(t.keys(), (QStringList{"cc1s1d1", "cc1s1d2", "cc1s1", "cc1s2"}));
    QCOMPARE(t.siteFreqs[1].freq, u"852.5"_qs);
    // Frequencies are rounded to four decimals and lose trailing zeros, so 153.0 prints as "153".
    QCOMPARE(import_freq_text(851.0124999999999), u"851.0125"_qs);
    QCOMPARE(import_freq_text(153.0), u"153"_qs);
    // The tree line keeps the comma, while the table row's site text has it replaced with ';'.
    QCOMPARE(t.siteFreqs[1].site, u"North; Hill"_qs);
    QCOMPARE(t.siteFreqs[1].channels, u"2/0"_qs);

    QList<RRTalkgroupCat> cats(2);
    cats[0].tgCid = 1;
    cats[0].tgCname = u"Police"_qs;
    RRTalkgroup tg;
    tg.tgCid = 1;
    tg.tgDec = 2049;
    tg.tgAlpha = u"PD Disp"_qs;
    tg.tgDescr = u"Dispatch,\tmain"_qs;
    cats[0].talkgroups = {tg};
    cats[1].tgCid = 2;
    cats[1].tgCname = u"Other"_qs;
    // The same talkgroup is listed under both categories, but its tgCid places it only under
    // category 1.
    cats[1].talkgroups = {tg}; // belongs to category 1
    ImportTables tt;
    const ImportNode tgTree = build_talkgroup_tree(cats, tt);
    QCOMPARE(tgTree.text, u"TalkGroups: 1"_qs);
    // Only a category that actually holds talkgroups gets a "/count" suffix, so "Other" has none.
    QCOMPARE(tgTree.children[0].text, u"Police /1"_qs);
    QCOMPARE(tgTree.children[1].text, u"Other"_qs);
    QCOMPARE(tgTree.children[0].children[0].text, u"ID: 2049   [  PD Disp   ]  Dispatch,\tmain"_qs);
    QCOMPARE(tt.talkgroups.size(), 1);
    // The table still holds a single row for the talkgroup, even though it is listed under both
    // categories.
    QCOMPARE(tt.talkgroups[0].key, u"tgr-c2s1d1"_qs);
    // In the table row, ",\t" collapses to ';', while the tree line above keeps the raw
    // description.
    QCOMPARE(tt.talkgroups[0].descr, u"Dispatch;main"_qs);
    QCOMPARE(tt.categories[1].key, u"c2s2"_qs);

    QList<RRCategory> fcats(1);
    fcats[0].cName = u"Law"_qs;
    fcats[0].subcats.resize(2);
    fcats[0].subcats[0].scName = u"Sheriff"_qs;
    RRFrequency f;
    f.out = 453.25;
    f.mode = u"3"_qs;
    f.tone = u"CSQ"_qs;
    f.alpha = u"SO"_qs;
    f.descr = u"Disp \"1\""_qs;
    fcats[0].subcats[0].freqs = {f};
    fcats[0].subcats[1].scName = u"Police"_qs;
    // Mode 9 is in no entry of the mode list, and these rows show "FM".
    f.mode = u"9"_qs;
    f.tone = u"67.0 PL"_qs;
    fcats[0].subcats[1].freqs = {f, f};
    const QList<RRMode> modes = {{1, u"FM"_qs}, {2, u"AM"_qs}, {3, u"FMN"_qs}, {4, u"P25"_qs}};
    ImportTables ft;
    const ImportNode fTree = build_frequency_tree(fcats, modes, ft);
    // The subcategory label says "Frequency" for one row and "Frequencies" for more.
    QCOMPARE(fTree.children[0].children[0].text, u"Sheriff / 1 Frequency"_qs);
    QCOMPARE(fTree.children[0].children[1].text, u"Police / 2 Frequencies"_qs);
    QCOMPARE(fTree.children[0].children[0].children[0].text,
             u"453.25        FMN  CT:      CSQ  [SO]  / Disp \"1\""_qs);
    QCOMPARE(fTree.children[0].children[1].children[0].text,
             u"453.25         FM  CT: 67.0 PL   [SO]  / Disp \"1\""_qs);
    // Keys are category 1, subcategory 2, row 2, which is the third row overall in ft.freqs.
    QCOMPARE(ft.freqs[2].key, u"cvfr-c1s2d2"_qs);
    // In the table, double quotes become apostrophes, and the group is written subcategory first,
    // then category.
    QCOMPARE(ft.freqs[0].descr, u"Disp '1'"_qs);
    QCOMPARE(ft.freqs[0].group, u"Sheriff/Law"_qs);
}

void TestRRImport::tickingByKey()
{
    ImportTables t;
    // Eleven sites make keys like cc1s10 and cc1s11, which share the prefix cc1s1. Ticking must
    // tell them apart.
    for (int s = 1; s <= 11; ++s) {
        t.sites << SiteRow{s, QString(), s - 1, QStringLiteral("cc1s%1").arg(s), false};
        t.siteFreqs << SiteFreqRow{s,         QString(), u"851"_qs,
                                   u"1"_qs,   QString(), QStringLiteral("cc1s%1d1").arg(s),
                                   QString(), false};
    }
    t.categories << CategoryRow{u"A"_qs, u"c2s1"_qs, false};
    t.talkgroups << talkgroup(u"1"_qs, u"a"_qs) << talkgroup(u"2"_qs, u"b"_qs);
    t.talkgroups[0].key = u"tgr-c2s1d1"_qs;
    // "tgr-c2s10d1" shares a prefix with category c2s1 and must not be ticked by it.
    t.talkgroups[1].key = u"tgr-c2s10d1"_qs;

    // Ticking a key also ticks the rows below it. The return value lists keys that matched no row.
    QCOMPARE(tick_rows_below(t, {u"cc1s1"_qs, u"c2s1"_qs, u"nope"_qs}), QStringList{"nope"});
    QStringList ticked;
    // Collects every ticked key from the four tables in the order t.keys() gives.
    for (const QString &k : t.keys()) {
        bool on = false;
        for (const auto &r : t.sites)
            on = on || (r.key == k && r.ticked);
        for (const auto &r : t.siteFreqs)
            on = on || (r.key == k && r.ticked);
        for (const auto &r : t.talkgroups)
            on = on || (r.key == k && r.ticked);
        for (const auto &r : t.categories)
            on = on || (r.key == k && r.ticked);
        if (on)
            ticked << k;
    }
    // Only site 1, its frequency, category c2s1 and its talkgroup are ticked; the s10 and s11 rows
    // are not.
    QCOMPARE(ticked, (QStringList{"cc1s1d1", "cc1s1", "tgr-c2s1d1", "c2s1"}));

    // Exact ticking (from the trees) unticks everything else first.
    tick_rows(t, {u"cc1s10d1"_qs});
    // siteFreqs[9] is site 10's frequency, which was just ticked exactly, while the earlier ticks
    // are cleared.
    QVERIFY(!t.sites[0].ticked && !t.talkgroups[0].ticked && t.siteFreqs[9].ticked);
}

QTEST_APPLESS_MAIN(TestRRImport)
#include "tst_rr_import.moc"
