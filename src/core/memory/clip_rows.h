#pragma once

#include <QString>
#include <QStringList>

namespace jov {

// Clipboard text as rows: CR LF, a lone CR and a lone LF each end a row (Windows programs put
// CR LF on the clipboard, Linux programs LF, our own grids CR). A line end at the very end closes
// the last row instead of opening an empty one; empty text has no rows.
QStringList clip_rows(const QString &text);

} // namespace jov
