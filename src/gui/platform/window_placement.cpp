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

} // namespace jov
