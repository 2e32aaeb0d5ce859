// A1 addresses: column letters and cell references.
#include <gtest/gtest.h>

#include "workbook/ColumnName.h"

namespace quillo {
namespace {

// Indexes are zero-based and the letters have no zero digit. After Z (25) comes AA (26). ZZ is 701
// = 26 + 26 × 26 − 1, so 702 starts the three-letter names with AAA. A negative index gives an
// empty string.
TEST(ColumnNameTest, LettersOfColumnIndexes) {
    const std::pair<int, const char*> cases[] = {{0, "A"},   {1, "B"},   {25, "Z"},  {26, "AA"},  {27, "AB"},
                                                 {51, "AZ"}, {52, "BA"}, {99, "CV"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto& [i, name] : cases) EXPECT_EQ(ColumnName(i), name) << i;
    EXPECT_EQ(ColumnName(-1), "");
}

TEST(ParseA1Test, AcceptsAddressesAndRefusesTheRest) {
    struct Case {
        const char* a1;
        bool ok;
        int row, column;
    };
    // Rows and columns come back zero-based, so $B$12 gives row 11, column 1. Dollar signs and
    // lower case are accepted. XFD1048576 is the last cell, and going one past in either direction
    // (XFE1, A1048577) is refused, as are row 0 and any stray character.
    const Case cases[] = {{"A1", true, 0, 0},        {"$B$12", true, 11, 1}, {"cv100", true, 99, 99},
                          {"XFD1048576", true, 1048575, 16383},
                          {"XFE1", false, 0, 0},     {"A1048577", false, 0, 0}, {"A0", false, 0, 0},
                          {"1A", false, 0, 0},       {"A", false, 0, 0},        {"", false, 0, 0},
                          {"A1B", false, 0, 0},      {"A 1", false, 0, 0}};
    for (const auto& c : cases) {
        // Preset to −1; the outputs are only compared when the parse is expected to succeed.
        int row = -1, column = -1;
        EXPECT_EQ(ParseA1(c.a1, row, column), c.ok) << c.a1;
        if (c.ok) {
            EXPECT_EQ(row, c.row) << c.a1;
            EXPECT_EQ(column, c.column) << c.a1;
        }
    }
}

}  // namespace
}  // namespace quillo
