#pragma once
// The stored placement of a window (base/WindowPlacement.h) applied to a widget and taken from
// it, against the primary screen's desktop.
#include <QRect>

#include "base/WindowPlacement.h"

class QWidget;

namespace quillo {

// The desktop the off-screen rule measures against: the primary screen.
QRect DesktopRect();

// Moves and sizes `window` to its stored placement when the rule says so; returns whether it did.
bool ApplyStoredPlacement(QWidget& window, const PlacementSettings& which);

// Stores the window's rectangle (its geometry as it is now).
void StoreWindowPlacement(const QWidget& window, const PlacementSettings& which);

}  // namespace quillo
