// The printed reports as data: places of texts and rules in twips for each report.
#include "core/document.h"
#include "core/files/report_layout.h"

#include <QTest>

#include <algorithm>

using namespace jov;

namespace {

// Round metrics keep the expected places readable: column n lies at origin + (n - 1) * 100.
const ReportMetrics Metrics{11906, 16838, 200, 100};

// The texts of the line at y, as "x:text", left to right.
QStringList lineAt(const ReportPage &page, int y)
{
    // Only texts whose y matches exactly are kept, so a text placed even one twip off the line is
    // not found. An empty result means nothing is printed at that height, which is how the blank
    // line at 700 is checked.
    QList<ReportText> items;
    for (const ReportText &t : page.texts)
        if (t.y == y)
            items << t;
    // Sorting by x gives a left-to-right order whatever order the layout added the texts in.
    // std::sort is not stable, so two texts at the same x have no defined order.
    std::sort(items.begin(), items.end(),
              [](const ReportText &a, const ReportText &b) { return a.x < b.x; });
    QStringList out;
    for (const ReportText &t : items)
        out << QStringLiteral("%1:%2").arg(t.x).arg(t.text);
    return out;
}

// The y of the first text equal to `text` (-1 when absent).
int yOf(const ReportPage &page, const QString &text)
{
    // The match comes from the first page text in emission order. A missing text yields -1, and
    // lineAt(p, -1) returns an empty list, so an absent label makes the next comparison fail
    // instead of crashing.
    for (const ReportText &t : page.texts)
        if (t.text == text)
            return t.y;
    return -1;
}

// Walks pages in order and each page's texts in emission order. The tests use it to count a label
// across a whole run, and to read footers in page order when each page has one footer.
QStringList textsStartingWith(const QList<ReportPage> &pages, const QString &prefix)
{
    QStringList out;
    for (const ReportPage &p : pages)
        for (const ReportText &t : p.texts)
            if (t.text.startsWith(prefix))
                out << t.text;
    return out;
}

// Title and filename are fixed here, and the header lines below expect them. The bank is the
// stored index from 0, while the header prints it plus one: bank 2 shows "Bank: 3".
ReportSource sourceFor(const Document &doc, int bank)
{
    return ReportSource{&doc.mem, bank, QStringLiteral("TITLE"), QStringLiteral("/data/my.rsm")};
}

} // namespace

// Each slot builds a fresh Document, lays out one report kind with Metrics and checks text
// positions in twips.
class TestReportLayout : public QObject
{
    Q_OBJECT
private slots:
    void channelLineAndHeader();
    void emptyBankOverTwoPages();
    void dummyBank();
    void pageNumbersOfAllBanks();
    void talkgroupPage();
    void searchPage();
    void titleLineAndMessages();
};

void TestReportLayout::channelLineAndHeader()
{
    Document doc;
    doc.bank(2).name = QStringLiteral("Fire dept");
    Channel &ch = doc.channel(7, 2);
    ch[FieldFreq] = QStringLiteral("146.5200");
    ch[FieldTag] = QStringLiteral("Fire");
    ch[FieldTrunk] = QStringLiteral("1");
    ch[FieldDelay] = QStringLiteral("0");
    ch[FieldLockout] = QStringLiteral("0");
    ch[FieldPriority] = QStringLiteral("0");
    Channel &prio = doc.channel(8, 2);
    prio[FieldFreq] = QStringLiteral("155.0000");
    prio[FieldPriority] = QStringLiteral("1");

    // One bank of 100 channels fills two pages, as emptyBankOverTwoPages shows at 50 per page.
    const QList<ReportPage> pages =
        report_layout(sourceFor(doc, 2), ReportKind::ActiveBank, Metrics);
    QCOMPARE(pages.size(), 2);
    const ReportPage &p = pages[0];
    QCOMPARE(p.section, ReportPage::Channels);
    QCOMPARE(p.bank, 2);
    // Header block from the origin (1000, 500), one line per 200 twips.
    QCOMPARE(lineAt(p, 500), QStringList{"1000:TITLE"});
    // Nothing is printed between the title at 500 and the bank line at 900.
    QCOMPARE(lineAt(p, 700), QStringList{});
    QCOMPARE(lineAt(p, 900), QStringList{"1000:Bank: 3"});
    QCOMPARE(lineAt(p, 1100), QStringList{"1000:Bankname: Fire dept"});
    QCOMPARE(lineAt(p, 1300), QStringList{"1000:Filename: /data/my.rsm"});
    // The column header sits at 1700, one blank line below the filename at 1300. Its x values
    // follow the column rule: Frequency at column 7 is 1000 + 600, and Priority at 84 is 1000 +
    // 8300.
    QCOMPARE(lineAt(p, 1700), (QStringList{"1600:Frequency", "3000:Tag", "6900:Trunk", "7700:Delay",
                                           "8500:L.out", "9300:Priority"}));
    // 100 twips below the column header, from the origin to page width - 2000 past it.
    QCOMPARE(p.rules, (QList<ReportRule>{{1000, 1000 + 11906 - 2000, 2000}}));

    // Channel 207: number at column 1, frequency 7, tag 21, the words at 60, 68, 76; priority
    // "0" prints nothing at 84 while "1" prints "On".
    const int y = yOf(p, QStringLiteral("207: "));
    // Channel lines start below the rule at 2000.
    QVERIFY(y > 2000);
    // Trunk "1" prints "On", and a "0" in delay or lockout prints "Off".
    QCOMPARE(lineAt(p, y), (QStringList{"1000:207: ", "1600:146.5200", "3000:Fire", "6900:On",
                                        "7700:Off", "8500:Off"}));
    // Channel 208 sets only frequency and priority. Its unset trunk, delay and lockout print
    // nothing, unlike the explicit "0"s of 207.
    QCOMPARE(lineAt(p, y + 200), (QStringList{"1000:208: ", "1600:155.0000", "9300:On"}));
    // An untouched channel prints "Empty" at column 8 (1700), one column right of where a
    // frequency would start.
    QCOMPARE(lineAt(p, y - 200), (QStringList{"1000:206: ", "1700:Empty"}));
}

void TestReportLayout::emptyBankOverTwoPages()
{
    // A fresh Document leaves all 100 channels of bank 0 empty.
    Document doc;
    const QList<ReportPage> pages =
        report_layout(sourceFor(doc, 0), ReportKind::ActiveBank, Metrics);
    QCOMPARE(pages.size(), 2);
    QStringList numbers;
    int empties = 0;
    for (int half = 0; half < 2; ++half) {
        const ReportPage &p = pages[half];
        int previous = -1;
        // Page 1 must hold channels 1..50 and page 2 channels 51..100.
        for (int c = half * 50 + 1; c <= half * 50 + 50; ++c) {
            const QString number = QString::number(c) + QStringLiteral(": ");
            const int y = yOf(p, number);
            QCOMPARE(lineAt(p, y), (QStringList{"1000:" + number, "1700:Empty"}));
            ++empties;
            // An empty line after every ten channels.
            if (previous >= 0)
                QCOMPARE(y - previous, (c - 1) % 10 == 0 ? 400 : 200);
            previous = y;
        }
        // The footer is placed at page height - 3000 = 13838 and numbers pages within this report.
        QCOMPARE(yOf(p, QStringLiteral("JOV433 channel report, page %1 / 2").arg(half + 1)),
                 16838 - 3000);
        // The last channel line plus one line height must still fit above the footer.
        QVERIFY(previous + 200 <= 16838 - 3000);
    }
    QCOMPARE(empties, 100);
    QCOMPARE(textsStartingWith(pages, QStringLiteral("Empty")).size(), 100);
    // Page 2 repeats the header, so its first channel sits at the same height as channel 1 on page
    // 1.
    QCOMPARE(yOf(pages[1], QStringLiteral("51: ")), yOf(pages[0], QStringLiteral("1: ")));
}

void TestReportLayout::dummyBank()
{
    Document doc;
    // Channel 1 of the Dummy bank is printed as 1001.
    doc.channel(1, DummyBank)[FieldFreq] = QStringLiteral("162.5500");
    const QList<ReportPage> pages =
        report_layout(sourceFor(doc, DummyBank), ReportKind::ActiveBank, Metrics);
    // The Dummy bank prints "Dummy" for both its number and its name.
    QCOMPARE(lineAt(pages[0], 900), QStringList{"1000:Bank: Dummy"});
    QCOMPARE(lineAt(pages[0], 1100), QStringList{"1000:Bankname: Dummy"});
    QCOMPARE(lineAt(pages[0], yOf(pages[0], QStringLiteral("1001: "))),
             (QStringList{"1000:1001: ", "1600:162.5500"}));
    // Channel 100 of the Dummy bank is 1100, and it appears exactly once over both pages.
    QCOMPARE(textsStartingWith(pages, QStringLiteral("1100: ")).size(), 1);

    // The talkgroup report of the Dummy bank has no bank line.
    const ReportPage tg =
        report_layout(sourceFor(doc, DummyBank), ReportKind::TalkgroupsActive, Metrics).at(0);
    // Without the bank line, the bank name moves up to 900, the height the channel report uses for
    // "Bank: ".
    QCOMPARE(lineAt(tg, 900), QStringList{"1000:Bankname: Dummy"});
    QCOMPARE(textsStartingWith({tg}, QStringLiteral("Bank: ")), QStringList{});
}

void TestReportLayout::pageNumbersOfAllBanks()
{
    Document doc;
    // AllBanks ignores the bank passed in (4). It prints banks 0..9 plus the Dummy bank at two
    // pages each, 11 * 2 = 22.
    const QList<ReportPage> pages = report_layout(sourceFor(doc, 4), ReportKind::AllBanks, Metrics);
    QCOMPARE(pages.size(), 22);
    QStringList footers = textsStartingWith(pages, QStringLiteral("JOV433 channel report"));
    QCOMPARE(footers.size(), 22);
    for (int i = 0; i < 22; ++i) {
        QCOMPARE(pages[i].bank, i / 2);
        // Footers count across the whole run, 1/22 to 22/22, not per bank.
        QVERIFY2(footers[i].endsWith(QStringLiteral(" %1 / 22").arg(i + 1)),
                 qPrintable(footers[i]));
    }
    QCOMPARE(textsStartingWith(pages, QStringLiteral("Bank: ")).last(),
             QStringLiteral("Bank: Dummy"));
    // Bank 9 channel 100 is numbered 1000, and it does not collide with the Dummy numbers from
    // 1001.
    QCOMPARE(textsStartingWith(pages, QStringLiteral("1000: ")).size(), 1);

    const QList<ReportPage> tgs =
        report_layout(sourceFor(doc, 4), ReportKind::TalkgroupsAll, Metrics);
    // The all-talkgroups report gives one page per bank 0..9, with no Dummy page.
    QCOMPARE(tgs.size(), 10);
    for (int b = 0; b < 10; ++b) {
        QCOMPARE(tgs[b].section, ReportPage::Talkgroups);
        QCOMPARE(lineAt(tgs[b], 900), QStringList{QStringLiteral("1000:Bank: %1").arg(b + 1)});
    }
}

void TestReportLayout::talkgroupPage()
{
    Document doc;
    Bank &bank = doc.bank(3);
    // The ten scanlist tags head the five blocks in pairs: block k shows tags k+1 on the left and
    // k+6 on the right.
    for (int k = 0; k < 10; ++k)
        bank.scanlistTags[size_t(k)] = QStringLiteral("List %1").arg(k + 1);
    bank.talkgroups[1] = {QStringLiteral("1001"), QStringLiteral("Dispatch")};
    bank.talkgroups[10] = {QStringLiteral("1010"), QStringLiteral("Tenth")};
    bank.talkgroups[51] = {QStringLiteral("5101"), QStringLiteral("Right")};
    // Index 100 is set directly, so talkgroups is addressed 1..100 here.
    bank.talkgroups[100] = {QStringLiteral("9999"), QStringLiteral("Last")};

    const QList<ReportPage> pages =
        report_layout(sourceFor(doc, 3), ReportKind::TalkgroupsActive, Metrics);
    QCOMPARE(pages.size(), 1);
    const ReportPage &p = pages[0];
    QCOMPARE(p.section, ReportPage::Talkgroups);
    QCOMPARE(lineAt(p, 900), QStringList{"1000:Bank: 4"});
    // Left half: ID at 1700, tag at 3100. Right half: 7700 and 9100. Each entry's label sits at
    // 1000 or 6900.
    QCOMPARE(lineAt(p, 1700), (QStringList{"1700:ID", "3100:Tag", "7700:ID", "9100:Tag"}));
    // The talkgroup rule ends at page width - 1500 (11406), further right than the channel rule.
    QCOMPARE(p.rules, (QList<ReportRule>{{1000, 1000 + 11906 - 1500, 2000}}));

    // Block 0: the list tags 1 and 6, then entries 1..10 beside 51..60.
    const int first = yOf(p, QStringLiteral("List 1"));
    QCOMPARE(lineAt(p, first), (QStringList{"1000:List 1", "6900:List 6"}));
    // Entry labels pair the list number with the entry's last digit: entry 1 is "1-1", entry 51 is
    // "6-1", entry 10 is "1-0".
    QCOMPARE(lineAt(p, first + 200), (QStringList{"1000:1-1: ", "1700:1001", "3100:Dispatch",
                                                  "6900:6-1: ", "7700:5101", "9100:Right"}));
    // An unset entry (60) prints only its label, with no ID or tag.
    QCOMPARE(lineAt(p, first + 2000),
             (QStringList{"1000:1-0: ", "1700:1010", "3100:Tenth", "6900:6-0: "}));
    // An empty line, then block 1 with lists 2 and 7.
    QCOMPARE(lineAt(p, first + 2400), (QStringList{"1000:List 2", "6900:List 7"}));
    // The last block ends with entries 50 and 100, an empty line, another, and the footer.
    const int last = yOf(p, QStringLiteral("5-0: "));
    // Entry 50 is the last left entry ("5-0", unset) and entry 100 the last right one ("10-0").
    QCOMPARE(lineAt(p, last), (QStringList{"1000:5-0: ", "6900:10-0: ", "7700:9999", "9100:Last"}));
    // The talkgroup footer follows two blank lines after the last block, 600 below it, not at page
    // height - 3000.
    QCOMPARE(lineAt(p, last + 600), QStringList{"1000:JOV433 talkgroup report"});
    // Nothing is added to the page after the footer.
    QCOMPARE(p.texts.last().text, QStringLiteral("JOV433 talkgroup report"));
}

void TestReportLayout::searchPage()
{
    Document doc;
    doc.mem.searchRanges[0] = {QStringLiteral("144.0000"), QStringLiteral("148.0000")};
    doc.mem.searchRanges[9] = {QStringLiteral("851.0000"), QStringLiteral("869.0000")};
    // A start of "0" counts as an empty range even though its end is set.
    doc.mem.searchRanges[4] = {QStringLiteral("0"), QStringLiteral("10.0000")};

    const QList<ReportPage> pages = report_layout(sourceFor(doc, 0), ReportKind::Search, Metrics);
    QCOMPARE(pages.size(), 1);
    const ReportPage &p = pages[0];
    QCOMPARE(p.section, ReportPage::Search);
    // The search report's origin lies at 800.
    QCOMPARE(lineAt(p, 500), QStringList{"800:TITLE"});
    // The search header has no bank lines: edge-data title at 900, filename at 1100.
    QCOMPARE(lineAt(p, 900), QStringList{"800:Search / Edge data."});
    QCOMPARE(lineAt(p, 1100), QStringList{"800:Filename: /data/my.rsm"});
    // The column header is at 1500, and the rule 300 below it at 1800, the same offset as the
    // channel report.
    QCOMPARE(lineAt(p, 1500),
             (QStringList{"1300:Start", "2900:End", "4500:Mode", "5500:Step", "6700:Comments"}));
    QCOMPARE(p.rules, (QList<ReportRule>{{800, 800 + 11906 - 2000, 1800}}));
    // Range index i is printed as i + 1 at 2000 + 200 * i, with no blank lines between: index 4 at
    // 2800, index 9 at 3800.
    QCOMPARE(lineAt(p, 2000), (QStringList{"800:1: ", "1300:144.0000", "2900:148.0000"}));
    // The empty range prints "Empty" at column 8 (1500) instead of the start and end values.
    QCOMPARE(lineAt(p, 2800), (QStringList{"800:5: ", "1500:Empty"}));
    QCOMPARE(lineAt(p, 3800), (QStringList{"800:10: ", "1300:851.0000", "2900:869.0000"}));
    // The search footer uses the page-height rule of the channel report, not the trailing-lines
    // rule of the talkgroup report.
    QCOMPARE(lineAt(p, 16838 - 3000), QStringList{"800:JOV433 search ranges"});
}

void TestReportLayout::titleLineAndMessages()
{
    // The date text is copied in as given, so two different date formats pass through unchanged.
    QCOMPARE(report_title_line(0, QStringLiteral("13/12/2026")),
             QStringLiteral("JOV433 for Radioshack PRO433/528 - 13/12/2026"));
    QCOMPARE(report_title_line(2, QStringLiteral("1.2.26")),
             QStringLiteral("JOV433 for Radioshack PRO2051 - 1.2.26"));

    ReportPage page;
    page.bank = 3;
    // The message is the context, then CRLF, " Err = " with the code, then CRLF, " Error: " with
    // the text. A default-constructed page gives the bank form.
    QCOMPARE(
        report_error_message(report_error_context(page), 482, QStringLiteral("Printer error")),
        QStringLiteral("Problem in printerroutine bank: 3\r\n Err = 482\r\n Error: Printer error"));
    page.section = ReportPage::Talkgroups;
    // Talkgroup pages report the same number as "trunk".
    QCOMPARE(report_error_context(page), QStringLiteral("Problem in printerroutine trunk: 3"));
    page.section = ReportPage::Search;
    // Search pages carry no bank number in the context.
    QCOMPARE(report_error_context(page), QStringLiteral("Problem in search printerroutine"));

    QStringList captions;
    for (const ReportChoice &c : report_choices())
        captions << c.caption;
    // This fixes the order in which report_choices lists the five choices.
    QCOMPARE(captions,
             (QStringList{"Active Bank", "All Memory Banks", "Trunk ID's from active bank",
                          "All trunk ID's / Tag's", "Search / Edge Data"}));
}

QTEST_GUILESS_MAIN(TestReportLayout)
#include "tst_report_layout.moc"
