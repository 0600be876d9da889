// Talkgroup ID rules, the trunk settings shown and stored per bank, and the talkgroup editing
// rules.
#include "core/document.h"
#include "core/trunking/talkgroup_edit.h"
#include "core/trunking/talkgroup_ids.h"
#include "core/trunking/trunk_settings.h"

#include <QTest>

using namespace jov;

namespace {
using Blocks = std::array<QString, 8>;

// Builds the eight fleet-map block texts from a list; QStringList::value gives an empty string
// past the list's end, so a shorter list leaves the remaining blocks blank.
Blocks blocks(const QStringList &l)
{
    Blocks b;
    for (int i = 0; i < 8; ++i)
        b[size_t(i)] = l.value(i);
    return b;
}

// Reads the stored block codes, which live in column 0 of the first eight trunkParams rows.
Blocks bankBlocks(const Bank &bank)
{
    Blocks b;
    for (int i = 0; i < 8; ++i)
        b[size_t(i)] = bank.trunkParams[size_t(i)][0];
    return b;
}
} // namespace

class TestTrunking : public QObject
{
    Q_OBJECT
private slots:
    void storedIds_data();
    void storedIds();
    void idKeys();
    void entryLabels();

    void fleetmapPresetWinsOverStoredBlocks();
    void customBlocks_data();
    void customBlocks();
    void baseConfigs_data();
    void baseConfigs();
    void emptyBaseConfig2EmptiesConfig3();
    void motorolaValuesSurviveHiddenPanels();
    void fleetmapNoneComesBackUnselected();
    void edacsFormat();
    void typeStoredWhenShown();
    void clearKeepsTypeAndReservedFields();

    void tags_data();
    void tags();
    void pasteExtent_data();
    void pasteExtent();
    void commitCutsTagsAndQuotes();
    void editrunkListCopyInActiveBank();
    void editrunkIdsAcrossBanks();
};

// Each row gives a trunk type number, the typed ID and the text expected in storage. For example,
// type 2 keeps "0127-05" as typed, while "i5" is padded to "i00005" and "i99999" drops to
// "i00000".
void TestTrunking::storedIds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("stored");
    // Motorola Type 2 (decimal)
    QTest::newRow("t2 letters dropped") << 1 << "abc123"
                                        << "123";
    QTest::newRow("t2 above 65535") << 1 << "70000"
                                    << "0";
    QTest::newRow("t2 7-prefixed") << 4 << "712345"
                                   << "12345";
    QTest::newRow("t2 above 765535") << 5 << "800000"
                                     << "0";
    // Only the last five characters are kept, so "123.45" becomes "23.45".
    QTest::newRow("t2 last five") << 3 << "123.45"
                                  << "23.45";
    QTest::newRow("t2 clean-up") << 1 << "  4711 "
                                 << "4711";
    // Motorola Type 1
    QTest::newRow("t1 individual short") << 2 << "i5"
                                         << "i00005";
    QTest::newRow("t1 individual upper") << 2 << "I1234"
                                         << "i01234";
    QTest::newRow("t1 above 65536") << 2 << "70000"
                                    << "0";
    QTest::newRow("t1 block-fleet kept") << 2 << "0127-05"
                                         << "0127-05";
    QTest::newRow("t1 individual capped") << 2 << "i99999"
                                          << "i00000";
    // EDACS
    QTest::newRow("afs short") << 6 << "1-5"
                               << "01-05";
    // A long AFS ID still yields a two-digit and a three-digit part. A dash after the fifth
    // character gives an empty result instead.
    QTest::newRow("afs long") << 6 << "123-456"
                              << "15-156";
    QTest::newRow("afs dash first") << 8 << "-5"
                                    << "00-05";
    QTest::newRow("afs dash too late") << 6 << "12345-1"
                                       << "";
    QTest::newRow("afs subfleet capped") << 6 << "10-109"
                                         << "10-107";
    QTest::newRow("edacs individual") << 6 << "i20000"
                                      << "i00000";
    QTest::newRow("edacs decimal high") << 8 << "2048"
                                        << "0";
    QTest::newRow("edacs decimal zero") << 6 << "0"
                                        << "0";
    QTest::newRow("edacs decimal kept") << 6 << "2047"
                                        << "2047";
    // LTR
    QTest::newRow("ltr one digit") << 7 << "5"
                                   << "001005";
    QTest::newRow("ltr user capped") << 7 << "12345"
                                     << "012254";
    QTest::newRow("ltr all capped") << 7 << "999999"
                                    << "120254";
    QTest::newRow("ltr home raised") << 7 << "300999"
                                     << "101254";
    QTest::newRow("ltr zero") << 7 << "000"
                              << "0";
    // Clean-up and the type without a format
    QTest::newRow("non-ascii becomes blank") << 1 << QString::fromLatin1("12\xe9") << "12";
    QTest::newRow("only blanks stays empty") << 7 << "   "
                                             << "";
    QTest::newRow("unknown type keeps text") << 0 << " ab-1 "
                                             << "ab-1";
}

void TestTrunking::storedIds()
{
    QFETCH(int, type);
    QFETCH(QString, id);
    QFETCH(QString, stored);
    QCOMPARE(stored_talkgroup_id(type, id), stored);
}

// Every type accepts digits and both cases of 'i'. Only types 2, 6 and 8 accept a dash. Tags take
// any printable ASCII except the comma and the double quote.
void TestTrunking::idKeys()
{
    for (int type = 0; type < TrunkTypeCount; ++type) {
        const bool dash = type == 2 || type == 6 || type == 8;
        QCOMPARE(id_char_allowed(type, u'-'), dash);
        QVERIFY(id_char_allowed(type, u'7') && id_char_allowed(type, u'i') &&
                id_char_allowed(type, u'I'));
        QVERIFY(!id_char_allowed(type, u'a') && !id_char_allowed(type, u' '));
    }
    QVERIFY(tag_char_allowed(u'~') && tag_char_allowed(u' '));
    QVERIFY(!tag_char_allowed(u',') && !tag_char_allowed(u'"') && !tag_char_allowed(QChar(0xe9)));
}

// Entries are labelled list-position, with the tenth of each group shown as 0. Entry 11 is the
// second group's first slot, "2-1", and entry 100 is "0-0".
void TestTrunking::entryLabels()
{
    QCOMPARE(talkgroup_entry_label(1), QString("1-1"));
    QCOMPARE(talkgroup_entry_label(10), QString("1-0"));
    QCOMPARE(talkgroup_entry_label(11), QString("2-1"));
    QCOMPARE(talkgroup_entry_label(91), QString("0-1"));
    QCOMPARE(talkgroup_entry_label(100), QString("0-0"));
}

// Choosing preset 6 writes its eight block codes into the bank and stores the preset number in
// TsFleetmapPreset.
void TestTrunking::fleetmapPresetWinsOverStoredBlocks()
{
    Bank bank;
    bank.trunkType = "2";
    TrunkControls c;
    show_trunk_bank(bank, c);
    choose_fleetmap(c, 6);
    store_trunk_bank(c, bank);
    QCOMPARE(bank.trunkSettings[TsFleetmapPreset], QString("6"));
    QCOMPARE(bankBlocks(bank), blocks({"3", "10", "4", "4", "12", "12", "12", "12"}));

    // Another path changes the stored codes; the preset still decides what is shown.
    bank.trunkParams[0][0] = "1";
    bank.trunkParams[7][0] = "0";
    TrunkControls again;
    show_trunk_bank(bank, again);
    QCOMPARE(again.fleetmap, 6);
    QCOMPARE(again.blocks, blocks({"3", "10", "4", "4", "12", "12", "12", "12"}));
}

// A 12 or 14 typed in a block forces the next one to match. In "mixed", the 12 at block 0 turns
// block 1 into 12, and the 14 at block 6 turns block 7 into 14. A 14 at block 0 fills all eight,
// and a 13 at blocks 0 and 4 fills each block of both halves.
void TestTrunking::customBlocks_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("mixed") << QStringList{"12", "3", "13", "0", "4", "9", "14", "99"}
                           << QStringList{"12", "12", "13", "0", "4", "9", "14", "14"};
    QTest::newRow("14 fills all") << QStringList{"14", "1", "2", "3", "", "5", "6", "7"}
                                  << QStringList{"14", "14", "14", "14", "14", "14", "14", "14"};
    QTest::newRow("13 at 0 and 4") << QStringList{"13", "", "", "", "13", "1", "", ""}
                                   << QStringList{"13", "13", "13", "13", "13", "13", "13", "13"};
    QTest::newRow("12 pairs") << QStringList{"1", "5", "12", "", "12", "0", "12", "4"}
                              << QStringList{"1", "5", "12", "12", "12", "12", "12", "12"};
}

void TestTrunking::customBlocks()
{
    QFETCH(QStringList, typed);
    QFETCH(QStringList, stored);
    Bank bank;
    bank.trunkType = "2";
    // Preset "0" is the custom fleet map, so the typed blocks are stored as they are cleaned. The
    // cleaned values are also written back into the controls.
    bank.trunkSettings[TsFleetmapPreset] = "0";
    TrunkControls c;
    show_trunk_bank(bank, c);
    QCOMPARE(c.fleetmap, FleetmapCustom);
    c.blocks = blocks(typed);
    store_trunk_bank(c, bank);
    QCOMPARE(bankBlocks(bank), blocks(stored));
    QCOMPARE(c.blocks, blocks(stored));
    QCOMPARE(bank.trunkSettings[TsFleetmapPreset], QString("0"));
}

// The columns are frequency, step and offset for the first base configuration. Type 5 raises 120
// to "0136.0000", and type 4 lowers 600 to "0512.0000". The step is shown with three digits and
// one decimal, so 6.25 gives "006.2". Offsets are held between 380 and 758, and an empty step and
// offset default to 12.5 and 380.
void TestTrunking::baseConfigs_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("typed"); // freq, step, offset
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("vhf raised") << 5 << QStringList{"120", "5", "400"}
                                << QStringList{"0136.0000", "005.0", "400"};
    QTest::newRow("uhf lowered") << 4 << QStringList{"600", "25", "758"}
                                 << QStringList{"0512.0000", "025.0", "758"};
    QTest::newRow("uhf fixed form")
        << 4 << QStringList{"406.1125", "6.25", "381"} << QStringList{"0406.1125", "006.2", "381"};
    QTest::newRow("empty step and offset")
        << 5 << QStringList{"150", "", ""} << QStringList{"0150.0000", "012.5", "380"};
    QTest::newRow("offset capped")
        << 5 << QStringList{"150", "12.5", "900"} << QStringList{"0150.0000", "012.5", "758"};
    QTest::newRow("offset raised")
        << 4 << QStringList{"450", "12.5", "12"} << QStringList{"0450.0000", "012.5", "380"};
    QTest::newRow("step capped") << 4 << QStringList{"450", "250", "500"}
                                 << QStringList{"0450.0000", "100.0", "500"};
    // A zero frequency is stored as "0", and the step and offset stored with it are empty.
    QTest::newRow("no freq empties the rest")
        << 5 << QStringList{"0", "12.5", "500"} << QStringList{"0", "", ""};
}

void TestTrunking::baseConfigs()
{
    QFETCH(int, type);
    QFETCH(QStringList, typed);
    QFETCH(QStringList, stored);
    Bank bank;
    bank.trunkType = QString::number(type);
    TrunkControls c;
    show_trunk_bank(bank, c);
    c.base[0] = {typed[0], typed[1], typed[2]};
    store_trunk_bank(c, bank);
    QCOMPARE(QStringList({bank.trunkParams[0][0], bank.trunkParams[1][0], bank.trunkParams[2][0]}),
             stored);
    // What was stored is what the window shows next time.
    TrunkControls again;
    show_trunk_bank(bank, again);
    QCOMPARE(QStringList({again.base[0].freq, again.base[0].step, again.base[0].offset}), stored);
}

// A second base configuration with no frequency is stored empty, and so is the third even though
// it was filled in. Column 2 of the first three rows stays empty.
void TestTrunking::emptyBaseConfig2EmptiesConfig3()
{
    Bank bank;
    bank.trunkType = "5";
    TrunkControls c;
    show_trunk_bank(bank, c);
    c.base[0] = {"150", "12.5", "380"};
    c.base[1] = {"", "12.5", ""};
    c.base[2] = {"160", "12.5", "400"};
    c.vhfStatusBit = true;
    c.vhfEndCode = 1;
    store_trunk_bank(c, bank);
    QCOMPARE(bank.trunkParams[0][2], QString());
    QCOMPARE(bank.trunkParams[1][2], QString());
    QCOMPARE(bank.trunkParams[2][2], QString());
    QCOMPARE(bank.trunkParams[0][0], QString("0150.0000"));
    QCOMPARE(bank.trunkSettings[TsStatusBit], QString("1"));
    QCOMPARE(bank.trunkSettings[TsEndCode], QString("1"));
    // Storing resets vhfEndCode in the controls to -1.
    QCOMPARE(c.vhfEndCode, -1);
}

void TestTrunking::motorolaValuesSurviveHiddenPanels()
{
    // Type 3 shows no panel, type 1 no fleet map: values survive; unmatched ones come back -1 / 0.
    Bank bank;
    bank.trunkType = "3";
    bank.trunkSettings[TsStatusBit] = "1";
    bank.trunkSettings[TsEndCode] = "1";
    bank.trunkSettings[TsControlChannel] = "3";
    bank.trunkSettings[TsFleetmapPreset] = "12";
    // Field 5 holds "7" here but comes back as "1" after one show and store.
    bank.trunkSettings[5] = "7";
    TrunkControls c;
    show_trunk_bank(bank, c);
    store_trunk_bank(c, bank);
    QCOMPARE(bank.trunkSettings[TsStatusBit], QString("1"));
    QCOMPARE(bank.trunkSettings[TsEndCode], QString("1"));
    QCOMPARE(bank.trunkSettings[TsControlChannel], QString("3"));
    QCOMPARE(bank.trunkSettings[TsFleetmapPreset], QString("12"));
    QCOMPARE(bank.trunkSettings[5], QString("1"));
    // The end code and control channel have no matching choice for type 3. The controls show them
    // as -1, yet the stored texts are kept.
    QCOMPARE(c.endCode, -1);
    QCOMPARE(c.controlChannel, -1);

    // For type 1, a status bit that is not a number is stored as "0". Fields that were never set
    // are stored as "-1".
    Bank odd;
    odd.trunkType = "1";
    odd.trunkSettings[TsStatusBit] = "yes";
    odd.trunkSettings[TsControlChannel] = "5";
    TrunkControls d;
    show_trunk_bank(odd, d);
    store_trunk_bank(d, odd);
    QCOMPARE(odd.trunkSettings[TsStatusBit], QString("0"));
    QCOMPARE(odd.trunkSettings[TsEndCode], QString("-1"));
    QCOMPARE(odd.trunkSettings[TsControlChannel], QString("-1"));
    QCOMPARE(odd.trunkSettings[TsFleetmapPreset], QString("-1"));
}

// "None" leaves the block boxes untouched and stores preset 17. Showing that bank again selects
// nothing (-1), and storing from that state writes "-1".
void TestTrunking::fleetmapNoneComesBackUnselected()
{
    Bank bank;
    bank.trunkType = "2";
    TrunkControls c;
    show_trunk_bank(bank, c);
    c.blocks = blocks({"4", "4", "4", "4", "4", "4", "4", "4"});
    choose_fleetmap(c, FleetmapNone);
    QCOMPARE(c.blocks[0], QString("4")); // "None" leaves the boxes
    store_trunk_bank(c, bank);
    QCOMPARE(bank.trunkSettings[TsFleetmapPreset], QString("17"));
    TrunkControls again;
    show_trunk_bank(bank, again);
    QCOMPARE(again.fleetmap, -1);
    store_trunk_bank(again, bank);
    QCOMPARE(bank.trunkSettings[TsFleetmapPreset], QString("-1"));
}

// Type 8 with format "5" shows no format choice (-1), but the stored "5" survives the store.
void TestTrunking::edacsFormat()
{
    Bank sct;
    sct.trunkType = "8";
    sct.trunkSettings[TsEdacsIdFormat] = "5";
    TrunkControls c;
    show_trunk_bank(sct, c);
    QCOMPARE(c.edacsFormat, -1);
    store_trunk_bank(c, sct);
    QCOMPARE(sct.trunkSettings[TsEdacsIdFormat], QString("5"));

    Bank wide;
    wide.trunkType = "6";
    // The same controls are reused for a type 6 bank. The chosen format 1 is stored, and the
    // controls' format is reset to -1 afterwards.
    show_trunk_bank(wide, c);
    c.edacsFormat = 1;
    store_trunk_bank(c, wide);
    QCOMPARE(wide.trunkSettings[TsEdacsIdFormat], QString("1"));
    QCOMPARE(c.edacsFormat, -1);
}

// Showing a bank with no type writes "0" into the bank and selects type 0. An unknown type such as
// "12" is left in the bank and shows no selection.
void TestTrunking::typeStoredWhenShown()
{
    Bank empty;
    TrunkControls c;
    c.type = 4;
    show_trunk_bank(empty, c);
    QCOMPARE(empty.trunkType, QString("0"));
    QCOMPARE(c.type, 0);

    Bank odd;
    odd.trunkType = "12";
    show_trunk_bank(odd, c);
    QCOMPARE(odd.trunkType, QString("12"));
    QCOMPARE(c.type, -1);

    QCOMPARE(trunk_type_texts().size(), TrunkTypeCount);
    QCOMPARE(trunk_type_texts().at(2), QString("E1 - Motorola Type 1 "));
    QCOMPARE(fleetmap_texts().size(), 18);
    QCOMPARE(fleetmap_texts().at(17), QString("None"));
}

// Settings 0 to 7 and all trunkParams cells are emptied. The trunk type and settings 8 and 9 keep
// their values.
void TestTrunking::clearKeepsTypeAndReservedFields()
{
    Bank bank;
    bank.trunkType = "5";
    for (int f = 0; f < 10; ++f)
        bank.trunkSettings[size_t(f)] = QString::number(f + 1);
    bank.trunkParams[3][2] = "x";
    clear_trunk_settings(bank);
    QCOMPARE(bank.trunkType, QString("5"));
    for (int f = 0; f <= 7; ++f)
        QVERIFY(bank.trunkSettings[size_t(f)].isEmpty());
    QCOMPARE(bank.trunkSettings[8], QString("9"));
    QCOMPARE(bank.trunkSettings[9], QString("10"));
    QCOMPARE(bank.trunkParams[3][2], QString());
}

// A centered tag is trimmed, cut to 16 characters and padded on the left by half the room left
// over. For "Fire", (16-4)/2 gives 6 blanks, and for "Police", (16-6)/2 gives 5. A blank tag
// becomes empty.
void TestTrunking::tags_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("centered");
    QTest::addColumn<QString>("left");
    QTest::newRow("short") << "  Fire  "
                           << "      Fire"
                           << "Fire";
    QTest::newRow("odd") << "Police"
                         << "     Police"
                         << "Police";
    QTest::newRow("sixteen") << "ABCDEFGHIJKLMNOP"
                             << "ABCDEFGHIJKLMNOP"
                             << "ABCDEFGHIJKLMNOP";
    QTest::newRow("longer cut first") << "ABCDEFGHIJKLMNOPQR"
                                      << "ABCDEFGHIJKLMNOP"
                                      << "ABCDEFGHIJKLMNOP";
    QTest::newRow("fifteen") << "ABCDEFGHIJKLMNO"
                             << "ABCDEFGHIJKLMNO"
                             << "ABCDEFGHIJKLMNO";
    QTest::newRow("blank") << "   "
                           << ""
                           << "";
}

void TestTrunking::tags()
{
    QFETCH(QString, tag);
    QFETCH(QString, centered);
    QFETCH(QString, left);
    QCOMPARE(centered_tag(tag), centered);
    QCOMPARE(left_aligned_tag(tag), left);
}

// extraRows counts row breaks, not counting a trailing one. extraCols is the tab count divided by
// the row count, rounded half to even. Two tabs over two rows gives 1.
void TestTrunking::pasteExtent_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::newRow("one cell") << "100" << 0 << 0;
    QTest::newRow("one row") << "100\tA\tOn" << 0 << 2;
    QTest::newRow("trailing crlf") << "1\tA\r\n2\tB\r\n" << 1 << 1;
    QTest::newRow("half to even") << "1\t2\r3" << 1 << 0;       // 1 tab over 2 rows
    QTest::newRow("three halves") << "1\t2\t3\r4\t5" << 1 << 2; // 1.5 rounds to 2
    // A lone line break adds no row.
    QTest::newRow("lone crlf") << "\r\n" << 0 << 0;
    QTest::newRow("rows ended by LF") << "1\tA\n2\tB\n3\tC" << 2 << 1;
}

void TestTrunking::pasteExtent()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    QFETCH(int, cols);
    const PasteExtent e = paste_extent(text);
    QCOMPARE(e.extraRows, rows);
    QCOMPARE(e.extraCols, cols);
    // Sanitising drops the non-ASCII 0xE9 and keeps the line breaks and the tilde.
    QCOMPARE(sanitised_paste(QString::fromLatin1("a\r\nb\xe9~\nc")), QString("a\r\nb~\nc"));
}

void TestTrunking::commitCutsTagsAndQuotes()
{
    Memory mem;
    TalkgroupCopy copy = TalkgroupCopy::fromMemory(mem);
    // Each double quote becomes a blank and the tag is cut to 16 characters. That gives "A  quoted
    // tag t". The reserved field is passed through unchanged.
    copy.banks[3][7] = {"100", "A \"quoted\" tag that is long", "1", "0", "r"};
    write_talkgroup_copy(copy, mem);
    const TalkgroupEntry &e = mem.banks[3].talkgroups[7];
    QCOMPARE(e[TgTag], QString("A  quoted  tag t"));
    QCOMPARE(e[TgId], QString("100"));
    QCOMPARE(e[TgReserved], QString("r"));
}

// The last argument is the bank index. Lists are groups of ten entries, so list 1 is entries 11-20
// and list 4 is entries 41-50.
void TestTrunking::editrunkListCopyInActiveBank()
{
    Memory mem;
    Bank &b = mem.banks[2];
    for (int e = 1; e <= 100; ++e)
        b.talkgroups[size_t(e)] = {QString::number(e), "T" + QString::number(e), "0", "0", ""};
    for (int e = 41; e <= 50; ++e)
        b.talkgroups[size_t(e)][TgLockout] = "1";
    b.scanlistTags[1] = "List two";
    b.scanlistTags[4] = "List five";
    // Copying list 1 onto list 4 copies IDs, tags and the list's tag. The destination keeps its
    // own lockout "1", and the source stays as it was.
    QVERIFY(editrunk_apply(mem, EditScope::ActiveBank, EditKind::Lists, EditOp::Copy, 1, 4, 2));
    for (int p = 1; p <= 10; ++p) {
        QCOMPARE(b.talkgroups[size_t(40 + p)][TgId], QString::number(10 + p));
        QCOMPARE(b.talkgroups[size_t(40 + p)][TgTag], "T" + QString::number(10 + p));
        QCOMPARE(b.talkgroups[size_t(40 + p)][TgLockout], QString("1"));
        QCOMPARE(b.talkgroups[size_t(10 + p)][TgId], QString::number(10 + p));
    }
    QCOMPARE(b.scanlistTags[4], QString("List two"));

    // Moving list 4 to list 0 empties entries 41-50 and sets the source list's tag to a single
    // blank.
    QVERIFY(editrunk_apply(mem, EditScope::ActiveBank, EditKind::Lists, EditOp::Move, 4, 0, 2));
    QCOMPARE(b.talkgroups[41][TgId], QString());
    QCOMPARE(b.talkgroups[1][TgId], QString("11"));
    QCOMPARE(b.scanlistTags[4], QString(" "));
    QCOMPARE(b.scanlistTags[0], QString("List two"));

    const QStringList lists = editrunk_items(mem, EditScope::ActiveBank, EditKind::Lists, 2);
    QCOMPARE(lists.size(), 10);
    QCOMPARE(lists.at(0), QString("1: List two"));
    // Copying a list onto itself is refused.
    QVERIFY(!editrunk_apply(mem, EditScope::ActiveBank, EditKind::Lists, EditOp::Copy, 3, 3, 2));
}

void TestTrunking::editrunkIdsAcrossBanks()
{
    Memory mem;
    // Bank 1 entry 1 and bank 10 entry 100 are filled with distinct lockout and priority values.
    // The swap can then be seen to exchange only the ID and the tag.
    mem.banks[0].talkgroups[1] = {"100", "Fire", "1", "0", ""};
    mem.banks[9].talkgroups[100] = {"200", "Police", "0", "1", ""};
    mem.banks[0].scanlistTags[0] = "keep";
    // Item 999 is bank 10, entry 100.
    QVERIFY(editrunk_apply(mem, EditScope::AllBanks, EditKind::Ids, EditOp::Swap, 0, 999, 0));
    QCOMPARE(mem.banks[0].talkgroups[1], (TalkgroupEntry{"200", "Police", "1", "0", ""}));
    QCOMPARE(mem.banks[9].talkgroups[100], (TalkgroupEntry{"100", "Fire", "0", "1", ""}));
    // Across all banks there are 1000 ID items, each labelled with its bank and entry label. The
    // active-bank form of the label drops the bank prefix.
    const QStringList items = editrunk_items(mem, EditScope::AllBanks, EditKind::Ids, 0);
    QCOMPARE(items.size(), 1000);
    QCOMPARE(items.at(0), QString("Bank 1: 1 - 1 : 200 - Police"));
    QCOMPARE(items.at(999), QString("Bank 10: 0 - 0 : 100 - Fire"));
    QCOMPARE(editrunk_items(mem, EditScope::ActiveBank, EditKind::Ids, 9).at(99),
             QString("0 - 0 : 100 - Fire"));
    // Lists across banks: the list tags stay.
    QVERIFY(editrunk_apply(mem, EditScope::AllBanks, EditKind::Lists, EditOp::Move, 0, 15, 0));
    QCOMPARE(mem.banks[1].talkgroups[51][TgId], QString("200"));
    QCOMPARE(mem.banks[0].talkgroups[1][TgId], QString());
    QCOMPARE(mem.banks[0].scanlistTags[0], QString("keep"));
    // Item 100 is past the 100 list items, numbered 0 to 99, so the move is refused.
    QVERIFY(!editrunk_apply(mem, EditScope::AllBanks, EditKind::Lists, EditOp::Move, 0, 100, 0));
}

QTEST_GUILESS_MAIN(TestTrunking)
#include "tst_trunking.moc"
