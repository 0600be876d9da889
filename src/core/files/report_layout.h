#pragma once

#include "core/document.h"

#include <QList>
#include <QString>

namespace jov {

// The printed reports as data: for each page, the texts and rules at their places in twips (1440
// per inch), measured from the top-left corner of the paper. A painter only has to draw them.

// What "Let's Print..." prints; the values are the dialog's option numbers.
enum class ReportKind : int {
    TalkgroupsActive = 0, // "Trunk ID's from active bank"
    Search = 1,           // "Search / Edge Data"
    AllBanks = 2,         // "All Memory Banks": banks 0..10, two pages each
    ActiveBank = 3,       // "Active Bank": two pages
    TalkgroupsAll = 6,    // "All trunk ID's / Tag's": banks 0..9, one page each
};

// One text; y is the top of its line.
struct ReportText
{
    int x = 0;
    int y = 0;
    QString text;
    bool operator==(const ReportText &) const = default;
};

// A horizontal rule from x1 to x2 at height y.
struct ReportRule
{
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    bool operator==(const ReportRule &) const = default;
};

struct ReportPage
{
    enum Section { Channels, Talkgroups, Search };
    Section section = Channels;
    int bank = 0; // the bank the page shows (channel and talkgroup pages)
    QList<ReportText> texts;
    QList<ReportRule> rules;
};

// The paper and the font, in twips: the painter measures them on its device.
struct ReportMetrics
{
    int pageWidth = 11906; // A4
    int pageHeight = 16838;
    int lineHeight = 190; // one printed line of the report font
    int columnWidth = 73; // a print column: the font's average character width
};

// What a report shows beside the tables.
struct ReportSource
{
    const Memory *mem = nullptr;
    int currentBank = 0;
    QString titleLine; // report_title_line()
    QString fileName;  // the open data file, "Untitled" when none
};

// Report geometry: the origin of the channel and talkgroup reports and of the search report.
constexpr int ReportOriginX = 1000;
constexpr int SearchReportOriginX = 800;
constexpr int ReportOriginY = 500;
constexpr int ReportFooterFromBottom = 3000;

// The first line of every page: the program's title, the scanner caption, " - " and the date.
QString report_title_line(int subModel, const QString &shortDate);

// The x of print column n (column 1 is the origin).
inline int report_column_x(int originX, int column, const ReportMetrics &m)
{
    return originX + (column - 1) * m.columnWidth;
}

// The pages of one print job.
QList<ReportPage> report_layout(const ReportSource &source, ReportKind kind,
                                const ReportMetrics &m);

// The caption of each report in the dialog, in the dialog's order.
struct ReportChoice
{
    ReportKind kind;
    QString caption;
};
QList<ReportChoice> report_choices();

// The message for a printer error: `where` is the report's text ("Problem in printerroutine
// bank: 3"), followed by the error number and text on lines of their own.
QString report_error_message(const QString &where, int number, const QString &text);
// The `where` text for a page.
QString report_error_context(const ReportPage &page);

} // namespace jov
