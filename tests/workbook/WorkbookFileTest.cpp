// A workbook model through the writer and back through the reader, and handed to a delivery:
// what a save, a print and a show do with the model.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Failure.h"
#include "workbook/SheetBuilder.h"
#include "workbook/SheetQuery.h"
#include "workbook/WorkbookOutput.h"
#include "workbook/WorkbookWriter.h"
#include "workbook/XlsxReader.h"
#include "tests/list/ListFixture.h"

namespace quillo {
namespace {

TEST(WorkbookFile, ReadBackIsTheModelAsSaved) {
    test::TempFolder folder;
    const std::string path = folder.Folder() + "book.xlsx";
    WorkbookModel model;
    SheetBuilder sheet(model);
    sheet.SetText(1, 1, "見出し");
    sheet.Merge(CellRange{1, 1, 2, 2});
    sheet.SetColumnWidth(2, 12.5);
    sheet.SetRowHeight(1, 22.5);
    sheet.SetText(3, 0, "a row of the sheet's default height");
    WriteWorkbookFile(model, path);

    const WorkbookModel read = ReadXlsxFile(path);
    const SheetQuery before(model), after(read);
    EXPECT_EQ(after.RowHeight(1), 22.5);
    EXPECT_EQ(after.RowHeight(3), before.RowHeight(3));
    EXPECT_EQ(after.Text(1, 1), "見出し");
    EXPECT_EQ(after.MergeArea(2, 2), (CellRange{1, 1, 2, 2}));
    EXPECT_NEAR(after.ColumnWidth(2), 12.5, 0.1);  // the file holds it to whole pixels
    EXPECT_EQ(after.Width(2, 2), before.Width(2, 2));
    EXPECT_THROW(ReadXlsxFile(folder.Folder() + "missing.xlsx"), Failure);
}

TEST(WorkbookFile, AHeaderTheFileCannotHoldIsASaveErrorAndLeavesNothing) {
    test::TempFolder folder;
    WorkbookModel model;
    model.page.headerFooter[1] = std::string(300, 'h');  // as a read file might carry it
    try {
        WriteWorkbookFile(model, folder.Folder() + "a.xlsx");
        ADD_FAILURE() << "written";
    } catch (const Failure& e) {
        EXPECT_EQ(e.id, StringId::SaveError);
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

TEST(WorkbookFile, PrintAndShowHandACompleteFileToTheDelivery) {
    test::TempFolder folder;
    WorkbookModel model;
    test::RecordingDelivery delivery;
    PrintWorkbook(model, delivery, 2, 3, 4, true);
    ASSERT_EQ(delivery.prints.size(), 1u);
    EXPECT_TRUE(delivery.prints[0].fileExisted);
    EXPECT_EQ(delivery.prints[0].from, 2);
    EXPECT_EQ(delivery.prints[0].to, 3);
    EXPECT_EQ(delivery.prints[0].copies, 4);
    EXPECT_TRUE(delivery.prints[0].collate);

    std::string longTitle;
    for (int i = 0; i < 90; ++i) longTitle += "一覧";  // 540 bytes: no file name can be that long
    ShowWorkbook(model, delivery, longTitle);
    ASSERT_EQ(delivery.shows.size(), 1u);
    EXPECT_EQ(delivery.shows[0].second, longTitle);
    EXPECT_TRUE(std::filesystem::exists(delivery.shows[0].first));
    std::filesystem::remove_all(std::filesystem::path(delivery.shows[0].first).parent_path());

    // A delivery without a converter is never asked for a PDF: asking is a bug, and the target
    // is left as it was.
    const std::string pdf = folder.Folder() + "a.pdf";
    EXPECT_THROW(ExportWorkbookPdf(model, delivery, pdf), InternalFault);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path));
}

}  // namespace
}  // namespace quillo
