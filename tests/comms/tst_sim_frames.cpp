// The simulator's own framing against literal bytes: the identify, closing and request frames as
// the link defines them, and records of the documented examples with their checksums worked out
// by hand. The simulator shares no framing code with the program, so these bytes are what both
// sides are held to.
#include "sim_frames.h"

#include <QtTest>

using namespace jov::sim;

namespace {

// Turns a spaced hex string into raw bytes. The spaces are dropped first so that fromHex reads the
// text as one run of digit pairs: "81 04" gives the bytes 0x81 0x04.
QByteArray bytes(const char *hex)
{
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

} // namespace

class TestSimFrames : public QObject
{
    Q_OBJECT
private slots:
    void literalFrames_data();
    void literalFrames();
    void damagedFramesAreRefused();
};

// Each row pairs a type, a direction and a payload with the whole frame expected for them. The
// layout is 0x81, a length byte (payload size plus 3), type, direction, payload, a checksum, then
// 0x0D. The checksum makes every byte from the length byte on sum to a multiple of 0x100. For
// identify, 04 + 11 + 00 + 00 = 0x15, so the checksum is 0xEB.
void TestSimFrames::literalFrames_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("dir");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("identify") << 17 << 0 << QByteArray(1, '\0') << bytes("81 04 11 00 00 EB 0D");
    QTest::newRow("closing") << 18 << 0 << QByteArray(1, '\0') << bytes("81 04 12 00 00 EA 0D");
    // Direction 1 here: 05 + 01 + 01 + 43 + 31 = 0x7B, so the checksum is 0x85.
    QTest::newRow("request bank 1")
        << 1 << 1 << QByteArray("C1") << bytes("81 05 01 01 43 31 85 0D");
    // 05 + 01 + 00 + 43 + B7 = 0x100: the checksum is 0.
    QTest::newRow("checksum 0") << 1 << 0 << QByteArray("C\xB7")
                                << bytes("81 05 01 00 43 B7 00 0D");
    // A 25-byte payload gives the length byte 25 + 3 = 0x1C.
    QTest::newRow("channel record")
        << 1 << 0 << QByteArray("C5^F0146.5200^LS^HR^PR^DS")
        << bytes("81 1C 01 00 43 35 5E 46 30 31 34 36 2E 35 32 30 30 5E 4C 53 5E 48 52 5E 50 52 "
                 "5E 44 53 1D 0D");
    QTest::newRow("chain-search record")
        << 5 << 0 << QByteArray("J1^W144.0000^U148.0000")
        << bytes("81 19 05 00 4A 31 5E 57 31 34 34 2E 30 30 30 30 5E 55 31 34 38 2E 30 30 30 30 "
                 "ED 0D");
    QTest::newRow("talkgroup record")
        << 4 << 0 << QByteArray("I001^R01^E123^LR^PR")
        << bytes("81 16 04 00 49 30 30 31 5E 52 30 31 5E 45 31 32 33 5E 4C 52 5E 50 52 C6 0D");
    QTest::newRow("trunk record")
        << 2 << 0 << QByteArray("B3^HM1^LR^uS^f0-4^f1-4^f2-4^f3-4^f4-4^f5-4^f6-12^f7-12^tR^TS^c1")
        << bytes("81 42 02 00 42 33 5E 48 4D 31 5E 4C 52 5E 75 53 5E 66 30 2D 34 5E 66 31 2D 34 "
                 "5E 66 32 2D 34 5E 66 33 2D 34 5E 66 34 2D 34 5E 66 35 2D 34 5E 66 36 2D 31 32 "
                 "5E 66 37 2D 31 32 5E 74 52 5E 54 53 5E 63 31 C4 0D");
}

void TestSimFrames::literalFrames()
{
    QFETCH(int, type);
    QFETCH(int, dir);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, frame);
    QCOMPARE(encode_frame(type, dir, payload).toHex(' '), frame.toHex(' '));

    // Read back, also when it arrives a byte at a time.
    FrameDecoder d;
    QStringList problems;
    SimFrame f;
    // next() is called before each byte is fed, so it runs on every prefix from empty up to all
    // but the terminator, and none of those prefixes may yield a frame.
    for (char c : frame) {
        QVERIFY(!d.next(f, &problems));
        d.feed(QByteArray(1, c));
    }
    QVERIFY(d.next(f, &problems));
    QCOMPARE(f.type, type);
    QCOMPARE(f.direction, dir);
    QCOMPARE(f.payload, payload);
    QVERIFY(problems.isEmpty());
}

// One buffer holds four kinds of damage ahead of a good request frame: two stray bytes, a frame
// whose checksum is one too high, a frame ending in 0x0A instead of 0x0D, and a start byte with
// the impossible length 2. A single next() must skip all of it, note each fault once and hand back
// only the good frame.
void TestSimFrames::damagedFramesAreRefused()
{
    QByteArray badSum = bytes("81 05 01 01 43 31 86 0D");
    QByteArray noEnd = bytes("81 05 01 01 43 31 85 0A");
    FrameDecoder d;
    d.feed("zz" + badSum + noEnd + bytes("81 02") + bytes("81 05 01 01 43 31 85 0D"));
    QStringList problems;
    SimFrame f;
    QVERIFY(d.next(f, &problems));
    QCOMPARE(f.payload, QByteArray("C1"));
    QVERIFY(!d.next(f, &problems));
    QCOMPARE(problems.filter(QStringLiteral("bad checksum")).size(), 1);
    QCOMPARE(problems.filter(QStringLiteral("missing terminator")).size(), 1);
    QCOMPARE(problems.filter(QStringLiteral("bad length byte 2")).size(), 1);
    QVERIFY(problems.first().startsWith(QStringLiteral("2 stray byte(s) before a frame")));
}

QTEST_GUILESS_MAIN(TestSimFrames)
#include "tst_sim_frames.moc"
