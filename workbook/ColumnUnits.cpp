#include "workbook/ColumnUnits.h"

#include <cmath>
#include <cstring>

namespace quillo::columnunits {

namespace {

// Digit advance as a fraction of the em of the Latin office fonts (all ten digits share one
// width in these fonts).
struct LatinFont {
    const char* name;
    double digitPerEm;
};
constexpr LatinFont kLatin[] = {
    {"Calibri", 0.4941}, {"Calibri Light", 0.4941}, {"Carlito", 0.4941},
    {"Arial", 0.5562}, {"Liberation Sans", 0.5562}, {"Arimo", 0.5562}, {"Helvetica", 0.5562},
    {"Times New Roman", 0.5}, {"Liberation Serif", 0.5}, {"Tinos", 0.5},
    {"Courier New", 0.6001}, {"Liberation Mono", 0.6001}, {"Cousine", 0.6001},
    {"Cambria", 0.5557}, {"Caladea", 0.5557}, {"Century", 0.5557},
    {"Verdana", 0.6362}, {"Tahoma", 0.5459}, {"Segoe UI", 0.5591}, {"Aptos", 0.5498},
    {"DejaVu Sans", 0.6362},
};

// Japanese fonts whose digits are half an em wide: the spreadsheet draws them at a whole pixel
// size, so the digit is half of the rounded em, rounded up (8 pixels at 11 points).
constexpr const char* kHalfEm[] = {
    "ＭＳ Ｐゴシック", "MS PGothic", "ＭＳ ゴシック", "MS Gothic", "ＭＳ 明朝", "MS Mincho",
    "ＭＳ Ｐ明朝", "MS PMincho", "MS UI Gothic", "游ゴシック", "Yu Gothic", "游明朝", "Yu Mincho",
    "游ゴシック Light", "Yu Gothic Light", "メイリオ", "Meiryo", "Meiryo UI",
    "IPAPGothic", "IPAGothic", "IPAMincho", "IPAPMincho", "IPAexGothic", "IPAexMincho",
    "ＭＳ Ｐゴシック(本文)",
};

}  // namespace

bool IsHalfEmDigitFont(const std::string& fontName) {
    for (const char* n : kHalfEm)
        if (fontName == n) return true;
    return false;
}

int MaxDigitWidth(const std::string& fontName, double fontSize) {
    if (!(fontSize > 0)) fontSize = 11;
    const double em = fontSize * 96.0 / 72.0;
    if (IsHalfEmDigitFont(fontName)) return std::max(1, static_cast<int>(std::ceil(std::round(em) / 2.0)));
    double perEm = 0.5562;  // an unknown font: about the width of the common sans serifs
    for (const auto& f : kLatin)
        if (fontName == f.name) perEm = f.digitPerEm;
    return std::max(1, static_cast<int>(std::lround(em * perEm)));
}

int Padding(int mdw) { return 2 * ((mdw + 3) / 4) + 1; }

int PixelsFromChars(double chars, int mdw) {
    if (!(chars > 0)) return 0;
    // Below one character the padding shrinks with the column.
    if (chars < 1) return static_cast<int>(std::trunc(chars * (mdw + Padding(mdw)) + 0.5));
    return static_cast<int>(std::trunc(chars * mdw + 0.5)) + Padding(mdw);
}

double CharsFromPixels(int pixels, int mdw) {
    if (pixels <= 0) return 0;
    if (pixels < mdw + Padding(mdw)) return std::trunc(pixels * 100.0 / (mdw + Padding(mdw)) + 0.5) / 100.0;
    return std::trunc((pixels - Padding(mdw)) * 100.0 / mdw + 0.5) / 100.0;
}

double FileWidthFromChars(double chars, int mdw) {
    if (!(chars > 0)) return 0;
    if (chars < 1) return std::trunc(PixelsFromChars(chars, mdw) * 256.0 / mdw) / 256.0;
    return std::trunc((chars * mdw + Padding(mdw)) / mdw * 256.0) / 256.0;
}

int PixelsFromFileWidth(double fileWidth, int mdw) {
    if (!(fileWidth > 0)) return 0;
    return static_cast<int>(std::trunc(((256.0 * fileWidth + std::trunc(128.0 / mdw)) / 256.0) * mdw));
}

double FileWidthFromPixels(int pixels, int mdw) {
    if (pixels <= 0) return 0;
    return std::trunc(pixels * 256.0 / mdw) / 256.0;
}

double CharsFromFileWidth(double fileWidth, int mdw) {
    return CharsFromPixels(PixelsFromFileWidth(fileWidth, mdw), mdw);
}

int DefaultColumnPixels(double baseColumnWidth, int mdw) {
    if (!(baseColumnWidth >= 0)) baseColumnWidth = 8;
    const int px = static_cast<int>(std::trunc(baseColumnWidth * mdw + 0.5)) + Padding(mdw);
    return (px + 7) / 8 * 8;
}

}  // namespace quillo::columnunits
