#pragma once
// The spreadsheet's default 56-colour palette, by ColorIndex 1..56.
#include <cstdint>

namespace quillo::palette {

// 0xRRGGBB of index 1..56; -1 for any other index.
int32_t Rgb(int colorIndex);
// The index whose colour is nearest to 0xRRGGBB (exact matches first, lowest index on ties).
int NearestIndex(uint32_t rgb);

}  // namespace quillo::palette
