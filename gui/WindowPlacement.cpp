/*
 * Reads the stored placement against the primary screen's size and applies it, or writes the
 * widget's current geometry back.
 */
#include "gui/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quillo {

QRect DesktopRect() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen, a 1920 x 1080 desktop is assumed.
    return s ? s->geometry() : QRect(0, 0, 1920, 1080);
}

bool ApplyStoredPlacement(QWidget& window, const PlacementSettings& which) {
    const StoredPlacement p = ReadPlacement(which, DesktopRect().size());
    if (p.apply) window.setGeometry(p.rect);
    return p.apply;
}

void StoreWindowPlacement(const QWidget& window, const PlacementSettings& which) {
    WritePlacement(which, window.geometry());
}

}  // namespace quillo
