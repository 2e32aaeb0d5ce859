/*
 * Canvas geometry for the editor: maps window points to picture points, keeps the scroll offset on
 * the picture, applies pans and refits the canvas after a resize.
 */
#include "editor/CanvasView.h"

#include <algorithm>
#include <cstdlib>

#include "editor/SheetPicture.h"

namespace quillo {

QPoint PicturePoint(QPoint client, const QRect& canvas, QPoint scrollOffset) {
    return scrollOffset + client - canvas.topLeft() - QPoint(CanvasInset, CanvasInset);
}

QPoint ClampOffset(QPoint offset, QSize canvas) {
    int x = std::max(offset.x(), 0);
    x = std::min(x, PictureSize - canvas.width());
    int y = std::max(offset.y(), 0);
    y = std::min(y, PictureSize - canvas.height());
    // The last max with 0 covers a canvas larger than the picture: if PictureSize less the width
    // is -50, x is first clamped to -50, then raised to 0.
    return QPoint(std::max(x, 0), std::max(y, 0));
}

QPoint PannedOffset(QPoint offset, QPoint start, QPoint end, QSize canvas) {
    const QPoint d = start - end;
    if (std::abs(d.x()) <= PanThreshold && std::abs(d.y()) <= PanThreshold) return offset;
    return ClampOffset(offset + d, canvas);
}

QRect CanvasAfterResize(const QRect& canvas, QSize client) {
    return QRect(canvas.topLeft(), QSize(client.width() - 8, client.height() - canvas.top() - 2));
}

}  // namespace quillo
