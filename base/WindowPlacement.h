#pragma once
// Where a resizable window reopens: its left, top, width and height are kept in the settings
// when it closes and applied again when it opens. A left edge below 0 or beyond the desktop's
// width less 50 becomes 1, likewise the top edge against the height (the window could not be
// reached after a change of screens); a stored place of (0, 0) leaves the window where and as
// large as its dialog puts it.
#include <QRect>
#include <QSize>

#include "base/Settings.h"

namespace quillo {

// The four settings of one window's placement.
struct PlacementSettings {
    IntSetting left, top, width, height;
};

namespace settings {
inline constexpr PlacementSettings RecordSelectionPlacement{RecordSelectionPX, RecordSelectionPY, RecordSelectionSX, RecordSelectionSY};
inline constexpr PlacementSettings TemplateEditorPlacement{TemplateEditorPX, TemplateEditorPY, TemplateEditorSX, TemplateEditorSY};
inline constexpr PlacementSettings PreviewPlacement{PreviewPX, PreviewPY, PreviewSX, PreviewSY};
}  // namespace settings

// A stored placement after the off-screen rule; `apply` is false when left and top are then
// both 0 (the window keeps its own placement).
struct StoredPlacement {
    QRect rect;
    bool apply = false;
};
StoredPlacement ClampPlacement(int left, int top, int width, int height, int desktopWidth, int desktopHeight);

// The stored placement of `which`, read now and clamped to a desktop of `desktop` size.
StoredPlacement ReadPlacement(const PlacementSettings& which, const QSize& desktop);

// Stores left, top, width and height of `rect`.
void WritePlacement(const PlacementSettings& which, const QRect& rect);

}  // namespace quillo
