// The undo step's cell delta and the key rule of cell entry.
#include "core/document.h"
#include "core/memory/entry_rules.h"
#include "core/memory/memory_delta.h"

#include <QTest>

using namespace jov;

namespace {

// Starts from a fresh table and sets one frequency and one comment in channel 1 of the first bank,
// so every row's delta is measured against memory that is not all default.
Memory filled()
{
    Memory m;
    reset_for_new_table(m);
    m.banks[0].channels[1][FieldFreq] = QStringLiteral("146.5200");
    m.banks[0].channels[1].comment = QStringLiteral("net");
    return m;
}

} // namespace

class TestEditSteps : public QObject
{
    Q_OBJECT
private slots:
    // Each row names an edit by number, then gives the cell count, the banks touched and whether
    // saved data is touched that the delta must report; "nothing" expects an empty delta with no
    // banks and no saved data.
    void deltaKeepsOnlyChangedCells_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<int>("cells");
        QTest::addColumn<QList<int>>("banks");
        QTest::addColumn<bool>("saved");
        QTest::newRow("nothing") << 0 << 0 << QList<int>{} << false;
        QTest::newRow("one frequency") << 1 << 1 << QList<int>{0} << true;
        QTest::newRow("comment and talkgroup of bank 4") << 2 << 2 << QList<int>{3} << true;
        QTest::newRow("trunk type, setting, param, list tag, name")
            << 3 << 5 << QList<int>{9} << true;
        // Search ranges belong to no bank, so two changed cells still give an empty bank list yet
        // count as saved data.
        QTest::newRow("search range only") << 4 << 2 << QList<int>{} << true;
        // An edit only in the Dummy bank is counted as a cell and a bank but is expected not to
        // touch saved data.
        QTest::newRow("dummy bank only") << 5 << 1 << QList<int>{DummyBank} << false;
    }
    void deltaKeepsOnlyChangedCells()
    {
        QFETCH(int, what);
        const Memory before = filled();
        Memory after = before;
        // Row 0 matches no case, so after equals before.
        switch (what) {
        case 1:
            after.banks[0].channels[1][FieldFreq] = QStringLiteral("155.5050");
            break;
        case 2:
            after.banks[3].channels[100].comment = QStringLiteral("x");
            after.banks[3].talkgroups[7][TgId] = QStringLiteral("1234");
            break;
        case 3:
            after.banks[9].trunkType = QStringLiteral("3");
            after.banks[9].trunkSettings[9] = QStringLiteral("1");
            after.banks[9].trunkParams[7][2] = QStringLiteral("5");
            after.banks[9].scanlistTags[10] = QStringLiteral("List");
            after.banks[9].name = QStringLiteral("Fire");
            break;
        case 4:
            after.searchRanges[9][0] = QStringLiteral("118.0000");
            after.searchRanges[9][1] = QStringLiteral("137.0000");
            break;
        case 5:
            after.banks[DummyBank].channels[50][FieldTag] = QStringLiteral("scratch");
            break;
        }
        const MemoryDelta d = MemoryDelta::between(before, after);
        QTEST(int(d.size()), "cells");
        QTEST(d.banks(), "banks");
        QTEST(d.touchesSavedData(), "saved");
        // Undo must bring back exactly the before memory and redo exactly the after memory, so the
        // delta has to hold both old and new text of each cell.
        Memory m = after;
        d.undo(m);
        QVERIFY(m == before);
        d.redo(m);
        QVERIFY(m == after);
    }

    void deltaOfAWholeBankSortIsBoundedByTheBank()
    {
        const Memory before = filled();
        Memory after = before;
        // Changing the frequency of every channel from 1 to ChannelsPerBank must cost one cell per
        // channel and name only bank 2, not the whole memory.
        for (int ch = 1; ch <= ChannelsPerBank; ++ch)
            after.banks[2].channels[size_t(ch)][FieldFreq] = QString::number(400 + ch);
        const MemoryDelta d = MemoryDelta::between(before, after);
        QCOMPARE(d.size(), qsizetype(ChannelsPerBank));
        QCOMPARE(d.banks(), QList<int>{2});
    }

    void entryAcceptsTypedCharacters_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("ch");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("accepted");
        // The length column is the text's length before the character is typed; a frequency at 9
        // characters takes one more, at 10 it takes none.
        QTest::newRow("freq digit") << int(FieldFreq) << "7" << 0 << true;
        QTest::newRow("freq point") << int(FieldFreq) << "." << 3 << true;
        QTest::newRow("freq dash") << int(FieldFreq) << "-" << 3 << true;
        QTest::newRow("freq letter") << int(FieldFreq) << "a" << 0 << false;
        QTest::newRow("freq comma") << int(FieldFreq) << "," << 3 << false;
        // An Arabic-Indic digit is refused, so only ASCII digits count as frequency digits.
        QTest::newRow("freq Arabic-Indic digit")
            << int(FieldFreq) << QString(QChar(0x0663)) << 0 << false;
        QTest::newRow("freq at 9 chars") << int(FieldFreq) << "1" << 9 << true;
        QTest::newRow("freq full at 10") << int(FieldFreq) << "1" << 10 << false;
        QTest::newRow("tag letter") << int(FieldTag) << "K" << 0 << true;
        QTest::newRow("tag specials") << int(FieldTag) << "{" << 5 << true;
        QTest::newRow("tag tilde") << int(FieldTag) << "~" << 5 << true;
        QTest::newRow("tag quote") << int(FieldTag) << "\"" << 0 << false;
        QTest::newRow("tag latin-1") << int(FieldTag) << QString(QChar(0xE9)) << 0 << false;
        // Character 9 is a tab, a control character.
        QTest::newRow("tag control") << int(FieldTag) << QString(QChar(9)) << 0 << false;
        QTest::newRow("tag 17th char") << int(FieldTag) << "x" << 16 << true;
        QTest::newRow("tag 18th char") << int(FieldTag) << "x" << 17 << false;
        // A switch field such as the delay takes no typed text at all.
        QTest::newRow("switch field takes no text") << int(FieldDelay) << "1" << 0 << false;
    }
    void entryAcceptsTypedCharacters()
    {
        QFETCH(int, field);
        QFETCH(QString, ch);
        QFETCH(int, length);
        // Each row's string holds one character, so only its first is tested.
        QTEST(entry_accepts(field, ch.at(0), length), "accepted");
    }

    void confirmedEntry()
    {
        // A 17-letter tag is confirmed as its first 16 letters, and "146.52" is padded to four
        // decimals as "146.5200".
        QCOMPARE(confirmed_entry(FieldTag, QStringLiteral("ABCDEFGHIJKLMNOPQ"), 0),
                 QStringLiteral("ABCDEFGHIJKLMNOP"));
        QCOMPARE(confirmed_entry(FieldFreq, QStringLiteral("146.52"), 0),
                 QStringLiteral("146.5200"));
    }
};

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(TestEditSteps)
#include "tst_edit_steps.moc"
