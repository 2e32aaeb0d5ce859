#pragma once
// The editor's picture of a template's sheet: one 2000 x 2000 image in which every cell is
// drawn once (fill, text, borders), shown a part at a time by the editor window. Coordinates are
// picture pixels, the ones the template's cell rectangles and grid lines are given in.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>

#include "template/TemplateModel.h"

namespace quillo {

inline constexpr int PictureSize = 2000;
// An edge this close to a grid line (or closer) is drawn on the line.
inline constexpr int SnapDistance = 9;

// The editor's colours.
inline constexpr QRgb FieldYellow = qRgb(255, 230, 151);  // assigned field cells, palette boxes
inline constexpr QRgb InkColor = qRgb(0, 0, 64);          // cell borders, palette outlines and rules
inline constexpr QRgb FieldTextColor = qRgb(255, 0, 0);   // text of field cells
inline constexpr QRgb HintColor = qRgb(84, 109, 142);     // drop hint and palette instructions

// The font of the dialog and of the editor's own texts.
inline constexpr const char* EditorFontFace = "ＭＳ Ｐゴシック";

// A rectangle as the template keeps them: left and top inside, right and bottom just outside.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(QPoint p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
    // Integer mean of left and right, of top and bottom.
    QPoint Centre() const { return QPoint((left + right) / 2, (top + bottom) / 2); }
    PixelRect Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const PixelRect&) const = default;
};

PixelRect StoredRect(const TemplateCell& cell);

// `edge` moved onto the nearest of the first `count` grid lines (each cut to an integer) when one
// lies within SnapDistance; of equally near lines the first in array order wins.
int SnapEdge(int edge, const double* lines, int count);

// The cell's rectangle with left and right snapped to the column edges, top and bottom to the
// row edges.
PixelRect SnappedRect(const TemplateCell& cell, const TemplateLayout& layout);

// The point size a cell's text is drawn at: its own size when the text, measured as one line,
// is no wider than the cell; else the first smaller size (down to 1 point) at which it is
// narrower than the cell; its own size again when none is. `widthAt(points)` measures the text.
int FittedPointSize(int pointSize, int cellWidth, const std::function<int(int points)>& widthAt);

// A font of `face` at `points` points on the 96-dpi picture.
QFont PictureFont(const QString& face, int points, bool bold);

// Draws every valid cell into the picture in record order and returns the snapped bottom edge of
// the last one (0 when there is none): the top of the area below the sheet.
int DrawSheet(QImage& picture, const TemplateModel& model);

// Paints the picture white, whole or only the sheet's rows (0 through sheetBottom).
enum class ClearPart { Whole, SheetOnly };
void ClearSheet(QImage& picture, int sheetBottom, ClearPart part);

// The box below the sheet asking for a CSV file to be dropped; returns its rectangle.
PixelRect DrawDropHint(QImage& picture, int sheetBottom);

// The colour of Interior.ColorIndex 1-56 in the default palette; invalid for any other value.
QColor InteriorColor(int colorIndex);

}  // namespace quillo
