/*
 * Draws the field palette below the sheet and finds the palette box under a picture point.
 * DrawPalette clears everything below the sheet's bottom line, writes the six instruction lines,
 * and measures each field's widest sample value. It then hands those widths to LayoutPalette,
 * which stores every box rectangle in the palette, and draws the boxes, sample rows and rules from
 * the stored rectangles. HitPalette reads the same stored rectangles, so it answers for the
 * palette as last drawn; DrawPalette has to run after a CSV is read and before any hit is tested.
 */
#include "editor/FieldPalette.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <map>

#include "base/Cp932.h"
#include "base/StringTable.h"

namespace quillo {

namespace {

// Each F box shows a 32 x 16 yellow label centred in its label row, whatever the box's own width.
constexpr int kLabelWidth = 32;
constexpr int kLabelHeight = 16;
constexpr int kRowHeight = 20;  // label row and each sample row
// The distance between lines of boxes: one label row and three sample rows use 4 x 20 = 80 pixels,
// leaving 20 between lines.
constexpr int kLineAdvance = 100;

// Sample values are kept as CP932 bytes; they are turned into screen text here through UTF-8.
QString Screen(const std::string& cp932) { return QString::fromStdString(cp932::ToUtf8Lossy(cp932)); }

// Text with its top-left corner at (x, y).
void TextAt(QPainter& p, const QFontMetrics& fm, int x, int y, const QString& text) {
    // drawText at a point places the baseline there, so adding the ascent puts the text's top at
    // y.
    p.drawText(QPoint(x, y + fm.ascent()), text);
}

void RoundBox(QPainter& p, const PixelRect& r) {
    p.setPen(QPen(QColor(InkColor), 1));
    p.setBrush(QColor(FieldYellow));
    // Right and bottom are just outside a PixelRect, and a 1-pixel outline of a QRect covers one
    // pixel more than its width and height, so each is cut by 1 to keep the outline inside r.
    p.drawRoundedRect(QRect(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1), 1, 1);
}

// A label centred at the top of r; it may be wider than r.
void Label(QPainter& p, const PixelRect& r, const QString& text) {
    p.setPen(Qt::black);
    p.drawText(r.ToQRect(), Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text);
}

// Boxes on one line are consecutive indices, because LayoutPalette places them in order and only
// moves down. Each line can therefore be kept as its first and last index. For example, boxes 0-4
// at top 500 and 5-9 at top 600 give {500: (0,4), 600: (5,9)}.
void DrawRules(QPainter& p, const FieldPalette& palette) {
    // Boxes with the same top make one line of boxes, ruled as one table.
    std::map<int, std::pair<int, int>> lines;  // top -> first and last box of the line
    for (int k = 0; k < palette.fieldCount; ++k) {
        const int top = palette.fieldBoxes[k].top;
        auto it = lines.find(top);
        if (it == lines.end())
            lines.emplace(top, std::make_pair(k, k));
        else
            it->second.second = k;
    }
    p.setPen(QPen(QColor(InkColor), 1));
    for (const auto& [y, range] : lines) {
        const int right = palette.fieldBoxes[range.second].right;
        // Four horizontal rules from x = 2, the first box's left edge, to the line's right end: at
        // y + 20, 40, 60 and 80, under the label row and under each sample row.
        for (int i = 1; i <= SampleLineCount + 1; ++i) p.drawLine(2, y + i * kRowHeight, right, y + i * kRowHeight);
        for (int k = range.first; k <= range.second; ++k) {
            const int x = palette.fieldBoxes[k].left;
            p.drawLine(x, y + kRowHeight, x, y + (SampleLineCount + 1) * kRowHeight);
        }
        p.drawLine(right, y + kRowHeight, right, y + (SampleLineCount + 1) * kRowHeight);
    }
}

}  // namespace

// Entries past fieldCount are zeroed, so the array holds no rectangle from an earlier, wider
// palette. Worked example with widths 30 and 50: box 0 is {2, t+120, 42, t+140} and x becomes 42;
// box 1 is {42, t+120, 102, t+140} and x becomes 102.
void LayoutPalette(FieldPalette& palette, int sheetBottom, int lineHeight, const std::vector<int>& sampleWidths) {
    const int t = sheetBottom;
    const int h = lineHeight;
    palette.noBox = {40, t + h + 8, 65, t + h + 24};
    palette.cancelBox = {10, t + 2 * h + 12, 65, t + 2 * h + 28};
    int x = 2;
    int y = t + 120;
    for (int k = 0; k < MaxPaletteFields; ++k) {
        if (k >= palette.fieldCount) {
            palette.fieldBoxes[k] = PixelRect{};
            continue;
        }
        // A field with no measured width gets a box only 10 pixels wide.
        const int w = k < static_cast<int>(sampleWidths.size()) ? sampleWidths[k] : 0;
        palette.fieldBoxes[k] = {x, y, x + w + 10, y + kRowHeight};
        x += w + 10;
        // The test comes after the box is placed, so the box that passes x = 1000 stays on its
        // line and may reach past 1000; only the next box starts at x = 2, 100 lower.
        if (x > PaletteLineWidth) {
            x = 2;
            y += kLineAdvance;
        }
    }
}

void DrawPalette(QImage& picture, FieldPalette& palette, int sheetBottom) {
    const int t = sheetBottom;
    QPainter p(&picture);
    // Everything below the sheet's bottom line: the drop hint, or the palette drawn before.
    p.fillRect(QRect(0, t + 1, PictureSize, PictureSize), Qt::white);

    const QFont font = PictureFont(QString::fromUtf8(EditorFontFace), 11, false);
    const QFontMetrics fm(font);
    p.setFont(font);
    const StringId instructions[] = {StringId::PaletteFieldHint,    StringId::PaletteNumberHint,
                                     StringId::PaletteCancelHint,   StringId::PaletteCodeHint,
                                     StringId::PaletteCodeMarkNote, StringId::PaletteCodeFileNote};
    // Instruction line i has its top at t + 10 + i * h. The same h goes to LayoutPalette so that
    // "No" and "Cancel" sit beside their lines at any font height.
    const int h = fm.height();
    p.setPen(QColor(HintColor));
    for (int i = 0; i < 6; ++i)
        TextAt(p, fm, 80, t + 10 + i * h, QString::fromStdString(StringText(instructions[i])));

    // Each field's width is the widest of its three sample values, measured in the palette font.
    std::vector<int> widths(static_cast<size_t>(palette.fieldCount), 0);
    for (int k = 0; k < palette.fieldCount; ++k)
        for (int n = 0; n < SampleLineCount; ++n)
            widths[k] = std::max(widths[k], fm.horizontalAdvance(Screen(palette.sampleValues[n][k])));
    // Layout has to come after measuring and before drawing, because the drawing below and
    // HitPalette both use the rectangles it writes.
    LayoutPalette(palette, t, h, widths);

    RoundBox(p, palette.noBox);
    Label(p, palette.noBox, QStringLiteral("No"));
    RoundBox(p, palette.cancelBox);
    Label(p, palette.cancelBox, QStringLiteral("Cancel"));
    for (int k = 0; k < palette.fieldCount; ++k) {
        const PixelRect& box = palette.fieldBoxes[k];
        const int cx = box.Centre().x();
        // The 32-pixel label is centred on the box's centre, so on a box narrower than 32 it
        // overhangs both sides.
        RoundBox(p, {cx - kLabelWidth / 2, box.top, cx + kLabelWidth / 2, box.top + kLabelHeight});
        Label(p, box, QStringLiteral("F%1").arg(k + 1));
    }
    p.setPen(Qt::black);
    for (int n = 0; n < SampleLineCount; ++n)
        for (int k = 0; k < palette.fieldCount; ++k) {
            const PixelRect& box = palette.fieldBoxes[k];
            // Sample line n is drawn in row n + 1 of its box, 4 pixels in from the left and 2
            // below the row's top.
            TextAt(p, fm, box.left + 4, box.top + kRowHeight * (n + 1) + 2, Screen(palette.sampleValues[n][k]));
        }
    // The rules are drawn last, over the sample texts.
    DrawRules(p, palette);
}

// "No" and "Cancel" are tested first, then the F boxes in index order by distance from the centre
// of their label row. With a centre of (50, 510), a press at (56, 517) gives 36 + 49 = 85 < 100
// and grabs the box; a press at (58, 516) gives 64 + 36 = 100 and does not.
std::optional<uint16_t> HitPalette(const FieldPalette& palette, QPoint p) {
    // Boxes below the picture are not shown and cannot be reached.
    if (p.x() < 0 || p.y() < 0 || p.x() >= PictureSize || p.y() >= PictureSize) return std::nullopt;
    if (palette.noBox.Contains(p)) return RunningNumberField;
    if (palette.cancelBox.Contains(p)) return NoField;
    for (int k = 0; k < palette.fieldCount; ++k) {
        const QPoint c = palette.fieldBoxes[k].Centre();
        const long dx = p.x() - c.x(), dy = p.y() - c.y();
        if (dx * dx + dy * dy < GrabDistance * GrabDistance) return static_cast<uint16_t>(k + 1);
    }
    return std::nullopt;
}

}  // namespace quillo
