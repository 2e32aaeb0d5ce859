// The field palette: where its boxes go, which box a press grabs, and what a redraw leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "editor/FieldPalette.h"
#include "template/TemplateModel.h"

namespace quillo {
namespace {

TEST(FieldPalette, LayoutBelowTheSheet) {
    FieldPalette palette;
    palette.fieldCount = 4;
    LayoutPalette(palette, 200, 15, {20, 0, 985, 30});
    EXPECT_EQ(palette.noBox, (PixelRect{40, 223, 65, 239}));
    EXPECT_EQ(palette.cancelBox, (PixelRect{10, 242, 65, 258}));
    EXPECT_EQ(palette.fieldBoxes[0], (PixelRect{2, 320, 32, 340}));
    EXPECT_EQ(palette.fieldBoxes[1], (PixelRect{32, 320, 42, 340}));    // no sample text: 10 wide
    EXPECT_EQ(palette.fieldBoxes[2], (PixelRect{42, 320, 1037, 340}));  // ends past x = 1000 ...
    EXPECT_EQ(palette.fieldBoxes[3], (PixelRect{2, 420, 42, 440}));     // ... so the next starts a new line
    EXPECT_TRUE(palette.fieldBoxes[4].IsEmpty());
}

TEST(FieldPalette, HitNoCancelAndTheBoxWhoseCentreIsNearerThanTenPixels) {
    FieldPalette palette;
    palette.fieldCount = 3;
    LayoutPalette(palette, 0, 15, {20, 0, 0});
    // F1 (2,120)-(32,140): centre (17,130); F2 (32,120)-(42,140): centre (37,130); F3 centre (47,130).
    EXPECT_EQ(HitPalette(palette, {40, 23}), RunningNumberField);
    EXPECT_EQ(HitPalette(palette, {64, 38}), RunningNumberField);
    EXPECT_EQ(HitPalette(palette, {65, 38}), std::nullopt);
    EXPECT_EQ(HitPalette(palette, {10, 42}), NoField);
    const struct {
        QPoint p;
        std::optional<uint16_t> expect;
    } cases[] = {
        {{17, 130}, 1},
        {{8, 130}, 1},              // 9 pixels from the centre: grabbed
        {{7, 130}, std::nullopt},   // 10 pixels: not
        {{17, 139}, 1},
        {{17, 140}, std::nullopt},
        {{23, 137}, 1},             // 6 and 7 away: 9.2
        {{23, 138}, std::nullopt},  // 6 and 8 away: 10
        {{27, 130}, std::nullopt},  // 10 from F1's centre and 10 from F2's
        {{42, 130}, 2},             // 5 from F2 and from F3: the first box wins
        {{47, 130}, 3},
        {{17, 160}, std::nullopt},  // on the sample rows, far from the label
    };
    for (const auto& c : cases) EXPECT_EQ(HitPalette(palette, c.p), c.expect) << c.p.x() << "," << c.p.y();
}

TEST(FieldPalette, BoxesBelowThePictureCannotBeReached) {
    FieldPalette palette;
    palette.fieldCount = 1;
    LayoutPalette(palette, 1890, 15, {0});  // F1 from y = 2010, its centre at y = 2020
    EXPECT_EQ(palette.fieldBoxes[0].Centre(), QPoint(7, 2020));
    EXPECT_EQ(HitPalette(palette, {7, 1999}), std::nullopt);
    EXPECT_EQ(HitPalette(palette, {7, 2020}), std::nullopt);  // a point the picture does not have
}

TEST(FieldPalette, AfterAFileWithoutCommasOnlyNoAndCancelRemain) {
    FieldPalette palette;
    palette.fieldCount = 2;
    LayoutPalette(palette, 0, 15, {10, 10});
    palette.fieldCount = 0;
    EXPECT_EQ(HitPalette(palette, palette.fieldBoxes[0].Centre()), std::nullopt);
    EXPECT_EQ(HitPalette(palette, {45, 25}), RunningNumberField);
}

TEST(FieldPalette, DrawnBelowTheSheetAndRedrawnWithoutTheBoxesOfBefore) {
    // The sheet is a colour of its own, so that a palette drawing over it shows.
    const QRgb sheet = qRgb(200, 220, 240);
    QImage picture(PictureSize, PictureSize, QImage::Format_RGB32);
    picture.fill(sheet);
    auto palette = std::make_unique<FieldPalette>();
    palette->fieldCount = 60;  // several lines of boxes
    for (int k = 0; k < 60; ++k) palette->sampleValues[0][k] = "value" + std::to_string(k);
    DrawPalette(picture, *palette, 100);
    // Labels yellow with an ink outline; the sample rows ruled in ink.
    const PixelRect f1 = palette->fieldBoxes[0];
    EXPECT_EQ(picture.pixel(f1.Centre().x() - 13, f1.top + 8), FieldYellow);
    EXPECT_EQ(picture.pixel(f1.Centre().x(), f1.top), InkColor);
    EXPECT_EQ(picture.pixel(2, f1.top + 40), InkColor);
    EXPECT_EQ(picture.pixel(f1.right, f1.top + 70), InkColor);
    const PixelRect last = palette->fieldBoxes[59];
    EXPECT_GT(last.top, f1.top);
    EXPECT_EQ(picture.pixel(last.right, last.top + 70), InkColor);
    // Nothing of the palette on the sheet, its bottom line included; white below it.
    for (int y = 0; y <= 100; y += 10)
        for (int x = 0; x < 1200; ++x) ASSERT_EQ(picture.pixel(x, y), sheet) << x << "," << y;
    EXPECT_EQ(picture.pixel(1190, 101), qRgb(255, 255, 255));

    palette->fieldCount = 1;
    DrawPalette(picture, *palette, 100);
    EXPECT_EQ(picture.pixel(last.Centre().x() - 13, last.top + 8), qRgb(255, 255, 255));
    EXPECT_EQ(picture.pixel(last.right, last.top + 70), qRgb(255, 255, 255));
}

}  // namespace
}  // namespace quillo
