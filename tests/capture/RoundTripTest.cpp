// A list built by the list generator from a captured template, saved, marked red where the data
// cells are (as a user would mark a sample) and captured again gives back the template.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "SampleFiles.h"
#include "base/SettingsStore.h"
#include "capture/CaptureSample.h"
#include "data/RecordTable.h"
#include "workbook/ColumnUnits.h"
#include "list/GenerateList.h"
#include "workbook/XlsxReader.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateModel.h"

namespace quillo {
namespace {


// A saved list read with the data cells of the template's first tier in red.
WorkbookModel ReadMarked(const std::string& path, const TemplateModel& tpl) {
    WorkbookModel m = ReadXlsxFile(path);
    for (int i = 0; i < tpl.layout.cellCount; ++i) {
        const TemplateCell& c = tpl.cells[i];
        if (c.isFieldCell != 1) continue;
        for (int r = c.row; r < c.row + c.rowSpan; ++r)
            for (int k = c.column; k < c.column + c.columnSpan; ++k) {
                SheetCell& cell = m.rows.at(r).at(k);
                CellStyle s = m.styles.at(cell.style);
                s.fontColorIndex = codes::ColorIndexRed;
                m.styles.push_back(s);
                cell.style = static_cast<uint32_t>(m.styles.size() - 1);
            }
    }
    return m;
}

TEST(RoundTrip, ListFromACapturedTemplateCapturesBackToIt) {
    // The template: the third-party standard sample, its field cells numbered in order.
    auto tpl = std::make_unique<TemplateModel>();
    {
        test::ScriptedMessenger m;
        ASSERT_TRUE(CaptureSample(nullptr, test::Sample("standard.xlsx"), m, *tpl, nullptr));
    }
    uint16_t next = 1;
    for (int i = 0; i < tpl->layout.cellCount; ++i)
        if (tpl->cells[i].isFieldCell == 1) tpl->cells[i].fieldNumber = next++;

    // One record: the first tier is filled, the other tiers stay without text.
    RecordTable records(1);
    for (int k = 0; k < tpl->FieldCellCount(); ++k) records.Slot(0, k) = "v" + std::to_string(k);
    for (const char* key : {"InsatuNichijiSet", "InsatuPageSet", "PrintSuu", "InsatuNichijiPos", "InsatuPagePos"})
        SettingsStore::WriteString("Setting", key, "");
    SettingsStore::WriteInt("Setting", "OutHouhou", 1);
    SettingsStore::WriteInt("Setting", "HeaderFooter", 1);
    QTemporaryDir dir;
    test::RecordingProgress progress;
    test::ScriptedMessenger listMessages;
    ListJob job{*tpl, records, 1, "roundtrip", dir.path().toStdString() + "/", progress, listMessages, nullptr, ReadListOutput()};
    GenerateList(job);
    ASSERT_NE(job.delivered, ListDelivered::NotBuilt);
    ASSERT_TRUE(listMessages.shown.empty()) << listMessages.shown[0].text;
    const std::string list = dir.path().toStdString() + "/roundtrip.xlsx";
    ASSERT_TRUE(QFile::exists(QString::fromStdString(list)));

    auto back = std::make_unique<TemplateModel>();
    test::ScriptedMessenger m;
    ASSERT_TRUE(CaptureWorkbook(nullptr, ReadMarked(list, *tpl), list, m, *back)) << (m.shown.empty() ? "" : m.shown[0].text);

    const TemplateLayout& a = tpl->layout;
    const TemplateLayout& b = back->layout;
    EXPECT_EQ(b.headingRows, a.headingRows);
    EXPECT_EQ(b.rowsPerTier, a.rowsPerTier);
    EXPECT_EQ(b.tiersPerPage, a.tiersPerPage);
    EXPECT_EQ(b.columnCount, a.columnCount);
    EXPECT_EQ(b.cellCount, a.cellCount);
    // A width is as many pixels in the list as the template's width gives with the engine's
    // standard font; the list file states its own standard font, in whose digits it is read back.
    const int engineMdw = columnunits::MaxDigitWidth("ＭＳ Ｐゴシック", 11);
    const WorkbookModel file = ReadXlsxFile(list);
    const int fileMdw = columnunits::MaxDigitWidth(file.standardFontName, file.standardFontSize);
    for (int i = 0; i < a.columnCount; ++i)
        EXPECT_EQ(columnunits::PixelsFromChars(b.columnWidth[i], fileMdw),
                  columnunits::PixelsFromChars(a.columnWidth[i], engineMdw)) << i;
    const int rows = a.headingRows + a.tiersPerPage * a.rowsPerTier;
    for (int i = 0; i < rows; ++i)
        EXPECT_DOUBLE_EQ(b.rowHeight[i], a.rowHeight[i])
            << "row " << i + 1 << ": the saved list does not keep this height (a row of exactly the file's "
               "default height, 15 points, carries no height of its own, so beside another default it takes that one)";
    EXPECT_EQ(b.paperSize, a.paperSize);
    EXPECT_EQ(b.orientation, a.orientation);
    EXPECT_NEAR(b.leftMargin, a.leftMargin, 1e-6);
    EXPECT_NEAR(b.rightMargin, a.rightMargin, 1e-6);
    EXPECT_NEAR(b.topMargin, a.topMargin, 1e-6);
    EXPECT_NEAR(b.bottomMargin, a.bottomMargin, 1e-6);
    EXPECT_NEAR(b.headerMargin, a.headerMargin, 1e-6);
    EXPECT_NEAR(b.footerMargin, a.footerMargin, 1e-6);
    EXPECT_EQ(b.zoom, a.zoom);
    EXPECT_EQ(b.centerHorizontally, a.centerHorizontally);
    EXPECT_EQ(b.centerVertically, a.centerVertically);
    EXPECT_EQ(FixedString(b.leftHeader), FixedString(a.leftHeader));
    EXPECT_EQ(FixedString(b.centerHeader), FixedString(a.centerHeader));
    EXPECT_EQ(FixedString(b.rightHeader), FixedString(a.rightHeader));
    EXPECT_EQ(FixedString(b.leftFooter), FixedString(a.leftFooter));
    EXPECT_EQ(FixedString(b.centerFooter), FixedString(a.centerFooter));
    EXPECT_EQ(FixedString(b.rightFooter), FixedString(a.rightFooter));

    int field = 0;
    for (int i = 0; i < a.cellCount; ++i) {
        const TemplateCell& x = tpl->cells[i];
        const TemplateCell& y = back->cells[i];
        SCOPED_TRACE("record " + std::to_string(i));
        EXPECT_EQ((std::array{x.column, x.row, x.columnSpan, x.rowSpan, x.isFieldCell}),
                  (std::array{y.column, y.row, y.columnSpan, y.rowSpan, y.isFieldCell}));
        EXPECT_EQ(FixedString(y.fontName), FixedString(x.fontName));
        EXPECT_EQ(y.fontSize, x.fontSize);
        EXPECT_EQ(y.bold, x.bold);
        // The list centres what the template has at the top; the single-line flag follows the text.
        uint16_t listed = x.textFormat & ~FormatSingleLine;
        if ((listed & (FormatVCenter | FormatBottom)) == 0) listed |= FormatVCenter;
        EXPECT_EQ(y.textFormat, listed | (y.textFormat & FormatSingleLine));
        EXPECT_EQ(y.border, x.border);
        EXPECT_EQ(y.interiorColor, x.interiorColor);
        EXPECT_EQ(y.wrapText, x.wrapText);
        EXPECT_EQ(y.shrinkToFit, x.shrinkToFit);
        if (x.isFieldCell == 1)
            EXPECT_EQ(FixedString(y.text), "v" + std::to_string(field++));
        else
            EXPECT_EQ(FixedString(y.text), FixedString(x.text));
    }
}

}  // namespace
}  // namespace quillo
