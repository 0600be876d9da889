// The rules behind safe transfers: comparing two memories, what the scanner keeps of a send, and
// the backup files kept around every transfer.
#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/files/memory_diff.h"
#include "core/files/transfer_backup.h"
#include "core/memory/freq_rules.h"
#include "core/memory/radio_keeps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace jov;

namespace {

// Builds the memory most comparisons start from: every cell emptied, default bank names, channels
// reset as after reading a file, then a few channels in use, one trunk bank with a talkgroup and
// one search range.
Memory base_memory()
{
    Document doc;
    doc.empty_all_cells();
    doc.set_default_bank_names();
    reset_for_new_table(doc.mem); // empty channels as a file leaves them
    // doc.channel takes the channel number first and the bank index second, so this is bank index
    // 0, channel 5, reported as "Bank 1 channel 5".
    doc.channel(5, 0)[FieldFreq] = QStringLiteral("146.5200");
    // Channels in use, whose other cells the cases change (an empty channel has none to compare).
    doc.channel(100, 9)[FieldFreq] = QStringLiteral("155.5050");
    doc.channel(1, 3)[FieldFreq] = QStringLiteral("160.0000");
    // Bank indices count from 0 while the reports count from 1, so bank index 2 is "Bank 3".
    doc.bank(2).trunkType = QStringLiteral("2");
    doc.bank(2).talkgroups[24][TgId] = QStringLiteral("101-01");
    // Range index 6 is reported as "Search range 7".
    doc.mem.searchRanges[6] = {QStringLiteral("144.0000"), QStringLiteral("148.0000")};
    return doc.mem;
}

} // namespace

class TestTransferChecks : public QObject
{
    Q_OBJECT
private slots:
    void everyChangedCellIsReported();
    void valuesNotTheirForms();
    void scopeLimitsTheComparison();
    void channelsAsTheScannerKeepsThem();
    void trunkSettingsAsTheScannerKeepsThem_data();
    void trunkSettingsAsTheScannerKeepsThem();
    void bandPlansAndBlockCodes();
    void talkgroupsAsTheScannerKeepsThem_data();
    void talkgroupsAsTheScannerKeepsThem();
    void searchRangesAsTheScannerKeepsThem();
    void scopeOfATransfer();
    void backupNamesNeverReplaceAnother();
    void backupWriteFailureIsReported();
};

void TestTransferChecks::everyChangedCellIsReported()
{
    // One case: a label for failure messages, the single change to apply, and the place, field
    // name and old and new values the one difference must report.
    struct Case
    {
        const char *name;
        std::function<void(Memory &)> change;
        QString where, field, a, b;
    };
    // Bank names from set_default_bank_names read "Bank: n", and the trunk field name depends on
    // the bank type: bank index 2, type code 2, reports "block 3", while bank index 4 reports
    // "trunk_params 1,2".
    const QList<Case> cases = {
        {"channel frequency", [](Memory &m) { m.banks[0].channels[5][FieldFreq] = "146.5250"; },
         "Bank 1 channel 5", "freq", "146.5200", "146.5250"},
        {"channel comment", [](Memory &m) { m.banks[9].channels[100].comment = "note"; },
         "Bank 10 channel 100", "comment", "", "note"},
        {"channel car number", [](Memory &m) { m.banks[3].channels[1][FieldCarNo] = "7"; },
         "Bank 4 channel 1", "car_no", "", "7"},
        {"talkgroup lockout", [](Memory &m) { m.banks[2].talkgroups[24][TgLockout] = "1"; },
         "Bank 3 talkgroup 24", "lockout", "", "1"},
        {"talkgroup id", [](Memory &m) { m.banks[2].talkgroups[24][TgId] = "101-02"; },
         "Bank 3 talkgroup 24", "id", "101-01", "101-02"},
        {"trunk type", [](Memory &m) { m.banks[1].trunkType = "7"; }, "Bank 2 trunk", "type", "0",
         "7"},
        {"status bit", [](Memory &m) { m.banks[1].trunkSettings[TsStatusBit] = "1"; },
         "Bank 2 trunk", "status_bit", "", "1"},
        {"block code of a Type 1 bank", [](Memory &m) { m.banks[2].trunkParams[3][0] = "12"; },
         "Bank 3 trunk", "block 3", "", "12"},
        {"band plan of another bank", [](Memory &m) { m.banks[4].trunkParams[1][2] = "012.5"; },
         "Bank 5 trunk", "trunk_params 1,2", "", "012.5"},
        {"list tag", [](Memory &m) { m.banks[0].scanlistTags[2] = "Fire"; }, "Bank 1 list 3", "tag",
         "", "Fire"},
        {"bank name", [](Memory &m) { m.banks[7].name = "Air"; }, "Bank 8 name", "name", "Bank: 8",
         "Air"},
        {"search range end", [](Memory &m) { m.searchRanges[6][1] = "149.0000"; }, "Search range 7",
         "end", "148.0000", "149.0000"},
    };
    const Memory a = base_memory();
    // A memory compared with itself gives no differences.
    QVERIFY(compare_memories(a, a, CompareScope::everything()).isEmpty());
    for (const Case &c : cases) {
        // b is a fresh copy for each case, so the changes never add up.
        Memory b = a;
        c.change(b);
        const QList<MemoryDifference> d = compare_memories(a, b, CompareScope::everything());
        QVERIFY2(d.size() == 1, c.name);
        QCOMPARE(d[0].where(), c.where);
        QCOMPARE(d[0].field, c.field);
        QCOMPARE(d[0].a, c.a);
        QCOMPARE(d[0].b, c.b);
    }

    // Several differences come bank by bank, search ranges last, one printable line each.
    Memory b = a;
    b.searchRanges[0][0] = QStringLiteral("1");
    b.banks[3].channels[1][FieldTag] = QStringLiteral("B");
    b.banks[0].talkgroups[1][TgTag] = QStringLiteral("T");
    b.banks[0].channels[5][FieldDelay] = QStringLiteral("1");
    // Within a bank, channels come before talkgroups; each line is place, field, old and new value
    // joined by tabs, and an empty old value leaves two tabs together.
    QCOMPARE(difference_lines(compare_memories(a, b, CompareScope::everything())),
             QStringList({QStringLiteral("Bank 1 channel 5\tdelay\t\t1"),
                          QStringLiteral("Bank 1 talkgroup 1\ttag\t\tT"),
                          QStringLiteral("Bank 4 channel 1\ttag\t\tB"),
                          QStringLiteral("Search range 1\tstart\t\t1")}));
}

void TestTransferChecks::valuesNotTheirForms()
{
    // A document against its own before-send backup: the send wrote other forms of the same
    // values, and empty channels differ only in what no file keeps.
    Memory a = base_memory();
    // The id 123 here is compared below with 00123, a form with leading zeros.
    a.banks[2].talkgroups[30][TgId] = QStringLiteral("123");
    Memory b = a;
    for (int c = 1; c <= ChannelsPerBank; ++c) {
        Channel &ch = b.banks[0].channels[size_t(c)];
        // A channel is in use when its frequency reads above zero; its frequency is rewritten
        // through freq_text with a zero in front, and an unused one only gets mode 3.
        if (a.banks[0].channels[size_t(c)][FieldFreq].toDouble() > 0)
            ch[FieldFreq] = freq_text(ch[FieldFreq]).prepend(u'0');
        else
            ch[FieldMode] = QStringLiteral("3");
    }
    b.banks[2].talkgroups[30][TgId] = QStringLiteral("00123");
    // 0148.0000 and 148.0000 are the same range end.
    b.searchRanges[6][1] = QStringLiteral("0148.0000");
    QCOMPARE(difference_lines(compare_memories(a, b, CompareScope::everything())), QStringList());

    // Where the text is the data, a blank more is a difference; so is another frequency.
    b.banks[0].channels[5][FieldTag] = a.banks[0].channels[5][FieldTag] + u' ';
    // Bank 2 channel 2 was unused in a, so a frequency there is reported, after the bank 1 tag in
    // bank order.
    b.banks[1].channels[2][FieldFreq] = QStringLiteral("146.5250");
    const QList<MemoryDifference> d = compare_memories(a, b, CompareScope::everything());
    QCOMPARE(d.size(), 2);
    QCOMPARE(d[0].field, QStringLiteral("tag"));
    QCOMPARE(d[1].field, QStringLiteral("freq"));
    QCOMPARE(d[1].b, QStringLiteral("146.5250"));
}

void TestTransferChecks::scopeLimitsTheComparison()
{
    const Memory a = base_memory();
    Memory b = a;
    // One change of each kind a scope selects: a channel, a talkgroup, a trunk type, a list tag, a
    // bank name and a range start.
    b.banks[0].channels[5][FieldFreq] = QStringLiteral("0");
    b.banks[2].talkgroups[24][TgId].clear();
    b.banks[2].trunkType = QStringLiteral("0");
    b.banks[2].scanlistTags[0] = QStringLiteral("x");
    b.banks[4].name = QStringLiteral("x");
    b.searchRanges[6][0] = QStringLiteral("0");
    QCOMPARE(compare_memories(a, b, CompareScope::everything()).size(), 6);

    // A default-constructed CompareScope selects nothing, so no differences come back.
    CompareScope none;
    QVERIFY(compare_memories(a, b, none).isEmpty());
    CompareScope talkgroupsOnly;
    // Ticking only the talkgroups of bank index 2 reports its talkgroup and nothing else, not even
    // that bank's trunk type.
    talkgroupsOnly.talkgroups[2] = true;
    const auto d = compare_memories(a, b, talkgroupsOnly);
    QCOMPARE(d.size(), 1);
    QCOMPARE(d[0].where(), QStringLiteral("Bank 3 talkgroup 24"));
}

void TestTransferChecks::channelsAsTheScannerKeepsThem()
{
    Memory sent;
    Channel &c = sent.banks[0].channels[7];
    c[FieldFreq] = QStringLiteral("0453.00625"); // the padded form a send leaves
    c[FieldTag] = QStringLiteral("Police");
    c[FieldMode] = QStringLiteral("1");
    c[FieldTone] = QStringLiteral("12");
    c[FieldAttenuator] = QStringLiteral("1");
    c[FieldDelay] = QStringLiteral("1");
    c[FieldLockout] = QString();
    c[FieldTrunk] = QStringLiteral("1");
    c[FieldPriority] = QStringLiteral("0");
    c[FieldStep] = QStringLiteral("3");
    c.comment = QStringLiteral("kept only in files");
    sent.banks[9].channels[100][FieldFreq] = QStringLiteral("0000.0000"); // as checked: empty

    // radio_keeps returns the memory as reading the scanner back would give it after a send.
    const Memory kept = radio_keeps(sent);
    const Channel &k = kept.banks[0].channels[7];
    // The five-decimal padded frequency is cut to four decimals: 0453.00625 becomes 0453.0062.
    QCOMPARE(k[FieldFreq], QStringLiteral("0453.0062"));
    // Tag, mode, tone, car number and step come back empty, and so does the comment.
    for (int f : {FieldTag, FieldMode, FieldTone, FieldCarNo, FieldStep})
        QCOMPARE(k[f], QString());
    QCOMPARE(k.comment, QString());
    // An attenuator set to 1 comes back as 0, while delay 1 is kept.
    QCOMPARE(k[FieldAttenuator], QStringLiteral("0"));
    QCOMPARE(k[FieldDelay], QStringLiteral("1"));
    // An empty lockout comes back as "0".
    QCOMPARE(k[FieldLockout], QStringLiteral("0"));
    QCOMPARE(k[FieldTrunk], QStringLiteral("1"));
    QCOMPARE(k[FieldPriority], QStringLiteral("0"));
    QCOMPARE(kept.banks[9].channels[100][FieldFreq], QStringLiteral("0000.0000"));
}

void TestTransferChecks::trunkSettingsAsTheScannerKeepsThem_data()
{
    // The bank's type and settings (control channel, status bit, end code, EDACS ID format) as
    // sent, then as read back.
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("kept");
    // Type code 1 keeps control channel, status bit and end code, but the EDACS ID format becomes
    // 0.
    QTest::newRow("Type 2 with a plan")
        << QStringList{"1", "2", "1", "0", "1"} << QStringList{"1", "2", "1", "0", "0"};
    // Type code 3 comes back as code 1 with its settings kept.
    QTest::newRow("type 3 travels as Type 2")
        << QStringList{"3", "4", "0", "1", "0"} << QStringList{"1", "4", "0", "1", "0"};
    QTest::newRow("Type 1, plan Off")
        << QStringList{"2", "0", "1", "1", "0"} << QStringList{"2", "0", "1", "1", "0"};
    // Code 4 loses the control channel and the EDACS ID format but keeps status bit and end code.
    QTest::newRow("UHF: no plan field")
        << QStringList{"4", "3", "1", "1", "1"} << QStringList{"4", "0", "1", "1", "0"};
    // Code 6 keeps only the EDACS ID format.
    QTest::newRow("EDACS wide") << QStringList{"6", "3", "1", "1", "1"}
                                << QStringList{"6", "0", "0", "0", "1"};
    QTest::newRow("LTR") << QStringList{"7", "1", "1", "1", "1"}
                         << QStringList{"7", "0", "0", "0", "0"};
    // Code 0, and the unknown code 9, come back as code 0 with all four settings cleared.
    QTest::newRow("no system") << QStringList{"0", "1", "1", "1", "1"}
                               << QStringList{"0", "0", "0", "0", "0"};
    QTest::newRow("unknown code") << QStringList{"9", "1", "1", "1", "1"}
                                  << QStringList{"0", "0", "0", "0", "0"};
}

void TestTransferChecks::trunkSettingsAsTheScannerKeepsThem()
{
    QFETCH(QStringList, sent);
    QFETCH(QStringList, kept);
    Memory m;
    Bank &b = m.banks[4];
    b.trunkType = sent[0];
    // The four checked settings sit at slots 0, 1, 2 and 6; every other slot gets its own value
    // and must come back empty, as must the list tag.
    b.trunkSettings = {sent[1], sent[2], sent[3], "5", "6", "7", sent[4], "9", "10", "11"};
    b.scanlistTags[3] = QStringLiteral("Fire");
    const Memory keeps = radio_keeps(m);
    const Bank &k = keeps.banks[4];
    QCOMPARE(k.trunkType, kept[0]);
    QCOMPARE(k.trunkSettings[TsControlChannel], kept[1]);
    QCOMPARE(k.trunkSettings[TsStatusBit], kept[2]);
    QCOMPARE(k.trunkSettings[TsEndCode], kept[3]);
    QCOMPARE(k.trunkSettings[TsEdacsIdFormat], kept[4]);
    for (int i : {3, 4, 5, 7, 8, 9})
        QCOMPARE(k.trunkSettings[size_t(i)], QString());
    QCOMPARE(k.scanlistTags[3], QString());
}

void TestTransferChecks::bandPlansAndBlockCodes()
{
    Memory m;
    m.banks[0].trunkType = QStringLiteral("2");
    const char *codes[8] = {"4", "12", "0", "11", "3", "4", "4", "4"};
    // Bank index 0, type code 2, holds eight block codes, each of which comes back as two digits.
    for (int i = 0; i < 8; ++i)
        m.banks[0].trunkParams[size_t(i)][0] = QLatin1String(codes[i]);
    m.banks[1].trunkType = QStringLiteral("5");
    // Each plan row has its own form, and the empty third column is filled with zero in that row's
    // form.
    m.banks[1].trunkParams[0] = {"0406.0000", "0136.0000", ""};
    m.banks[1].trunkParams[1] = {"012.5", "025.0", ""};
    m.banks[1].trunkParams[2] = {"380", "12", ""};
    m.banks[2].trunkType = QStringLiteral("4"); // a UHF bank carries no plans
    m.banks[2].trunkParams[0] = {"0406.0000", "", ""};

    const Memory k = radio_keeps(m);
    const char *blocks[8] = {"04", "12", "00", "11", "03", "04", "04", "04"};
    for (int i = 0; i < 8; ++i)
        QCOMPARE(k.banks[0].trunkParams[size_t(i)][0], QLatin1String(blocks[i]));
    const TrunkParams &p = k.banks[1].trunkParams;
    // The frequencies lose their leading zero, so 0406.0000 comes back as 406.0000.
    QCOMPARE(p[0][0], QStringLiteral("406.0000"));
    QCOMPARE(p[1][0], QStringLiteral("012.5"));
    QCOMPARE(p[2][0], QStringLiteral("380"));
    QCOMPARE(p[0][1], QStringLiteral("136.0000"));
    // The second column takes its row's form, so 12 becomes 012.
    QCOMPARE(p[2][1], QStringLiteral("012"));
    QCOMPARE(p[0][2], QStringLiteral("000.0000"));
    QCOMPARE(p[1][2], QStringLiteral("000.0"));
    QCOMPARE(p[2][2], QStringLiteral("000"));
    // The bank with type code 4 comes back with an empty plan entry.
    QCOMPARE(k.banks[2].trunkParams[0][0], QString());
}

void TestTransferChecks::talkgroupsAsTheScannerKeepsThem_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("lockout");
    QTest::addColumn<QString>("keptId");
    QTest::addColumn<QString>("keptTag");
    QTest::addColumn<QString>("keptLockout");
    // In decimal types the tag comes back as the id padded with zeros to six digits while the id
    // keeps its form; lockout 1 stays 1 and lockout 0 comes back empty.
    QTest::newRow("decimal") << "1"
                             << "123"
                             << "1"
                             << "123"
                             << "000123"
                             << "1";
    QTest::newRow("one digit") << "5"
                               << "7"
                               << "0"
                               << "7"
                               << "000007"
                               << "";
    // A five-digit id also gains a zero in the id column, so 12345 becomes 012345.
    QTest::newRow("five digits keep a zero") << "1"
                                             << "12345"
                                             << "0"
                                             << "012345"
                                             << "012345"
                                             << "";
    QTest::newRow("type 3 reads as Type 2") << "3"
                                            << "4711"
                                            << "1"
                                            << "4711"
                                            << "004711"
                                            << "1";
    // Type code 4 with no id gives an empty id and tag, and even lockout 1 comes back empty.
    QTest::newRow("free decimal entry") << "4"
                                        << ""
                                        << "1"
                                        << ""
                                        << ""
                                        << "";
    QTest::newRow("Type 1") << "2"
                            << "101-01"
                            << "0"
                            << "101-01"
                            << "101-01"
                            << "";
    // A short id of this form is padded on the right with blanks to six characters, so "12-3"
    // becomes "12-3  ".
    QTest::newRow("short Type 1 padded with blanks") << "2"
                                                     << "12-3"
                                                     << "0"
                                                     << "12-3  "
                                                     << "12-3  "
                                                     << "";
    QTest::newRow("EDACS AFS") << "6"
                               << "1-1***"
                               << "1"
                               << "1-1***"
                               << "1-1***"
                               << "1";
    // Type code 6 pads a decimal id with zeros in the id column as well.
    QTest::newRow("EDACS decimal keeps the zeros") << "6"
                                                   << "121"
                                                   << "0"
                                                   << "000121"
                                                   << "000121"
                                                   << "";
    QTest::newRow("LTR") << "7"
                         << "001005"
                         << "0"
                         << "001005"
                         << "001005"
                         << "";
    // Type code 8 with no id comes back as six zeros in both id and tag.
    QTest::newRow("free EDACS SCT entry") << "8"
                                          << ""
                                          << "0"
                                          << "000000"
                                          << "000000"
                                          << "";
}

void TestTransferChecks::talkgroupsAsTheScannerKeepsThem()
{
    QFETCH(QString, type);
    QFETCH(QString, id);
    QFETCH(QString, lockout);
    QFETCH(QString, keptId);
    QFETCH(QString, keptTag);
    QFETCH(QString, keptLockout);
    Memory m;
    m.banks[3].trunkType = type;
    // The tag "Dispatch", the priority 1 and the last value "x" are written only to show they do
    // not come back.
    m.banks[3].talkgroups[57] = {id, QStringLiteral("Dispatch"), lockout, QStringLiteral("1"),
                                 QStringLiteral("x")};
    const Memory keeps = radio_keeps(m);
    const TalkgroupEntry &k = keeps.banks[3].talkgroups[57];
    QCOMPARE(k[TgId], keptId);
    QCOMPARE(k[TgTag], keptTag);
    QCOMPARE(k[TgLockout], keptLockout);
    QCOMPARE(k[TgPriority], QString()); // priority is not carried back
    QCOMPARE(k[TgReserved], QString());
}

void TestTransferChecks::searchRangesAsTheScannerKeepsThem()
{
    Memory m;
    m.searchRanges[0] = {"144.0000", "148.0000"};
    m.searchRanges[9] = {"1240.0000", "1296.0000"};
    const Memory k = radio_keeps(m);
    // Ranges come back with four integer digits, so 144.0000 becomes 0144.0000, while 1296.0000 is
    // unchanged.
    QCOMPARE(k.searchRanges[0][0], QStringLiteral("0144.0000"));
    QCOMPARE(k.searchRanges[0][1], QStringLiteral("0148.0000"));
    QCOMPARE(k.searchRanges[9][1], QStringLiteral("1296.0000"));
}

void TestTransferChecks::scopeOfATransfer()
{
    Memory m;
    m.banks[0].trunkType = QStringLiteral("0");
    m.banks[2].trunkType = QStringLiteral("2");
    m.banks[5].trunkType = QStringLiteral("1"); // not ticked
    m.searchRanges[0] = {"144.0000", "148.0000"};
    m.searchRanges[1] = {"0", "148.0000"}; // never sent
    // Only bank indices 0 and 2 are ticked; bank index 5 has a trunk type but is not selected.
    std::array<bool, RealBankCount> banks{};
    banks[0] = banks[2] = true;

    // With all three flags on, each ticked bank's channels and trunk settings are selected, names
    // never are, and talkgroups only where the bank has a system.
    CompareScope s = transfer_scope(m, banks, true, true, true);
    for (int b = 0; b < RealBankCount; ++b) {
        const bool ticked = b == 0 || b == 2;
        QCOMPARE(s.channels[size_t(b)], ticked);
        QCOMPARE(s.trunk[size_t(b)], ticked);
        QCOMPARE(s.talkgroups[size_t(b)], b == 2); // a bank without a system sends none
        QVERIFY(!s.names[size_t(b)]);
    }
    // Range 0 is selected; range 1, whose start is 0, is not.
    QCOMPARE(s.ranges[0], true);
    QCOMPARE(s.ranges[1], false);

    // With the first flag off channels are left out, and with the first and third both off so are
    // the ranges.
    s = transfer_scope(m, banks, false, true, false);
    QVERIFY(!s.channels[0] && s.trunk[0] && !s.ranges[0]);
    // With the second flag off both trunk settings and talkgroups are left out, even with the
    // third flag on.
    s = transfer_scope(m, banks, true, false, true);
    QVERIFY(s.channels[2] && !s.trunk[2] && !s.talkgroups[2]);
}

void TestTransferChecks::backupNamesNeverReplaceAnother()
{
    QTemporaryDir dir;
    const QDateTime when(QDate(2026, 12, 3), QTime(7, 5, 9));
    // The stamp has the same form as backup_file_name's: day, month, year, then time, joined by
    // underscores.
    QCOMPARE(backup_stamp(when), QStringLiteral("03_12_2026_07_05_09"));
    const QString folder = dir.filePath(QStringLiteral("backup"));
    const Memory mem = base_memory();

    QString first, second, error;
    // The backup folder does not exist yet, and the write still succeeds.
    QVERIFY(write_transfer_backup(mem, folder, transferbackup::beforeSend(), when, &first, &error));
    QVERIFY(
        write_transfer_backup(mem, folder, transferbackup::beforeSend(), when, &second, &error));
    QCOMPARE(first, folder + QStringLiteral("/before-send 03_12_2026_07_05_09.rsm"));
    // A second backup with the same stamp gets " (2)" before the extension rather than replacing
    // the first.
    QCOMPARE(second, folder + QStringLiteral("/before-send 03_12_2026_07_05_09 (2).rsm"));
    // The read kind puts "read" before the stamp, the send kind "before-send".
    QCOMPARE(transfer_backup_path(folder, transferbackup::read(), when),
             folder + QStringLiteral("/read 03_12_2026_07_05_09.rsm"));

    // The backup is the channel data file of the memory, and it opens.
    QFile f(second);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), channel_file_bytes(mem));
    Document back;
    back.empty_all_cells();
    // read_channel_file reports ok and gives back the used channel of bank 1.
    QVERIFY(read_channel_file(second, back.mem).ok);
    QCOMPARE(back.channel(5, 0)[FieldFreq], QStringLiteral("146.5200"));
}

void TestTransferChecks::backupWriteFailureIsReported()
{
    QTemporaryDir dir;
    // A file where the folder should be: the folder cannot be made.
    const QString blocker = dir.filePath(QStringLiteral("backup"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QString path, error;
    // The target folder would lie inside the blocking file, so it cannot be made and the write
    // fails with an error text.
    QVERIFY(!write_transfer_backup(base_memory(), blocker + QStringLiteral("/backup"),
                                   transferbackup::beforeSend(), QDateTime::currentDateTime(),
                                   &path, &error));
    QVERIFY(!error.isEmpty());
    // Nothing was written: the folder holds the blocking file alone, still a file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("backup")});
    QVERIFY(QFileInfo(blocker).isFile());
    // An empty folder path also fails.
    QVERIFY(!write_transfer_backup(base_memory(), QString(), transferbackup::read(),
                                   QDateTime::currentDateTime(), &path, &error));
}

QTEST_GUILESS_MAIN(TestTransferChecks)
#include "tst_transfer_checks.moc"
