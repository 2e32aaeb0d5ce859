#pragma once
// Dialog units to pixels, the way dialog templates are laid out: from the dialog's font, the
// horizontal base unit is the average width of the 52 Latin letters and the vertical base unit
// the font's height; one horizontal dialog unit is a quarter of the first, one vertical dialog
// unit an eighth of the second.
#include <QFont>
#include <QRect>
#include <QString>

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

// Puts control `w` at a rectangle given in dialog units.
template <class W>
W* PlaceControl(W* w, const DialogBaseUnits& base, int x, int y, int width, int height) {
    w->setGeometry(DialogRectToPixels(base, x, y, width, height));
    return w;
}

// The same, naming the control after its dialog's control id constant (tests find controls by
// that name).
template <class W>
W* PlaceControl(W* w, const DialogBaseUnits& base, int x, int y, int width, int height, int id) {
    PlaceControl(w, base, x, y, width, height);
    w->setObjectName(QString::number(id));
    return w;
}

}  // namespace quillo
