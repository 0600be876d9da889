// The channel data file: exact bytes, round trips, and bad input.
#include "core/document.h"
#include "core/files/channel_file.h"
#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "file_size_limit.h"

#include <cerrno>
#include <cstring>

using namespace jov;

class TestChannelFile : public QObject
{
    Q_OBJECT
private slots:
    void emptyTableBytes();
    void channelLineExample();
    void roundTrip();
    void lineNumbersModulo();
    void badInput_data();
    void badInput();
    void hugeLineAndJunkNumbers();
    void optionalTrailingChannelFields_data();
    void optionalTrailingChannelFields();
    void anyLatin1TextReadsBack();
    void writeFailureReported();
    void writeCutShortKeepsPreviousFile();
    void shortPathGetsSuffix();

private:
    static Memory fullMemory();
};

// Bytes of a table holding nothing: the header and model lines, then one bank line per bank, each
// followed by its trunk line. Bank lines are numbered from 0 but named from "Bank: 1"; the ten
// search range lines are numbered from 1. Every line ends in CRLF.
static QByteArray emptyTableExpected()
{
    QByteArray e("JOV-RS MEM V1.00 - JOV433 channel data file\r\n[MDL],100\r\n");
    for (int b = 0; b < 10; ++b)
        e += "[BANK]," + QByteArray::number(b) + ",Bank: " + QByteArray::number(b + 1) +
             "\r\n[TBANK],1,TBANKNAME,0,,,,,,\r\n";
    for (int i = 1; i <= 10; ++i)
        e += "[SRC]," + QByteArray::number(i) + ",,\r\n";
    return e;
}

void TestChannelFile::emptyTableBytes()
{
    Document doc;
    // Trunk data is reset on every bank first, so the trunk lines carry the values the expected
    // bytes spell out.
    for (Bank &bank : doc.mem.banks)
        reset_bank_trunk_data(bank);
    QCOMPARE(channel_file_bytes(doc.mem), emptyTableExpected());
}

void TestChannelFile::channelLineExample()
{
    Document doc;
    // Channel 1 of bank 1 is written as number 101, the bank times 100 plus the channel. By the
    // time it is written, the frequency "146.52" reads with four decimals, and each value is
    // quoted.
    Channel &ch = doc.channel(1, 1);
    ch[FieldFreq] = QStringLiteral("146.52");
    ch[FieldTag] = QStringLiteral("Fire 1");
    ch[FieldTrunk] = QStringLiteral("0");
    ch[FieldDelay] = QStringLiteral("1");
    ch[FieldLockout] = QStringLiteral("0");
    check_table(doc, CheckOptions{});
    const QByteArray bytes = channel_file_bytes(doc.mem);
    QVERIFY(
        bytes.contains("\r\n[CHN],101,\"146.5200\",\"Fire "
                       "1\",\"1\",\"0\",\"0\",\"1\",\"0\",\"0\",\"0\",\"0\",\"\",\"\",\"\"\r\n"));
    // The Dummy bank is never written.
    Document dummy;
    // A frequency in the Dummy bank still gives no channel line at all.
    dummy.channel(5, DummyBank)[FieldFreq] = QStringLiteral("146.5200");
    QVERIFY(!channel_file_bytes(dummy.mem).contains("[CHN]"));
}

// Builds a dense table that differs from bank to bank. Bank b fills every (b+1)th channel: bank 0
// fills all of them and bank 1 fills 1, 3, 5 and so on. Every third talkgroup is filled. Trunk
// types cycle through 0 to 8, so type 2 gets parameters in column 0, and types 4 and 5 get three
// columns in rows 0 to 2.
Memory TestChannelFile::fullMemory()
{
    Document doc;
    for (int b = 0; b < RealBankCount; ++b) {
        Bank &bk = doc.bank(b);
        bk.name = QStringLiteral("Name %1").arg(b);
        for (int c = 1; c <= ChannelsPerBank; c += (b + 1)) {
            Channel &ch = bk.channels[size_t(c)];
            // For bank 0, channel 1 this is 140 + 0.0125 + 0 = "140.0125" before normalise_freq.
            ch[FieldFreq] = normalise_freq(QString::number(140 + c * 0.0125 + b, 'f', 4), 0);
            ch[FieldTag] = QStringLiteral("B%1 C%2").arg(b).arg(c);
            ch[FieldMode] = QString::number(c % 6);
            ch[FieldTone] = QString::number(c % 155);
            ch[FieldAttenuator] = QString::number(c % 2);
            ch[FieldDelay] = QString::number((c + 1) % 2);
            ch[FieldLockout] = QString::number(c % 2);
            ch[FieldTrunk] = QString::number((c / 2) % 2);
            ch[FieldPriority] = QString::number((c / 3) % 2);
            ch[FieldCarNo] = QString::number(c);
            ch[FieldStep] = QString::number(c % 10);
            // Each comment holds a comma, so the round trip also checks quoting.
            ch.comment = QStringLiteral("comment, with comma %1").arg(c);
        }
        for (int e = 1; e <= TalkgroupsPerBank; e += 3) {
            bk.talkgroups[size_t(e)] = {QString::number(1000 + e), QStringLiteral("TG %1").arg(e),
                                        QString::number(e % 2), QString::number((e / 2) % 2),
                                        QString()};
        }
        bk.trunkType = QString::number(b % 9);
        // Slots 5, 8 and 9 stay empty, and roundTrip compares only slots 0 to 4 and 6.
        bk.trunkSettings = {QStringLiteral("1"), QStringLiteral("1"),
                            QStringLiteral("0"), QStringLiteral("3"),
                            QStringLiteral("4"), QString(),
                            QStringLiteral("1"), QStringLiteral("0"),
                            QString(),           QString()};
        if (b % 9 == 2)
            for (int i = 0; i < 8; ++i)
                bk.trunkParams[size_t(i)][0] = QString::number(i + 4);
        if (b % 9 == 4 || b % 9 == 5)
            for (int j = 0; j < 3; ++j) {
                bk.trunkParams[0][size_t(j)] = QString::number(406 + j);
                bk.trunkParams[1][size_t(j)] = QStringLiteral("12.5");
                bk.trunkParams[2][size_t(j)] = QString::number(380 + j);
            }
    }
    for (int i = 0; i < SearchRangeCount; ++i)
        doc.mem.searchRanges[size_t(i)] = {format_freq_fixed(QString::number(118 + i), 8, 5),
                                           format_freq_fixed(QString::number(136 + i), 8, 5),
                                           QString(), QString(), QString()};
    return doc.mem;
}

void TestChannelFile::roundTrip()
{
    // The reading Document is given data of its own first: a search range value and a Dummy-bank
    // frequency. Their values afterwards show that reading replaces them instead of merging with
    // them.
    QTemporaryDir dir;
    const Memory original = fullMemory();
    const QString path = dir.filePath(QStringLiteral("full.rsm"));
    QString error;
    QVERIFY2(write_channel_file(original, path, &error), qPrintable(error));

    Document other;
    other.mem.searchRanges[0][0] = QStringLiteral("will be replaced");
    other.channel(3, DummyBank)[FieldFreq] = QStringLiteral("146.5200");
    const ReadResult r = read_channel_file(path, other.mem);
    QVERIFY2(r.ok, qPrintable(r.message()));

    for (int b = 0; b < RealBankCount; ++b) {
        const Bank &want = original.banks[size_t(b)];
        const Bank &got = other.bank(b);
        QCOMPARE(got.name, want.name);
        QCOMPARE(got.trunkType, want.trunkType);
        for (int s : {0, 1, 2, 3, 4, 6})
            QCOMPARE(got.trunkSettings[size_t(s)], want.trunkSettings[size_t(s)]);
        QCOMPARE(got.trunkParams, want.trunkParams);
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            const Channel &w = want.channels[size_t(c)];
            const Channel &g = got.channels[size_t(c)];
            // An unused channel comes back with the frequency text "Empty", not an empty string.
            if (w[FieldFreq].isEmpty()) {
                QCOMPARE(g[FieldFreq], QStringLiteral("Empty"));
                continue;
            }
            // FieldReserved is left out of the comparison.
            for (int f = FieldFreq; f < ChannelFieldCount; ++f)
                if (f != FieldReserved)
                    QCOMPARE(g[f], w[f]);
            QCOMPARE(g.comment, w.comment); // quoted values may hold commas
        }
        // Only the first four fields of each talkgroup are compared.
        for (int e = 1; e <= TalkgroupsPerBank; ++e)
            for (int f = 0; f < 4; ++f)
                QCOMPARE(got.talkgroups[size_t(e)][size_t(f)],
                         want.talkgroups[size_t(e)][size_t(f)]);
    }
    QCOMPARE(other.mem.searchRanges, original.searchRanges);
    // The Dummy bank is never written, so its frequency is cleared to "Empty" by the read.
    QCOMPARE(other.channel(3, DummyBank)[FieldFreq], QStringLiteral("Empty"));
    // Writing what was read gives the same bytes again.
    QCOMPARE(channel_file_bytes(other.mem), channel_file_bytes(original));
}

void TestChannelFile::lineNumbersModulo()
{
    // Channel and talkgroup lines go to the running count of bank lines, whatever index a bank
    // line names. Here the line naming bank 2 is the second bank line, so running bank 1. Trunk,
    // base and search lines go to the bank the last bank line named.
    const QByteArray file = "JOV-RS MEM V1.00 - x\r\n[MDL],100\r\n"
                            "[BANK],0,First\r\n"
                            "[BANK],2,Third, with comma\r\n"
                            "[CHN],7,\"146.5200\",\"Seven\",\"1\",\"0\",\"0\",\"1\",\"0\",\"0\","
                            "\"0\",\"0\",\"\",\"\",\"\"\r\n"
                            "[CHN],5,\"0000.0000\"\r\n"
                            "[TID],400,\"12345\",\"Last\",\"1\",\"0\",\"\"\r\n"
                            "[TBANK],1,TBANKNAME,5,,1,,0,,1\r\n"
                            "[BASE],2,406.1125,12.5,380\r\n"
                            "[SRC],3,144,148\r\n";
    Document doc;
    const ReadResult r = read_channel_bytes(file, doc.mem);
    QVERIFY2(r.ok, qPrintable(r.message()));
    QCOMPARE(doc.bank(2).name, QStringLiteral("Third")); // cut at the comma
    // the second bank line is the running bank 1: channel lines go there, numbered modulo 100
    QCOMPARE(doc.channel(7, 1)[FieldTag], QStringLiteral("Seven"));
    QCOMPARE(doc.channel(5, 1)[FieldFreq], QStringLiteral("0000.0000"));
    // Talkgroup number 400 lands on entry 100 of running bank 1.
    QCOMPARE(doc.bank(1).talkgroups[100][TgId], QStringLiteral("12345"));
    // trunk lines go to the named bank
    QCOMPARE(doc.bank(2).trunkType, QStringLiteral("5"));
    QCOMPARE(doc.bank(2).trunkSettings[0], QStringLiteral("1"));
    // The base line numbered 2 fills column 1; its three values go to rows 0, 1 and 2.
    QCOMPARE(doc.bank(2).trunkParams[0][1], QStringLiteral("406.1125"));
    QCOMPARE(doc.bank(2).trunkParams[1][1], QStringLiteral("12.5"));
    // A search range line numbered 3 fills range index 2, and 144 is stored as "0144.0000".
    QCOMPARE(doc.mem.searchRanges[2][0], QStringLiteral("0144.0000"));
    QCOMPARE(doc.bank(3).name, QStringLiteral("Bank: 4")); // names not in the file are kept
}

void TestChannelFile::badInput_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    const QByteArray head = "JOV-RS MEM V1.00 - x\r\n[MDL],100\r\n";
    QTest::newRow("empty") << QByteArray() << 1;
    QTest::newRow("channel before bank") << head + "[CHN],1,\"146.5200\"\r\n" << 3;
    QTest::newRow("bank index 99") << head + "[BANK],99,X\r\n" << 3;
    QTest::newRow("trunk before bank") << head + "[TBANK],1,TBANKNAME,1,,,,,,\r\n" << 3;
    QTest::newRow("truncated channel") << head + "[BANK],0,A\r\n[CHN],1,\"146.52" << 4;
    QTest::newRow("search range 0") << head + "[SRC],0,1,2\r\n" << 3;
    // The explicit length 10 keeps the leading zero byte: 3 control bytes plus the 7 letters of
    // "garbage".
    QTest::newRow("binary") << head + QByteArray("\x00\x01\x02garbage", 10) << 3;
    QTest::newRow("no records") << QByteArray("just some\r\ntext\r\n") << 2;
    QTest::newRow("eleven banks then channel")
        << head + QByteArray("[BANK],0,A\r\n").repeated(12) + "[CHN],1,\"146.5200\"\r\n"
        << 15;
}

void TestChannelFile::badInput()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    Memory mem;
    const ReadResult r = read_channel_bytes(bytes, mem);
    QVERIFY(!r.ok);
    QCOMPARE(r.line, line);
    QVERIFY(r.message().startsWith(QStringLiteral("Not a valid file! Line: %1 Error: ").arg(line)));
    QVERIFY(!r.reason.isEmpty());

    QTemporaryDir dir;
    // Each row also checks that a path with no file behind it fails and is flagged fileMissing,
    // not reported as bad content.
    const ReadResult missing = read_channel_file(dir.filePath(QStringLiteral("nope.rsm")), mem);
    QVERIFY(!missing.ok);
    QVERIFY(missing.fileMissing);
}

void TestChannelFile::hugeLineAndJunkNumbers()
{
    // Junk that must not stop the read: a channel number too big for an int, a negative number, a
    // 10 MiB tag, extra fields, a non-numeric talkgroup number, an unknown record type, and words
    // where search frequencies belong.
    QByteArray file = "JOV-RS MEM V1.00 - x\r\n[MDL],100\r\n[BANK],0,A\r\n";
    file += "[CHN],99999999999999,\"abc\",x\r\n";
    file += "[CHN],-5,\"146.52\",\"" + QByteArray(10 * 1024 * 1024, 'x') + "\",a,b,c,d,e,f,g,h\r\n";
    file += "[TID],zz,\"\"\r\n[FMAP],1,q,a,b,c,d,e,f,g,h\r\n[SRC],1,hello,world\r\n";
    Memory mem;
    const ReadResult r = read_channel_bytes(file, mem);
    QVERIFY2(r.ok, qPrintable(r.message()));
    QCOMPARE(mem.banks[0].channels[1][FieldFreq],
             QStringLiteral("146.52")); // -5 counts as channel 1
    QCOMPARE(mem.banks[0].channels[1][FieldTag].size(), 10 * 1024 * 1024);
    // Text that is not a number in a search range reads as "0000.0000".
    QCOMPARE(mem.searchRanges[0][0], QStringLiteral("0000.0000"));
}

void TestChannelFile::optionalTrailingChannelFields_data()
{
    QTest::addColumn<QByteArray>("tail"); // after field 10 (priority)
    QTest::addColumn<QString>("carNo");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("comment");
    // A channel line may stop after the priority field or after any field behind it. Fields it
    // lacks read as empty. The 13th field, "x", lands in none of the checked cells, and the quoted
    // comment keeps its comma.
    QTest::newRow("11 fields") << QByteArray() << ""
                               << ""
                               << "";
    QTest::newRow("12 fields") << QByteArray(",\"7\"") << "7"
                               << ""
                               << "";
    QTest::newRow("13 fields") << QByteArray(",\"7\",\"x\"") << "7"
                               << ""
                               << "";
    QTest::newRow("14 fields") << QByteArray(",\"7\",\"x\",\"5\"") << "7"
                               << "5"
                               << "";
    QTest::newRow("15 fields") << QByteArray(",\"7\",\"x\",\"5\",\"note, here\"") << "7"
                               << "5"
                               << "note, here";
}

void TestChannelFile::optionalTrailingChannelFields()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, carNo);
    QFETCH(QString, step);
    QFETCH(QString, comment);
    const QByteArray file = "JOV-RS MEM V1.00 - x\r\n[MDL],100\r\n[BANK],0,B\r\n"
                            "[CHN],1,\"146.52\",\"t\",\"1\",\"0\",\"0\",\"1\",\"0\",\"0\",\"0\"" +
                            tail + "\r\n";
    Memory mem;
    const ReadResult r = read_channel_bytes(file, mem);
    QVERIFY2(r.ok, qPrintable(r.message()));
    const Channel &ch = mem.banks[0].channels[1];
    QCOMPARE(ch[FieldTag], QStringLiteral("t"));
    QCOMPARE(ch[FieldPriority], QStringLiteral("0"));
    QCOMPARE(ch[FieldCarNo], carNo);
    QCOMPARE(ch[FieldStep], step);
    QCOMPARE(ch.comment, comment);
}

// Any memory whose cells hold any Latin-1 text is written and read back to the same cells, or to
// the writer's cleaned form of them (see channel_file_bytes).
void TestChannelFile::anyLatin1TextReadsBack()
{
    // The cleaned form, spelt out here independently of the writer.
    const auto blanks = [](QString v) {
        // CR, LF and NUL become spaces, since each of them would break the file's line structure.
        v.replace(u'\r', u' ').replace(u'\n', u' ').replace(QChar(0), u' ');
        return v;
    };
    const auto quoted = [&](const QString &v) {
        // In a quoted field, a quote followed by a comma would close the field early, so that pair
        // becomes an apostrophe and a comma: a",b is expected back as a',b.
        return blanks(v).replace(QStringLiteral("\","), QStringLiteral("',"));
    };
    // Unquoted fields lose every quote and comma instead.
    const auto plain = [&](const QString &v) { return blanks(v).remove(u'"').remove(u','); };

    // A fixed seed lets a failing round be run again with the same text.
    QRandomGenerator rng(20261213);
    // Mostly the characters the format gives a meaning to, then any Latin-1 character.
    const auto text = [&rng](int maxLen) {
        static const char16_t special[] = {u'"', u',', u'\r', u'\n', 0, u'[', u' ', u'1', u'.'};
        QString v;
        const int n = rng.bounded(maxLen + 1);
        for (int i = 0; i < n; ++i)
            v += rng.bounded(2) ? QChar(special[rng.bounded(int(std::size(special)))])
                                : QChar(char16_t(rng.bounded(256)));
        return v;
    };
    for (int round = 0; round < 40; ++round) {
        Memory mem;
        for (int b = 0; b < RealBankCount; ++b) {
            Bank &bk = mem.banks[size_t(b)];
            bk.name = text(12);
            // Channels and talkgroups are filled at random strides of 1 to 9, so each round leaves
            // different gaps.
            for (int c = 1; c <= ChannelsPerBank; c += 1 + rng.bounded(9)) {
                Channel &ch = bk.channels[size_t(c)];
                // The frequency starts with a number from 1 to 998 followed by random text, so
                // some values still parse as frequencies and others end up at zero or below.
                ch[FieldFreq] = QString::number(rng.bounded(1, 999)) + text(6);
                for (int f = FieldTag; f < ChannelFieldCount; ++f)
                    ch[f] = text(8);
                ch.comment = text(16);
            }
            for (int e = 1; e <= TalkgroupsPerBank; e += 1 + rng.bounded(9))
                bk.talkgroups[size_t(e)] = {text(6), text(8), text(2), text(2), text(2)};
            bk.trunkType = QString::number(rng.bounded(9));
            for (QString &v : bk.trunkSettings)
                v = text(4);
            for (auto &row : bk.trunkParams)
                for (QString &v : row)
                    v = text(4);
        }
        for (SearchRange &r : mem.searchRanges)
            r = {text(6), text(6), {}, {}, {}};

        Memory back;
        const QByteArray bytes = channel_file_bytes(mem);
        const ReadResult r = read_channel_bytes(bytes, back);
        QVERIFY2(r.ok, qPrintable(r.message()));
        for (int b = 0; b < RealBankCount; ++b) {
            const Bank &w = mem.banks[size_t(b)];
            const Bank &g = back.banks[size_t(b)];
            // The bank name is the last field of its line: the reader cuts it at a comma.
            QCOMPARE(g.name, blanks(w.name).remove(u'"').section(u',', 0, 0));
            for (int c = 1; c <= ChannelsPerBank; ++c) {
                const Channel &wc = w.channels[size_t(c)];
                const Channel &gc = g.channels[size_t(c)];
                // A frequency whose cleaned text does not give a value above zero comes back as
                // "Empty", and the rest of that channel is not compared.
                if (fixed_value(quoted(wc[FieldFreq]), 5) <= 0) {
                    QCOMPARE(gc[FieldFreq], QStringLiteral("Empty"));
                    continue;
                }
                for (int f = FieldFreq; f < ChannelFieldCount; ++f)
                    if (f != FieldReserved)
                        QCOMPARE(gc[f], quoted(wc[f]));
                QCOMPARE(gc.comment, quoted(wc.comment));
            }
            for (int e = 1; e <= TalkgroupsPerBank; ++e) {
                const TalkgroupEntry &wt = w.talkgroups[size_t(e)];
                const TalkgroupEntry &gt = g.talkgroups[size_t(e)];
                QCOMPARE(gt[TgId], quoted(wt[TgId]));
                // A talkgroup with an empty id is checked only for that id.
                if (wt[TgId].isEmpty())
                    continue;
                QCOMPARE(gt[TgTag], quoted(wt[TgTag]));
                // Lockout and priority come back as integer text: the integer value of the cleaned
                // text, written out again.
                QCOMPARE(gt[TgLockout], QString::number(int_value(quoted(wt[TgLockout]))));
                QCOMPARE(gt[TgPriority], QString::number(int_value(quoted(wt[TgPriority]))));
            }
            QCOMPARE(g.trunkType, plain(w.trunkType));
            for (int s : {0, 1, 2, 3, 4, 6})
                QCOMPARE(g.trunkSettings[size_t(s)], plain(w.trunkSettings[size_t(s)]));
            // Trunk parameters are compared only for types 4 and 5, and only in rows and columns 0
            // to 2, each as num_text of its plain form.
            if (w.trunkType == QLatin1String("4") || w.trunkType == QLatin1String("5"))
                for (int i = 0; i < 3; ++i)
                    for (int j = 0; j < 3; ++j)
                        QCOMPARE(g.trunkParams[size_t(i)][size_t(j)],
                                 num_text(plain(w.trunkParams[size_t(i)][size_t(j)])));
        }
        // Both ends of every search range come back as the plain text put through num_text and
        // then format_freq_fixed.
        for (int i = 0; i < SearchRangeCount; ++i)
            for (int k = 0; k < 2; ++k)
                QCOMPARE(back.searchRanges[size_t(i)][size_t(k)],
                         format_freq_fixed(num_text(plain(mem.searchRanges[size_t(i)][size_t(k)])),
                                           8, 5));
    }
}

void TestChannelFile::writeFailureReported()
{
    QTemporaryDir dir;
    // A regular file stands where the target's folder should be. The write must fail with a
    // message, and it must leave that file's bytes as they were.
    const QString blocker = dir.filePath(QStringLiteral("not-a-folder"));
    QFile f(blocker);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("keep me");
    f.close();
    QString error;
    QVERIFY(!write_channel_file(Memory{}, blocker + QStringLiteral("/x.rsm"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("keep me"));
}

void TestChannelFile::writeCutShortKeepsPreviousFile()
{
    // A full disk cuts the write short: the saved file must not be replaced by the stump.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("my.rsm"));
    QVERIFY(write_channel_file(Memory{}, path));
    const QByteArray before = channel_file_bytes(Memory{});
    QString error;
    bool ok = true;
    {
        // The limit is 100 bytes above the empty table's size, so the 40-channel table being
        // written cannot fit. The block ends the limit before the old file is read back.
        FileSizeLimit limit(before.size() + 100);
        if (!limit.active)
            QSKIP("no file size limit on this system");
        // Smaller than the write buffer, so the whole write fails only when it is flushed.
        Memory mem;
        for (int c = 1; c <= 40; ++c)
            mem.banks[0].channels[size_t(c)][FieldFreq] = QStringLiteral("146.5200");
        // Keeping the data under 8000 bytes means the size error appears only when the buffer is
        // flushed, not on the first write call.
        QVERIFY(channel_file_bytes(mem).size() < 8000);
        ok = write_channel_file(mem, path, &error);
    }
    QVERIFY(!ok);
    // The system's reason, not "Unknown error".
    QVERIFY2(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file still holds the bytes of the previous save, not the part written before the limit
    // stopped it.
    QCOMPARE(f.readAll(), before);
}

void TestChannelFile::shortPathGetsSuffix()
{
    QTemporaryDir dir;
    // The current folder is set to the temporary folder so that the bare relative name is written
    // there.
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(write_channel_file(Memory{}, QStringLiteral(".rsm")));
    // A name that is only ".rsm" is written under that name with the suffix the check spells out
    // appended after it.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral(".rsmradioshack"))));
}

QTEST_GUILESS_MAIN(TestChannelFile)
#include "tst_channel_file.moc"
