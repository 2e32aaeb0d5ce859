#pragma once
// The field palette below the sheet: six instruction lines, the "No" and "Cancel" boxes, and
// one yellow box per CSV field (F1, F2, ...) with the field's values from the first three lines
// of the dropped file under it. A box is dragged onto a field cell to assign it.
#include <QImage>
#include <QPoint>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/SheetPicture.h"

namespace quillo {

inline constexpr int MaxPaletteFields = 100;
inline constexpr int SampleLineCount = 3;
// What the "Cancel" box writes into a cell: no field.
inline constexpr uint16_t NoField = 0;
// A new line of boxes starts once a line reaches this x.
inline constexpr int PaletteLineWidth = 1000;
// A press this near (or nearer) to a box's centre grabs it: less than 10 pixels.
inline constexpr int GrabDistance = 10;

struct FieldPalette {
    int fieldCount = 0;  // boxes F1 .. F(fieldCount); 0 until a CSV was read
    // sampleValues[n][k]: field k + 1 of line n + 1 of the dropped file (CP932).
    std::array<std::array<std::string, MaxPaletteFields>, SampleLineCount> sampleValues;
    std::array<PixelRect, MaxPaletteFields> fieldBoxes{};  // the label row of each F box, as last drawn
    PixelRect noBox, cancelBox;                              // as last drawn
};

// Places the boxes below the sheet: "No" and "Cancel" beside instruction lines 1 and 2 (lines
// lineHeight apart), the F boxes from (2, sheetBottom + 120), each as wide as its widest sample
// value (sampleWidths[k]) + 10, a new line of boxes 100 lower once x passes 1000.
void LayoutPalette(FieldPalette& palette, int sheetBottom, int lineHeight, const std::vector<int>& sampleWidths);

// Lays the palette out and draws it into the picture below the sheet (replacing the drop hint
// or the palette drawn before).
void DrawPalette(QImage& picture, FieldPalette& palette, int sheetBottom);

// The box at picture point p: "No", "Cancel", or the first F box whose centre is less than
// GrabDistance away. The result is the field number a drop of that box writes (RunningNumberField,
// NoField or 1-100); nullopt when p is on no box.
std::optional<uint16_t> HitPalette(const FieldPalette& palette, QPoint p);

}  // namespace quillo
