/*
 * Maps between the 56 palette indexes and 0xRRGGBB colours, and applies theme tints. Rgb and
 * NearestIndex read the palette built on the first call. ApplyTint goes through HLS and changes
 * only the luminance, with ToHls, HueToRgb and FromHls making the round trip.
 */
#include "workbook/Palette.h"

#include <algorithm>
#include <cmath>

#include "workbook/CellFormatCodes.h"

namespace quillo::palette {

const Palette& DefaultPalette() {
    static const Palette p = {
        0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,  //  1- 8
        0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,  //  9-16
        0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,  // 17-24
        0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,  // 25-32
        0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,  // 33-40
        0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,  // 41-48
        0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333,  // 49-56
    };
    return p;
}

int32_t Rgb(int colorIndex) {
    // Indexes are 1-based, so index 1 reads entry 0; any other index gives -1 instead of reading
    // past the array.
    if (colorIndex < codes::ColorIndexFirst || colorIndex > codes::ColorIndexLast) return -1;
    return static_cast<int32_t>(DefaultPalette()[colorIndex - 1]);
}

// Squared RGB distance. Only a strictly smaller distance replaces the best, so the earlier entry
// keeps a tie; the 0-based position is returned plus one.
int NearestIndex(uint32_t rgb, const Palette& palette) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < codes::ColorIndexLast; ++i) {
        const int pr = (palette[i] >> 16) & 0xFF, pg = (palette[i] >> 8) & 0xFF, pb = palette[i] & 0xFF;
        const long d = long(r - pr) * (r - pr) + long(g - pg) * (g - pg) + long(b - pb) * (b - pb);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best + 1;
}

namespace {

struct Hls {
    double h = 0, l = 0, s = 0;
};

Hls ToHls(RgbColor rgb) {
    const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    Hls out;
    out.l = (mx + mn) / 2;
    // A grey has equal channels, so saturation and hue stay 0, and FromHls turns them back into
    // the same grey.
    if (mx == mn) return out;
    const double d = mx - mn;
    out.s = out.l <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
    if (mx == r)
        out.h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
        out.h = (b - r) / d + 2;
    else
        out.h = (r - g) / d + 4;
    out.h /= 6;
    return out;
}

double HueToRgb(double p, double q, double t) {
    // FromHls passes h plus or minus one third, so t is wrapped back into 0..1.
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

RgbColor FromHls(const Hls& c) {
    double r, g, b;
    if (c.s == 0) {
        r = g = b = c.l;
    } else {
        const double q = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
        const double p = 2 * c.l - q;
        r = HueToRgb(p, q, c.h + 1.0 / 3);
        g = HueToRgb(p, q, c.h);
        b = HueToRgb(p, q, c.h - 1.0 / 3);
    }
    // Each channel is rounded to 0..255 and clamped, so rounding cannot go past either end.
    auto byte = [](double v) { return static_cast<RgbColor>(std::clamp(std::lround(v * 255), 0L, 255L)); };
    return (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

}  // namespace

RgbColor ApplyTint(RgbColor rgb, double tint) {
    if (tint == 0) return rgb;
    Hls c = ToHls(rgb);
    // Darkening scales luminance toward 0 and lightening moves it toward 1. For example, l 0.8
    // with tint -0.25 becomes 0.6, and l 0.5 with tint 0.4 becomes 0.5 * 0.6 + 0.4 = 0.7.
    if (tint < 0)
        c.l = c.l * (1 + tint);
    else
        c.l = c.l * (1 - tint) + tint;
    c.l = std::clamp(c.l, 0.0, 1.0);
    return FromHls(c);
}

}  // namespace quillo::palette
