#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace jov {

// Where a window of `size` goes so that it is centred on `anchor` (the window it belongs to, or
// the screen) and lies wholly on `available` (the screen's free area); a window larger than that
// area keeps its top-left corner on it.
QPoint centred_on_screen(const QRect &anchor, const QSize &size, const QRect &available);

} // namespace jov
