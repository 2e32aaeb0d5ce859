#pragma once
// The program's own pictures, painted in code: the application icon, the record-selection
// button icons and mark images, the splitter pattern and the splitter cursor, the editor's
// hand-mode button picture and its cursor for dragging a field, the bitmaps of the small buttons
// of the management and settings windows. Each is known by the resource number the dialogs
// refer to.
#include <QImage>
#include <QPoint>

namespace quillo::images {

inline constexpr int AppIcon = 128;      // a list sheet with its heading band
inline constexpr int IconAllOn = 137;    // yellow circle on green
inline constexpr int IconAllOff = 138;   // cyan cross on red
inline constexpr int IconInvert = 139;   // half circle, half cross
inline constexpr int IconUp = 140;       // yellow arrow up on blue
inline constexpr int IconDown = 141;     // yellow arrow down on blue
inline constexpr int MarkImages = 142;   // two 20 x 20 images: [0] cross on red, [1] circle on green
inline constexpr int SplitPattern = 144; // 2 x 2 checkerboard of magenta and white
inline constexpr int SplitCursor = 188;  // two lines between an up and a down arrow
inline constexpr int FieldDragCursor = 131;  // an arrow with a four-way cross
inline constexpr int HandModeBitmap = 133;   // a blue four-way arrow, 16 x 16
inline constexpr int BitmapInfo = 145;       // a letter i on a blue disc: rules and notes buttons
inline constexpr int BitmapExclamation = 148;  // an exclamation mark: version box button
inline constexpr int BitmapQuestion = 149;     // a question mark: manual button

// An icon (128, 137-141) painted at size x size pixels.
QImage Icon(int id, int size = 32);

// Mark image of bitmap 142: index 0 is the cross (not output), 1 the circle (output).
QImage MarkImage(int index);

// Bitmap 144.
QImage SplitterPattern();

// Button bitmap 145, 148 or 149, 16 x 16 pixels.
QImage ButtonBitmap(int id);

// Cursor 188 (32 x 32, transparent background) and its hot spot.
QImage SplitterCursorImage();
QPoint SplitterCursorHotSpot();

// Cursor 131 (32 x 32, transparent background) and its hot spot, the arrow's tip.
QImage FieldDragCursorImage();
QPoint FieldDragCursorHotSpot();

// Bitmap 133 (16 x 16, transparent background).
QImage HandModeImage();

}  // namespace quillo::images
