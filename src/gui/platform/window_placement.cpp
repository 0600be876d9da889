#include "gui/platform/window_placement.h"

#include <algorithm>

namespace jov {

QPoint centred_on_screen(const QRect &anchor, const QSize &size, const QRect &available)
{
    const QPoint centre = anchor.center();
    int x = centre.x() - (size.width() - 1) / 2;
    int y = centre.y() - (size.height() - 1) / 2;
    // Past the right or bottom edge first, so that the top-left corner wins when it does not fit.
    x = std::min(x, available.right() + 1 - size.width());
    y = std::min(y, available.bottom() + 1 - size.height());
    x = std::max(x, available.left());
    y = std::max(y, available.top());
    return {x, y};
}

QRect on_a_screen(const QRect &wanted, const QList<QRect> &screens)
{
    constexpr int grab = 1000 / 15; // pixels
    for (const QRect &s : screens)
        if (s.adjusted(0, 0, -grab, -grab).contains(wanted.topLeft()))
            return wanted;
    if (screens.isEmpty())
        return wanted;
    const QRect &first = screens.first();
    const QSize size = wanted.size().boundedTo(first.size());
    return {centred_on_screen(first, size, first), size};
}

} // namespace jov
