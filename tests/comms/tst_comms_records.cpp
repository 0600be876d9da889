// Frames, send records and reply parsing of the scanner link, the link settings and the plan a
// transfer's progress is measured against.
#include "comms/frame.h"
#include "comms/link_settings.h"
#include "comms/records.h"
#include "comms/replies.h"
#include "comms/send_parts.h"
#include "comms/transfer_progress.h"
#include "core/settings/registry_store.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace jov;

// Qt Test cases that fix the byte-level contract of the scanner link: frames with a length, type,
// direction and checksum, the caret-separated send records built from Memory cells, and the
// parsers that turn reply text back into Memory. Many cases are data-driven, with a *_data slot
// adding rows that its partner slot fetches in the same column order. Several checks read cells
// back after building a record, because several builders rewrite the Memory cells they format.
// Later cases cover stored link settings, port choice, the time plan of a transfer under a Pacing,
// live progress, and the resume record kept after a stopped send.
class TestCommsRecords : public QObject
{
    Q_OBJECT
private slots:
    // Each name_data slot supplies the rows for the slot of the same name, which QtTest then runs
    // once per row.
    void wholeReplies_data();
    void wholeReplies();
    void resumePointAndCutOffText();
    void frames_data();
    void frames();
    void channelRecords_data();
    void channelRecords();
    void talkgroupIds_data();
    void talkgroupIds();
    void buildSendRecordsAndTrace();
    void trunkRecords_data();
    void trunkRecords();
    void chainSearchRecords();
    void channelAndTalkgroupReplies();
    void chainSearchReply();
    void trunkReplies_data();
    void trunkReplies();
    void readKeepsWhatDidNotArrive();
    void noisyRepliesCountAsNotReceived_data();
    void noisyRepliesCountAsNotReceived();
    void linkSettings();
    void pickPort_data();
    void pickPort();
    void plannedFrames_data();
    void plannedFrames();
    void plannedTransfers();
    void remainingTime_data();
    void remainingTime();
    void progressFollowsTheFrames();
};

// Expected frames are 0x81, a length byte equal to the payload size plus three, type, direction,
// payload, checksum and 0x0D. The checksum makes the bytes from length to checksum sum to a
// multiple of 256: for the first row 05+01+01+43+31 = 7B, so the checksum is 100-7B = 85. The
// empty payload row has 12 payload bytes and so length 0F.
void TestCommsRecords::frames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("dir");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("hex");
    QTest::newRow("request bank 1") << 1 << 1 << QByteArray("C1") << "81 05 01 01 43 31 85 0D";
    // 5 + 1 + 0 + 0x43 + 0xB7 = 0x100: the checksum is 0, not 256.
    QTest::newRow("checksum 0") << 1 << 0 << QByteArray("C\xB7") << "81 05 01 00 43 B7 00 0D";
    QTest::newRow("identify") << 17 << 0 << QByteArray(1, '\0') << "81 04 11 00 00 EB 0D";
    QTest::newRow("closing") << 18 << 0 << QByteArray(1, '\0') << "81 04 12 00 00 EA 0D";
    // An empty payload travels as "C10^F144.000".
    QTest::newRow("empty payload")
        << 1 << 0 << QByteArray() << "81 0F 01 00 43 31 30 5E 46 31 34 34 2E 30 30 30 51 0D";
}

void TestCommsRecords::frames()
{
    QFETCH(int, type);
    QFETCH(int, dir);
    QFETCH(QByteArray, payload);
    QFETCH(QString, hex);
    // hex_bytes renders a frame as upper-case hex pairs joined by single spaces, the form the rows
    // are written in.
    QCOMPARE(hex_bytes(build_frame(type, dir, payload)), hex);
    // These builders take no arguments, so every row re-checks them; they must equal build_frame
    // with type 17 or 18, direction 0 and one zero byte, as the identify and closing rows show.
    QCOMPARE(hex_bytes(identify_frame()), QStringLiteral("81 04 11 00 00 EB 0D"));
    QCOMPARE(hex_bytes(closing_frame()), QStringLiteral("81 04 12 00 00 EA 0D"));
}

// flags is four characters in the order delay, lockout, trunk, priority, and both 0 and x read as
// off. The record writes them as L (lockout), H (trunk), P (priority), D (delay), S when on and R
// when off, so 1100 gives LS^HR^PR^DS.
void TestCommsRecords::channelRecords_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("flags"); // delay, lockout, trunk, priority
    QTest::addColumn<QString>("record");
    QTest::addColumn<QString>("cellAfter");
    // The frequency goes out with four integer and four decimal digits, so 146.52 becomes
    // 0146.5200, and the cell is rewritten to the same form.
    QTest::newRow("bank 0 ch 5") << 5 << "146.52"
                                 << "1100"
                                 << "C5^F0146.5200^LS^HR^PR^DS"
                                 << "0146.5200";
    // Surrounding spaces are trimmed before formatting.
    QTest::newRow("trunk flag") << 101 << " 146.5200 "
                                << "1010"
                                << "C101^F0146.5200^LR^HS^PR^DS"
                                << "0146.5200";
    // The record keeps only four decimals, 453.00625 becoming 0453.0062, while the cell keeps all
    // five decimals and only gains the leading zero.
    QTest::newRow("6.25 kHz") << 1000 << "453.00625"
                              << "0001"
                              << "C1000^F0453.0062^LR^HR^PS^DR"
                              << "0453.00625";
    QTest::newRow("empty channel") << 7 << "0000.0000"
                                   << "0000"
                                   << "C7^F0000.0000^LR^HR^PR^DR"
                                   << "0000.0000";
    // Text that is not a number is not rejected: it is padded to the same nine-character width in
    // both the record and the cell.
    QTest::newRow("Empty text") << 8 << "Empty"
                                << "0000"
                                << "C8^FEmpty.000^LR^HR^PR^DR"
                                << "Empty.000";
    // Four integer digits already fill the width, so 1296.0125 passes through unchanged.
    QTest::newRow("1296 MHz") << 9 << "1296.0125"
                              << "xx11"
                              << "C9^F1296.0125^LR^HS^PS^DR"
                              << "1296.0125";
}

// channel_record takes the Channel by reference: besides returning the record it writes the
// normalised frequency back into FieldFreq, which the second comparison checks.
void TestCommsRecords::channelRecords()
{
    QFETCH(int, n);
    QFETCH(QString, freq);
    QFETCH(QString, flags);
    QFETCH(QString, record);
    QFETCH(QString, cellAfter);
    Channel ch;
    ch[FieldFreq] = freq;
    ch[FieldDelay] = flags.mid(0, 1);
    ch[FieldLockout] = flags.mid(1, 1);
    ch[FieldTrunk] = flags.mid(2, 1);
    ch[FieldPriority] = flags.mid(3, 1);
    QCOMPARE(channel_record(n, ch), record);
    QCOMPARE(ch[FieldFreq], cellAfter);
}

// Each trunk type has its own ID rule. Type 1 drops leading zeros, and an all-zero ID is sent
// empty for types 4, 6 and 7; type 5 is cut to six characters; type 2 must contain a dash or it is
// sent empty.
void TestCommsRecords::talkgroupIds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("sent");
    QTest::newRow("type 1 leading zeros") << 1 << "00123"
                                          << "123";
    QTest::newRow("type 4 zero") << 4 << "0"
                                 << "";
    QTest::newRow("type 5 cut to six") << 5 << "1234567"
                                       << "123456";
    QTest::newRow("type 2 without dash") << 2 << "1234"
                                         << "";
    QTest::newRow("type 2 block-fleet") << 2 << "100-12"
                                        << "100-12";
    // Type 6 IDs with a dash are padded with asterisks to six characters, 1-5 to 1-5*** and 01-05
    // to 01-05*; without a dash they are decimal and lose their leading zeros.
    QTest::newRow("type 6 short AFS") << 6 << "1-5"
                                      << "1-5***";
    QTest::newRow("type 6 AFS") << 6 << "01-05"
                                << "01-05*";
    QTest::newRow("type 6 decimal") << 6 << "0022"
                                    << "22";
    QTest::newRow("type 6 zero") << 6 << "000"
                                 << "";
    // Type 7 IDs shorter than six digits are widened to six in the forms these rows give, and a
    // full six-digit ID is kept as it is.
    QTest::newRow("type 7 one digit") << 7 << "5"
                                      << "001005";
    QTest::newRow("type 7 five digits") << 7 << "12345"
                                        << "012345";
    QTest::newRow("type 7 full ID kept") << 7 << "101254"
                                         << "101254";
    QTest::newRow("type 7 zero") << 7 << "000"
                                 << "";
    // Types 8 and 0 pass any text through untouched, spaces and dashes included.
    QTest::newRow("type 8 unchanged") << 8 << "1-2 x"
                                      << "1-2 x";
    QTest::newRow("type 0 unchanged") << 0 << "abc"
                                      << "abc";
}

void TestCommsRecords::talkgroupIds()
{
    QFETCH(int, type);
    QFETCH(QString, id);
    QFETCH(QString, sent);
    QCOMPARE(send_talkgroup_id(id, type), sent);
}

// build_send_records fills a channel record per channel number and a talkgroup record per entry
// across the banks, and returns a trace with one line per talkgroup record. Talkgroup index i
// belongs to group i/10+1, slot i%10+1, and to bank i/100, entry i%100+1: index 999 is I100^R10,
// bank 9, entry 100.
void TestCommsRecords::buildSendRecordsAndTrace()
{
    Memory mem;
    Bank &b0 = mem.banks[0];
    b0.trunkType = QStringLiteral("1");
    b0.talkgroups[1] = {QStringLiteral("00123"), QStringLiteral("Fire"), QStringLiteral("0"),
                        QStringLiteral("0"), QString()};
    b0.talkgroups[2] = {QString(), QString(), QStringLiteral("1"), QString(), QString()};
    Bank &b9 = mem.banks[9];
    b9.trunkType = QStringLiteral("7");
    b9.talkgroups[100] = {QStringLiteral("5"), QString(), QStringLiteral("1"), QStringLiteral("1"),
                          QString()};
    b9.channels[100][FieldFreq] = QStringLiteral("162.55");
    SendRecords rec;
    // Bank 3 has no trunk type, so its stale bankTrunk text must come back empty; the build
    // replaces old records instead of leaving them.
    rec.bankTrunk[3] = QStringLiteral("stale");
    const QByteArray trace = build_send_records(mem, rec);
    QCOMPARE(rec.talkgroup[0], QStringLiteral("I001^R01^E123^LR^PR"));
    // The build writes the sent form of each ID back into memory: 00123 becomes 123 here, and 5 in
    // bank 9 becomes 001005 below.
    QCOMPARE(b0.talkgroups[1][TgId], QStringLiteral("123"));
    QCOMPARE(rec.talkgroup[1], QStringLiteral("I001^R02"));
    QCOMPARE(rec.talkgroup[999], QStringLiteral("I100^R10^E001005^LS^PS"));
    QCOMPARE(b9.talkgroups[100][TgId], QStringLiteral("001005"));
    // Channel records are indexed from 1 by bank*100 + channel, so bank 9, channel 100 is C1000;
    // channel 1, never set, goes out as a zero frequency with every flag off.
    QCOMPARE(rec.channel[1000], QStringLiteral("C1000^F0162.5500^LR^HR^PR^DR"));
    QCOMPARE(rec.channel[1], QStringLiteral("C1^F0000.0000^LR^HR^PR^DR"));
    QCOMPARE(rec.bankTrunk[3], QString());
    // Each trace line ends in CR LF, so splitting on LF leaves a trailing empty piece: 1000 lines
    // give 1001 parts, each still ending in CR.
    const QList<QByteArray> lines = trace.split('\n');
    QCOMPARE(lines.size(), 1001); // 1000 CR LF lines
    // A trace line reads index /bank /group /slot /entry: record, with the group padded to three
    // digits and the slot to two.
    QCOMPARE(lines.at(0), QByteArray("0 /0 /001 /01 /1:I001^R01^E123^LR^PR\r"));
    QCOMPARE(lines.at(999), QByteArray("999 /9 /100 /10 /100:I100^R10^E001005^LS^PS\r"));

    // prepare_send leaves the trace in "sendtest433.txt", and says when it cannot.
    QTemporaryDir dir;
    // again already holds the rewritten IDs, which send unchanged under their types' rules, so the
    // file must match the first build's trace byte for byte.
    Memory again = mem;
    SendRecords rec2;
    QString error;
    QVERIFY(prepare_send(again, rec2, dir.path(), &error));
    QFile f(dir.filePath(QStringLiteral("sendtest433.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), trace);
    // A folder that does not exist makes the write fail: prepare_send returns false and its error
    // names the file, yet rec2 is still filled.
    QVERIFY(!prepare_send(again, rec2, dir.filePath(QStringLiteral("missing/folder")), &error));
    QVERIFY(error.contains(QLatin1String("sendtest433.txt")));
    QCOMPARE(rec2.talkgroup[0], QStringLiteral("I001^R01^E123^LR^PR")); // built all the same
}

// Each record starts with B and the bank index plus one, then H and a system code: empty or type 0
// gives N, types 1 and 3 M2, type 2 M1, type 4 M3, type 5 M4, type 6 E, type 7 L, type 8 ES. The
// status bit and end code become u and t, S for 1 and R for 0; a control channel appears as c only
// when it is set and not -1, and never for types 4 and 5 here.
void TestCommsRecords::trunkRecords_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>(
        "settings");                         // control channel, status bit, end code, edacs format
    QTest::addColumn<QStringList>("params"); // block codes or base/step/offset of three plans
    QTest::addColumn<int>("bank");
    QTest::addColumn<QString>("record");
    QTest::addColumn<QStringList>("stored");
    const QStringList none;
    QTest::newRow("type 0") << "0" << none << none << 0 << "B1^HN" << none;
    QTest::newRow("empty type") << "" << none << none << 0 << "B1^HN" << none;
    QTest::newRow("type 1 with plan")
        << "1" << QStringList{"3", "0", "1", ""} << none << 1 << "B2^HM2^LR^uR^tS^TS^c3" << none;
    QTest::newRow("type 1 no plan")
        << "1" << QStringList{"-1", "1", "0", ""} << none << 0 << "B1^HM2^LR^uS^tR^TS" << none;
    QTest::newRow("type 2 fleet map")
        << "2" << QStringList{"1", "1", "0", ""}
        << QStringList{"4", "4", "4", "4", "4", "4", "12", "12"} << 2
        << "B3^HM1^LR^uS^f0-4^f1-4^f2-4^f3-4^f4-4^f5-4^f6-12^f7-12^tR^TS^c1" << none;
    // Empty and 00 block codes go out as 0 and are stored back as 0, which the stored column
    // checks in the Bank after the call.
    QTest::newRow("type 2 zero blocks")
        << "2" << QStringList{"", "0", "0", ""} << QStringList{"", "00", "3", "", "", "", "", ""}
        << 0 << "B1^HM1^LR^uR^f0-0^f1-0^f2-3^f3-0^f4-0^f5-0^f6-0^f7-0^tR^TS"
        << QStringList{"0", "0", "3", "0", "0", "0", "0", "0"};
    QTest::newRow("type 3 travels as HM2")
        << "3" << QStringList{"0", "1", "1", ""} << none << 9 << "B10^HM2^LR^uS^tS^TS^c0" << none;
    QTest::newRow("type 4") << "4" << QStringList{"2", "1", "1", ""} << none << 4
                            << "B5^HM3^LR^uS^tS^TS" << none;
    // Type 5 plans: the base gets four integer and four decimal digits, the step three and one
    // (6.25 comes out as 006.2), and the offset loses its leading zeros (0380 to 380); empty parts
    // are sent and stored as zeros.
    QTest::newRow("type 5 band plans")
        << "5" << QStringList{"", "1", "0", ""}
        << QStringList{"136", "12.5", "0380", "150.1", "6.25", "", "", "", ""} << 5
        << "B6^HM4^LR^b0136.0000^s012.5^o380^b0150.1000^s006.2^o0^b0000.0000^s000.0^o0^uS^tR^TS"
        << QStringList{"0136.0000", "012.5",     "380",   "0150.1000", "006.2",
                       "0",         "0000.0000", "000.0", "0"};
    // The EDACS ID format is sent as e with D for 1 and A for 0; type 6 carries no u or t field.
    QTest::newRow("type 6 decimal IDs")
        << "6" << QStringList{"", "", "", "1"} << none << 6 << "B7^HE^LR^eD^TS" << none;
    QTest::newRow("type 6 AFS") << "6" << QStringList{"", "", "", "0"} << none << 6
                                << "B7^HE^LR^eA^TS" << none;
    QTest::newRow("type 7") << "7" << none << none << 7 << "B8^HL^LR^TS" << none;
    QTest::newRow("type 8") << "8" << none << none << 8 << "B9^HES^LR^TS" << none;
    // An unknown type yields only the bank marker and one caret.
    QTest::newRow("unknown type") << "9" << none << none << 3 << "B4^" << none;
}

// Type 5 rows fill trunkParams as [part][plan], the part cycling base, step, offset, so param i
// lands at [i%3][i/3]; the other types keep their eight block codes in one column, [i][0].
void TestCommsRecords::trunkRecords()
{
    QFETCH(QString, type);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, params);
    QFETCH(int, bank);
    QFETCH(QString, record);
    QFETCH(QStringList, stored);
    Bank b;
    b.trunkType = type;
    if (!settings.isEmpty()) {
        b.trunkSettings[TsControlChannel] = settings[0];
        b.trunkSettings[TsStatusBit] = settings[1];
        b.trunkSettings[TsEndCode] = settings[2];
        b.trunkSettings[TsEdacsIdFormat] = settings[3];
    }
    const bool plans = type == QLatin1String("5");
    for (int i = 0; i < params.size(); ++i) {
        if (plans)
            b.trunkParams[size_t(i % 3)][size_t(i / 3)] = params[i];
        else
            b.trunkParams[size_t(i)][0] = params[i];
    }
    // create_tsysdata takes the bank index from 0, and the record carries it plus one.
    QCOMPARE(create_tsysdata(b, bank), record);
    // Only rows with a stored list check the write-back; for the others this loop does nothing.
    for (int i = 0; i < stored.size(); ++i)
        QCOMPARE(plans ? b.trunkParams[size_t(i % 3)][size_t(i / 3)] : b.trunkParams[size_t(i)][0],
                 stored[i]);
}

// chain_search_record rewrites both range cells to three integer and four decimal digits and sends
// that form, so 0148.0000 loses its leading zero. A value with four integer digits is sent with
// three decimals, J10^W1240.000, while its cell keeps four.
void TestCommsRecords::chainSearchRecords()
{
    SearchRange r{QStringLiteral("144"), QStringLiteral("0148.0000")};
    QCOMPARE(chain_search_record(r, 1), QStringLiteral("J1^W144.0000^U148.0000"));
    QCOMPARE(r[0], QStringLiteral("144.0000"));
    QCOMPARE(r[1], QStringLiteral("148.0000"));
    // The 144 to 148 range counts as complete; the range starting at 0 below does not, although it
    // is still formatted.
    QVERIFY(chain_search_complete(r));
    SearchRange high{QStringLiteral("1240"), QStringLiteral("1296.0000")};
    QCOMPARE(chain_search_record(high, 10), QStringLiteral("J10^W1240.000^U1296.000"));
    QCOMPARE(high[1], QStringLiteral("1296.0000"));
    SearchRange open{QStringLiteral("0"), QStringLiteral("150")};
    chain_search_record(open, 2);
    QVERIFY(!chain_search_complete(open));
    QCOMPARE(open[0], QStringLiteral("000.0000")); // the form stays, the value does not change
}

// filter_freqs takes each C record found anywhere in the text, skipping frame bytes and junk
// between records. Channel number n maps to bank (n-1)/100, channel (n-1)%100+1, so C0101 is bank
// 1, channel 1.
void TestCommsRecords::channelAndTalkgroupReplies()
{
    Memory mem;
    mem.banks[0].channels[7][FieldTag] = QStringLiteral("Old");
    mem.banks[0].channels[7][FieldCarNo] = QStringLiteral("12");
    mem.banks[0].channels[8][FieldFreq] = QStringLiteral("160.0000");
    filter_freqs(
        QStringLiteral("xxC0007^F0155.4750^LR^HR^PS^DR\x0d\x81yyC0101^F0146.5200^LS^HS^PR^DS"),
        mem);
    // Flags map back S to 1 and R to 0; the attenuator, which the record does not carry, is set to
    // 0 and the tag is cleared.
    const Channel &c = mem.banks[0].channels[7];
    QCOMPARE(c[FieldFreq], QStringLiteral("0155.4750"));
    QCOMPARE(c[FieldPriority], QStringLiteral("1"));
    for (int f : {FieldDelay, FieldLockout, FieldTrunk, FieldAttenuator})
        QCOMPARE(c[f], QStringLiteral("0"));
    QCOMPARE(c[FieldTag], QString());
    QCOMPARE(c[FieldCarNo], QStringLiteral("12")); // not carried, left alone
    QCOMPARE(mem.banks[0].channels[8][FieldFreq],
             QStringLiteral("160.0000")); // no record: unchanged
    QCOMPARE(mem.banks[1].channels[1][FieldDelay], QStringLiteral("1"));
    QCOMPARE(mem.banks[1].channels[1][FieldTrunk], QStringLiteral("1"));

    // Trunk types decide how filter_ids keeps each ID, so they are set before parsing.
    mem.banks[1].trunkType = QStringLiteral("1");
    mem.banks[2].trunkType = QStringLiteral("2");
    mem.banks[3].trunkType = QStringLiteral("0");
    mem.banks[4].trunkType = QStringLiteral("8");
    // Group g, slot s maps to talkgroup index (g-1)*10+s-1, then bank index/100 and entry
    // index%100+1: I013^R04 is index 123, bank 1, entry 24.
    filter_ids(
        QStringLiteral("I013^R04^E004711^LS^PR I013^R05^E000000^LR^PR I021^R01^E0127-0^LR^PR "
                       "I022^R01^E000123^LR^PR I031^R01^E000123^LR^PR I041^R03^E000000^LR^PR"),
        mem);
    const TalkgroupEntry &e = mem.banks[1].talkgroups[24];
    // The ID follows the bank's type rule, losing leading zeros for type 1, while the tag keeps
    // the six digits as they came; an all-zero ID leaves both ID and tag empty.
    QCOMPARE(e[TgId], QStringLiteral("4711"));
    QCOMPARE(e[TgTag], QStringLiteral("004711"));
    QCOMPARE(e[TgLockout], QStringLiteral("1"));
    QCOMPARE(mem.banks[1].talkgroups[25][TgId], QString());
    QCOMPARE(mem.banks[1].talkgroups[25][TgTag], QString());
    // I021^R01 is index 200, bank 2, entry 1, and keeps its dashed ID; I022^R01 is entry 11, whose
    // 000123 has no dash and so stays empty.
    QCOMPARE(mem.banks[2].talkgroups[1][TgId], QStringLiteral("0127-0"));
    QCOMPARE(mem.banks[2].talkgroups[11][TgId], QString()); // type 1 needs a dash
    QCOMPARE(mem.banks[3].talkgroups[1][TgId], QString());  // type 0 keeps no IDs
    // Type 8 keeps the ID exactly as it came, even all zeros.
    QCOMPARE(mem.banks[4].talkgroups[3][TgId], QStringLiteral("000000"));
}

// parse_chain_search_reply takes each J record from the reply: Jn fills ranges[n-1] with its W and
// U values as they arrived, leading zero included, ignoring the frame bytes around them.
void TestCommsRecords::chainSearchReply()
{
    std::array<SearchRange, SearchRangeCount> ranges;
    ranges[4] = {QStringLiteral("406"), QStringLiteral("420")};
    parse_chain_search_reply(
        QStringLiteral("\x81\x1b\x05\x00J1^W0144.0000^U0148.0000\x12\x0dJ10^W1240.0000^U1300.0000"),
        ranges);
    QCOMPARE(ranges[0][0], QStringLiteral("0144.0000"));
    QCOMPARE(ranges[0][1], QStringLiteral("0148.0000"));
    QCOMPARE(ranges[9][0], QStringLiteral("1240.0000"));
    QCOMPARE(ranges[9][1], QStringLiteral("1300.0000"));
    QCOMPARE(ranges[4][0], QStringLiteral("406")); // no marker: kept
}

// parse_trunk_reply reads the type from the H code and the settings from u, t, c and e, S as 1 and
// R as 0, and fills any setting the reply lacks with 0; text with no B marker gives type 0.
void TestCommsRecords::trunkReplies_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("settings"); // control channel, status, end code, edacs
    QTest::addColumn<QStringList>("params");
    // The type 5 band plans are read from fixed positions in the reply, so the header is padded to
    // 67 characters to put them there; the values come out as the characters at those positions,
    // 136.0000 rather than 0136.0000.
    const QString head5 = QStringLiteral("....B6^HM4^LR^uS^tS^TS^").leftJustified(67, u' ');
    QTest::newRow("band plans at their offsets")
        << head5 + QStringLiteral(
                       "^b0136.0000^s012.5^o380^b0150.1000^s006.2^o400^b0000.0000^s000.0^o000^")
        << "5" << QStringList{"0", "1", "1", "0"}
        << QStringList{"136.0000", "012.5",    "380",   "150.1000", "006.2",
                       "400",      "000.0000", "000.0", "000"};
    // Type 2 block codes are placed by their f index, so f6 lands in the seventh slot and codes
    // the reply does not carry stay empty.
    QTest::newRow("type 2 blocks") << "....B3^HM1^LR^uR^f0-04^f1-04^f6-12^tR^TS^c4^"
                                   << "2" << QStringList{"4", "0", "0", "0"}
                                   << QStringList{"04", "04", "", "", "", "", "12", ""};
    // HM5 reads back as type 3, although type 3 is sent as HM2.
    QTest::newRow("HM5 is type 3") << "B1^HM5^LR^uR^tS^TS^"
                                   << "3" << QStringList{"0", "0", "1", "0"} << QStringList();
    QTest::newRow("EDACS decimal") << "B7^HE^LR^eD^TS^"
                                   << "6" << QStringList{"0", "0", "0", "1"} << QStringList();
    QTest::newRow("EDACS SCT") << "B7^HES^LR^TS^"
                               << "8" << QStringList{"0", "0", "0", "0"} << QStringList();
    QTest::newRow("LTR") << "B7^HL^LR^TS^"
                         << "7" << QStringList{"0", "0", "0", "0"} << QStringList();
    QTest::newRow("no marker") << "garbage"
                               << "0" << QStringList{"0", "0", "0", "0"} << QStringList();
}

// Params are compared only for types 5 and 2, the only rows that carry them, using the same
// [part][plan] layout as trunkRecords.
void TestCommsRecords::trunkReplies()
{
    QFETCH(QString, reply);
    QFETCH(QString, type);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, params);
    Bank b;
    parse_trunk_reply(reply, b);
    QCOMPARE(b.trunkType, type);
    QCOMPARE(b.trunkSettings[TsControlChannel], settings[0]);
    QCOMPARE(b.trunkSettings[TsStatusBit], settings[1]);
    QCOMPARE(b.trunkSettings[TsEndCode], settings[2]);
    QCOMPARE(b.trunkSettings[TsEdacsIdFormat], settings[3]);
    if (type == QLatin1String("5"))
        for (int i = 0; i < 9; ++i)
            QCOMPARE(b.trunkParams[size_t(i % 3)][size_t(i / 3)], params[i]);
    else if (type == QLatin1String("2"))
        for (int i = 0; i < 8; ++i)
            QCOMPARE(b.trunkParams[size_t(i)][0], params[i]);
}

// apply_read changes only what a reply arrived for: a bank reply rewrites the channels of that
// bank, a trunk reply that bank's trunk data, and a group reply the ten entries of that group. An
// empty ReadReplies must leave Memory equal to the copy taken before.
void TestCommsRecords::readKeepsWhatDidNotArrive()
{
    Memory mem;
    for (int b = 0; b < 3; ++b) {
        mem.banks[size_t(b)].trunkType = QStringLiteral("1");
        mem.banks[size_t(b)].scanlistTags[0] = QStringLiteral("List");
        for (int c = 1; c <= 100; ++c)
            mem.banks[size_t(b)].channels[size_t(c)][FieldFreq] = QStringLiteral("151.0000");
        for (int e = 1; e <= 100; ++e)
            mem.banks[size_t(b)].talkgroups[size_t(e)] = {QStringLiteral("77"), QStringLiteral("T"),
                                                          QStringLiteral("1"), QStringLiteral("1"),
                                                          QString()};
    }
    const Memory before = mem;
    ReadReplies r;
    QVERIFY(!r.anything());
    apply_read(mem, r);
    QVERIFY(mem == before);

    // banks[1] and trunk[2] are indexed by bank, and groups[3] carries group 3's records (I003);
    // C0105 goes to bank 1, channel 5.
    r.banks[1] = QStringLiteral("C0105^F0460.0000^LR^HR^PR^DS");
    r.trunk[2] = QStringLiteral("B3^HE^LR^eD^TS^");
    r.groups[3] = QStringLiteral("I003^R02^E000055^LR^PR");
    apply_read(mem, r);
    QCOMPARE(mem.banks[0].channels, before.banks[0].channels);
    QCOMPARE(mem.banks[1].channels[5][FieldFreq], QStringLiteral("0460.0000"));
    QCOMPARE(mem.banks[1].channels[6][FieldFreq], QStringLiteral("Empty")); // its bank's reply came
    QCOMPARE(mem.banks[1].channels[6][FieldTag], QString());
    QCOMPARE(mem.banks[2].channels, before.banks[2].channels);
    QCOMPARE(mem.banks[0].trunkType, QStringLiteral("1"));
    // The trunk reply HE with eD makes bank 2 type 6 and also clears its scan-list tag.
    QCOMPARE(mem.banks[2].trunkType, QStringLiteral("6"));
    QCOMPARE(mem.banks[2].scanlistTags[0], QString());
    QCOMPARE(mem.banks[2].talkgroups[5], before.banks[2].talkgroups[5]); // group not read
    // Group 3 is entries 21..30 of bank 0: emptied, then filled from the records that came.
    QCOMPARE(mem.banks[0].talkgroups[22][TgId], QStringLiteral("55"));
    // The read entry's lockout comes back empty for LR, not as 0.
    QCOMPARE(mem.banks[0].talkgroups[22][TgLockout], QString());
    QCOMPARE(mem.banks[0].talkgroups[21], (TalkgroupEntry{}));
    QCOMPARE(mem.banks[0].talkgroups[31], before.banks[0].talkgroups[31]);
}

// Each row puts one reply into one slot of ReadReplies and names the field it should reach.
void TestCommsRecords::noisyRepliesCountAsNotReceived_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reply");
    QTest::addColumn<QString>("value"); // what the field read gets; empty when the reply is dropped
    // A field ends at the next "^"; a record with a character no field can hold spoils its reply.
    QTest::newRow("channel, clean") << "bank"
                                    << "C0105^F0460.0000^LR^HR^PR^DS"
                                    << "0460.0000";
    // A short but clean field is accepted as it came, without padding.
    QTest::newRow("channel, short field") << "bank"
                                          << "C0105^F460.00^LR^HR^PR^DS"
                                          << "460.00";
    QTest::newRow("channel, line break") << "bank"
                                         << "C0105^F0460\n0000^LR^HR^PR^DS"
                                         << "";
    QTest::newRow("channel, quote") << "bank"
                                    << "C0105^F0460\"0000^LR^HR^PR^DS"
                                    << "";
    QTest::newRow("channel, comma") << "bank"
                                    << "C0105^F0460,0000^LR^HR^PR^DS"
                                    << "";
    QTest::newRow("channel, NUL") << "bank" << QStringLiteral("C0105^F0460") + QChar(0) + "0000^LR"
                                  << "";
    QTest::newRow("channel, control") << "bank"
                                      << "C0105^F04\x14.0000^LR^HR^PR^DS"
                                      << "";
    QTest::newRow("talkgroup, clean") << "group"
                                      << "I003^R02^E000055^LR^PR"
                                      << "55";
    QTest::newRow("talkgroup, dash") << "group"
                                     << "I003^R02^E0127-0^LR^PR"
                                     << "0127-0";
    // An entry without an ID: the frame bytes after the record are no ID.
    QTest::newRow("talkgroup, no ID field") << "group"
                                            << "I003^R02\x12\x0d\x81\x09"
                                            << "-";
    QTest::newRow("talkgroup, comma") << "group"
                                      << "I003^R02^E00,055^LR^PR"
                                      << "";
    QTest::newRow("talkgroup, control") << "group"
                                        << "I003^R02^E00\x1d"
                                           "055^LR^PR"
                                        << "";
    QTest::newRow("chain, clean") << "chain"
                                  << "J1^W0144.0000^U0148.0000"
                                  << "0148.0000";
    QTest::newRow("chain, quote") << "chain"
                                  << "J1^W0144.0000^U01\"8.0000"
                                  << "";
    QTest::newRow("trunk, clean") << "trunk"
                                  << "B3^HM1^LR^uR^f0-04^f1-4^tR^TS^c4^"
                                  << "4";
    QTest::newRow("trunk, block code") << "trunk"
                                       << "B3^HM1^LR^uR^f0-0\n^tR^TS^c4^"
                                       << "";
}

// readable_replies lists each reply it finds spoiled in dropped; the test runs it before
// apply_read and expects a dropped reply to leave mem exactly as before and a kept one to set the
// named field.
void TestCommsRecords::noisyRepliesCountAsNotReceived()
{
    QFETCH(QString, kind);
    QFETCH(QString, reply);
    QFETCH(QString, value);
    Memory mem;
    // Prior values are set so that an applied reply visibly changes the chosen field and a dropped
    // one visibly does not.
    mem.banks[0].trunkType = QStringLiteral("1");
    mem.banks[2].trunkType = QStringLiteral("4");
    mem.banks[1].channels[5][FieldFreq] = QStringLiteral("151.0000");
    mem.banks[0].talkgroups[22][TgId] = QStringLiteral("77");
    mem.searchRanges[0][1] = QStringLiteral("0136.0000");
    const Memory before = mem;
    ReadReplies r;
    QString *field = nullptr;
    if (kind == QLatin1String("bank")) {
        r.banks[1] = reply;
        field = &mem.banks[1].channels[5][FieldFreq];
    } else if (kind == QLatin1String("group")) {
        r.groups[3] = reply;
        field = &mem.banks[0].talkgroups[22][TgId];
    } else if (kind == QLatin1String("chain")) {
        r.chain = reply;
        field = &mem.searchRanges[0][1];
    } else {
        r.trunk[2] = reply;
        field = &mem.banks[2].trunkParams[1][0]; // "4^" ends at the "^"
    }
    QStringList dropped;
    readable_replies(r, &dropped);
    apply_read(mem, r);
    // A non-empty value means nothing may be dropped, and an empty one means the reply must be.
    QCOMPARE(dropped.isEmpty(), !value.isEmpty());
    if (value.isEmpty())
        QVERIFY(mem == before); // as if the reply had not come
    else
        QCOMPARE(*field, value == QLatin1String("-") ? QString() : value);
}

// LinkSettings::load reads each key from the store and falls back to a default when it is absent:
// port 1, autodetect on, delay1 250, DTR on, RTS off, 9600,n,8,2, bank 10 and option 3 ticked,
// backup before send on, verify after send off.
void TestCommsRecords::linkSettings()
{
    QTemporaryDir dir;
    RegistryStore reg = RegistryStore::onFile(dir.filePath(QStringLiteral("reg.ini")));
    LinkSettings d = LinkSettings::load(reg);
    QCOMPARE(d.comport, 1);
    QVERIFY(d.autodetect);
    QCOMPARE(d.delay1, 250);
    QVERIFY(d.dtr);
    QVERIFY(!d.rts);
    QCOMPARE(d.portSettings(), QStringLiteral("9600,n,8,2"));
    QVERIFY(d.banksel[9] && d.optionsel[2]);
    QVERIFY(d.backupBeforeSend);
    QVERIFY(!d.verifyAfterSend);

    // Every stored value carries a trailing x: load reads the leading number and then applies its
    // own limits, as the checks below show.
    const struct
    {
        const char *key;
        const char *stored;
    } values[] = {{"comport", "25x"},    {"autodetect", "2x"}, {"delay1", "10x"},
                  {"stopbit", "1x"},     {"banksel4", "5x"},   {"optionsel1", "0x"},
                  {"rts_setting1", "1x"}};
    for (const auto &v : values)
        reg.write_registry_value(QString::fromLatin1(v.key), QString::fromLatin1(v.stored));
    LinkSettings s = LinkSettings::load(reg);
    // 25 is outside the accepted port range, so load falls back to port 1, as clamp_port_number
    // does below.
    QCOMPARE(s.comport, 1);
    // Only a stored 1 counts as set: 2 turns autodetect off and 5 and 0 turn their ticks off,
    // while 1 turns RTS on.
    QVERIFY(!s.autodetect);
    // delay1 is held within limits: 10 comes out as 25 and 5000 below as 1000.
    QCOMPARE(s.delay1, 25);
    QCOMPARE(s.portSettings(), QStringLiteral("9600,n,8,1"));
    QVERIFY(!s.banksel[4]);
    QVERIFY(!s.optionsel[1]);
    QVERIFY(s.rts);
    reg.write_registry_value(QStringLiteral("delay1"), QStringLiteral("5000x"));
    QCOMPARE(LinkSettings::load(reg).delay1, 1000);

    // save writes numbers and ticks back as plain text, 14 for the port and 0 for a cleared tick.
    s.comport = 14;
    s.comdevice = QStringLiteral("/dev/ttyUSB0");
    s.save(reg);
    QCOMPARE(reg.read_registry_value(QStringLiteral("comport"), QStringLiteral("x")),
             QStringLiteral("14"));
    QCOMPARE(reg.read_registry_value(QStringLiteral("comdevice"), QStringLiteral("x")),
             QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(reg.read_registry_value(QStringLiteral("banksel4"), QStringLiteral("x")),
             QStringLiteral("0"));
    QCOMPARE(clamp_port_number(QStringLiteral("25")), 1);
    QCOMPARE(clamp_port_number(QStringLiteral("ab")), 1);
    QCOMPARE(clamp_port_number(QStringLiteral("19")), 19);

    // The safety ticks of a send are kept like the others.
    s.backupBeforeSend = false;
    s.verifyAfterSend = true;
    s.save(reg);
    QCOMPARE(reg.read_registry_value(QStringLiteral("backupsend"), QStringLiteral("x")),
             QStringLiteral("0"));
    const LinkSettings again = LinkSettings::load(reg);
    QVERIFY(!again.backupBeforeSend);
    QVERIFY(again.verifyAfterSend);
}

// The option is a 0-based list choice, so option 2 is port 3 and option 7 port 8, and the typed
// text is ignored for them. Option 8 reads the typed text, trimmed, as a port number, giving port
// 1 for anything out of range, empty or not a number.
void TestCommsRecords::pickPort_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("device");
    QTest::newRow("com3 ignores the box") << 2 << "/dev/ttyS9" << 3 << "";
    QTest::newRow("com8") << 7 << "" << 8 << "";
    QTest::newRow("other: a number") << 8 << " 12 " << 12 << "";
    QTest::newRow("other: 25 is port 1") << 8 << "25" << 1 << "";
    QTest::newRow("other: 0 is port 1") << 8 << "0" << 1 << "";
    QTest::newRow("other: letters are port 1") << 8 << "abc" << 1 << "";
    QTest::newRow("other: empty is port 1") << 8 << "" << 1 << "";
#ifndef Q_OS_WIN
    QTest::newRow("other: a device path") << 8 << " /dev/ttyUSB0" << 1 << "/dev/ttyUSB0";
#endif
}

void TestCommsRecords::pickPort()
{
    QFETCH(int, option);
    QFETCH(QString, typed);
    QFETCH(int, number);
    QFETCH(QString, device);
    const PortPick p = pick_port(option, typed);
    QCOMPARE(p.number, number);
    QCOMPARE(p.device, device);
}

namespace {
// Round Pacing values let the planned times below be written as sums: 100 between records, 1000
// for detection, 500 per stage and per poll, 250 between banks.
Pacing round_pacing()
{
    Pacing p;
    p.delay1Ms = 100;
    p.detectWaitMs = 1000;
    p.stageWaitMs = 500;
    p.bankGapMs = 250;
    p.pollMs = 500;
    return p;
}
} // namespace

// planned_frame_ms charges each outgoing frame by its payload. Chain-search and trunk records and
// requests cost 500; a channel or talkgroup record costs 100, plus 250 when it is the first of its
// bank, such as C201 or I011^R01 (bank 1, entry 1). A channel bank request adds two 500s around
// the 3310-byte reply time, a group request 250 and 500 around the 283-byte one; text that is no
// record costs nothing.
void TestCommsRecords::plannedFrames_data()
{
    // 3310 bytes at 872 bytes/s take 3795 ms, 283 bytes 324 ms.
    QTest::addColumn<bool>("request");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("chain-search record") << false << "J1^W144.0000^U148.0000" << qint64(500);
    QTest::newRow("trunk record") << false << "B3^HM2^LR^uS^tR^TS^c1" << qint64(500);
    QTest::newRow("first channel of a bank")
        << false << "C201^F0146.5200^LR^HR^PR^DR" << qint64(350);
    QTest::newRow("next channel") << false << "C202^F0146.5200^LR^HR^PR^DR" << qint64(100);
    QTest::newRow("first talkgroup of a bank") << false << "I011^R01^E123^LR^PR" << qint64(350);
    QTest::newRow("free talkgroup") << false << "I011^R02" << qint64(100);
    QTest::newRow("chain-search request") << true << "J1" << qint64(500);
    QTest::newRow("trunk request") << true << "B10" << qint64(500);
    QTest::newRow("channel bank request") << true << "C901" << qint64(500 + 3795 + 500);
    QTest::newRow("talkgroup group request") << true << "I37" << qint64(250 + 324 + 500);
    QTest::newRow("log line") << true << "Reading trunk" << qint64(0);
    QTest::newRow("closing line") << false << "stop comss" << qint64(0);
}

void TestCommsRecords::plannedFrames()
{
    QFETCH(bool, request);
    QFETCH(QString, payload);
    QFETCH(qint64, ms);
    QCOMPARE(planned_frame_ms(request, payload, round_pacing()), ms);
}

// planned_transfer_ms sums frame costs over a whole session for banks 1 and 2 (indices 0 and 1),
// of which only index 0 is trunked. A send plans talkgroups only for the trunked bank, while a
// read plans ten group requests per selected bank, 20 here.
void TestCommsRecords::plannedTransfers()
{
    const Pacing p = round_pacing();
    Memory mem;
    mem.banks[0].trunkType = QStringLiteral("1");
    // Range 0 is complete and range 1 starts at 0, so a send has one range record; a read asks
    // once for all ranges.
    mem.searchRanges[0] = {QStringLiteral("144"), QStringLiteral("148")};
    mem.searchRanges[1] = {QStringLiteral("0"), QStringLiteral("148")};
    CommSession::Selection sel;
    sel.banks.fill(false);
    sel.banks[0] = sel.banks[1] = true;
    const qint64 fixed = 2 * 1000 + 500; // detection and the closing sequence
    // Sending a bank costs one bank gap plus 100 records at delay1: 250 + 100*100 = 10250.
    const qint64 bank = 250 + 100 * 100;
    // One complete range, two trunk records, two channel banks, the talkgroups of bank 1 only.
    QCOMPARE(planned_transfer_ms(CommSession::Kind::Send, sel, mem, p),
             fixed + 500 + 2 * 500 + 2 * bank + bank);
    // One request for all ranges, two trunk requests, two banks, twenty groups.
    QCOMPARE(planned_transfer_ms(CommSession::Kind::Read, sel, mem, p),
             fixed + 500 + 2 * 500 + 2 * (500 + 3795 + 500) + 20 * (250 + 324 + 500));
    // With trunk and chain off, the send plan drops the range record, both trunk records and also
    // bank index 0's talkgroups, leaving the fixed part and the two channel banks.
    sel.trunk = sel.chain = false;
    QCOMPARE(planned_transfer_ms(CommSession::Kind::Send, sel, mem, p), fixed + 2 * bank);
}

// estimate_remaining_ms returns the plan minus what is done until enough is done to judge the
// pace, then scales what is left by elapsed over done: 25000 done in 50000 leaves 75000 * 2 =
// 150000, and 5000 done in 500 leaves 5000 / 10 = 500. remaining_text shows minutes and two-digit
// seconds, and 500 ms shows as 0:01.
void TestCommsRecords::remainingTime_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing done yet: the plan")
        << qint64(60000) << qint64(0) << qint64(0) << qint64(60000) << "1:00";
    // 4000 of 100000 is too little to trust the pace, so the answer is 100000 - 4000 = 96000
    // despite the slow 9000 ms.
    QTest::newRow("too little done to judge the pace")
        << qint64(100000) << qint64(4000) << qint64(9000) << qint64(96000) << "1:36";
    QTest::newRow("on plan") << qint64(100000) << qint64(50000) << qint64(50000) << qint64(50000)
                             << "0:50";
    QTest::newRow("twice as slow")
        << qint64(100000) << qint64(25000) << qint64(50000) << qint64(150000) << "2:30";
    QTest::newRow("faster than planned")
        << qint64(10000) << qint64(5000) << qint64(500) << qint64(500) << "0:01";
    // Running past the plan gives 0, not a negative time.
    QTest::newRow("done") << qint64(10000) << qint64(10000) << qint64(12000) << qint64(0) << "0:00";
}

void TestCommsRecords::remainingTime()
{
    QFETCH(qint64, total);
    QFETCH(qint64, done);
    QFETCH(qint64, elapsed);
    QFETCH(qint64, remaining);
    QFETCH(QString, text);
    QCOMPARE(estimate_remaining_ms(total, done, elapsed), remaining);
    QCOMPARE(remaining_text(remaining), text);
}

// TransferProgress credits planned time as the session goes: linkOpened adds detection, 2 * 1000 =
// 2000 here, and C1's cost of 350 (first record of a bank) is credited only when C2 goes out.
void TestCommsRecords::progressFollowsTheFrames()
{
    const Pacing p = round_pacing();
    TransferProgress t;
    t.begin(2000 + 350 + 100 + 500, p);
    t.linkOpened();
    QCOMPARE(t.doneMs(), 2000);
    t.frame(false, QStringLiteral("C1^F0146.5200^LR^HR^PR^DR"));
    QCOMPARE(t.doneMs(), 2000); // a frame counts once the next one goes out
    t.frame(false, QStringLiteral("C2^F0146.5200^LR^HR^PR^DR"));
    QCOMPARE(t.doneMs(), 2350);
    t.frame(false, QStringLiteral("stop comss"));
    QCOMPARE(t.doneMs(), 2350);
    // transferEnded sets done to the planned total, and a second call keeps permille at 1000.
    t.transferEnded();
    QCOMPARE(t.doneMs(), t.totalMs());
    QCOMPARE(t.permille(), 1000);
    t.transferEnded(); // never past the plan
    QCOMPARE(t.permille(), 1000);
}

// A reply of bank 2 (channels 101..200) or of group 7 as the scanner frames it, written out here
// with literal record forms.
static QString bank_reply(int b)
{
    QString out;
    // Channel numbers run from b*100+1, four digits wide; each record is wrapped in the same fixed
    // bytes before it and a fixed byte and CR after it, for every record alike.
    for (int n = b * 100 + 1; n <= b * 100 + 100; ++n)
        out += QStringLiteral("\x81\x21\x01\x00"
                              "C%1^F0146.5200^LS^HR^PR^DR\x55\r")
                   .arg(n, 4, 10, QLatin1Char('0'));
    return out;
}

static QString group_reply(int g)
{
    QString out;
    for (int s = 1; s <= 10; ++s)
        out += s % 2 ? QStringLiteral("\x81\x19\x04\x00I%1^R%2^E000123^LR^PR\x44\r")
                           .arg(g, 3, 10, QLatin1Char('0'))
                           .arg(s, 2, 10, QLatin1Char('0'))
                     : QStringLiteral("\x81\x0b\x04\x00I%1^R%2\x44\r")
                           .arg(g, 3, 10, QLatin1Char('0'))
                           .arg(s, 2, 10, QLatin1Char('0'));
    return out;
}

// Each row replaces one exact substring of a built reply with another; an empty from leaves the
// reply as built.
void TestCommsRecords::wholeReplies_data()
{
    QTest::addColumn<bool>("bank"); // a channel bank reply, else a talkgroup group reply
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("whole");
    QTest::newRow("bank, as sent") << true << ""
                                   << "" << true;
    // One byte XOR 0x24, as a noisy line (and pro433-sim --garble) spoils it.
    QTest::newRow("bank, flag letter") << true << "C0150^F0146.5200^LS"
                                       << "C0150^F0146.5200^Lw" << false;
    QTest::newRow("bank, marker") << true << "C0177^F"
                                  << "g0177^F" << false;
    QTest::newRow("bank, separator") << true << "C0112^F0146.5200^LS^HR"
                                     << "C0112^F0146.5200^LSzHR" << false;
    QTest::newRow("bank, digit") << true << "C0199^F0146.52"
                                 << "C0199^F0146.5\x16" << false;
    // Changing the byte after a record leaves the reply whole, so the checks look only at the
    // record text.
    QTest::newRow("bank, frame byte") << true << "C0120^F0146.5200^LS^HR^PR^DR\x55"
                                      << "C0120^F0146.5200^LS^HR^PR^DR\x71" << true;
    // Deleting channel 200's record leaves bank 1's reply one record short.
    QTest::newRow("bank, record missing") << true << "C0200^F0146.5200^LS^HR^PR^DR"
                                          << "" << false;
    QTest::newRow("group, as sent") << false << ""
                                    << "" << true;
    QTest::newRow("group, ID field letter") << false << "I007^R03^E"
                                            << "I007^R03^a" << false;
    QTest::newRow("group, lockout letter") << false << "I007^R05^E000123^LR"
                                           << "I007^R05^E000123^Lv" << false;
    // Deleting slot 10 leaves group 7's reply one record short.
    QTest::newRow("group, slot missing") << false << "I007^R10"
                                         << "" << false;
}

void TestCommsRecords::wholeReplies()
{
    QFETCH(bool, bank);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, whole);
    QString reply = bank ? bank_reply(1) : group_reply(7);
    if (!from.isEmpty()) {
        // The substring must occur exactly once, so the change hits a single record.
        QVERIFY2(reply.count(from) == 1, qPrintable(from));
        reply.replace(from, to);
    }
    // channel_bank_reply_whole and group_reply_whole take the bank or group number the reply must
    // belong to and want every record of it present and intact.
    QCOMPARE(bank ? channel_bank_reply_whole(reply, 1) : group_reply_whole(reply, 7), whole);
    // A reply of another bank or group is not this one's.
    QVERIFY(!(bank ? channel_bank_reply_whole(reply, 2) : group_reply_whole(reply, 8)));
}

// remaining_parts gives what a send stopped at a SendPosition still has to do, in send order:
// search ranges, trunk settings, channels bank by bank, then talkgroups; cut_off_text describes
// the same split in words.
void TestCommsRecords::resumePointAndCutOffText()
{
    using Stage = SendPosition::Stage;
    // The arrays are indexed from 0, while the texts count banks from 1.
    std::array<bool, RealBankCount> banks{};
    banks[1] = banks[2] = banks[6] = true; // banks 2, 3 and 7
    const SendParts all = SendParts::of(banks, true, true, true);

    // Stopped in bank 3's channels: the search ranges and every trunk setting went, bank 2's
    // channels went; bank 3's channels go again from their first record.
    const SendPosition pos{Stage::Channels, 2, 40};
    SendParts rest = remaining_parts(all, pos);
    QVERIFY(!rest.chain);
    QCOMPARE(rest.trunk, (std::array<bool, RealBankCount>{}));
    QVERIFY(!rest.channels[1] && rest.channels[2] && rest.channels[6]);
    QCOMPARE(rest.talkgroups, all.talkgroups);
    QCOMPARE(cut_off_text(all, pos).section(u'\n', 1, 2),
             QStringLiteral("On the scanner now: search ranges, banks 2, 3, 7 trunk settings, "
                            "bank 2 channels, bank 3 channels 1 to 40.\n"
                            "Not sent (the scanner still holds its old data there): banks 3, 7 "
                            "channels, banks 2, 3, 7 talkgroups."));
    // Done leaves nothing, while stopping in the first stage leaves everything.
    QVERIFY(remaining_parts(all, {Stage::Done, 10, 0}).empty());
    QCOMPARE(remaining_parts(all, {Stage::Chain, 0, 3}), all);
    // Stopped in bank 7's talkgroups: only that bank's talkgroups remain, and its channels count
    // as sent.
    rest = remaining_parts(all, {Stage::Talkgroups, 6, 12});
    QVERIFY(rest.talkgroups[6] && !rest.talkgroups[2] && !rest.channels[6]);

    // The record keeps all of it, and a record in another form is none.
    QTemporaryDir dir;
    ResumeRecord r;
    // document_digest depends on the model argument as well as the Memory, which is checked below.
    r.digest = document_digest(Memory(), 1);
    r.document = QStringLiteral("/x/my file.rsm");
    r.model = 1;
    r.banks = banks;
    r.freqs = r.chain = true;
    r.remaining = remaining_parts(all, pos);
    r.reached = QStringLiteral("bank 3");
    // save writes the record under the given folder; load reads it back into back and returns true
    // on success.
    QVERIFY(r.save(dir.path()));
    ResumeRecord back;
    QVERIFY(ResumeRecord::load(dir.path(), back));
    QCOMPARE(back.digest, r.digest);
    QCOMPARE(back.document, r.document);
    QCOMPARE(back.model, 1);
    QCOMPARE(back.banks, banks);
    QVERIFY(back.freqs && back.chain && !back.trunk);
    QVERIFY(back.remaining == r.remaining);
    QVERIFY(document_digest(Memory(), 1) != document_digest(Memory(), 0));
    QFile f(dir.filePath(ResumeRecord::fileName()));
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A banks value with a non-digit, and no other keys, must make load fail.
    f.write("digest=abc\r\nbanks=01x\r\n");
    f.close();
    QVERIFY(!ResumeRecord::load(dir.path(), back));
    // clear deletes the record's file.
    ResumeRecord::clear(dir.path());
    QVERIFY(!f.exists());
}

// Runs the slots under a QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(TestCommsRecords)
#include "tst_comms_records.moc"
