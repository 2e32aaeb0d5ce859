// The sheet picture: snapping of cell edges to the grid, the fitting of texts, and what DrawSheet,
// ClearSheet and the drop hint paint.
#include <gtest/gtest.h>

#include <QPainter>

#include <memory>

#include "base/Cp932.h"
#include "editor/CanvasView.h"
#include "editor/SheetPicture.h"
#include "template/TemplateModel.h"
#include "support/Sjis.h"

namespace quillo {
namespace {

using test::Sjis;

TEST(SheetPicture, EdgesSnapToTheNearestGridLineWithinNinePixels) {
    const double lines[] = {100.9, 103.0, 150.0, 142.0, 300.0};
    const struct {
        int edge;
        int count;  // grid lines taken into account
        int expect;
    } cases[] = {
        {100, 5, 100},  // 100.9 counts as 100
        {104, 5, 103},  // the nearer line wins over the earlier one
        {146, 5, 150},  // 150 and 142 both 4 away: the first in array order wins
        {291, 5, 300},  // 9 away: snapped
        {290, 5, 290},  // 10 away: stays
        {309, 5, 300},
        {310, 5, 310},
        {104, 1, 100},  // lines beyond the count are not grid lines
        {1, 5, 1},      // the first column's left edge has no line of its own
    };
    for (const auto& c : cases) EXPECT_EQ(SnapEdge(c.edge, lines, c.count), c.expect) << c.edge << "/" << c.count;
}

TEST(SheetPicture, SnappedRectUsesColumnEdgesAcrossAndRowEdgesDown) {
    TemplateLayout L;
    L.columnCount = 2;
    L.rowCount = 2;
    L.columnEdge[0] = 80.5;
    L.columnEdge[1] = 160.2;
    L.columnEdge[2] = 30;  // beyond columnCount
    L.rowEdge[0] = 20;
    L.rowEdge[1] = 40;
    TemplateCell c;
    c.left = 81, c.top = 21, c.right = 159, c.bottom = 39;
    EXPECT_EQ(SnappedRect(c, L), (PixelRect{80, 20, 160, 40}));
    c.left = 1, c.top = 1, c.right = 79, c.bottom = 19;
    EXPECT_EQ(SnappedRect(c, L), (PixelRect{1, 1, 80, 20}));
    c.left = 30, c.top = 30;  // 30 is a row line (10 away) but no column line
    EXPECT_EQ(SnappedRect(c, L).left, 30);
}

TEST(SheetPicture, FittingShrinksTheFontUntilTheTextIsNarrowerThanTheCell) {
    const auto tenPerPoint = [](int points) { return points * 10; };
    const struct {
        int points, cellWidth, expect;
    } cases[] = {
        {10, 100, 10},  // exactly as wide as the cell: kept
        {11, 100, 9},   // 10 points would be as wide, not narrower
        {10, 101, 10},
        {10, 15, 1},
        {10, 10, 10},   // nothing fits: the cell's own size
        {1, 5, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FittedPointSize(c.points, c.cellWidth, tenPerPoint), c.expect) << c.points << "/" << c.cellWidth;
}

struct Sheet {
    std::unique_ptr<TemplateModel> model = std::make_unique<TemplateModel>();
    QImage picture{PictureSize, PictureSize, QImage::Format_RGB32};

    Sheet() {
        TemplateLayout& L = model->layout;
        L.columnCount = 3;
        L.rowCount = 2;
        for (int i = 0; i < 3; ++i) L.columnEdge[i] = 100.0 * (i + 1);
        L.rowEdge[0] = 30;
        L.rowEdge[1] = 60;
        picture.fill(Qt::white);
    }
    TemplateCell& Add(int col, int row, const char* text) {
        TemplateCell& c = model->cells[model->layout.cellCount++];
        c.left = col * 100 + 1, c.right = col * 100 + 99;
        c.top = row * 30 + 1, c.bottom = row * 30 + 29;
        c.fontSize = 11;
        SetFixedString(c.fontName, Sjis("ＭＳ Ｐゴシック"));
        SetFixedString(c.text, Sjis(text));
        return c;
    }
    int Draw() { return DrawSheet(picture, *model); }
    // Pixels of the rectangle that are not white: something was drawn there.
    int Drawn(QRect r) const { return (r.width() * r.height()) - Count(r, qRgb(255, 255, 255)); }
    // How many pixels of the rectangle are of colour rgb (or close to it).
    int Count(QRect r, QRgb rgb) const {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QRgb p = picture.pixel(x, y);
                if (std::abs(qRed(p) - qRed(rgb)) + std::abs(qGreen(p) - qGreen(rgb)) + std::abs(qBlue(p) - qBlue(rgb)) < 60) ++n;
            }
        return n;
    }
};

TEST(SheetPicture, FillsTextColoursAndBorders) {
    Sheet s;
    TemplateCell& heading = s.Add(0, 0, "氏名");
    heading.interiorColor = 6;  // yellow of the default palette
    heading.textFormat = FormatCenter | FormatVCenter | FormatSingleLine;
    heading.border = {1, 2, 0, 4, 0, 0};  // left, right, bottom; weights do not matter
    TemplateCell& field = s.Add(0, 1, "F2");
    field.isFieldCell = 1;
    field.fieldNumber = 2;
    field.interiorColor = 15;  // an assigned field shows yellow whatever the sample's fill
    field.border = {0, 0, 0, 0, 1, 1};  // both diagonals
    TemplateCell& unassigned = s.Add(1, 1, "山田");
    unassigned.isFieldCell = 1;
    unassigned.interiorColor = 0;  // not a palette colour: no fill
    TemplateCell& other = s.Add(2, 1, "x");
    other.interiorColor = 57;
    other.border = {0, 0, 0, 1, 0, 0};

    EXPECT_EQ(s.Draw(), 60);  // the snapped bottom of the last cell
    // Fills cover the snapped rectangles: (1,1)-(100,30) for the heading, whose left and top
    // have no grid line near them.
    EXPECT_EQ(s.picture.pixel(50, 2), qRgb(255, 255, 0));
    EXPECT_EQ(s.picture.pixel(50, 1), qRgb(255, 255, 0));  // no top border
    EXPECT_EQ(s.picture.pixel(50, 58), FieldYellow);
    EXPECT_EQ(s.picture.pixel(150, 58), qRgb(255, 255, 255));
    EXPECT_EQ(s.picture.pixel(250, 58), qRgb(255, 255, 255));
    // Borders on the snapped edges in ink.
    EXPECT_EQ(s.picture.pixel(1, 15), InkColor);
    EXPECT_EQ(s.picture.pixel(100, 15), InkColor);
    EXPECT_EQ(s.picture.pixel(250, 60), InkColor);  // bottom
    // Both diagonals cross the field cell; the cell beside it has none.
    EXPECT_GT(s.Count(QRect(10, 34, 80, 22), InkColor), 120);
    EXPECT_EQ(s.Count(QRect(110, 48, 80, 8), InkColor), 0);
    // Field cells write red, other cells black.
    EXPECT_GT(s.Count(QRect(101, 31, 98, 28), qRgb(255, 0, 0)), 5);
    EXPECT_EQ(s.Count(QRect(1, 1, 98, 28), qRgb(255, 0, 0)), 0);
    EXPECT_GT(s.Count(QRect(1, 1, 98, 28), qRgb(0, 0, 0)), 5);
}

TEST(SheetPicture, TextStaysInsideItsCellAndShrinksToFitOnOneLine) {
    Sheet s;
    // Six full-width characters of 11 points (90 pixels) in 60 pixels: drawn at 7 points (54).
    TemplateCell& shrunk = s.Add(0, 0, "見出し文字列");
    shrunk.right = 61;
    TemplateCell& wrapped = s.Add(1, 0, "一行目\n二行目");
    wrapped.shrinkToFit = 1;
    // Right-aligned in a cell whose right edge (292) snaps to the grid line at 300: the text
    // keeps to the stored rectangle.
    TemplateCell& right = s.Add(2, 0, "右");
    right.right = 292;
    right.textFormat = FormatRight | FormatVCenter | FormatSingleLine;
    s.Draw();
    EXPECT_GT(s.Drawn(QRect(201, 1, 91, 28)), 5);
    EXPECT_EQ(s.Drawn(QRect(293, 1, 7, 28)), 0);
    EXPECT_GT(s.Drawn(QRect(1, 1, 60, 28)), 20);
    EXPECT_EQ(s.Drawn(QRect(61, 1, 38, 28)), 0);  // never beyond the stored rectangle
    EXPECT_EQ(s.Drawn(QRect(1, 14, 60, 15)), 0);  // a 9-pixel line at the top
    // Shrink to fit: the line break is gone, so both lines share the row of the first.
    EXPECT_EQ(s.Drawn(QRect(101, 19, 98, 10)), 0);
    EXPECT_GT(s.Drawn(QRect(101, 1, 98, 17)), 20);
}

TEST(SheetPicture, ClearingAndAnEmptyTemplate) {
    Sheet s;
    EXPECT_EQ(s.Draw(), 0);  // no cells: nothing drawn, the area below starts at 0
    EXPECT_EQ(s.Count(QRect(0, 0, 300, 60), qRgb(255, 255, 255)), 300 * 60);
    const PixelRect hint = DrawDropHint(s.picture, 0);
    EXPECT_EQ(hint.left, 40);
    EXPECT_EQ(hint.top, 120);
    EXPECT_EQ(s.Count(QRect(hint.left + 20, 120, 1, 1), HintColor), 1);  // the box's outline

    s.Add(0, 0, "a").border = {1, 1, 1, 1, 0, 0};
    s.picture.fill(Qt::black);
    ClearSheet(s.picture, 30, ClearPart::SheetOnly);
    EXPECT_EQ(s.picture.pixel(5, 30), qRgb(255, 255, 255));  // the sheet's bottom line too
    EXPECT_EQ(s.picture.pixel(5, 31), qRgb(0, 0, 0));
    ClearSheet(s.picture, 30, ClearPart::Whole);
    EXPECT_EQ(s.picture.pixel(1999, 1999), qRgb(255, 255, 255));
}

TEST(CanvasView, PansOnlyBeyondTenPixelsAndClamps) {
    const QSize canvas(700, 400);
    const struct {
        QPoint offset, start, end, expect;
    } cases[] = {
        {{0, 0}, {100, 100}, {90, 90}, {0, 0}},      // 10 pixels both ways: nothing
        {{0, 0}, {100, 100}, {89, 100}, {11, 0}},    // 11 pixels: the picture follows the pointer
        {{50, 50}, {100, 100}, {100, 111}, {50, 39}},
        {{5, 5}, {100, 100}, {200, 300}, {0, 0}},    // never below 0
        {{1250, 0}, {500, 100}, {400, 100}, {1300, 0}},  // at most 2000 - the canvas width
        {{0, 1500}, {100, 300}, {100, 100}, {0, 1600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PannedOffset(c.offset, c.start, c.end, canvas), c.expect) << c.end.x() << "," << c.end.y();
    // A canvas larger than the picture shows it from 0.
    EXPECT_EQ(ClampOffset(QPoint(300, 40), QSize(2400, 300)), QPoint(0, 40));
}

TEST(CanvasView, PicturePointsAndResizing) {
    const QRect canvas(4, 40, 700, 400);
    EXPECT_EQ(PicturePoint(QPoint(6, 42), canvas, QPoint(0, 0)), QPoint(0, 0));
    EXPECT_EQ(PicturePoint(QPoint(106, 52), canvas, QPoint(30, 20)), QPoint(130, 30));
    EXPECT_EQ(CanvasAfterResize(canvas, QSize(900, 600)), QRect(4, 40, 892, 558));
}

}  // namespace
}  // namespace quillo
