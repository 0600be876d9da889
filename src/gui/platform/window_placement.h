#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace jov {

// Where a window of `size` goes so that it is centred on `anchor` (the window it belongs to, or
// the screen) and lies wholly on `available` (the screen's free area); a window larger than that
// area keeps its top-left corner on it.
QPoint centred_on_screen(const QRect &anchor, const QSize &size, const QRect &available);

// Where a window restored to `wanted` goes among `screens` (their free areas): where it was when
// its top-left corner lies on one of them with room left to grab the window (1000 twips, as the
// CSV mapper keeps its place); else centred on the first screen, shrunk to fit it. No screens:
// `wanted` as it is.
QRect on_a_screen(const QRect &wanted, const QList<QRect> &screens);

} // namespace jov
