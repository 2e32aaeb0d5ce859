// The placement rule shared by the resizable windows: off-screen edges, (0, 0), and the four
// settings read back as written.
#include <gtest/gtest.h>

#include "base/WindowPlacement.h"
#include "support/PrivateConfigHome.h"

using namespace quillo;

namespace {

const bool kConfigHomeSet = !test::PrivateConfigHome().empty();

// A 640x480 window on a 1920x1080 screen is used. An x below 0 or beyond 1920 - 50 = 1870 becomes
// 1, and a y beyond 1080 - 50 = 1030 becomes 1, so 1870 and 1030 are still kept. Exactly (0, 0)
// means nothing was stored and is not applied.
TEST(WindowPlacement, StoredPlacementRule) {
    struct Case {
        int x, y;
        QRect expect;
        bool apply;
    } cases[] = {
        {0, 0, QRect(0, 0, 640, 480), false},
        {100, 0, QRect(100, 0, 640, 480), true},
        {-5, 0, QRect(1, 0, 640, 480), true},        // off the left edge
        {1871, 200, QRect(1, 200, 640, 480), true},  // beyond width - 50
        {1870, 1030, QRect(1870, 1030, 640, 480), true},
        {10, 1031, QRect(10, 1, 640, 480), true},
        {-1, -1, QRect(1, 1, 640, 480), true},       // both off: never (0, 0)
    };
    for (const auto& c : cases) {
        const StoredPlacement p = ClampPlacement(c.x, c.y, 640, 480, 1920, 1080);
        EXPECT_EQ(p.rect, c.expect) << c.x << "," << c.y;
        EXPECT_EQ(p.apply, c.apply) << c.x << "," << c.y;
    }
}

// With nothing stored, both windows read (0, 0, 640, 480) and are not applied. Writing one window
// stores its own four values, such as width 800 under TemplateEditorSX, and leaves the other
// window unset.
TEST(WindowPlacement, DefaultsAndWrittenValuesOfEachWindow) {
    ASSERT_TRUE(kConfigHomeSet);
    for (const PlacementSettings* which : {&settings::RecordSelectionPlacement, &settings::TemplateEditorPlacement}) {
        const StoredPlacement unset = ReadPlacement(*which, QSize(1920, 1080));
        EXPECT_FALSE(unset.apply);
        EXPECT_EQ(unset.rect, QRect(0, 0, 640, 480));
    }
    WritePlacement(settings::TemplateEditorPlacement, QRect(30, 40, 800, 600));
    const StoredPlacement p = ReadPlacement(settings::TemplateEditorPlacement, QSize(1920, 1080));
    EXPECT_TRUE(p.apply);
    EXPECT_EQ(p.rect, QRect(30, 40, 800, 600));
    EXPECT_EQ(settings::TemplateEditorSX.Read(), 800);
    EXPECT_FALSE(ReadPlacement(settings::RecordSelectionPlacement, QSize(1920, 1080)).apply);  // the other window's own
}

}  // namespace
