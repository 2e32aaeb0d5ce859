/*
 * Converts column widths between ColumnWidth characters, pixels and the file's width attribute.
 * Each conversion works from a maximum digit width (mdw) and Padding(mdw).
 */
#include "excel/ColumnUnits.h"

#include <cmath>

namespace quillo::columnunits {

int MaxDigitWidth(const std::string& fontName, double fontSize) {
    // Widths of the fonts samples are made with, at 11 pt; other sizes scale.
    int at11 = 7;  // Calibri, Arial and most Latin fonts
    if (fontName == "ＭＳ Ｐゴシック" || fontName == "MS PGothic" || fontName == "ＭＳ ゴシック" ||
        fontName == "MS Gothic" || fontName == "ＭＳ 明朝" || fontName == "MS Mincho" ||
        fontName == "ＭＳ Ｐ明朝" || fontName == "MS PMincho" || fontName == "游ゴシック" ||
        fontName == "Yu Gothic" || fontName == "メイリオ" || fontName == "Meiryo" ||
        fontName.rfind("IPA", 0) == 0)
        at11 = 8;
    // Calibri at 11 pt gives 7, and MS PGothic gives 8. At 9 pt a Latin font gives lround(5.73) =
    // 6; the clamp below keeps tiny sizes at 1.
    const int mdw = static_cast<int>(std::lround(at11 * fontSize / 11.0));
    return mdw < 1 ? 1 : mdw;
}

// mdw 7: 2*(10/4)+1 = 5; mdw 8 also gives 5.
int Padding(int mdw) { return 2 * ((mdw + 3) / 4) + 1; }

int PixelsFromChars(double chars, int mdw) {
    if (chars <= 0) return 0;
    // 8.43 chars at mdw 7: trunc(59.01+0.5) = 59, plus 5 gives 64 px.
    return static_cast<int>(std::trunc(chars * mdw + 0.5)) + Padding(mdw);
}

double CharsFromPixels(int pixels, int mdw) {
    if (pixels <= Padding(mdw)) return 0;
    // 64 px at mdw 7: trunc((59*100/7)+0.5)/100 = 8.43.
    return std::trunc((pixels - Padding(mdw)) * 100.0 / mdw + 0.5) / 100.0;
}

double FileWidthFromChars(double chars, int mdw) {
    if (chars <= 0) return 0;
    // 8.43 at mdw 7: trunc((59.01+5)/7*256)/256 = 2340/256 = 9.140625.
    return std::trunc((chars * mdw + Padding(mdw)) / mdw * 256.0) / 256.0;
}

double CharsFromFileWidth(double fileWidth, int mdw) {
    if (fileWidth <= 0) return 0;
    // 9.140625 at mdw 7: (2340+18)/256*7 = 64.48, so 64 px and back to 8.43.
    const int px = static_cast<int>(std::trunc(((256.0 * fileWidth + std::trunc(128.0 / mdw)) / 256.0) * mdw));
    return CharsFromPixels(px, mdw);
}

}  // namespace quillo::columnunits
