#pragma once

#include "core/files/report_layout.h"

#include <QDate>
#include <QFont>
#include <QStringList>

class QPagedPaintDevice;

namespace jov {

// The report font: Arial 8.25 pt, or the closest installed sans-serif font when Arial is absent.
QFont report_font();
// True when the report font is Arial itself.
bool report_font_is_arial(const QFont &font);

// The page size and the font's line height and average character width on `device`, in twips.
ReportMetrics report_metrics(QPagedPaintDevice &device, const QFont &font);

// The date of the title line in the system's short date form.
QString report_short_date(const QDate &date);

// Prints one report on `device`: lays out its pages for the device and draws them, a new page
// between two of them. Printer errors add the report's message to `errors` and the job goes on;
// a device that cannot be started ends it at once, with `started` false. Returns false when any
// error occurred.
bool paint_report(QPagedPaintDevice &device, const ReportSource &source, ReportKind kind,
                  QStringList *errors = nullptr, bool *started = nullptr);

// Draws laid-out pages; the same rules for errors.
bool paint_pages(QPagedPaintDevice &device, const QList<ReportPage> &pages, const QFont &font,
                 QStringList *errors = nullptr, bool *started = nullptr);

} // namespace jov
