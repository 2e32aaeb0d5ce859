// Lists built from small templates, checked in the workbook model as it was delivered.
#include <gtest/gtest.h>

#include "support/PrivateConfigHome.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

#include "base/Failure.h"
#include "base/StringTable.h"
#include "tests/list/ListFixture.h"

namespace quillo {
namespace {

using test::ListRun;
using test::SmallTemplate;
using test::Sjis;
using test::TempFolder;
using test::UseSettings;

// The call runs during static initialisation, before any test of this program; the flag itself is
// not read again in the tests.
const bool kPrivateSettings = !test::PrivateConfigHome().empty();

// With RowOf below, record 4, row 2 comes out as (4 / 3) * 8 + (4 % 3) * 2 + 2 = 12, which is the
// sheet's row 13, the "B13" that the record-length case expects.
constexpr int kRowsPerPage = 8;  // SmallTemplate(3): 2 heading rows + 3 tiers of 2 rows

// Row (0-based) of template row `row` for record k of a 3-tier template.
int RowOf(int k, int row) { return (k / 3) * kRowsPerPage + (k % 3) * 2 + row; }

// Gives each test its settings reset to the defaults and a temporary folder of its own for the
// saved list.
class GenerateListTest : public ::testing::Test {
protected:
    // Clears whatever settings an earlier test chose, so that each case starts from the defaults.
    void SetUp() override { UseSettings({}); }
    TempFolder folder;
};

TEST_F(GenerateListTest, BuildsCopiesAndFillsEveryPage) {
    // Three tiers per page and 7 records give 7 / 3 rounded up = 3 pages, and records 1 to 7 land
    // in tiers 0 to 6 of the 9.
    ListRun run(SmallTemplate(3), 7);  // 3 pages, the last with one record
    // The checks below expect this record's name cell to show its serial number, "2", in place of
    // the value.
    run.records.Slot(1, 1) = "[Serial No]";  // a CSV value equal to the placeholder
    run.records.Slot(4, 2) = "=cmd";
    // Both values are expected back as the same text in their cells.
    run.records.Slot(5, 2) = "1-2";
    run.folder = folder.Folder();
    ASSERT_TRUE(run.Run());
    ASSERT_EQ(run.pageCount, 3);

    for (int p = 0; p < 3; ++p) {
        const int top = p * kRowsPerPage;
        SCOPED_TRACE("page " + std::to_string(p));
        // Fixed texts, merges and row heights of every page.
        EXPECT_EQ(run.TextAt(top, 0), "一覧表");
        EXPECT_EQ(run.TextAt(top + 1, 0), "No");
        EXPECT_EQ(run.TextAt(top + 1, 2), "住所");
        // Merge ranges are given as first row, first column, last row, last column, all 0-based.
        EXPECT_TRUE(run.HasMerge({top, 0, top, 3}));
        EXPECT_TRUE(run.HasMerge({top + 1, 2, top + 1, 3}));
        EXPECT_TRUE(run.StyleAt(top, 0).bold);
        EXPECT_EQ(run.StyleAt(top, 0).fontSize, 14);
        EXPECT_EQ(run.StyleAt(top + 1, 1).interiorColorIndex, 15);
        EXPECT_EQ(run.StyleAt(top + 1, 1).verticalAlignment, codes::VAlignBottom);
        // Every page repeats the template's 8 row heights in order.
        for (int i = 0; i < kRowsPerPage; ++i)
            EXPECT_EQ(run.model.rowHeights.at(top + i), run.tpl.layout.rowHeight[i]) << "row " << i;
        for (int t = 0; t < 3; ++t) {
            // Each tier's first row sits below the 2 heading rows, 2 rows on from the tier before
            // it.
            const int r = top + 2 + 2 * t;
            SCOPED_TRACE("tier " + std::to_string(t));
            EXPECT_TRUE(run.HasMerge({r, 0, r + 1, 0}));
            EXPECT_TRUE(run.HasMerge({r, 2, r, 3}));
            EXPECT_TRUE(run.HasMerge({r + 1, 1, r + 1, 3}));
            EXPECT_EQ(run.StyleAt(r, 0).horizontalAlignment, codes::HAlignRight);
            EXPECT_EQ(run.StyleAt(r, 0).verticalAlignment, codes::VAlignCenter);  // captured top comes out centred
            EXPECT_EQ(run.StyleAt(r, 1).horizontalAlignment, codes::HAlignLeft);
            EXPECT_TRUE(run.StyleAt(r, 2).wrapText);
            EXPECT_TRUE(run.StyleAt(r + 1, 2).shrinkToFit);
            EXPECT_EQ(run.StyleAt(r, 3).borders[1].weight, codes::WeightThick);
            EXPECT_EQ(run.StyleAt(r + 1, 1).borders[4].lineStyle, codes::LineContinuous);  // diagonals
            EXPECT_EQ(run.StyleAt(r + 1, 1).borders[5].lineStyle, codes::LineContinuous);
            EXPECT_EQ(run.StyleAt(r, 1).fontName, "ＭＳ Ｐゴシック");
            // Field cells take the default colour, not the sample's red.
            EXPECT_EQ(run.StyleAt(r, 1).fontColorIndex, codes::ColorIndexAutomatic);
            // The last tier of each page is closed with the first top line of the template.
            const int bottom = t == 2 ? codes::WeightMedium : codes::WeightThin;
            for (int c = 0; c < 4; ++c) EXPECT_EQ(run.StyleAt(r + 1, c).borders[3].weight, bottom) << c;
        }
    }

    // Records at their page and tier, numbered across pages.
    for (int k = 0; k < 7; ++k) {
        SCOPED_TRACE("record " + std::to_string(k));
        EXPECT_EQ(run.TextAt(RowOf(k, 2), 0), std::to_string(k + 1));
        // Record 1's name slot holds the placeholder text and is checked on its own below.
        if (k != 1) {
            EXPECT_EQ(run.TextAt(RowOf(k, 2), 1), "名前" + std::to_string(k + 1));
        }
        EXPECT_EQ(run.TextAt(RowOf(k, 3), 1), "r" + std::to_string(k + 1));
    }
    EXPECT_EQ(run.TextAt(RowOf(1, 2), 1), "2");
    // The leading zero of the postal code is kept.
    EXPECT_EQ(run.TextAt(RowOf(0, 2), 2), "02200");
    EXPECT_EQ(run.TextAt(RowOf(4, 2), 2), "=cmd");
    EXPECT_EQ(run.TextAt(RowOf(5, 2), 2), "1-2");
    // The tiers without a record stay empty but keep their formats; the sample's labels never
    // reach the list.
    for (int k = 7; k < 9; ++k) {
        for (int row = 2; row < 4; ++row)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(run.TextAt(RowOf(k, row), c), "") << k << "," << row << "," << c;
        EXPECT_EQ(run.StyleAt(RowOf(k, 2), 0).horizontalAlignment, codes::HAlignRight);
    }
    // Each page has 2 heading merges and 3 merges in each of its 3 tiers, 11 in all, so 33 for 3
    // pages.
    EXPECT_EQ(run.model.merges.size(), 3u * (2 + 3 * 3));

    // Column widths in the sample's units, page setup, print area and one printed page per page.
    const auto& m = run.model;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.columnWidths.at(i), run.tpl.layout.columnWidth[i]);
    // 3 pages of 8 rows give 24 rows across the 4 columns A to D.
    EXPECT_EQ(m.page.printArea, "A1:D24");
    // A break follows the last row of each page except the final one: rows 7 and 15, 0-based.
    EXPECT_EQ(m.page.rowBreaks, (std::vector<int>{7, 15}));
    EXPECT_EQ(m.page.orientation, 2);
    EXPECT_EQ(m.page.paperSize, 9);
    EXPECT_EQ(m.page.leftMargin, 20);
    EXPECT_EQ(m.page.rightMargin, 21);
    EXPECT_EQ(m.page.topMargin, 40);
    EXPECT_EQ(m.page.bottomMargin, 41);
    EXPECT_EQ(m.page.headerMargin, 10);
    EXPECT_EQ(m.page.footerMargin, 11);
    EXPECT_EQ(m.page.zoom, 85);
    EXPECT_TRUE(m.page.centerHorizontally);
    EXPECT_FALSE(m.page.centerVertically);

    // Progress: the three status lines in order, the page and record ranges, one pump per record.
    EXPECT_EQ(run.progress.statuses,
              (std::vector<std::string>{LoadStringText(StringId{34035}), LoadStringText(StringId{34070}), LoadStringText(StringId{34071})}));
    // The first range runs over pages 0 to 2 and the second over records 0 to 7.
    EXPECT_EQ(run.progress.ranges, (std::vector<std::pair<int, int>>{{0, 2}, {0, 7}}));
    EXPECT_EQ(run.progress.pumps, 7);
    EXPECT_TRUE(run.progress.stopEnabled);
    // The bar ends at the record count.
    EXPECT_EQ(run.progress.positions.back(), 7);

    // Saved (the default method) and ended.
    EXPECT_TRUE(std::filesystem::exists(folder.path / "list.xlsx"));
    // With no output method set, the list is only saved: nothing is printed, nothing is shown and
    // no message appears.
    EXPECT_TRUE(run.delivery->prints.empty());
    EXPECT_TRUE(run.delivery->shows.empty());
    EXPECT_TRUE(run.messenger.shown.empty());
}

TEST_F(GenerateListTest, StopFlagIsReadBeforeEveryRecord) {
    struct Case {
        // After this many pumps the progress stub asks for a stop; -1 never does.
        int stopAfterPumps;
        bool stopBeforeStart;
        int written;
    };
    // A stop requested before the filling began is cleared when it begins.
    const Case cases[] = {{4, false, 4}, {1, false, 1}, {-1, true, 7}};
    // Stopping after 4 or 1 pumps leaves exactly that many records written, so the flag is read
    // before each record is filled; a stop flag set before the start still lets all 7 through.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopAfterPumps);
        TempFolder f;
        ListRun run(SmallTemplate(3), 7);
        run.folder = f.Folder();
        run.progress.stopAfterPumps = c.stopAfterPumps;
        run.progress.stop = c.stopBeforeStart;
        ASSERT_TRUE(run.Run());
        EXPECT_EQ(run.progress.pumps, c.written);
        // All 9 tiers of the 3 pages are checked, so the tiers left unwritten are seen to stay
        // empty.
        for (int k = 0; k < 9; ++k) {
            const bool filled = k < c.written;
            EXPECT_EQ(run.TextAt(RowOf(k, 2), 0), filled ? std::to_string(k + 1) : "") << k;
            EXPECT_EQ(run.TextAt(RowOf(k, 3), 1), filled ? "r" + std::to_string(k + 1) : "") << k;
        }
        // A stopped list is delivered all the same.
        EXPECT_TRUE(std::filesystem::exists(f.path / "list.xlsx"));
        // The pages and the print area come out whole even when the filling stopped early.
        EXPECT_EQ(run.model.page.printArea, "A1:D24");
    }
}

TEST_F(GenerateListTest, OneTierPerPageAndOnePageLists) {
    {
        // One tier: nothing pasted within the page, no closing line.
        TemplateModel tpl = SmallTemplate(1);
        // One tier per page makes pages of 2 + 2 = 4 rows, so 3 records need 3 pages.
        ListRun run(tpl, 3);
        run.folder = folder.Folder();
        ASSERT_TRUE(run.Run());
        EXPECT_EQ(run.pageCount, 3);
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(run.TextAt(p * 4 + 2, 0), std::to_string(p + 1));
            // The single tier keeps the thin bottom line rather than the medium one that closes a
            // page of several tiers.
            EXPECT_EQ(run.StyleAt(p * 4 + 3, 2).borders[3].weight, codes::WeightThin);
            EXPECT_TRUE(run.HasMerge({p * 4 + 3, 1, p * 4 + 3, 3}));
        }
        EXPECT_EQ(run.model.page.printArea, "A1:D12");
        // The breaks fall after rows 3 and 7, the ends of the first two 4-row pages.
        EXPECT_EQ(run.model.page.rowBreaks, (std::vector<int>{3, 7}));
    }
    {
        // Fewer records than tiers: one page, no page breaks.
        ListRun run(SmallTemplate(3), 1);
        run.folder = folder.Folder();
        run.heading = "one";
        ASSERT_TRUE(run.Run());
        EXPECT_EQ(run.model.page.printArea, "A1:D8");
        EXPECT_TRUE(run.model.page.rowBreaks.empty());
        EXPECT_EQ(run.TextAt(2, 0), "1");
        // Row 4 is the second tier, which has no record.
        EXPECT_EQ(run.TextAt(4, 0), "");
        // The page's last row is still closed with the medium line, though its tier is empty.
        EXPECT_EQ(run.StyleAt(7, 0).borders[3].weight, codes::WeightMedium);
        EXPECT_EQ(run.model.rows.size(), 8u);
        // A single page gives a page range of 0 to 0.
        EXPECT_EQ(run.progress.ranges.front(), (std::pair<int, int>{0, 0}));
    }
}

TEST_F(GenerateListTest, RowsTheSampleDidNotHaveKeepTheDefaultHeightOnEveryPage) {
    TemplateModel tpl = SmallTemplate(3);
    // Only the first 6 row heights count as captured, so rows 6 and 7 of each page must not take a
    // height from the template.
    tpl.layout.rowCount = 6;  // rows 7 and 8 of the page were not captured
    tpl.layout.rowHeight[6] = 0;  // what an uncaptured entry may hold
    ListRun run(tpl, 4);
    run.folder = folder.Folder();
    ASSERT_TRUE(run.Run());
    const auto& h = run.model.rowHeights;
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(h.at(p * 8 + 5), tpl.layout.rowHeight[5]);
        // An uncaptured row either lies past the end of the stored heights or holds NaN, which
        // stands for the sheet's default height.
        EXPECT_TRUE(p * 8 + 6 >= static_cast<int>(h.size()) || std::isnan(h[p * 8 + 6])) << p;
    }
}

TEST_F(GenerateListTest, ZoomZeroScalesEachPageOntoOneSheet) {
    struct Case {
        const char* name;
        int paperSize;
        double lastColumnWidth;
        // The fit values are only checked for the case whose zoom stays 0.
        int zoom, fitWide, fitTall;
    };
    // A4 landscape, margins 20 + 21: 800.89 pt across. Columns of 45 + 105 + 69 px and a last one
    // of 1605 px (200 characters): 1368 pt, a ratio of 0.5854 -> 54 % with 7 % to spare.
    const Case cases[] = {
        {"wide page shrunk", 9, 200, 54, 1, 1},
        {"page that fits stays at 100 %", 9, 20, 100, 1, 1},
        {"unknown paper: fitted to the width", 200, 200, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TemplateModel tpl = SmallTemplate(3);
        tpl.layout.zoom = 0;
        tpl.layout.paperSize = c.paperSize;
        // Only the last column changes: 200 characters overflows the page, while 20 leaves the
        // width at 100 %.
        tpl.layout.columnWidth[3] = c.lastColumnWidth;
        TempFolder f;
        // 10 records at 3 per page need 4 pages, hence 3 breaks.
        ListRun run(tpl, 10);  // 4 pages
        run.folder = f.Folder();
        ASSERT_TRUE(run.Run());
        const auto& page = run.model.page;
        EXPECT_EQ(page.zoom, c.zoom);
        if (c.zoom == 0) {
            EXPECT_EQ(page.fitToWidth, c.fitWide);
            EXPECT_EQ(page.fitToHeight, c.fitTall);
        }
        EXPECT_EQ(page.rowBreaks, (std::vector<int>{7, 15, 23}));
        EXPECT_TRUE(run.messenger.shown.empty());
    }
}

TEST_F(GenerateListTest, HeaderAndFooterFollowTheSettings) {
    // The Excel header codes for date and time, and for page number over page count.
    const std::string date = "&D &T", pages = "&P / &N";
    const std::string L = "左ヘッダー", C = "&P", R = "右フッター";
    struct Case {
        const char* name;
        std::map<std::string, int> settings;
        // Indices 0 to 2 are the header's left, centre and right parts, and 3 to 5 the footer's.
        std::array<std::string, 6> expected;
    };
    const Case cases[] = {
        {"off", {}, {}},
        {"off even with texts chosen", {{"HeaderFooter", 0}, {"InsatuNichijiSet", 1}}, {}},
        {"template texts", {{"HeaderFooter", 1}}, {L, C, "", "", "", R}},
        {"date at default place", {{"HeaderFooter", 1}, {"InsatuNichijiSet", 1}}, {"", date, "", "", "", ""}},
        {"date and pages at default place", {{"HeaderFooter", 1}, {"InsatuNichijiSet", 1}, {"InsatuPageSet", 1}},
         {"", pages, "", "", "", ""}},
        {"same place: pages replace the date",
         {{"HeaderFooter", 1}, {"InsatuNichijiSet", 1}, {"InsatuPageSet", 1}, {"InsatuNichijiPos", 4}, {"InsatuPagePos", 4}},
         {"", "", "", "", pages, ""}},
        {"two places",
         {{"HeaderFooter", 1}, {"InsatuNichijiSet", 1}, {"InsatuPageSet", 1}, {"InsatuNichijiPos", 0}, {"InsatuPagePos", 5}},
         {date, "", "", "", "", pages}},
        {"date place outside 0-5",
         {{"HeaderFooter", 1}, {"InsatuNichijiSet", 1}, {"InsatuPageSet", 1}, {"InsatuNichijiPos", 7}, {"InsatuPagePos", 2}},
         {"", "", pages, "", "", ""}},
        {"pages only, place outside 0-5", {{"HeaderFooter", 1}, {"InsatuPageSet", 1}, {"InsatuPagePos", -1}}, {}},
        {"date at footer left", {{"HeaderFooter", 1}, {"InsatuNichijiSet", 2}, {"InsatuNichijiPos", 3}},
         {"", "", "", date, "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the whole settings map, so settings left unnamed take their defaults.
        UseSettings(c.settings);
        TempFolder f;
        ListRun run(SmallTemplate(3), 2);
        run.folder = f.Folder();
        ASSERT_TRUE(run.Run());
        EXPECT_EQ(run.model.page.headerFooter, c.expected);
        EXPECT_TRUE(run.messenger.shown.empty());
    }
}

TEST_F(GenerateListTest, APageSetupValueTheSheetRefusesIsReportedAndTheRestOfTheBlockSkipped) {
    // Header texts are switched on so that the header case is applied at all.
    UseSettings({{"HeaderFooter", 1}});
    struct Case {
        const char* name;
        void (*change)(TemplateLayout&);
        // The cases fix the order of the steps: orientation first, then paper size and margins,
        // then the print area, zoom, centring and the header texts.
        bool printAreaSet, centringSet;  // before the refused value: done; after it: skipped
    };
    const Case cases[] = {
        {"zoom 5", [](TemplateLayout& t) { t.zoom = 5; }, true, false},
        {"bottom margin 1000 points", [](TemplateLayout& t) { t.bottomMargin = 1000; }, false, false},
        {"paper size 0", [](TemplateLayout& t) { t.paperSize = 0; }, false, false},
        {"a header past its length",
         [](TemplateLayout& t) {
             // Three parts of 99 characters each, 297 in all, are written into the template's
             // header fields.
             for (auto* part : {&t.leftHeader, &t.centerHeader, &t.rightHeader}) SetFixedString(*part, std::string(99, 'x'));
         },
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder f;
        TemplateModel tpl = SmallTemplate(3);
        c.change(tpl.layout);
        ListRun run(tpl, 4);
        run.folder = f.Folder();
        ASSERT_TRUE(run.Run());
        // A refused value gives one message, and the run still reports success.
        ASSERT_EQ(run.messenger.Ids(), std::vector<int>{34253});
        EXPECT_EQ(run.messenger.shown[0].style, 16);
        const auto& page = run.model.page;
        EXPECT_EQ(page.orientation, 2);
        // 4 records make 2 pages of 8 rows, so rows 1 to 16.
        EXPECT_EQ(page.printArea, c.printAreaSet ? "A1:D16" : "");
        EXPECT_EQ(page.centerHorizontally, c.centringSet);
        // The right header part stays empty both when the header block is skipped and when it is
        // refused.
        EXPECT_EQ(page.headerFooter[2], "");
        EXPECT_TRUE(std::filesystem::exists(f.path / "list.xlsx"));  // delivery goes on
    }
}

TEST_F(GenerateListTest, DeliveryByOutputMethod) {
    struct Case {
        int method;  // -1: not set
        bool file;
        size_t prints, shows;
    };
    const Case cases[] = {
        {-1, true, 0, 0},
        {1, true, 0, 0},
        {0, false, 1, 0},
        {2, false, 0, 1},
        {5, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method);
        std::map<std::string, int> s{{"PrintSuu", 3}};
        // Case -1 leaves the setting out, to show that saving is the default.
        if (c.method >= 0) s["OutHouhou"] = c.method;
        UseSettings(s);
        TempFolder f;
        ListRun run(SmallTemplate(3), 5);
        run.folder = f.Folder();
        run.heading = "名簿";
        ASSERT_TRUE(run.Run());
        // The saved file is named after the heading; printing and showing leave no such file in
        // the folder.
        EXPECT_EQ(std::filesystem::exists(f.path / "名簿.xlsx"), c.file);
        ASSERT_EQ(run.delivery->prints.size(), c.prints);
        if (c.prints) {
            EXPECT_TRUE(run.delivery->prints[0].fileExisted);
            // 5 records at 3 per page give pages 1 to 2, counted from 1.
            EXPECT_EQ(run.delivery->prints[0].from, 1);
            EXPECT_EQ(run.delivery->prints[0].to, 2);
            EXPECT_EQ(run.delivery->prints[0].copies, 3);
            EXPECT_FALSE(run.delivery->prints[0].collate);
        }
        ASSERT_EQ(run.delivery->shows.size(), c.shows);
        if (c.shows) {
            EXPECT_EQ(run.delivery->shows[0].second, "名簿");
            // The shown workbook lies outside the test's own folder, so its folder is removed
            // here.
            std::filesystem::remove_all(std::filesystem::path(run.delivery->shows[0].first).parent_path());
        }
    }
}

TEST_F(GenerateListTest, PrintingOrShowingWithoutDeliveryIsNoSilentSuccess) {
    for (int method : {0, 2}) {
        SCOPED_TRACE(method);
        UseSettings({{"OutHouhou", method}});
        ListRun run(SmallTemplate(3), 2);
        // With no delivery object, printing and showing must raise InternalFault rather than
        // report success.
        run.delivery.reset();
        EXPECT_THROW(run.Run(), InternalFault);
    }
}

TEST_F(GenerateListTest, AValueTheSheetCannotHoldIsReportedAndNothingBuilt) {
    struct Case {
        const char* name;
        void (*change)(ListRun&);
        int id;
        const char* prefix;  // where the value is
    };
    const Case cases[] = {
        {"font size 0", [](ListRun& r) { r.tpl.cells[0].fontSize = 0; }, 34251, "A1\n"},
        {"no font name", [](ListRun& r) { SetFixedString(r.tpl.cells[1].fontName, ""); }, 34251, "A2\n"},
        {"border weight 3", [](ListRun& r) { r.tpl.cells[5].border[0] = 3; }, 34251, "B3\n"},
        {"column width 300", [](ListRun& r) { r.tpl.layout.columnWidth[2] = 300; }, 34251, "C\n"},
        {"row height 410", [](ListRun& r) { r.tpl.layout.rowHeight[3] = 410; }, 34251, "4\n"},
        {"a record past a cell's length", [](ListRun& r) { r.records.Slot(4, 1) = std::string(32768, 'a'); }, 34252, "B13\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder f;
        ListRun run(SmallTemplate(3), 5);
        run.folder = f.Folder();
        c.change(run);
        // A refused value stops the run before anything is saved, and Run reports failure.
        EXPECT_FALSE(run.Run());
        ASSERT_EQ(run.messenger.Ids(), std::vector<int>{c.id});
        EXPECT_EQ(run.messenger.shown[0].prefix, c.prefix);
        EXPECT_EQ(run.messenger.shown[0].style, 16);
        EXPECT_FALSE(std::filesystem::exists(f.path / "list.xlsx"));
    }
}

TEST_F(GenerateListTest, AListPastTheSheetsLastRowIsRefusedBeforeAnythingIsBuilt) {
    // 2 heading rows + 34950 tiers of 30 rows: one page takes 1,048,502 rows, two do not fit.
    TemplateModel tpl = SmallTemplate(3);
    // One page then takes 2 + 34950 × 30 = 1,048,502 rows; two pages need 2,097,004, past the
    // sheet's 1,048,576.
    tpl.layout.tiersPerPage = 34950;
    tpl.layout.rowsPerTier = 30;
    // One record more than a page holds makes the second page.
    ListRun run(tpl, 34951);
    // The job is built by hand so that its delivered field can be read after GenerateList returns.
    ListJob job{run.tpl, run.records, run.pageCount, run.heading, run.folder, run.progress, run.messenger,
                run.delivery, ReadListOutput()};
    ASSERT_EQ(job.pageCount, 2);
    GenerateList(job);
    EXPECT_EQ(job.delivered, ListDelivered::NotBuilt);
    ASSERT_EQ(run.messenger.Ids(), std::vector<int>{34131});
    EXPECT_EQ(run.messenger.shown[0].prefix, "34950件\n");
    EXPECT_EQ(run.messenger.shown[0].style, 16);
    // No status line appears, so the refusal comes before any progress is shown.
    EXPECT_TRUE(run.progress.statuses.empty());
}

}  // namespace
}  // namespace quillo
