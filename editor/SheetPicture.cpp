/*
 * Draws template cells into the editor's picture and paints the parts around them. DrawSheet walks
 * the cells in record order. Each cell's fill and borders go on its rectangle snapped to nearby
 * grid lines, while its text goes in the stored, unsnapped rectangle at a point size that
 * FittedPointSize shrinks until the one-line text fits. One-line text widths are cached in a
 * single process-wide table, so a redraw after one cell changes measures mostly from the cache.
 * ClearSheet, DrawDropHint and InteriorColor paint the picture's background, the CSV drop hint and
 * a cell's palette colour.
 */
#include "editor/SheetPicture.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "base/Cp932.h"
#include "base/StringTable.h"
#include "workbook/Palette.h"

namespace quillo {

namespace {

// A face name holds at most 31 bytes where fonts are looked up by name.
constexpr size_t kFaceNameBytes = 31;

// The face name is cut to 31 CP932 bytes before it is turned into screen text.
QString FaceOf(const TemplateCell& cell) {
    return QString::fromStdString(cp932::ToUtf8Lossy(cp932::TruncateBytes(FixedString(cell.fontName), kFaceNameBytes)));
}

// The cell's text as drawn: a shrink-to-fit cell shows its text on one line.
QString TextOf(const TemplateCell& cell) {
    std::string text = FixedString(cell.text);
    // A shrink-to-fit cell loses its CR and LF bytes; other cells keep their line breaks for
    // drawing.
    if (cell.shrinkToFit != 0) std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    return QString::fromStdString(cp932::ToUtf8Lossy(text));
}

// Horizontal centring wins over right alignment, and vertical centring over bottom; with neither
// bit set the text is left and top aligned. For example, FormatCenter | FormatRight gives
// AlignHCenter.
int AlignmentOf(uint16_t textFormat) {
    int flags = 0;
    if (textFormat & FormatCenter)
        flags |= Qt::AlignHCenter;
    else if (textFormat & FormatRight)
        flags |= Qt::AlignRight;
    else
        flags |= Qt::AlignLeft;
    if (textFormat & FormatVCenter)
        flags |= Qt::AlignVCenter;
    else if (textFormat & FormatBottom)
        flags |= Qt::AlignBottom;
    else
        flags |= Qt::AlignTop;
    if (textFormat & FormatSingleLine) flags |= Qt::TextSingleLine;
    return flags;
}

// Widths of texts measured as one line, kept from one drawing to the next: shaping a text is
// most of the cost of drawing a sheet, and a refresh after a drop changes one cell's text only.
class TextWidths {
public:
    // The key is the face, then a 1 or 2 marker for bold, then one character whose code is the
    // point size, then the text. The same text in another face, weight or size is therefore
    // measured separately.
    int Of(const QString& face, int points, bool bold, const QString& text) {
        QString key = face;
        key += QChar(bold ? u'\x02' : u'\x01');
        key += QChar(static_cast<char16_t>(points));
        key += text;
        if (const auto it = widths_.constFind(key); it != widths_.constEnd()) return *it;
        // At 50000 entries the whole cache is emptied rather than trimmed, which bounds its memory
        // at the cost of measuring again.
        if (widths_.size() >= kLimit) widths_.clear();
        const int w = QFontMetrics(PictureFont(face, points, bold)).horizontalAdvance(text);
        widths_.insert(key, w);
        return w;
    }

private:
    static constexpr qsizetype kLimit = 50000;
    QHash<QString, int> widths_;
};

// Created on first use and shared by every drawing in the process.
TextWidths& Widths() {
    static TextWidths widths;
    return widths;
}

void DrawCellText(QPainter& p, const TemplateCell& cell) {
    const QString text = TextOf(cell);
    const PixelRect stored = StoredRect(cell);
    if (text.isEmpty() || stored.IsEmpty()) return;
    const QString face = FaceOf(cell);
    const bool bold = cell.bold != 0;
    QString oneLine = text;
    // The width that decides the size is always that of the text on one line, even for a cell that
    // draws its line breaks.
    oneLine.remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    // The text is fitted to the stored rectangle's width, while fill and borders use the snapped
    // one.
    const int points = FittedPointSize(cell.fontSize, stored.right - stored.left,
                                       [&](int pt) { return Widths().Of(face, pt, bold, oneLine); });
    p.setFont(PictureFont(face, points, bold));
    // Cells marked as field cells (isFieldCell 1) have red text; all others have black.
    p.setPen(QColor(cell.isFieldCell == 1 ? FieldTextColor : qRgb(0, 0, 0)));
    p.drawText(stored.ToQRect(), AlignmentOf(cell.textFormat), text);
}

void DrawBorders(QPainter& p, const TemplateCell& cell, const PixelRect& r) {
    // The order of lines matches border[0..5]: left, right, top, bottom, the diagonal from
    // top-left, and the diagonal from top-right.
    const std::array<QLine, 6> lines = {
        QLine(r.left, r.top, r.left, r.bottom),   QLine(r.right, r.top, r.right, r.bottom),
        QLine(r.left, r.top, r.right, r.top),     QLine(r.left, r.bottom, r.right, r.bottom),
        QLine(r.left, r.top, r.right, r.bottom),  QLine(r.right, r.top, r.left, r.bottom),
    };
    p.setPen(QPen(QColor(InkColor), 1));
    for (size_t i = 0; i < lines.size(); ++i)
        if (cell.border[i] != 0) p.drawLine(lines[i]);
}

}  // namespace

PixelRect StoredRect(const TemplateCell& cell) { return {cell.left, cell.top, cell.right, cell.bottom}; }

int SnapEdge(int edge, const double* lines, int count) {
    int best = edge;
    int bestDistance = SnapDistance + 1;
    for (int i = 0; i < count; ++i) {
        const int line = static_cast<int>(lines[i]);
        const int d = std::abs(edge - line);
        if (d < bestDistance) {
            bestDistance = d;
            best = line;
        }
    }
    return best;
}

PixelRect SnappedRect(const TemplateCell& cell, const TemplateLayout& layout) {
    // The counts are capped at MaxGridSize so the snap never reads past the edge arrays.
    const int columns = std::min<int>(layout.columnCount, MaxGridSize);
    const int rows = std::min<int>(layout.rowCount, MaxGridSize);
    const double* x = layout.columnEdge.data();
    const double* y = layout.rowEdge.data();
    return {SnapEdge(cell.left, x, columns), SnapEdge(cell.top, y, rows), SnapEdge(cell.right, x, columns),
            SnapEdge(cell.bottom, y, rows)};
}

int FittedPointSize(int pointSize, int cellWidth, const std::function<int(int points)>& widthAt) {
    // At its own size the text may equal the cell's width; a smaller size has to be strictly
    // narrower. For size 11, width 60 and measured widths 70, 62 and 58 at 11, 10 and 9, the
    // result is 9. A size of 1 or less returns unchanged without a loop.
    if (!(cellWidth < widthAt(pointSize))) return pointSize;
    for (int points = pointSize - 1; points >= 1; --points)
        if (widthAt(points) < cellWidth) return points;
    return pointSize;
}

QFont PictureFont(const QString& face, int points, bool bold) {
    QFont f(face);
    // Points at 96 pixels per inch, rounded as the system's point fonts are.
    f.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    f.setWeight(bold ? QFont::Bold : QFont::Normal);
    return f;
}

int DrawSheet(QImage& picture, const TemplateModel& model) {
    QPainter p(&picture);
    // Cells beyond the table's capacity are never drawn, whatever cellCount says.
    const int count = std::min<int>(model.layout.cellCount, CellTableCapacity);
    int bottom = 0;
    for (int i = 0; i < count; ++i) {
        const TemplateCell& cell = model.cells[i];
        const PixelRect snapped = SnappedRect(cell, model.layout);
        // A cell with any field number assigned is filled yellow in place of its own colour; a
        // cell whose colour index has no palette entry gets no fill.
        const QColor fill = cell.fieldNumber != 0 ? QColor(FieldYellow) : InteriorColor(cell.interiorColor);
        if (fill.isValid()) p.fillRect(snapped.ToQRect(), fill);
        // Fill, then text, then borders, so that borders lie over the text.
        DrawCellText(p, cell);
        DrawBorders(p, cell, snapped);
        // The bottom is that of the last cell in record order, not the largest bottom of all the
        // cells.
        bottom = snapped.bottom;
    }
    return bottom;
}

void ClearSheet(QImage& picture, int sheetBottom, ClearPart part) {
    QPainter p(&picture);
    // SheetOnly clears rows 0 through sheetBottom and keeps the palette or drop hint below.
    const int height = part == ClearPart::Whole ? PictureSize : sheetBottom + 1;
    p.fillRect(QRect(0, 0, PictureSize, height), Qt::white);
}

PixelRect DrawDropHint(QImage& picture, int sheetBottom) {
    const QFont font = PictureFont(QString::fromUtf8(EditorFontFace), 14, true);
    const QFontMetrics fm(font);
    const QString text = QString::fromStdString(StringText(StringId::DropCsvHint));
    QString oneLine = text;
    oneLine.remove(QLatin1Char('\n'));
    const int w = fm.horizontalAdvance(oneLine);
    const int h = fm.height();
    const PixelRect box{40, sheetBottom + 120, w + 80, sheetBottom + 120 + 4 * h};

    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(HintColor), 1));
    p.setBrush(Qt::white);
    // With antialiasing, a half-pixel inset puts the 1-pixel outline on pixel centres so it stays
    // one pixel wide.
    p.drawRoundedRect(QRectF(box.ToQRect()).adjusted(0.5, 0.5, -0.5, -0.5), 2.5, 2.5);
    p.setFont(font);
    p.drawText(box.Moved(0, h).ToQRect(), Qt::AlignHCenter | Qt::AlignTop, text);
    return box;
}

QColor InteriorColor(int colorIndex) {
    // A negative value from the palette means no colour and gives an invalid QColor, which
    // DrawSheet takes as "no fill". Otherwise the alpha byte is set to opaque.
    const int32_t rgb = palette::Rgb(colorIndex);
    return rgb < 0 ? QColor() : QColor::fromRgb(static_cast<QRgb>(0xFF000000u | static_cast<uint32_t>(rgb)));
}

}  // namespace quillo
