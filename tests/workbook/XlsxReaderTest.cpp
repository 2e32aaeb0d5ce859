// The sample reader on small hand-made archives: texts, colour forms, sizes, page setup, and
// files that are damaged or hostile.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

#include "capture/SampleFiles.h"
#include "base/Failure.h"
#include "workbook/XlsxReader.h"

namespace quillo {
namespace {

using test::MinimalParts;
using test::WriteZip;

// Fixture that owns a temporary directory; every archive a test builds is written into it, and
// QTemporaryDir removes it with the fixture.
class XlsxReaderTest : public ::testing::Test {
protected:
    // Zips the map of part names to contents into the directory under name and returns the full
    // path; a test that writes more than one archive passes distinct names.
    std::string Write(const std::map<std::string, std::string>& parts, const std::string& name = "t.xlsx") {
        const std::string path = dir_.path().toStdString() + "/" + name;
        WriteZip(path, parts);
        return path;
    }
    // Resolves a cell's style id through the model's style table; every step uses at(), so a cell
    // the reader did not keep, or a style id past the table, throws std::out_of_range and fails
    // the test.
    const CellStyle& StyleOf(const WorkbookModel& m, int row, int column) {
        return m.styles.at(m.rows.at(row).at(column).style);
    }
    QTemporaryDir dir_;
};

// Default namespace of the transitional spreadsheet schema, spliced into the hand-written style
// sheets so their elements are recognised.
const std::string kNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

TEST_F(XlsxReaderTest, TextsAsTheCellsShowThem) {
    // Three shared strings: plain text; two runs plus a phonetic reading, where only the runs'
    // text, with its preserved leading space, makes up the cell; and a _x000D_ escape that must
    // come out as a carriage return.
    const std::string sst =
        "<si><t>普通</t></si>"
        "<si><r><t>山田</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> 太郎</t></r>"
        "<rPh sb=\"0\" eb=\"2\"><t>ヤマダ</t></rPh><phoneticPr fontId=\"0\"/></si>"
        "<si><t>改行_x000D_なし</t></si>";
    // Format 164 is custom; xf 1 to 5 carry ids 3, 14, 164, 58 and 10 in that order, so a cell's s
    // attribute picks one of them.
    const std::string styles =
        "<styleSheet " + kNs + "><numFmts><numFmt numFmtId=\"164\" formatCode=\"000-0000\"/></numFmts>"
        "<fonts><font><sz val=\"11\"/><name val=\"ＭＳ Ｐゴシック\"/></font></fonts>"
        "<fills><fill/></fills><borders><border/></borders><cellXfs>"
        "<xf/><xf numFmtId=\"3\"/><xf numFmtId=\"14\"/><xf numFmtId=\"164\"/><xf numFmtId=\"58\"/><xf numFmtId=\"10\"/>"
        "</cellXfs></styleSheet>";
    // One row of fifteen cells covering each cell type: shared, inline, boolean, plain and
    // formatted numbers, formula cells of text and number type shown from their cached value, an
    // error, and an ISO date typed t="d" under style 2's date format.
    const std::string sheet =
        "<sheetData><row r=\"1\">"
        "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>インライン</t></is></c>"
        "<c r=\"D1\" t=\"b\"><v>1</v></c><c r=\"E1\"><v>0.30000000000000004</v></c><c r=\"F1\" s=\"1\"><v>1234567.8</v></c>"
        "<c r=\"G1\" s=\"2\"><v>45000</v></c><c r=\"H1\" s=\"3\"><v>1234567</v></c><c r=\"I1\" s=\"4\"><v>45000</v></c>"
        "<c r=\"J1\" s=\"5\"><v>0.1234</v></c><c r=\"K1\" t=\"str\"><f>A1&amp;\"x\"</f><v>普通x</v></c>"
        "<c r=\"L1\"><f>1+1</f><v>2</v></c><c r=\"M1\" t=\"e\"><v>#N/A</v></c><c r=\"N1\" t=\"s\"><v>2</v></c>"
        "<c r=\"O1\" t=\"d\" s=\"2\"><v>2023-03-15T12:00:00</v></c>"
        "</row></sheetData>";
    const WorkbookModel m = ReadXlsxFile(Write(MinimalParts(sheet, styles, sst)));
    // Worked cases: E1's 0.30000000000000004 shows as 0.3 in the general format, F1's 1234567.8
    // under id 3 rounds to 1,234,568, and J1's 0.1234 under id 10 is 12.34%.
    const std::vector<std::string> expected = {"普通", "山田 太郎", "インライン", "TRUE", "0.3", "1,234,568",
                                               "2023/3/15", "123-4567", "令和5年3月15日", "12.34%", "普通x",
                                               "2", "#N/A", "改行\rなし", "2023/3/15"};
    // Only row 1 is present, so the model holds one row, whose length runs to the last column
    // written, O.
    ASSERT_EQ(m.rows.size(), 1u);
    ASSERT_EQ(m.rows[0].size(), expected.size());
    // The column index is streamed so that a mismatch names its cell.
    for (size_t c = 0; c < expected.size(); ++c) EXPECT_EQ(m.rows[0][c].text, expected[c]) << c;
}

TEST_F(XlsxReaderTest, PrefixedElementsAndStrictRelationships) {
    // Some writers put every element under a prefix, and strict files name other relationship types.
    const std::string x = "xmlns:x=\"http://purl.oclc.org/ooxml/spreadsheetml/main\" "
                          "xmlns:r=\"http://purl.oclc.org/ooxml/officeDocument/relationships\"";
    auto parts = MinimalParts("");
    // The package relationship points to an absolute target outside xl/, so the workbook is found
    // only by following relationships.
    parts["_rels/.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"R1\" Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument\" Target=\"/book/wb.xml\"/>"
        "</Relationships>";
    // Targets here resolve against the workbook's folder book/: ../sheets/one.xml is
    // sheets/one.xml and strings.xml is book/strings.xml, the keys written below.
    parts["book/_rels/wb.xml.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"s1\" Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet\" Target=\"../sheets/one.xml\"/>"
        "<Relationship Id=\"s2\" Type=\"http://purl.oclc.org/ooxml/officeDocument/relationships/sharedStrings\" Target=\"strings.xml\"/>"
        "</Relationships>";
    parts["book/wb.xml"] = "<x:workbook " + x + "><x:sheets><x:sheet name=\"P\" sheetId=\"1\" r:id=\"s1\"/></x:sheets></x:workbook>";
    parts["book/strings.xml"] = "<x:sst " + x + "><x:si><x:t>接頭辞</x:t></x:si></x:sst>";
    parts["sheets/one.xml"] = "<x:worksheet " + x + "><x:sheetData><x:row r=\"2\"><x:c r=\"B2\" t=\"s\"><x:v>0</x:v></x:c>"
                              "</x:row></x:sheetData></x:worksheet>";
    const WorkbookModel m = ReadXlsxFile(Write(parts));
    // Rows are placed by their number, so r="2" yields two rows and B2 lands at [1][1].
    ASSERT_EQ(m.rows.size(), 2u);
    EXPECT_EQ(m.rows[1][1].text, "接頭辞");
}

TEST_F(XlsxReaderTest, FontColourFormsResolveToThePalette) {
    // Fonts: 0 default; then one per colour form. Theme 0/1 and 2/3 are swapped against the theme
    // part's order (lt1, dk1, lt2, dk2); the test theme has dk2 red and lt2 green.
    const char* colors[] = {
        "<color indexed=\"10\"/>",          // palette 3: red
        "<color indexed=\"2\"/>",           // the fixed red of the first eight
        "<color rgb=\"FFFF0000\"/>",        // red
        "<color rgb=\"FFF00808\"/>",        // nearly red
        "<color theme=\"3\"/>",             // dk2: red
        "<color theme=\"2\"/>",             // lt2: green (4)
        "<color theme=\"1\"/>",             // dk1: black (1)
        "<color theme=\"0\"/>",             // lt1: white (2)
        "<color theme=\"1\" tint=\"0.5\"/>",  // black lightened: 808080 (16)
        "<color auto=\"1\"/>",              // automatic
        "<color indexed=\"64\"/>",          // the system's text colour: automatic
        "<color indexed=\"53\"/>",          // palette 46
    };
    // Indexed colours from 8 on are ColorIndex plus 7 (10 gives 3, 53 gives 46); indexed 2 lands
    // on the same red, and indexed 64 is automatic like auto.
    const int expected[] = {3, 3, 3, 3, 3, 4, 1, 2, 16, codes::ColorIndexAutomatic, codes::ColorIndexAutomatic, 46};
    // Font 0 is the default, so the font for colour i is font i + 1, used by xf i + 1 and by the
    // cell A of row i + 1.
    std::string fonts = "<font><sz val=\"11\"/><name val=\"ＭＳ Ｐゴシック\"/></font>";
    std::string xfs = "<xf/>";
    std::string cells;
    const int n = static_cast<int>(std::size(colors));
    for (int i = 0; i < n; ++i) {
        fonts += std::string("<font><sz val=\"11\"/>") + colors[i] + "<name val=\"Arial\"/></font>";
        xfs += "<xf fontId=\"" + std::to_string(i + 1) + "\"/>";
        cells += "<c r=\"A" + std::to_string(i + 1) + "\" s=\"" + std::to_string(i + 1) + "\"/>";
    }
    const std::string styles = "<styleSheet " + kNs + "><fonts>" + fonts +
                               "</fonts><fills><fill/></fills><borders><border/></borders><cellXfs>" + xfs +
                               "</cellXfs></styleSheet>";
    std::string rows;
    for (int i = 0; i < n; ++i)
        rows += "<row r=\"" + std::to_string(i + 1) + "\"><c r=\"A" + std::to_string(i + 1) + "\" s=\"" +
                std::to_string(i + 1) + "\"/></row>";
    // Row i + 1 of the file becomes model row i, which the loop below reads.
    const WorkbookModel m = ReadXlsxFile(Write(MinimalParts("<sheetData>" + rows + "</sheetData>", styles)));
    for (int i = 0; i < n; ++i) EXPECT_EQ(StyleOf(m, i, 0).fontColorIndex, expected[i]) << colors[i];
    // A1's font name comes from its own font entry, not from font 0.
    EXPECT_EQ(StyleOf(m, 0, 0).fontName, "Arial");
}

TEST_F(XlsxReaderTest, RichTextFormattedAlikeIsTheCellsFormat) {
    // Text coloured in the cell editor: the cell's format stays black, the runs carry the colour.
    const std::string red = "<rPr><color rgb=\"FFFF0000\"/><rFont val=\"ＭＳ Ｐゴシック\"/><sz val=\"11\"/></rPr>";
    const std::string sst =
        "<si><r>" + red + "<t>全部</t></r><r>" + red + "<t>赤</t></r></si>"          // all runs red
        "<si><r>" + red + "<t>一部</t></r><r><t>だけ</t></r></si>"                     // red and the cell's own
        "<si><r><rPr><b/></rPr><t>太字</t></r><r><rPr><b/></rPr><t>のみ</t></r></si>"  // all bold
        "<si><t>普通</t></si>";
    const std::string sheet = "<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                              "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c>"
                              "<c r=\"E1\" t=\"inlineStr\"><is><r>" + red + "<t>行内</t></r></is></c></row></sheetData>";
    const WorkbookModel m = ReadXlsxFile(Write(MinimalParts(sheet, "", sst)));
    // The runs' texts are joined; because both runs are red alike, A1's cell format itself turns
    // red.
    EXPECT_EQ(m.rows[0][0].text, "全部赤");
    EXPECT_EQ(StyleOf(m, 0, 0).fontColorIndex, 3);
    // Runs formatted differently leave the cell's own automatic colour and no bold, since no
    // single format covers the whole text.
    EXPECT_EQ(StyleOf(m, 0, 1).fontColorIndex, codes::ColorIndexAutomatic);
    EXPECT_FALSE(StyleOf(m, 0, 1).bold);
    EXPECT_TRUE(StyleOf(m, 0, 2).bold);
    EXPECT_EQ(StyleOf(m, 0, 2).fontColorIndex, codes::ColorIndexAutomatic);
    // Plain text keeps style 0 rather than gaining a style of its own.
    EXPECT_EQ(m.rows[0][3].style, 0u);
    // An inline string with runs follows the same rule as a shared one.
    EXPECT_EQ(StyleOf(m, 0, 4).fontColorIndex, 3);
}

TEST_F(XlsxReaderTest, ACustomPaletteReplacesTheDefaultOne) {
    // Entry 10 (ColorIndex 3) made blue, entry 12 (ColorIndex 5) made red.
    std::string palette;
    // 64 entries fill the whole indexed table; every entry other than 10 and 12 gets the same
    // filler value, so no other red or blue exists to match.
    for (int i = 0; i < 64; ++i) {
        const char* rgb = i == 10 ? "FF0000FF" : i == 12 ? "FFFF0000" : "FF123456";
        palette += std::string("<rgbColor rgb=\"") + rgb + "\"/>";
    }
    const std::string styles =
        "<styleSheet " + kNs + "><fonts><font><sz val=\"11\"/><name val=\"ＭＳ Ｐゴシック\"/></font>"
        "<font><color indexed=\"10\"/><sz val=\"11\"/><name val=\"ＭＳ Ｐゴシック\"/></font>"
        "<font><color rgb=\"FFFF0000\"/><sz val=\"11\"/><name val=\"ＭＳ Ｐゴシック\"/></font></fonts>"
        "<fills><fill/><fill/><fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF0000FF\"/></patternFill></fill></fills>"
        "<borders><border/></borders>"
        "<cellXfs><xf/><xf fontId=\"1\"/><xf fontId=\"2\" fillId=\"2\"/></cellXfs>"
        "<colors><indexedColors>" + palette + "</indexedColors></colors></styleSheet>";
    // A1 takes xf 1 (font indexed 10) and B1 takes xf 2 (font rgb red with the solid blue fill);
    // fills 0 and 1 are empty placeholders so that fill 2 is the one used.
    const std::string sheet = "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"/><c r=\"B1\" s=\"2\"/></row></sheetData>";
    const WorkbookModel m = ReadXlsxFile(Write(MinimalParts(sheet, styles)));
    EXPECT_EQ(StyleOf(m, 0, 0).fontColorIndex, 3);  // indexed 10 is ColorIndex 3, whatever its colour
    EXPECT_EQ(StyleOf(m, 0, 1).fontColorIndex, 5);  // red is entry 5 of this palette
    EXPECT_EQ(StyleOf(m, 0, 1).interiorColorIndex, 3);
}

TEST_F(XlsxReaderTest, FormatsBordersAndAbsentCellsOfStyledRowsAndColumns) {
    const std::string styles =
        "<styleSheet " + kNs + "><fonts><font><sz val=\"11\"/><name val=\"ＭＳ Ｐゴシック\"/></font>"
        "<font><b/><sz val=\"14.5\"/><color rgb=\"FFFF0000\"/><name val=\"ＭＳ 明朝\"/></font></fonts>"
        "<fills><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill>"
        "<fill><patternFill patternType=\"solid\"><fgColor theme=\"4\"/></patternFill></fill></fills>"
        "<borders><border/><border diagonalDown=\"1\"><left style=\"thin\"/><right style=\"medium\"/>"
        "<top style=\"dashed\"/><bottom style=\"double\"/><diagonal style=\"hair\"/></border></borders>"
        "<cellXfs><xf/><xf fontId=\"1\" fillId=\"2\" borderId=\"1\"><alignment horizontal=\"center\" vertical=\"top\" "
        "wrapText=\"1\" shrinkToFit=\"1\"/></xf><xf><alignment horizontal=\"right\"/></xf></cellXfs></styleSheet>";
    // Column C (min and max 3) carries style 2 and row 2 carries style 1 with customFormat; only
    // A1 and D2 are written as cells.
    const std::string sheet =
        "<cols><col min=\"3\" max=\"3\" width=\"5\" style=\"2\" customWidth=\"1\"/></cols>"
        "<sheetData><row r=\"1\"><c r=\"A1\" s=\"1\"><v>1</v></c></row>"
        "<row r=\"2\" s=\"1\" customFormat=\"1\"><c r=\"D2\"><v>2</v></c></row></sheetData>";
    const WorkbookModel m = ReadXlsxFile(Write(MinimalParts(sheet, styles)));
    const CellStyle& a1 = StyleOf(m, 0, 0);
    EXPECT_TRUE(a1.bold);
    EXPECT_DOUBLE_EQ(a1.fontSize, 14.5);
    EXPECT_EQ(a1.fontName, "ＭＳ 明朝");
    EXPECT_EQ(a1.fontColorIndex, 3);
    EXPECT_EQ(a1.horizontalAlignment, codes::HAlignCenter);
    EXPECT_EQ(a1.verticalAlignment, codes::VAlignTop);
    EXPECT_TRUE(a1.wrapText);
    EXPECT_TRUE(a1.shrinkToFit);
    EXPECT_EQ(a1.interiorColorIndex, 5);  // accent1 of the test theme is blue
    // Border indices are left, right, top, bottom, diagonal down and diagonal up; thin and medium
    // keep the continuous line at their own weight.
    EXPECT_EQ(a1.borders[0], (BorderLine{codes::LineContinuous, codes::WeightThin}));
    EXPECT_EQ(a1.borders[1], (BorderLine{codes::LineContinuous, codes::WeightMedium}));
    // Dashed and double get line codes of their own, and double is counted at thick weight.
    EXPECT_EQ(a1.borders[2], (BorderLine{-4115, codes::WeightThin}));
    EXPECT_EQ(a1.borders[3], (BorderLine{-4119, codes::WeightThick}));
    EXPECT_EQ(a1.borders[4], (BorderLine{codes::LineContinuous, codes::WeightHairline}));
    // Only diagonalDown is flagged, so the diagonal line is not also shown as diagonal up.
    EXPECT_EQ(a1.borders[5].lineStyle, codes::None);
    // A cell without alignment: general / bottom; without fill: none.
    const CellStyle& b1 = StyleOf(m, 0, 1);
    EXPECT_EQ(b1.horizontalAlignment, codes::HAlignGeneral);
    EXPECT_EQ(b1.verticalAlignment, codes::VAlignBottom);
    EXPECT_EQ(b1.interiorColorIndex, codes::None);
    EXPECT_EQ(b1.fontColorIndex, codes::ColorIndexAutomatic);
    // Cells the file does not hold take their row's format, else their column's.
    EXPECT_EQ(StyleOf(m, 1, 0).fontColorIndex, 3);
    // C1 is absent and row 1 has no format, so column C's style 2 gives right alignment; this also
    // makes row 0 reach column C.
    EXPECT_EQ(StyleOf(m, 0, 2).horizontalAlignment, codes::HAlignRight);
    ASSERT_TRUE(m.readUsedRange.has_value());
    // The extent the file states, A1 to D2, is kept even where cells are absent.
    EXPECT_EQ(*m.readUsedRange, (CellRange{0, 0, 1, 3}));
}

TEST_F(XlsxReaderTest, SizesFollowTheStandardFont) {
    // Standard font ＭＳ Ｐゴシック 11: 8-pixel digits, default width 8.38.
    const std::string sheet =
        "<sheetFormatPr baseColWidth=\"8\" defaultRowHeight=\"13.5\"/>"
        "<cols><col min=\"1\" max=\"1\" width=\"12.625\" customWidth=\"1\"/><col min=\"2\" max=\"2\" width=\"9\" hidden=\"1\"/>"
        "<col min=\"4\" max=\"16384\" width=\"3.625\"/></cols>"
        "<sheetData><row r=\"1\" ht=\"20.25\" customHeight=\"1\"><c r=\"A1\"><v>1</v></c></row>"
        "<row r=\"3\" hidden=\"1\"/></sheetData>";
    // m is reassigned below with a second file, so it is not const.
    WorkbookModel m = ReadXlsxFile(Write(MinimalParts(sheet)));
    EXPECT_EQ(m.standardFontName, "ＭＳ Ｐゴシック");
    EXPECT_DOUBLE_EQ(m.defaultColumnWidth, 8.38);
    EXPECT_DOUBLE_EQ(m.defaultRowHeight, 13.5);
    // The last col element repeats to column 16384, so only the kept prefix of columns is stored.
    ASSERT_GE(m.columnWidths.size(), 4u);
    EXPECT_DOUBLE_EQ(m.columnWidths[0], 12);     // 12.625 -> 101 px -> (101 - 5) / 8
    // A hidden column is width 0 whatever width the file gives it.
    EXPECT_DOUBLE_EQ(m.columnWidths[1], 0);
    // Column C is not listed: NAN stands for the sheet's default.
    EXPECT_TRUE(std::isnan(m.columnWidths[2]));
    EXPECT_DOUBLE_EQ(m.columnWidths[3], 3);      // 3.625 -> 29 px -> 3.00
    EXPECT_LE(m.columnWidths.size(), static_cast<size_t>(xlsxlimits::KeptColumns));
    ASSERT_GE(m.rowHeights.size(), 3u);
    EXPECT_DOUBLE_EQ(m.rowHeights[0], 20.25);
    // Row 2 is absent, so its height is NAN; row 3 is hidden and so has height 0.
    EXPECT_TRUE(std::isnan(m.rowHeights[1]));
    EXPECT_DOUBLE_EQ(m.rowHeights[2], 0);

    // A sheet that states its default width in the file's units.
    m = ReadXlsxFile(Write(MinimalParts("<sheetFormatPr defaultColWidth=\"11\" defaultRowHeight=\"15\"/>"), "d.xlsx"));
    EXPECT_DOUBLE_EQ(m.defaultColumnWidth, 10.38);  // 11 -> 88 px -> (88 - 5) / 8
}

// The sheet's children follow the schema's order; fitToPage in sheetPr is what makes fitToWidth
// and fitToHeight apply.
TEST_F(XlsxReaderTest, PageSetupHeaderFooterAndPrintArea) {
    auto parts = MinimalParts(
        "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row></sheetData>"
        "<printOptions horizontalCentered=\"1\" verticalCentered=\"true\"/>"
        "<pageMargins left=\"0.5\" right=\"0.25\" top=\"1\" bottom=\"0.75\" header=\"0.3\" footer=\"0.2\"/>"
        "<pageSetup paperSize=\"8\" orientation=\"landscape\" scale=\"70\" fitToWidth=\"1\" fitToHeight=\"0\"/>"
        "<headerFooter><oddHeader>&amp;L&amp;\"ＭＳ 明朝,太字\"&amp;12左&amp;C中央&amp;&amp;&amp;Rp&amp;P</oddHeader>"
        "<oddFooter>前置き&amp;R右</oddFooter></headerFooter>"
        "<rowBreaks count=\"1\"><brk id=\"20\" max=\"16383\" man=\"1\"/></rowBreaks>");
    // Two sheets; the print area taken is the one for localSheetId 0, the first sheet, whose name
    // A!B must be quoted in the reference, while sheet 1's is ignored.
    parts["xl/workbook.xml"] =
        "<workbook " + kNs + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheets><sheet name=\"A!B\" sheetId=\"1\" r:id=\"rId1\"/><sheet name=\"Z\" sheetId=\"2\" r:id=\"rId9\"/></sheets>"
        "<definedNames><definedName name=\"_xlnm.Print_Area\" localSheetId=\"1\">Z!$A$1:$B$2</definedName>"
        "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"0\">'A!B'!$A$1:$K$40</definedName></definedNames></workbook>";
    const WorkbookModel m = ReadXlsxFile(Write(parts));
    const PageSetupModel& p = m.page;
    EXPECT_EQ(p.paperSize, 8);
    // Landscape is stored as 2.
    EXPECT_EQ(p.orientation, 2);
    // Fitting to the page sets zoom to 0, so scale 70 is dropped.
    EXPECT_EQ(p.zoom, 0);
    EXPECT_EQ(p.fitToWidth, 1);
    EXPECT_EQ(p.fitToHeight, 0);
    // Margins are inches in the file and points in the model: 0.5 × 72 = 36, 0.3 × 72 = 21.6.
    EXPECT_DOUBLE_EQ(p.leftMargin, 36);
    EXPECT_DOUBLE_EQ(p.rightMargin, 18);
    EXPECT_DOUBLE_EQ(p.topMargin, 72);
    EXPECT_DOUBLE_EQ(p.bottomMargin, 54);
    EXPECT_NEAR(p.headerMargin, 21.6, 1e-9);
    EXPECT_NEAR(p.footerMargin, 14.4, 1e-9);
    EXPECT_TRUE(p.centerHorizontally);
    EXPECT_TRUE(p.centerVertically);
    // The sheet name and its quotes are removed from the reference, leaving only the range.
    EXPECT_EQ(p.printArea, "$A$1:$K$40");
    // Left, centre and right of the header, then of the footer; &L, &C and &R split the sections
    // and are dropped, font and size codes stay, && stays escaped, and text before any section
    // code counts as centre.
    const std::array<std::string, 6> hf = {"&\"ＭＳ 明朝,太字\"&12左", "中央&&", "p&P", "", "前置き", "右"};
    EXPECT_EQ(p.headerFooter, hf);
    // Break ids become zero-based rows: 20 is stored as 19.
    EXPECT_EQ(p.rowBreaks, std::vector<int>{19});
}

TEST_F(XlsxReaderTest, ZoomIsTheScaleWhenNotFitted) {
    const WorkbookModel m = ReadXlsxFile(Write(MinimalParts("<pageSetup scale=\"85\"/>")));
    EXPECT_EQ(m.page.zoom, 85);
    EXPECT_NEAR(m.page.leftMargin, 50.4, 1e-9);  // no margins in the file: 0.7 / 0.75 / 0.3 inches
    EXPECT_NEAR(m.page.topMargin, 54, 1e-9);
    EXPECT_NEAR(m.page.headerMargin, 21.6, 1e-9);
    EXPECT_EQ(m.page.printArea, "");
    // With no cells, no used range is recorded at all.
    EXPECT_FALSE(m.readUsedRange.has_value());
}

// True when the reader refuses the file as no workbook, naming it.
bool Refused(const std::string& path) {
    try {
        ReadXlsxFile(path);
    } catch (const Failure& f) {
        // Only this failure id with the path as detail counts; any other Failure gives false, and
        // other exception types propagate out of the test.
        return f.id == StringId::SampleNotReadable && f.detail == path;
    }
    // Reading succeeded, so the file was not refused.
    return false;
}

TEST_F(XlsxReaderTest, DamagedAndHostileFilesAreRefusedOrContained) {
    // Not there, not a zip, no workbook, broken XML, a bad shared-string index.
    EXPECT_TRUE(Refused(dir_.path().toStdString() + "/none.xlsx"));
    {
        // The QFile lives in its own block so it is closed, with its bytes written, before the
        // reader opens the file.
        QFile f(dir_.path() + "/text.xlsx");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("this is not a workbook");
    }
    EXPECT_TRUE(Refused(dir_.path().toStdString() + "/text.xlsx"));
    auto parts = MinimalParts("");
    parts.erase("xl/workbook.xml");
    EXPECT_TRUE(Refused(Write(parts, "nowb.xlsx")));
    // The unclosed <v>, <c> and <row> make the sheet's XML malformed.
    EXPECT_TRUE(Refused(Write(MinimalParts("<sheetData><row><c r=\"A1\"><v>1</sheetData>"), "bad.xlsx")));
    // Shared-string index 7 has no entry in the minimal parts' string table.
    EXPECT_TRUE(Refused(Write(MinimalParts("<sheetData><row><c r=\"A1\" t=\"s\"><v>7</v></c></row></sheetData>"), "sst.xlsx")));
    // Rows in A1 references start at 1, so A0 names no cell.
    EXPECT_TRUE(Refused(Write(MinimalParts("<sheetData><row><c r=\"A0\"><v>7</v></c></row></sheetData>"), "ref.xlsx")));

    // A part that inflates beyond the limit (a zip bomb in small).
    parts = MinimalParts("");
    // Spaces compress to almost nothing, so the archive stays small while this entry inflates past
    // MaxEntryBytes.
    parts["xl/sharedStrings.xml"] = std::string(static_cast<size_t>(xlsxlimits::MaxEntryBytes) + 1024, ' ');
    EXPECT_TRUE(Refused(Write(parts, "bomb.xlsx")));

    // Entities are never expanded.
    parts = MinimalParts("<sheetData><row><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>", "",
                         "<si><t>&lol;</t></si>");
    // A document type declaring an internal entity is put in front of the shared strings, so the
    // cell's &lol; would become LOLLOLLOL if entities were expanded.
    parts["xl/sharedStrings.xml"] = "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY lol \"LOLLOLLOL\">]>" +
                                    parts["xl/sharedStrings.xml"];
    // Either outcome passes: a model whose text lacks the expansion, or a refusal as not readable.
    try {
        const WorkbookModel m = ReadXlsxFile(Write(parts, "entity.xlsx"));
        ASSERT_FALSE(m.rows.empty());
        EXPECT_EQ(m.rows[0][0].text.find("LOL"), std::string::npos);
    } catch (const Failure& f) {
        EXPECT_EQ(f.id, StringId::SampleNotReadable);
    }

    // A cell far out counts in the used range but is not laid out.
    const WorkbookModel far = ReadXlsxFile(Write(
        MinimalParts("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"1048576\"><c r=\"XFD1048576\"><v>2</v></c></row></sheetData>"),
        "far.xlsx"));
    ASSERT_TRUE(far.readUsedRange.has_value());
    // XFD1048576 is the last cell of a sheet: zero-based row 1048575, column 16383.
    EXPECT_EQ(*far.readUsedRange, (CellRange{0, 0, 1048575, 16383}));
    // The rows and columns kept stay within the limits however far the used range reaches.
    EXPECT_LE(far.rows.size(), static_cast<size_t>(xlsxlimits::KeptRows));
    for (const auto& row : far.rows) EXPECT_LE(row.size(), static_cast<size_t>(xlsxlimits::KeptColumns));
}

TEST_F(XlsxReaderTest, ThirdPartyWriterSample) {
    // The sample comes from another writer; the row and column indices below are zero-based.
    const WorkbookModel m = ReadXlsxFile(test::Sample("standard.xlsx"));
    EXPECT_EQ(m.standardFontName, "Calibri");
    EXPECT_EQ(m.rows[5][3].text, "1,234,567");
    EXPECT_EQ(m.rows[5][4].text, "2023/3/15");
    EXPECT_EQ(m.rows[6][0].text, "メモ\n二行");
    EXPECT_EQ(StyleOf(m, 4, 0).interiorColorIndex, 6);   // indexed 13: yellow
    EXPECT_EQ(StyleOf(m, 5, 5).interiorColorIndex, 35);  // CCFFCC
    EXPECT_EQ(StyleOf(m, 5, 0).fontColorIndex, 3);
    EXPECT_EQ(StyleOf(m, 2, 4).fontColorIndex, 1);       // the Normal font's theme text colour: black
    EXPECT_EQ(StyleOf(m, 0, 0).fontColorIndex, codes::ColorIndexAutomatic);
    EXPECT_EQ(m.page.printArea, "$A$1:$F$40");
    EXPECT_EQ(m.page.headerFooter[0], "左ヘッダー");
    // The header keeps && escaped exactly as written.
    EXPECT_EQ(m.page.headerFooter[1], "&&社外秘");
    EXPECT_EQ(m.page.headerFooter[5], "&P / &N");
    EXPECT_EQ(m.merges.size(), 3u);
}

}  // namespace
}  // namespace quillo
