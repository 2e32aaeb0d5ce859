/*
 * Reads a window's four placement settings, moves an off-screen left or top edge to 1, and writes
 * the four back from a rectangle.
 */
#include "base/WindowPlacement.h"

namespace quillo {

StoredPlacement ClampPlacement(int left, int top, int width, int height, int desktopWidth, int desktopHeight) {
    if (left < 0 || left > desktopWidth - 50) left = 1;
    if (top < 0 || top > desktopHeight - 50) top = 1;
    StoredPlacement p;
    p.rect = QRect(left, top, width, height);
    // False only when both edges came in as 0 and stayed 0; e.g. (-5, 0) becomes (1, 0) and is
    // applied.
    p.apply = left != 0 || top != 0;
    return p;
}

StoredPlacement ReadPlacement(const PlacementSettings& which, const QSize& desktop) {
    return ClampPlacement(which.left.Read(), which.top.Read(), which.width.Read(), which.height.Read(),
                          desktop.width(), desktop.height());
}

void WritePlacement(const PlacementSettings& which, const QRect& rect) {
    which.left.Write(rect.x());
    which.top.Write(rect.y());
    which.width.Write(rect.width());
    which.height.Write(rect.height());
}

}  // namespace quillo
