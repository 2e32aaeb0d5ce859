#pragma once
// How the editor window shows its picture: the canvas (a frame in the window) shows the picture
// from the scroll offset on, 2 pixels inside the frame's top-left corner; the offset moves by
// panning in hand mode; the canvas follows the window's size.
#include <QPoint>
#include <QRect>
#include <QSize>

namespace quillo {

// Inset of the picture inside the canvas frame.
inline constexpr int CanvasInset = 2;
// A pan moves the picture only when the pointer moved more than this in one direction.
inline constexpr int PanThreshold = 10;

// The picture point under a point of the window's client area.
QPoint PicturePoint(QPoint client, const QRect& canvas, QPoint scrollOffset);

// The offset clamped so that the canvas stays on the picture: x first to at least 0, then to at
// most the picture's width less the canvas's width, y likewise. A canvas larger than the picture
// shows it from 0 (the offset never goes below 0).
QPoint ClampOffset(QPoint offset, QSize canvas);

// The offset after a pan from `start` to `end` (client points): moved by start - end, so that
// the picture follows the pointer, and clamped; unchanged when neither direction moved more
// than PanThreshold.
QPoint PannedOffset(QPoint offset, QPoint start, QPoint end, QSize canvas);

// The canvas after the window's client area became `client`: same top-left corner, the client
// width less 8, the client height less the canvas's top and 2.
QRect CanvasAfterResize(const QRect& canvas, QSize client);

}  // namespace quillo
