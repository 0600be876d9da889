// Frequency and tag rules, value tables and the table check.
#include "core/document.h"
#include "core/memory/channel_words.h"
#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"
#include "core/memory/value_tables.h"

#include <QTest>

using namespace jov;

// Each slot checks one rule function, or check_table and the word conversions over a Document.
class TestRules : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void fixedForm_data();
    void fixedForm();
    void fixedFormLeavesPaddedText();
    void shortForm_data();
    void shortForm();
    void outputFreqText_data();
    void outputFreqText();
    void normalise_data();
    void normalise();
    void cleanTag_data();
    void cleanTag();
    void valueTables();
    void channelNumbers();
    void checkTable();
    void checkTableStepAssignment();
    void storeAndDrawWords();
};

void TestRules::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("asText");
    // num_value reads the leading number after blanks and stops at the first non-numeric
    // character. Text with no leading number gives 0. num_text writes that value back without
    // padding zeros.
    QTest::newRow("plain") << "146.52" << 146.52 << "146.52";
    QTest::newRow("blanks") << "  12abc" << 12.0 << "12";
    QTest::newRow("word") << "Empty" << 0.0 << "0";
    QTest::newRow("empty") << "" << 0.0 << "0";
    QTest::newRow("None") << "None" << 0.0 << "0";
    QTest::newRow("negative") << "-3" << -3.0 << "-3";
    QTest::newRow("leading dot") << ".5" << 0.5 << "0.5";
    // Leading zeros and trailing decimal zeros are both dropped: "0012.500x" reads as 12.5.
    QTest::newRow("trailing zeros") << "0012.500x" << 12.5 << "12.5";
}

void TestRules::numbers()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, asText);
    QCOMPARE(num_value(text), value);
    QCOMPARE(num_text(text), asText);
}

void TestRules::fixedForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("dot");
    QTest::addColumn<QString>("expected");
    // Width counts digits and dot is the 1-based place of the point among them. (8,5) gives four
    // integer and four decimal digits: 146.52 becomes 0146.5200.
    QTest::newRow("146.52") << "146.52" << 8 << 5 << "0146.5200";
    QTest::newRow("29") << "29" << 8 << 5 << "0029.0000";
    QTest::newRow("1296.0125") << "1296.0125" << 8 << 5 << "1296.0125";
    // Extra decimals are cut, not rounded: 453.00625 keeps 0062.
    QTest::newRow("cut not rounded") << "453.00625" << 8 << 5 << "0453.0062";
    QTest::newRow("zeros") << "0000" << 8 << 5 << "0000.0000";
    QTest::newRow("(7,4)") << "118" << 7 << 4 << "118.0000";
    // (4,4) leaves three integer digits and one decimal, so 6.25 becomes 006.2.
    QTest::newRow("(4,4) step") << "6.25" << 4 << 4 << "006.2";
    QTest::newRow("(4,4) 12.5") << "12.5" << 4 << 4 << "012.5";
    QTest::newRow("(9,5)") << "453.00625" << 9 << 5 << "0453.00625";
    // A value too wide for the integer part comes back as nine nines with no point.
    QTest::newRow("huge") << "99999999999" << 8 << 5 << "999999999";
}

void TestRules::fixedForm()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(int, dot);
    QFETCH(QString, expected);
    QCOMPARE(format_freq_fixed(text, width, dot), expected);
}

void TestRules::fixedFormLeavesPaddedText()
{
    QString padded;
    // The optional output receives the padded text before cutting, so the fifth decimal the return
    // value drops is still there.
    format_freq_fixed(QStringLiteral("453.00625"), 8, 5, &padded);
    QCOMPARE(padded, QStringLiteral("0453.00625"));
    format_freq_fixed(QStringLiteral("Empty"), 8, 5, &padded);
    // Non-numeric text is padded as text rather than read as 0.
    QCOMPARE(padded, QStringLiteral("Empty.000"));
    format_freq_fixed(QStringLiteral("146.52"), 8, 5, &padded);
    // Each call overwrites the output, so reusing one variable is fine.
    QCOMPARE(padded, QStringLiteral("0146.5200"));
}

void TestRules::shortForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The short form drops leading zeros and pads to at least four decimals.
    QTest::newRow("pad") << "0146.5"
                         << "146.5000";
    // Decimals beyond four are never removed.
    QTest::newRow("never cut") << "453.00625"
                               << "453.00625";
    QTest::newRow("integer") << "29"
                             << "29.0000";
}

void TestRules::shortForm()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(format_freq_short(text, 4), expected);
}

void TestRules::outputFreqText_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("expected");
    QTest::newRow("fixed form") << "0146.5200"
                                << "146.5200";
    QTest::newRow("short form") << "146.52"
                                << "146.5200";
    // A fifth decimal of 0 is dropped, while a nonzero one is kept in the next row.
    QTest::newRow("five decimals, last 0") << "146.52000"
                                           << "146.5200";
    QTest::newRow("fifth decimal kept") << "0453.00625"
                                        << "453.00625";
    QTest::newRow("whole MHz") << "25"
                               << "25.0000";
    QTest::newRow("top of the range") << "1300.0000"
                                      << "1300.0000";
    // An empty channel's word shows as zero in the four-decimal form.
    QTest::newRow("empty channel") << "Empty"
                                   << "0.0000";
}

void TestRules::outputFreqText()
{
    QFETCH(QString, cell);
    QFETCH(QString, expected);
    QCOMPARE(freq_text(cell), expected);
    // same_freq must treat the cell and its display form as equal, including "Empty" and 0.0000.
    QVERIFY(same_freq(cell, expected));
}

void TestRules::normalise_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Raster snapping always moves down to the step below: 146.523 becomes 146.520 on the 5 kHz
    // grid, though 146.525 is nearer.
    QTest::newRow("5k raster") << 0 << "146.523"
                               << "146.5200";
    QTest::newRow("6.25k raster") << 0 << "453.007"
                                  << "453.0062";
    QTest::newRow("6.25k kept") << 0 << "453.00625"
                                << "453.0062";
    // Four decimals ending in 2 on the 6.25 kHz raster are taken as 453.00625, so the value is
    // already on the grid.
    QTest::newRow("implied fifth decimal") << 0 << "453.0062"
                                           << "453.0062";
    QTest::newRow("12.5k 800") << 0 << "851.0187"
                               << "851.0125";
    // A value inside a gap snaps to the gap's lower edge: 60 becomes 54.
    QTest::newRow("gap 54..108") << 0 << "60"
                                 << "54.0000";
    // Values below the range clamp to its lower edge (29 here, 25 for model 2), and those above to
    // 1300.
    QTest::newRow("low") << 0 << "10"
                         << "29.0000";
    QTest::newRow("high") << 0 << "1400"
                          << "1300.0000";
    QTest::newRow("air band kept") << 0 << "118.0125"
                                   << "118.0125";
    QTest::newRow("air band raster") << 0 << "118.0100"
                                     << "118.0000";
    QTest::newRow("empty") << 0 << ""
                           << "";
    QTest::newRow("433 gap 174..179.75") << 0 << "178"
                                         << "174.0000";
    // Just above the 174..179.75 gap, 180.0001 comes back unchanged, with no raster applied.
    QTest::newRow("433 179.75 kept") << 0 << "180.0001"
                                     << "180.0001";
    QTest::newRow("528 gap 225..400") << 1 << "300"
                                      << "225.0000";
    QTest::newRow("528 gap 174..216") << 1 << "200"
                                      << "174.0000";
    QTest::newRow("2051 low") << 2 << "10"
                              << "25.0000";
    QTest::newRow("2051 gap 174..400") << 2 << "300"
                                       << "174.0000";
    // Model 2 uses a 12.5 kHz raster in 400..512 where model 0 uses 6.25 kHz, so 453.00625 drops
    // to 453.0000.
    QTest::newRow("2051 12.5k in 400..512") << 2 << "453.00625"
                                            << "453.0000";
    // Non-numeric text reads as 0 and so clamps to the lower edge.
    QTest::newRow("text") << 0 << "abc"
                          << "29.0000";
    QTest::newRow("long digits") << 0 << "146.52000000001"
                                 << "146.5200";
}

void TestRules::normalise()
{
    QFETCH(int, model);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(normalise_freq(text, model), expected);
    // A normalised frequency is a fixed point of the rule.
    QCOMPARE(normalise_freq(expected, model), expected);
}

void TestRules::cleanTag_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Comma, equals, double quote, semicolon and backquote become underscores. Brackets, control
    // characters, braces, bar and tilde are dropped.
    QTest::newRow("comma equals brackets") << "A,B=C[1]"
                                           << "A_B_C1";
    QTest::newRow("quote semicolon backquote") << "a\"b;c`d"
                                               << "a_b_c_d";
    QTest::newRow("controls and braces") << "x\ty{|}~z"
                                         << "xyz";
    // Non-ASCII characters are dropped and the space between them is kept.
    QTest::newRow("non-ascii") << QString::fromLatin1("Caf\xe9 \xa9") << "Caf ";
    // The cleaned tag is cut to 16 characters.
    QTest::newRow("cut to 16") << "12345678901234567890"
                               << "1234567890123456";
}

void TestRules::cleanTag()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(stored_tag(text), expected);
}

void TestRules::valueTables()
{
    // Index 0 comes first, then 50 CTCSS tones at 1..50 ending with 254.1, then two 104-entry
    // blocks, the first starting at 51 with "023".
    QCOMPARE(tone_list().indexOf(QStringLiteral("023")), 51);
    QCOMPARE(tone_list().indexOf(QStringLiteral("254.1")), 50);
    QCOMPARE(tone_list().size(), 1 + 50 + 104 + 104);
    QVERIFY(!ctcss_tones().contains(QStringLiteral("71.0")));
    // "754" maps to 154, the last index of the first DCS block, while tone_word has no word for
    // 155.
    QCOMPARE(tone_code(QStringLiteral("754")), QStringLiteral("154"));
    // "None" passes through unchanged while an empty text becomes "0".
    QCOMPARE(tone_code(QStringLiteral("None")), QStringLiteral("None"));
    QCOMPARE(tone_code(QString()), QStringLiteral("0"));
    QCOMPARE(tone_word(QStringLiteral("1")), QStringLiteral("67.0"));
    QCOMPARE(tone_word(QStringLiteral("155")), QString());
    QCOMPARE(mode_code(QStringLiteral("Edacs")), QStringLiteral("3"));
    QCOMPARE(mode_code(QStringLiteral("EDACS")), QString()); // exact, case-sensitive
    // Only the exact words are known, so "ON" gets no code.
    QCOMPARE(off_on_code(QStringLiteral("ON")), QString());
    QCOMPARE(step_word(QStringLiteral("8")), QStringLiteral("6.25"));
    // column_kind maps a column caption to its field, and an unknown caption gives 0.
    QCOMPARE(column_kind(QStringLiteral("Lock Out")), int(FieldLockout));
    QCOMPARE(column_kind(QStringLiteral("Nothing")), 0);
    QCOMPARE(submodel_caption(1), QStringLiteral("PRO433/528"));
    QCOMPARE(submodel_caption(2), QStringLiteral("PRO2051"));
}

void TestRules::channelNumbers()
{
    // Numbers are bank * 100 + channel with channels 1..100. So 1000 is bank 9 channel 100, not
    // bank 10 channel 0, and 1001 is channel 1 of the Dummy bank.
    QCOMPARE(bank_of_number(1000), 9);
    QCOMPARE(channel_of_number(1000), 100);
    QCOMPARE(bank_of_number(1001), DummyBank);
    QCOMPARE(channel_of_number(1001), 1);
    QCOMPARE(channel_number(2, 7), 207);
}

void TestRules::checkTable()
{
    Document doc;
    Channel &a = doc.channel(1, 0);
    // An empty channel's frequency is set to 0000.0000, and its tag is not cleaned.
    a[FieldFreq] = QStringLiteral("Empty");
    a[FieldTag] = QStringLiteral("keep,me");
    Channel &b = doc.channel(2, 0);
    b[FieldFreq] = QStringLiteral("146.523");
    b[FieldTag] = QStringLiteral("A,B=C[1]");
    // check_table expects codes, so the word "On" becomes "0" rather than "1".
    b[FieldTrunk] = QStringLiteral("On"); // words left by an import do not survive
    b[FieldMode] = QString();
    // A tone index past the table's last entry (258) is reset to "0".
    b[FieldTone] = QStringLiteral("400");
    // The car number keeps only its numeric value: "007x" becomes "7".
    b[FieldCarNo] = QStringLiteral("007x");
    Channel &c = doc.channel(3, DummyBank);
    // The Dummy bank is checked too. 10 is below the range and clamps to 29.0000.
    c[FieldFreq] = QStringLiteral("10");
    c[FieldMode] = QStringLiteral("0");
    c[FieldTone] = QStringLiteral("51");
    c[FieldDelay] = QStringLiteral("1");

    // Default options correct channels a, b and c in place in doc.
    check_table(doc, CheckOptions{});

    QCOMPARE(a[FieldFreq], QStringLiteral("0000.0000"));
    QCOMPARE(a[FieldTag], QStringLiteral("keep,me")); // an empty channel keeps its other fields
    QCOMPARE(b[FieldFreq], QStringLiteral("146.5200"));
    QCOMPARE(b[FieldTag], QStringLiteral("A_B_C1"));
    QCOMPARE(b[FieldTrunk], QStringLiteral("0"));
    QCOMPARE(b[FieldMode], QStringLiteral("1"));
    QCOMPARE(b[FieldTone], QStringLiteral("0"));
    QCOMPARE(b[FieldCarNo], QStringLiteral("7"));
    QCOMPARE(c[FieldFreq], QStringLiteral("29.0000"));
    QCOMPARE(c[FieldMode], QStringLiteral("0")); // "0" stays AM
    QCOMPARE(c[FieldTone], QStringLiteral("51"));
    QCOMPARE(c[FieldDelay], QStringLiteral("1"));
}

void TestRules::checkTableStepAssignment()
{
    // Only frequencies outside every raster band can be off the 5 kHz grid after normalising.
    Document doc;
    doc.channel(1, 0)[FieldFreq] = QStringLiteral("200.0030");
    // The 200.0030 above is off every grid and drops to 200.0000, while 200.0025 is left as is.
    doc.channel(2, 0)[FieldFreq] = QStringLiteral("200.0025"); // on the 7.5 kHz grid: kept
    check_table(doc, CheckOptions{0, true, 1});
    QCOMPARE(doc.channel(1, 0)[FieldFreq], QStringLiteral("200.0000"));
    QCOMPARE(doc.channel(2, 0)[FieldFreq], QStringLiteral("200.0025"));

    Document off;
    off.channel(1, 0)[FieldFreq] = QStringLiteral("200.0030");
    // The same frequency is left unchanged both with band plan 5 and with the second option false.
    check_table(off, CheckOptions{0, true, 5}); // band plan 5 switches it off
    QCOMPARE(off.channel(1, 0)[FieldFreq], QStringLiteral("200.0030"));
    check_table(off, CheckOptions{0, false, 1});
    QCOMPARE(off.channel(1, 0)[FieldFreq], QStringLiteral("200.0030"));
}

void TestRules::storeAndDrawWords()
{
    Channel ch;
    ch[FieldFreq] = QStringLiteral("146.52");
    ch[FieldTrunk] = QStringLiteral("On");
    ch[FieldDelay] = QStringLiteral("Off");
    ch[FieldMode] = QStringLiteral("FM");
    ch[FieldTone] = QStringLiteral("023");
    // Storing turns display words into codes and puts the frequency in the (8,5) fixed form: "023"
    // becomes tone index 51.
    store_channel_words(ch, 0);
    QCOMPARE(ch[FieldFreq], QStringLiteral("0146.5200"));
    QCOMPARE(ch[FieldTrunk], QStringLiteral("1"));
    QCOMPARE(ch[FieldDelay], QStringLiteral("0"));
    QCOMPARE(ch[FieldMode], QStringLiteral("1"));
    QCOMPARE(ch[FieldTone], QStringLiteral("51"));
    // display_text turns each stored code back into the word the user typed.
    QCOMPARE(display_text(ch, FieldFreq), QStringLiteral("146.5200"));
    QCOMPARE(display_text(ch, FieldTrunk), QStringLiteral("On"));
    QCOMPARE(display_text(ch, FieldTone), QStringLiteral("023"));

    Channel high;
    high[FieldFreq] = QStringLiteral("1500.5");
    // With model 1, 1500.5 is clamped to 1300.0000 before formatting.
    store_channel_words(high, 1);
    QCOMPARE(high[FieldFreq], QStringLiteral("1300.0000"));

    Channel empty;
    store_channel_words(empty, 0);
    // A channel with no frequency stores "0".
    QCOMPARE(empty[FieldFreq], QStringLiteral("0"));
    empty[FieldTrunk] = QStringLiteral("1");
    QCOMPARE(display_text(empty, FieldTrunk), QString()); // nothing is drawn for an empty channel
}

// Runs the slots with a non-GUI application object.
QTEST_GUILESS_MAIN(TestRules)
#include "tst_rules.moc"
