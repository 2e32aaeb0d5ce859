/*
 * Maps the 56 palette indexes to 0xRRGGBB colours and back again.
 */
#include "excel/Palette.h"

#include <array>
#include <limits>

namespace quillo::palette {

namespace {
// Entry i holds index i+1. Some colours appear twice, for example 0xFF00FF at indexes 7 and 26.
constexpr std::array<uint32_t, 56> kColors = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,  //  1- 8
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,  //  9-16
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,  // 17-24
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,  // 25-32
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,  // 33-40
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,  // 41-48
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,  // 49-56
};
}  // namespace

int32_t Rgb(int colorIndex) {
    // Index 0, negative indexes and indexes above 56 all give -1.
    if (colorIndex < 1 || colorIndex > 56) return -1;
    return static_cast<int32_t>(kColors[colorIndex - 1]);
}

// Matching uses the squared RGB distance over all 56 entries.
int NearestIndex(uint32_t rgb) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int best = 1;
    long bestDistance = std::numeric_limits<long>::max();
    for (int i = 0; i < 56; ++i) {
        const int cr = (kColors[i] >> 16) & 0xFF, cg = (kColors[i] >> 8) & 0xFF, cb = kColors[i] & 0xFF;
        const long d = long(r - cr) * (r - cr) + long(g - cg) * (g - cg) + long(b - cb) * (b - cb);
        // The strict less-than keeps the earlier index on a tie, so Rgb(26) maps back to 7, not
        // 26.
        if (d < bestDistance) {
            bestDistance = d;
            best = i + 1;
        }
    }
    return best;
}

}  // namespace quillo::palette
