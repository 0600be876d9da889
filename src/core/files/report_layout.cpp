/*
 * Turns a Memory into pages of placed texts and rules, in twips, for the five printed reports.
 * report_layout picks the pages for a ReportKind. channel_pages, talkgroup_page and search_page
 * each fill a ReportPage through a PageWriter, whose current line starts at ReportOriginY and
 * moves down one lineHeight per line. Columns go through report_column_x, so a column number lands
 * at the same x on every line of a page. The remaining functions give the dialog captions and the
 * printer error texts.
 */
#include "core/files/report_layout.h"

#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"
#include "core/memory/value_tables.h"

namespace jov {

namespace {

// Writes one page the way a line printer does: a current line that moves down by the line
// height; a text is placed at a print column of the current line.
class PageWriter
{
public:
    PageWriter(ReportPage &page, int originX, const ReportMetrics &m)
        : m_page(page), m_originX(originX), m_m(m)
    {
    }

    // Empty texts are not stored, and rows stay aligned because only endLine moves down. Example
    // with the default metrics: column 7 lands at 1000 + 6 × 73 = 1438 twips.
    void put(int column, const QString &text)
    {
        if (!text.isEmpty())
            m_page.texts.append({report_column_x(m_originX, column, m_m), m_y, text});
    }
    void endLine() { m_y += m_m.lineHeight; }
    void line(const QString &text)
    {
        put(1, text);
        endLine();
    }
    void blank() { endLine(); }

    // A move down by 100 twips and a rule `width` long from the origin; the next text goes on the
    // line below the rule.
    void rule(int width)
    {
        // Example with m_y at 1830 and lineHeight 190: the rule sits at 1930 and the next text at
        // 2120.
        m_y += 100;
        m_page.rules.append({m_originX, m_originX + width, m_y});
        endLine();
    }

    // The footer line `ReportFooterFromBottom` above the bottom of the paper.
    void footerAtBottom(const QString &text)
    {
        // Jumps rather than moves. With the A4 defaults the footer line's top is at 16838 − 3000 =
        // 13838, whatever was written above.
        m_y = m_m.pageHeight - ReportFooterFromBottom;
        line(text);
    }

private:
    ReportPage &m_page;
    int m_originX;
    const ReportMetrics &m_m;
    // Every page starts its first line at the same height.
    int m_y = ReportOriginY;
};

const QString Colon = QStringLiteral(": ");

// Only the codes "0" and "1" have words. Any other code prints nothing.
QString switch_word(const QString &code)
{
    if (code == u"0")
        return QStringLiteral("Off");
    if (code == u"1")
        return QStringLiteral("On");
    return {};
}

// Six lines when bankLine is given, five without: title, blank, the optional bank line, bank name,
// file name, blank.
void header(PageWriter &w, const ReportSource &s, const QString &bankLine, const QString &bankName)
{
    w.line(s.titleLine);
    w.blank();
    if (!bankLine.isEmpty())
        w.line(bankLine);
    w.line(QStringLiteral("Bankname: ") + bankName);
    w.line(QStringLiteral("Filename: ") + s.fileName);
    w.blank();
}

// Two pages of bank b; `firstPage` is the number of the first of them, `pages` of the whole print.
void channel_pages(QList<ReportPage> &pages, const ReportSource &s, int b, int firstPage,
                   int totalPages, const ReportMetrics &m)
{
    const Bank &bank = s.mem->banks[size_t(b)];
    // Half 0 holds channels 1..50 and half 1 holds 51..100. Both pages repeat the header and the
    // column headings.
    for (int half = 0; half < 2; ++half) {
        ReportPage page;
        page.section = ReportPage::Channels;
        page.bank = b;
        PageWriter w(page, ReportOriginX, m);
        header(w, s,
               QStringLiteral("Bank: ") +
                   (b == DummyBank ? QStringLiteral("Dummy") : QString::number(b + 1)),
               bank.name);
        w.put(7, QStringLiteral("Frequency"));
        w.put(21, QStringLiteral("Tag"));
        w.put(60, QStringLiteral("Trunk"));
        w.put(68, QStringLiteral("Delay"));
        w.put(76, QStringLiteral("L.out"));
        w.put(84, QStringLiteral("Priority"));
        w.endLine();
        w.rule(m.pageWidth - 2000);
        for (int c = half * 50 + 1; c <= half * 50 + 50; ++c) {
            const Channel &ch = bank.channels[size_t(c)];
            w.put(1, QString::number(channel_number(b, c)) + Colon);
            // A channel whose frequency value is zero or less prints as "Empty", with none of its
            // other fields.
            if (num_value(ch[FieldFreq]) <= 0) {
                w.put(8, QStringLiteral("Empty"));
            } else {
                w.put(7, freq_text(ch[FieldFreq]));
                w.put(21, ch[FieldTag]);
                w.put(60, switch_word(ch[FieldTrunk]));
                w.put(68, switch_word(ch[FieldDelay]));
                w.put(76, switch_word(ch[FieldLockout]));
                // A priority of "0" is left blank rather than printed as "Off".
                if (ch[FieldPriority] != u"0")
                    w.put(84, switch_word(ch[FieldPriority]));
            }
            w.endLine();
            // A blank line after every tenth channel groups them. Channel 100 ends its page and
            // gets none.
            if (c % 10 == 0 && c != 100)
                w.blank();
        }
        w.blank();
        w.blank();
        w.footerAtBottom(QStringLiteral("JOV433 channel report, page %1 / %2")
                             .arg(firstPage + half)
                             .arg(totalPages));
        pages.append(page);
    }
}

// The label of talkgroup entry e: its list 1..10, "-", and its place in the list with the tenth
// shown as 0, as the talkgroup window labels it.
QString entry_label(int e)
{
    // Examples: e = 10 gives "1-0", e = 23 gives "3-3", e = 51 gives "6-1".
    return QString::number((e - 1) / 10 + 1) + u'-' + QString::number(((e - 1) % 10 + 1) % 10);
}

ReportPage talkgroup_page(const ReportSource &s, int b, const ReportMetrics &m)
{
    const Bank &bank = s.mem->banks[size_t(b)];
    ReportPage page;
    page.section = ReportPage::Talkgroups;
    page.bank = b;
    PageWriter w(page, ReportOriginX, m);
    // The Dummy bank gets no "Bank:" line, so its header is one line shorter.
    header(w, s, b == DummyBank ? QString() : QStringLiteral("Bank: %1").arg(b + 1), bank.name);
    w.put(8, QStringLiteral("ID"));
    w.put(22, QStringLiteral("Tag"));
    w.put(68, QStringLiteral("ID"));
    w.put(82, QStringLiteral("Tag"));
    w.endLine();
    w.rule(m.pageWidth - 1500);
    // Five blocks: block k shows list k + 1 (entries 10k + 1..10k + 10) on the left and list k + 6
    // (the entries 50 further on) on the right. Each block is headed by the two list tags.
    for (int k = 0; k < 5; ++k) {
        w.put(1, bank.scanlistTags[size_t(k)]);
        w.put(60, bank.scanlistTags[size_t(k + 5)]);
        w.endLine();
        for (int e = 10 * k + 1; e <= 10 * k + 10; ++e) {
            const TalkgroupEntry &left = bank.talkgroups[size_t(e)];
            const TalkgroupEntry &right = bank.talkgroups[size_t(e + 50)];
            w.put(1, entry_label(e) + Colon);
            w.put(8, left[TgId]);
            w.put(22, left[TgTag]);
            w.put(60, entry_label(e + 50) + Colon);
            w.put(68, right[TgId]);
            w.put(82, right[TgTag]);
            w.endLine();
        }
        w.blank();
    }
    w.blank();
    // The closing text follows the last block directly, not at the footer position the other
    // reports use.
    w.line(QStringLiteral("JOV433 talkgroup report"));
    return page;
}

ReportPage search_page(const ReportSource &s, const ReportMetrics &m)
{
    ReportPage page;
    page.section = ReportPage::Search;
    // The search report has its own origin, 200 twips left of the other reports.
    PageWriter w(page, SearchReportOriginX, m);
    w.line(s.titleLine);
    w.blank();
    w.line(QStringLiteral("Search / Edge data."));
    w.line(QStringLiteral("Filename: ") + s.fileName);
    w.blank();
    w.put(6, QStringLiteral("Start"));
    w.put(22, QStringLiteral("End"));
    w.put(38, QStringLiteral("Mode"));
    w.put(48, QStringLiteral("Step"));
    w.put(60, QStringLiteral("Comments"));
    w.endLine();
    w.rule(m.pageWidth - 2000);
    for (int r = 1; r <= SearchRangeCount; ++r) {
        // Range r of the report is element r − 1 of searchRanges. Element 0 is the start and
        // element 1 the end.
        const SearchRange &range = s.mem->searchRanges[size_t(r - 1)];
        w.put(1, QString::number(r) + Colon);
        // A start value of zero or less prints as "Empty".
        if (num_value(range[0]) <= 0) {
            w.put(8, QStringLiteral("Empty"));
        } else {
            w.put(6, range[0]);
            w.put(22, range[1]);
        }
        w.endLine();
    }
    w.footerAtBottom(QStringLiteral("JOV433 search ranges"));
    return page;
}

} // namespace

QString report_title_line(int subModel, const QString &shortDate)
{
    return QStringLiteral("JOV433 for Radioshack ") + submodel_caption(subModel) +
           QStringLiteral(" - ") + shortDate;
}

QList<ReportPage> report_layout(const ReportSource &source, ReportKind kind, const ReportMetrics &m)
{
    QList<ReportPage> pages;
    // Without a memory there is nothing to print, so no pages are returned.
    if (!source.mem)
        return pages;
    // An out-of-range current bank is clamped: −1 prints bank 0.
    const int current = qBound(0, source.currentBank, BankCount - 1);
    switch (kind) {
    case ReportKind::ActiveBank:
        channel_pages(pages, source, current, 1, 2, m);
        break;
    case ReportKind::AllBanks:
        // Bank b's pages are numbered 2b + 1 and 2b + 2 of 2 × BankCount, so bank 3 gives pages 7
        // and 8.
        for (int b = 0; b < BankCount; ++b)
            channel_pages(pages, source, b, 2 * b + 1, 2 * BankCount, m);
        break;
    case ReportKind::TalkgroupsActive:
        pages.append(talkgroup_page(source, current, m));
        break;
    case ReportKind::TalkgroupsAll:
        // Talkgroup pages cover the real banks only, one page each, with no page numbers.
        for (int b = 0; b < RealBankCount; ++b)
            pages.append(talkgroup_page(source, b, m));
        break;
    case ReportKind::Search:
        pages.append(search_page(source, m));
        break;
    }
    return pages;
}

QList<ReportChoice> report_choices()
{
    // Listed in the dialog's order, which is not the order of the enum values.
    return {{ReportKind::ActiveBank, QStringLiteral("Active Bank")},
            {ReportKind::AllBanks, QStringLiteral("All Memory Banks")},
            {ReportKind::TalkgroupsActive, QStringLiteral("Trunk ID's from active bank")},
            {ReportKind::TalkgroupsAll, QStringLiteral("All trunk ID's / Tag's")},
            {ReportKind::Search, QStringLiteral("Search / Edge Data")}};
}

QString report_error_message(const QString &where, int number, const QString &text)
{
    // The three parts are joined with CR LF line breaks.
    return where + QStringLiteral("\r\n Err = ") + QString::number(number) +
           QStringLiteral("\r\n Error: ") + text;
}

QString report_error_context(const ReportPage &page)
{
    // The number shown is page.bank as stored in the page. A search page falls through to the
    // search text below.
    switch (page.section) {
    case ReportPage::Channels:
        return QStringLiteral("Problem in printerroutine bank: ") + QString::number(page.bank);
    case ReportPage::Talkgroups:
        return QStringLiteral("Problem in printerroutine trunk: ") + QString::number(page.bank);
    case ReportPage::Search:
        break;
    }
    return QStringLiteral("Problem in search printerroutine");
}

} // namespace jov
