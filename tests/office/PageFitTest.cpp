// A saved list, converted to PDF the way printing does: every page of the list is one printed
// page, whether the template prints at a fixed zoom or is fitted to the paper.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <sstream>

#include "office/ListDelivery.h"
#include "office/LibreOfficeDelivery.h"
#include "office/LibreOfficeRunner.h"

using namespace quillo;
using namespace quillo::test;

namespace {

// The small template with tall rows: one list page takes about 85 % of the printable height, so
// that without a break at each list page the next one would start on the same sheet.
TemplateModel TallTemplate(int zoom, int orientation, double columnWidth) {
    TemplateModel t = SmallTemplate(3);
    auto& L = t.layout;
    for (int j = 0; j < L.rowCount; ++j) L.rowHeight[j] = orientation == 2 ? 55 : 85;
    for (int i = 0; i < L.columnCount; ++i) L.columnWidth[i] = columnWidth;
    L.paperSize = 9;  // A4
    L.orientation = orientation;
    L.zoom = static_cast<int16_t>(zoom);
    return t;
}

}  // namespace

TEST(PageFit, EveryListPageIsOnePrintedPage) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    struct Case {
        const char* name;
        TemplateModel tpl;
        double width, height;  // points, A4 as the template turns it
    };
    const Case cases[] = {
        // Zoom 100, landscape: 8 rows of 55 pt on 514 pt of printable height.
        {"zoom 100", TallTemplate(100, 2, 12), 842, 595},
        // Fitted (zoom 0), portrait: four columns of 45 characters are twice the paper's width;
        // each list page is scaled to one sheet's width.
        {"fit to page", TallTemplate(0, 1, 45), 595, 842},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeliveredList list(c.tpl, 10);  // 3 + 3 + 3 + 1 records
        ASSERT_EQ(list.pageCount, 4);
        ASSERT_TRUE(list.Run(std::make_shared<RecordingDelivery>(), /*save*/ 1));
        const std::string saved = list.outputFolder.Folder() + "list.xlsx";
        const std::string pdf = LibreOfficeRunner::Convert(saved, list.outputFolder.Folder() + "pdf", "pdf");
        const PdfFacts facts = PdfInfo(pdf);
        EXPECT_EQ(facts.pages, list.pageCount);
        EXPECT_NEAR(facts.SeenWidth(), c.width, 2);
        EXPECT_NEAR(facts.SeenHeight(), c.height, 2);
        // Page p holds records 3p-2 .. 3p: the first of each page and nothing of the next.
        for (int p = 1; p <= list.pageCount; ++p) {
            const std::string text = PdfText(pdf, p, p);
            EXPECT_NE(text.find("名前" + std::to_string(3 * p - 2)), std::string::npos) << "page " << p << ":\n" << text;
            EXPECT_EQ(text.find("名前" + std::to_string(3 * p + 1)), std::string::npos) << "page " << p << ":\n" << text;
        }
    }
}

// A list of 1,000 pages and 187,000 merged areas: the office suite opens the file as written and
// prints every list page on a sheet of its own, each with its own records.
TEST(PageFit, ThousandPageListPrintsPageByPage) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    DeliveredList list(ThousandPageTemplate(), 10000);
    ASSERT_EQ(list.pageCount, 1000);
    ASSERT_TRUE(list.Run(std::make_shared<RecordingDelivery>(), /*save*/ 1));
    ASSERT_TRUE(list.messenger.shown.empty());
    const std::string saved = list.outputFolder.Folder() + "list.xlsx";
    const std::string pdf = LibreOfficeRunner::Convert(saved, list.outputFolder.Folder() + "pdf", "pdf", 900000);
    EXPECT_EQ(PdfInfo(pdf).pages, 1000);
    // Page p holds records 10p-9 .. 10p: its first and last, and nothing of the next page.
    for (int p : {1, 2, 500, 999, 1000}) {
        std::istringstream text(PdfText(pdf, p, p));
        std::set<std::string> words{std::istream_iterator<std::string>(text), std::istream_iterator<std::string>()};
        for (int record : {10 * p - 9, 10 * p})
            EXPECT_TRUE(words.count("名前" + std::to_string(record))) << "page " << p << ", record " << record;
        EXPECT_FALSE(words.count("名前" + std::to_string(10 * p + 1))) << "page " << p;
    }
}

// The office suite reads no more than 1,023 page breaks of a sheet: a list made a PDF with more
// pages than that still has each list page on a sheet of its own, numbered across the whole
// list, up to its last page.
TEST(PageFit, ListLongerThanTheSuitesBreaksPrintsPageByPage) {
    ASSERT_FALSE(LibreOfficeRunner::FindProgram().empty()) << "LibreOffice is missing (scripts/setup installs it)";
    const int pages = 1100;
    DeliveredList list(SmallTemplate(1), pages);
    // Page numbers "&P / &N" in the footer's centre.
    ASSERT_TRUE(list.Run(std::make_shared<LibreOfficeDelivery>(), /*PDF*/ 3, 1,
                         {{"HeaderFooter", 1}, {"InsatuPageSet", 1}, {"InsatuPagePos", 4}}));
    ASSERT_TRUE(list.messenger.shown.empty()) << list.messenger.shown.front().text;
    const std::string pdf = PdfFileName(list.outputFolder.Folder(), list.heading);
    EXPECT_EQ(PdfInfo(pdf).pages, pages);
    for (int p : {1, 1023, 1024, 1025, pages}) {
        std::istringstream text(PdfText(pdf, p, p));
        std::set<std::string> words{std::istream_iterator<std::string>(text), std::istream_iterator<std::string>()};
        EXPECT_TRUE(words.count("名前" + std::to_string(p))) << "page " << p;
        EXPECT_FALSE(words.count("名前" + std::to_string(p + 1))) << "page " << p;
        EXPECT_TRUE(words.count(std::to_string(p)) && words.count(std::to_string(pages))) << "page " << p;
    }
}
