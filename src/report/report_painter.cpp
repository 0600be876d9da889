#include "report/report_painter.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

namespace jov {

namespace {

const QString Arial = QStringLiteral("Arial");
constexpr double TwipsPerPoint = 20.0;
constexpr double TwipsPerInch = 1440.0;

// There is no error number for a failing printer device; the one printers have always reported.
constexpr int PrinterErrorNumber = 482;
const QString PrinterErrorText = QStringLiteral("Printer error");

void add_error(QStringList *errors, const QString &where)
{
    if (errors)
        errors->append(report_error_message(where, PrinterErrorNumber, PrinterErrorText));
}

} // namespace

QFont report_font()
{
    QFont font(Arial);
    if (!QFontDatabase::families().contains(Arial)) {
        // Ask the font system for its Arial substitute, and name that family outright so every
        // device draws with the same font.
        font.setStyleHint(QFont::SansSerif);
        font.setFamily(QFontInfo(font).family());
    }
    font.setPointSizeF(8.25);
    // Plain glyphs: no ligatures ("Off" stays three letters when text is copied out of a PDF)
    // and no kerning to move texts off their columns.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

bool report_font_is_arial(const QFont &font)
{
    return QFontInfo(font).family() == Arial;
}

ReportMetrics report_metrics(QPagedPaintDevice &device, const QFont &font)
{
    const QRectF page = device.pageLayout().fullRect(QPageLayout::Point);
    const QFontMetricsF fm(font, &device);
    ReportMetrics m;
    m.pageWidth = qRound(page.width() * TwipsPerPoint);
    m.pageHeight = qRound(page.height() * TwipsPerPoint);
    m.lineHeight = qRound(fm.lineSpacing() * TwipsPerInch / device.logicalDpiY());
    m.columnWidth = qRound(fm.averageCharWidth() * TwipsPerInch / device.logicalDpiX());
    return m;
}

QString report_short_date(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

bool paint_pages(QPagedPaintDevice &device, const QList<ReportPage> &pages, const QFont &font,
                 QStringList *errors, bool *started)
{
    QPainter painter;
    if (started)
        *started = false;
    if (!painter.begin(&device)) {
        add_error(errors, QStringLiteral("Problem in printerroutine #1"));
        return false;
    }
    if (started)
        *started = true;
    bool ok = true;
    painter.setFont(font);
    painter.setPen(QPen(Qt::black, 0));
    const QFontMetricsF fm(font, &device);
    // Page places are measured from the paper's corner; the painter's origin lies at the corner
    // of the printable area.
    const double dpiX = device.logicalDpiX(), dpiY = device.logicalDpiY();
    const QRectF paint = device.pageLayout().paintRect(QPageLayout::Point);
    const QPointF shift(-paint.left() * dpiX / 72.0, -paint.top() * dpiY / 72.0);
    const auto px = [&](int twipsX, int twipsY) {
        return QPointF(twipsX * dpiX / TwipsPerInch, twipsY * dpiY / TwipsPerInch) + shift;
    };
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const ReportPage &page = pages[i];
        if (i > 0 && !device.newPage()) {
            add_error(errors, report_error_context(page));
            ok = false;
        }
        // Columns are average character widths: a wide text ("1000: " in digits wider than the
        // average) would run into the next column's text, which then starts after it instead.
        QHash<int, std::pair<int, qreal>> lineEnd; // line → column and right end of its last text
        for (const ReportText &t : page.texts) {
            QPointF at = px(t.x, t.y);
            if (const auto last = lineEnd.constFind(t.y);
                last != lineEnd.cend() && t.x > last->first && at.x() < last->second)
                at.setX(last->second);
            painter.drawText(at + QPointF(0, fm.ascent()), t.text);
            lineEnd[t.y] = {t.x, at.x() + fm.horizontalAdvance(t.text)};
        }
        for (const ReportRule &r : page.rules)
            painter.drawLine(px(r.x1, r.y), px(r.x2, r.y));
    }
    if (!painter.end() && ok) {
        add_error(errors, pages.isEmpty() ? QStringLiteral("Problem in printerroutine #1")
                                          : report_error_context(pages.last()));
        ok = false;
    }
    return ok;
}

bool paint_report(QPagedPaintDevice &device, const ReportSource &source, ReportKind kind,
                  QStringList *errors, bool *started)
{
    const QFont font = report_font();
    return paint_pages(device, report_layout(source, kind, report_metrics(device, font)), font,
                       errors, started);
}

} // namespace jov
