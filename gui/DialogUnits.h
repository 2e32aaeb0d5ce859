#pragma once
// Dialog units to pixels, the way dialog templates are laid out: from the dialog's font, the
// horizontal base unit is the average width of the 52 Latin letters and the vertical base unit
// the font's height; one horizontal dialog unit is a quarter of the first, one vertical dialog
// unit an eighth of the second.
#include <QFont>
#include <QRect>

namespace quillo {

struct DialogBaseUnits {
    int x = 0;  // average letter width, pixels
    int y = 0;  // font height, pixels
};

DialogBaseUnits BaseUnitsOf(const QFont& font);

// Dialog units -> pixels, rounded to the nearest pixel.
int DialogUnitsToPixelsX(const DialogBaseUnits& base, int du);
int DialogUnitsToPixelsY(const DialogBaseUnits& base, int du);

// A rectangle given as left, top, width, height in dialog units.
QRect DialogRectToPixels(const DialogBaseUnits& base, int x, int y, int width, int height);
QRect DialogRectToPixels(const QFont& font, int x, int y, int width, int height);

}  // namespace quillo
