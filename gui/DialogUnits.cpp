/*
 * Turns dialog-unit layouts into pixel rectangles for a given font. BaseUnitsOf measures the
 * font's average letter width and its height. Each coordinate is then scaled with MulDiv-style
 * rounding, and a rectangle is converted edge by edge.
 */
#include "gui/DialogUnits.h"

#include <QFontMetrics>

namespace quillo {

namespace {
// MulDiv semantics: multiply, then divide rounding half away from zero.
int MulDivRound(int value, int num, int den) {
    const long long p = static_cast<long long>(value) * num;
    const long long half = den / 2;
    // With du = 10 and base.x = 7 the product is 70; (70 + 2) / 4 = 18, so 17.5 rounds up. With du
    // = -10 the result is -18.
    return static_cast<int>(p >= 0 ? (p + half) / den : -((-p + half) / den));
}
}  // namespace

DialogBaseUnits BaseUnitsOf(const QFont& font) {
    const QFontMetrics fm(font);
    const int letters = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogBaseUnits b;
    // Average over 52 letters, rounded: (letters / 26 + 1) / 2 as integer arithmetic.
    b.x = (letters / 26 + 1) / 2;
    b.y = fm.height();
    // A floor of 1 keeps a degenerate font from collapsing every conversion to zero.
    if (b.x < 1) b.x = 1;
    if (b.y < 1) b.y = 1;
    return b;
}

int DialogUnitsToPixelsX(const DialogBaseUnits& base, int du) { return MulDivRound(du, base.x, 4); }
int DialogUnitsToPixelsY(const DialogBaseUnits& base, int du) { return MulDivRound(du, base.y, 8); }

QRect DialogRectToPixels(const DialogBaseUnits& base, int x, int y, int width, int height) {
    const int l = DialogUnitsToPixelsX(base, x);
    const int t = DialogUnitsToPixelsY(base, y);
    const int r = DialogUnitsToPixelsX(base, x + width);
    const int b = DialogUnitsToPixelsY(base, y + height);
    // Converting the right and bottom edges, not the width and height, lets rectangles that touch
    // in dialog units also touch in pixels, without a one-pixel gap or overlap from separate
    // rounding.
    return QRect(l, t, r - l, b - t);
}

QRect DialogRectToPixels(const QFont& font, int x, int y, int width, int height) {
    return DialogRectToPixels(BaseUnitsOf(font), x, y, width, height);
}

}  // namespace quillo
