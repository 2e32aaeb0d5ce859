// A list fits the sheet while its last row is the sheet's last row, and not one row more.
#include <gtest/gtest.h>

#include <vector>

#include "list/ListGeometry.h"
#include "support/ScriptedMessenger.h"

namespace quillo {
namespace {

TEST(ListFitsSheet, UpToTheSheetsLastRowExactly) {
    TemplateLayout t;
    t.headingRows = 4;
    t.tiersPerPage = 10;
    t.rowsPerTier = 6;  // 64 rows a page: the sheet holds whole pages exactly
    ASSERT_EQ(codes::MaxRows % 64, 0);
    test::ScriptedMessenger fits;
    EXPECT_TRUE(ListFitsSheet(t, codes::MaxRows / 64, fits, nullptr));
    EXPECT_TRUE(fits.shown.empty());
    test::ScriptedMessenger tooLong;
    EXPECT_FALSE(ListFitsSheet(t, codes::MaxRows / 64 + 1, tooLong, nullptr));
    EXPECT_EQ(tooLong.Ids(), std::vector<int>{34131});
    EXPECT_EQ(tooLong.shown.front().prefix, std::to_string(codes::MaxRows / 64 * 10) + "件\n");
    // A list with a page for each group tells the records its pages hold.
    test::ScriptedMessenger grouped;
    EXPECT_FALSE(ListFitsSheet(t, codes::MaxRows / 64 + 1, grouped, nullptr, 12345));
    EXPECT_EQ(grouped.shown.front().prefix, "12345件\n");
}

}  // namespace
}  // namespace quillo
