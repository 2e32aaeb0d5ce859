#pragma once
// The spreadsheet's 56-colour palette and the mapping of any colour onto it: Font.ColorIndex and
// Interior.ColorIndex report the palette entry nearest to the colour a cell really has.
#include <array>
#include <cstdint>

namespace quillo::palette {

using RgbColor = uint32_t;                 // 0xRRGGBB
using Palette = std::array<RgbColor, 56>;  // entry i is ColorIndex i + 1

// The default palette (ColorIndex 1 black, 2 white, 3 red, ...).
const Palette& DefaultPalette();

// 0xRRGGBB of default-palette index 1..56; -1 for any other index.
int32_t Rgb(int colorIndex);

// The ColorIndex (1-56) of the palette entry nearest to rgb; the lowest index wins a tie, so a
// colour that appears twice in the palette gets its first index.
int NearestIndex(uint32_t rgb, const Palette& palette = DefaultPalette());

// A theme colour lightened (tint > 0) or darkened (tint < 0) the way the spreadsheet does it: in
// HLS space, on the luminance only.
RgbColor ApplyTint(RgbColor rgb, double tint);

}  // namespace quillo::palette
