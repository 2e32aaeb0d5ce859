// Capture of sample workbooks read in-process: the layout a sample gives, the limits and
// refusals, and the workbooks that cannot be read.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <optional>
#include <tuple>

#include "SampleFiles.h"
#include "base/Failure.h"
#include "base/StringTable.h"
#include "capture/CaptureSample.h"
#include "workbook/SampleConverter.h"
#include "workbook/XlsxReader.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateModel.h"

namespace quillo {
namespace {

using test::Sjis;
using test::Sample;

struct Captured {
    bool ok = false;
    std::unique_ptr<TemplateModel> model = std::make_unique<TemplateModel>();
    test::ScriptedMessenger messenger;
};

// The hand-written workbooks' parts: style 0 plain, style 1 red text.
const std::string kSpreadsheetNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
const std::string kBlackAndRedStyles =
    "<styleSheet " + kSpreadsheetNs + "><fonts><font><sz val=\"11\"/><name val=\"ＭＳ Ｐゴシック\"/></font>"
    "<font><color rgb=\"FFFF0000\"/><sz val=\"11\"/><name val=\"ＭＳ Ｐゴシック\"/></font></fonts>"
    "<fills><fill/></fills><borders><border/></borders><cellXfs><xf/><xf fontId=\"1\"/></cellXfs></styleSheet>";

std::unique_ptr<Captured> Capture(const std::string& path) {
    auto c = std::make_unique<Captured>();
    c->ok = CaptureSample(nullptr, path, c->messenger, *c->model, nullptr);
    return c;
}

TEST(CaptureSample, StandardSampleFromAThirdPartyWriter) {
    const auto c = Capture(Sample("standard.xlsx"));
    ASSERT_TRUE(c->ok) << (c->messenger.shown.empty() ? "" : c->messenger.shown[0].text);
    EXPECT_TRUE(c->messenger.shown.empty());
    const TemplateLayout& L = c->model->layout;
    EXPECT_EQ(L.headingRows, 5);
    EXPECT_EQ(L.rowsPerTier, 3);
    EXPECT_EQ(L.tiersPerPage, 11);
    EXPECT_EQ(L.rowCount, 40);
    EXPECT_EQ(L.columnCount, 6);
    EXPECT_EQ(L.cellCount, 35);  // row 9, the first text-less row after the tier, has no records
    EXPECT_EQ(c->model->FieldCellCount(), 11);

    // Page setup and header/footer.
    EXPECT_EQ(L.paperSize, 9);
    EXPECT_EQ(L.orientation, 2);
    EXPECT_DOUBLE_EQ(L.leftMargin, 36);
    EXPECT_DOUBLE_EQ(L.rightMargin, 18);
    EXPECT_DOUBLE_EQ(L.topMargin, 72);
    EXPECT_DOUBLE_EQ(L.bottomMargin, 54);
    EXPECT_NEAR(L.headerMargin, 21.6, 1e-9);
    EXPECT_NEAR(L.footerMargin, 14.4, 1e-9);
    EXPECT_EQ(L.zoom, 85);
    EXPECT_EQ(L.centerHorizontally, 1);
    EXPECT_EQ(L.centerVertically, 0);
    EXPECT_EQ(FixedString(L.leftHeader), Sjis("左ヘッダー"));
    EXPECT_EQ(FixedString(L.centerHeader), Sjis("&&社外秘"));
    EXPECT_EQ(FixedString(L.rightHeader), "");
    EXPECT_EQ(FixedString(L.rightFooter), "&P / &N");

    // Columns from their records, widths in points 66, 105, 48, 48, 48, 68.25.
    const double widths[] = {11.86, 19.29, 8.43, 8.43, 8.43, 12.29};
    const double points[] = {66, 105, 48, 48, 48, 68.25};
    double edge = 0;
    for (int i = 0; i < 6; ++i) {
        edge += points[i] * 1.3333;
        EXPECT_DOUBLE_EQ(L.columnWidth[i], widths[i]) << i;
        EXPECT_NEAR(L.columnEdge[i], edge, 1e-9) << i;
    }
    edge = 0;
    for (int i = 0; i < 40; ++i) {
        const double h = i == 0 ? 24 : i == 6 ? 30 : 15;
        edge += h * 1.3333;
        EXPECT_DOUBLE_EQ(L.rowHeight[i], h) << i;
        EXPECT_NEAR(L.rowEdge[i], edge, 1e-9) << i;
    }

    const auto& cells = c->model->cells;
    // The title merged over two rows: one record, inset by its spans.
    const TemplateCell& title = cells[0];
    EXPECT_EQ(FixedString(title.text), Sjis("社員一覧表"));
    EXPECT_EQ(title.columnSpan, 6);
    EXPECT_EQ(title.rowSpan, 2);
    EXPECT_EQ(title.bold, 1);
    EXPECT_EQ(title.fontSize, 16);
    EXPECT_EQ(FixedString(title.fontName), Sjis("ＭＳ 明朝"));
    EXPECT_EQ(title.textFormat, FormatCenter | FormatVCenter | FormatSingleLine);
    EXPECT_EQ((std::array{title.left, title.top, title.right, title.bottom}), (std::array{6, 2, 504, 49}));
    EXPECT_EQ(title.isFieldCell, 0);
    // Row 2 is covered by the title: row 3 starts at record 1.
    EXPECT_EQ(cells[1].row, 2);
    EXPECT_EQ(cells[1].column, 0);
    EXPECT_EQ((std::array{cells[1].left, cells[1].top, cells[1].right, cells[1].bottom}), (std::array{1, 52, 86, 70}));
    EXPECT_EQ(FixedString(cells[5].text), Sjis("作成日"));
    EXPECT_EQ(cells[5].textFormat, FormatRight | FormatSingleLine);
    // Headings: fill, borders (thin, thin, medium, double = thick weight).
    const TemplateCell& a5 = cells[13];
    EXPECT_EQ(a5.row, 4);
    EXPECT_EQ(a5.interiorColor, 6);
    EXPECT_EQ(a5.border, (std::array<int16_t, 6>{2, 2, -4138, 4, 0, 0}));
    EXPECT_EQ(cells[7].interiorColor, codes::None);
    EXPECT_EQ(cells[7].textFormat, FormatBottom | FormatSingleLine);
    // The first tier.
    EXPECT_EQ(cells[19].isFieldCell, 1);
    EXPECT_EQ(FixedString(cells[19].text), Sjis("山田太郎"));
    EXPECT_EQ(cells[20].columnSpan, 2);
    EXPECT_EQ(FixedString(cells[21].text), "1,234,567");
    EXPECT_EQ(FixedString(cells[22].text), "2023/3/15");
    EXPECT_EQ(cells[23].isFieldCell, 1);  // red without text
    EXPECT_EQ(FixedString(cells[23].text), "");
    EXPECT_EQ(cells[23].interiorColor, 35);
    // The red area merged over two rows: its bottom line is its bottom-left cell's.
    const TemplateCell& memo = cells[24];
    EXPECT_EQ(memo.rowSpan, 2);
    EXPECT_EQ(memo.isFieldCell, 1);
    EXPECT_EQ(memo.wrapText, 1);
    EXPECT_EQ(memo.textFormat, 0);  // top, left, and a line break
    EXPECT_EQ(memo.border[3], 4);
    EXPECT_EQ(memo.border[0], 2);
    EXPECT_EQ(cells[30].column, 1);  // A8 is covered
    EXPECT_EQ(cells[30].row, 7);
    EXPECT_EQ(cells[30].shrinkToFit, 1);
    EXPECT_EQ(cells[30].isFieldCell, 0);
    for (int i = 0; i < L.cellCount; ++i) {
        EXPECT_EQ(cells[i].fieldNumber, 0);
        EXPECT_EQ(cells[i].codeConversion, 0);
        EXPECT_EQ(FixedString(cells[i].codeFilePath), "");
    }
}

struct LayoutCase {
    const char* file;
    int headingRows, rowsPerTier, tiersPerPage, cellCount, fieldCells, columnCount, zoom;
};

TEST(CaptureSample, LayoutsOfTheEdgeCases) {
    const LayoutCase cases[] = {
        // Red heading rows are part of the tier; the rows run out and the tier ends at the last red row.
        {"red_heading.xlsx", 0, 2, 5, 4, 2, 2, 100},
        // A text-less row inside the tier ends it there.
        {"textless_row.xlsx", 2, 1, 18, 6, 2, 2, 100},
        // The used range ends with the first tier; fitted to pages (zoom 0).
        {"tier_at_end.xlsx", 3, 2, 8, 10, 3, 2, 0},
        // A red cell in column AA.
        {"column_aa.xlsx", 1, 1, 11, 54, 1, 27, 100},
        // The largest tier and the largest red count that are still taken.
        {"tier_30.xlsx", 0, 30, 1, 30, 2, 1, 100},
        {"red_100.xlsx", 0, 2, 5, 100, 100, 50, 100},
        {"rows_100.xlsx", 0, 1, 100, 1, 1, 1, 100},
        // A red merged area over two rows: one record; its covered position is not red here, and
        // the tier ends at the last red row when the rows run out.
        {"red_covered_100.xlsx", 0, 2, 5, 99 + 99 + 98, 100, 99, 100},
        // The table is full at 1,000 records (row 10 of 100 columns); the tier ends at the last red row.
        {"full_table.xlsx", 0, 1, 20, 1000, 100, 100, 100},
    };
    for (const auto& k : cases) {
        const auto c = Capture(Sample(k.file));
        ASSERT_TRUE(c->ok) << k.file << ": " << (c->messenger.shown.empty() ? "" : c->messenger.shown[0].text);
        const TemplateLayout& L = c->model->layout;
        EXPECT_EQ(L.headingRows, k.headingRows) << k.file;
        EXPECT_EQ(L.rowsPerTier, k.rowsPerTier) << k.file;
        EXPECT_EQ(L.tiersPerPage, k.tiersPerPage) << k.file;
        EXPECT_EQ(L.cellCount, k.cellCount) << k.file;
        EXPECT_EQ(c->model->FieldCellCount(), k.fieldCells) << k.file;
        EXPECT_EQ(L.columnCount, k.columnCount) << k.file;
        EXPECT_EQ(L.zoom, k.zoom) << k.file;
    }
    const auto aa = Capture(Sample("column_aa.xlsx"));
    const TemplateCell& last = aa->model->cells[53];
    EXPECT_EQ(last.column, 26);
    EXPECT_EQ(last.isFieldCell, 1);
    EXPECT_EQ(FixedString(last.text), "AA");
}

TEST(CaptureSample, LimitsAndRefusals) {
    const std::pair<const char*, int> cases[] = {
        {"rows_101.xlsx", 34003},        {"columns_101.xlsx", 34004},
        {"columns_far.xlsx", 34004},     {"rows_far.xlsx", 34003},
        {"red_101.xlsx", 34030},         {"tier_31.xlsx", 34030},
        {"red_covered_101.xlsx", 34030},
        {"no_red.xlsx", 34085},          {"no_print_area.xlsx", 34086},
        {"short_print_area.xlsx", 34086}, {"red_row_without_text.xlsx", 34132},
    };
    for (const auto& [file, id] : cases) {
        const auto c = Capture(Sample(file));
        EXPECT_FALSE(c->ok) << file;
        ASSERT_EQ(c->messenger.shown.size(), 1u) << file;
        EXPECT_EQ(c->messenger.shown[0].id, id) << file;
        EXPECT_EQ(c->messenger.shown[0].style, StyleStop) << file;
    }
}

// A converter that answers with what it was given to answer: a file it "converted" or a failure.
struct ScriptedConverter : SampleConverter {
    std::string result;
    std::optional<Failure> failure;
    std::string ConvertToXlsx(const std::string&, const std::string&) override {
        if (failure) throw *failure;
        return result;
    }
};

// The one message shown: its id, its detail line (the file) and its icon.
void ExpectTold(const test::ScriptedMessenger& m, StringId id, const std::string& detail, int style) {
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].id, static_cast<int>(id)) << m.shown[0].text;
    EXPECT_EQ(m.shown[0].prefix, detail.empty() ? "" : detail + "\n");
    EXPECT_EQ(m.shown[0].style, style);
}

TEST(CaptureSample, WorkbooksThatCannotBeReadAndConvertersThatFail) {
    QTemporaryDir dir;
    const std::string broken = dir.path().toStdString() + "/broken.xlsx";
    {
        QFile f(QString::fromStdString(broken));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 not really");
    }
    const std::string xls = dir.path().toStdString() + "/old.xls";
    QFile::copy(QString::fromStdString(broken), QString::fromStdString(xls));

    const auto c = Capture(broken);
    EXPECT_FALSE(c->ok);
    ExpectTold(c->messenger, StringId::SampleNotReadable, broken, StyleStop);
    EXPECT_EQ(Capture(dir.path().toStdString() + "/missing.xlsx")->messenger.Ids(),
              std::vector<int>{static_cast<int>(StringId::SampleNotReadable)});

    // An .xls without a converter.
    const auto none = Capture(xls);
    EXPECT_FALSE(none->ok);
    ExpectTold(none->messenger, StringId::SampleConverterMissing, xls, StyleStop);

    // What the converter says is told as it says it; an unreadable conversion names the sample,
    // not the converted copy; the user's stop is no failure.
    struct Case {
        std::optional<Failure> failure;
        StringId id;
        std::string detail;
        int style;
    };
    const Case cases[] = {
        {std::nullopt, StringId::SampleNotReadable, xls, StyleStop},
        {Failure(StringId::SampleConversionTimedOut, xls), StringId::SampleConversionTimedOut, xls, StyleStop},
        {Failure(StringId::SampleConverterMissing, xls), StringId::SampleConverterMissing, xls, StyleStop},
        {Failure(StringId::SampleNotConverted, xls), StringId::SampleNotConverted, xls, StyleStop},
        {Failure(StringId::SampleConversionStopped), StringId::SampleConversionStopped, "", StyleInformation},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.id));
        ScriptedConverter converter;
        converter.result = broken;
        converter.failure = k.failure;
        test::ScriptedMessenger m;
        auto model = std::make_unique<TemplateModel>();
        EXPECT_FALSE(CaptureSample(nullptr, xls, m, *model, &converter));
        ExpectTold(m, k.id, k.detail, k.style);
    }

    // A converter that gives a good workbook: the .xls reads as that workbook.
    ScriptedConverter converter;
    converter.result = Sample("standard.xlsx");
    test::ScriptedMessenger m;
    auto model = std::make_unique<TemplateModel>();
    EXPECT_TRUE(CaptureSample(nullptr, xls, m, *model, &converter));
    EXPECT_TRUE(m.shown.empty());
    EXPECT_EQ(model->layout.cellCount, 35);
}

TEST(CaptureSample, APrintAreaIsReadWithOrWithoutDollarSigns) {
    QTemporaryDir dir;
    const std::string ns = kSpreadsheetNs;
    const std::string styles = kBlackAndRedStyles;
    const std::string sheet = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>h</t></is></c></row>"
                              "<row r=\"2\"><c r=\"A2\" s=\"1\" t=\"inlineStr\"><is><t>x</t></is></c></row></sheetData>";
    auto parts = test::MinimalParts(sheet, styles);
    // Heading row 1, one-row tiers from row 2: tiers per page = last row - 1.
    const std::pair<const char*, int> cases[] = {
        {"S!$A$1:$B$10", 9}, {"S!A1:B10", 9}, {"S!$A1:B$12", 11}, {"S!A1:B2", 1},
    };
    for (const auto& [area, tiers] : cases) {
        parts["xl/workbook.xml"] =
            "<workbook " + ns + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames>"
            "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">" + std::string(area) +
            "</definedName></definedNames></workbook>";
        const std::string path = dir.path().toStdString() + "/area.xlsx";
        test::WriteZip(path, parts);
        const auto c = Capture(path);
        ASSERT_TRUE(c->ok) << area;
        EXPECT_EQ(c->model->layout.headingRows, 1) << area;
        EXPECT_EQ(c->model->layout.tiersPerPage, tiers) << area;
    }
}

TEST(CaptureSample, LongTextsAreCutOnACharacterBoundaryAndForeignCharactersAreReported) {
    QTemporaryDir dir;
    const std::string ns = kSpreadsheetNs;
    const std::string styles = kBlackAndRedStyles;
    std::string longText = "a";
    for (int i = 0; i < 60; ++i) longText += "あ";  // 121 bytes in CP932
    const std::string sheet = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + longText +
                              "</t></is></c></row><row r=\"2\"><c r=\"A2\" s=\"1\" t=\"inlineStr\"><is><t>x</t></is></c></row>"
                              "</sheetData><pageSetup/>";
    auto parts = test::MinimalParts(sheet, styles);
    parts["xl/workbook.xml"] =
        "<workbook " + ns + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames>"
        "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">S!$A$1:$A$10</definedName></definedNames></workbook>";
    const std::string path = dir.path().toStdString() + "/long.xlsx";
    test::WriteZip(path, parts);
    auto c = Capture(path);
    ASSERT_TRUE(c->ok);
    const std::string cut = FixedString(c->model->cells[0].text);
    EXPECT_EQ(cut.size(), 99u);  // "a" and 49 double-byte characters; the 50th would not fit
    EXPECT_EQ(cut, cp932::TruncateBytes(Sjis(longText), 99));

    // A character without a CP932 form stops the capture, naming the cause and the sample,
    // rather than vanishing from the template.
    std::string sheet2 = sheet;
    sheet2.replace(sheet2.find(longText), longText.size(), "𠮷野家");
    parts["xl/worksheets/sheet1.xml"] = "<worksheet " + ns + ">" + sheet2 + "</worksheet>";
    test::WriteZip(path, parts);
    c = Capture(path);
    EXPECT_FALSE(c->ok);
    ExpectTold(c->messenger, StringId::SampleTextNotCp932, path, StyleStop);

    // The same in a font name and in a header.
    parts["xl/worksheets/sheet1.xml"] = "<worksheet " + ns + ">" + sheet + "</worksheet>";
    for (const auto& [part, from, to] : {std::tuple{"xl/styles.xml", "ＭＳ Ｐゴシック", "𠮷体"},
                                         std::tuple{"xl/worksheets/sheet1.xml", "<pageSetup/>",
                                                    "<headerFooter><oddHeader>&amp;L𠮷</oddHeader></headerFooter>"}}) {
        auto changed = parts;
        changed[part].replace(changed[part].find(from), std::string(from).size(), to);
        test::WriteZip(path, changed);
        c = Capture(path);
        EXPECT_FALSE(c->ok) << part;
        ExpectTold(c->messenger, StringId::SampleTextNotCp932, path, StyleStop);
    }
}

}  // namespace
}  // namespace quillo
