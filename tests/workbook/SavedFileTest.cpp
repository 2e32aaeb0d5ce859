// A saved list read back with openpyxl: what another spreadsheet program sees in the file.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>
#include <map>
#include <set>

#include "workbook/Palette.h"
#include "workbook/XlsxReader.h"

#include "workbook/ColumnName.h"
#include "workbook/ColumnUnits.h"
#include "workbook/SheetBuilder.h"
#include "workbook/WorkbookWriter.h"
#include "tests/list/ListFixture.h"

namespace quillo {
namespace {

using test::ListRun;
using test::Sjis;
using test::SmallTemplate;
using test::ThousandPageTemplate;
using test::TempFolder;
using test::UseSettings;

// Runs the reader script; fails the test when it cannot. `compact`: the form for large lists.
QJsonObject ReadBack(const std::string& path, int lastRow, bool compact = false) {
    const QString python = QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    QProcess p;
    QStringList args{QStringLiteral(QUILLO_SOURCE_DIR "/tests/workbook/read_xlsx.py"), QString::fromStdString(path),
                     QString::number(lastRow)};
    if (compact) args << "--compact";
    p.start(python, args);
    if (!p.waitForFinished(compact ? 900000 : 120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "reader did not finish";
        return {};
    }
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    QJsonParseError pe{};
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &pe);
    EXPECT_EQ(pe.error, QJsonParseError::NoError) << err.toStdString();
    return doc.object();
}

std::string S(const QJsonValue& v) { return v.toString().toStdString(); }

// Pixels of a column whose file width is `w`, for the file's standard font (7-pixel digits).
int FilePixels(double w) { return static_cast<int>(std::trunc(((256.0 * w + std::trunc(128.0 / 7)) / 256.0) * 7)); }

class SavedFileTest : public ::testing::Test {
protected:
    TempFolder folder;
};

TEST_F(SavedFileTest, FileCarriesTheLayoutValuesAndPageSetup) {
    UseSettings({{"OutHouhou", 1}, {"HeaderFooter", 1}});
    ListRun run(SmallTemplate(3), 5);  // 2 pages
    SetFixedString(run.tpl.layout.centerHeader, "&P&G&[Picture]");  // no picture to show: its codes go
    run.tpl.cells[3].interiorColor = 1;  // 住所: black, the palette's first colour (0x000000)
    run.records.Slot(0, 2) = "02201";
    run.records.Slot(1, 2) = "1-2";
    run.records.Slot(2, 2) = "=cmd";
    run.records.Slot(3, 3) = "  a b ";
    run.folder = folder.Folder();
    run.heading = "名簿";
    ASSERT_TRUE(run.Run());
    ASSERT_TRUE(run.messenger.shown.empty());
    const QJsonObject f = ReadBack((folder.path / "名簿.xlsx").string(), 16);
    const QJsonObject cells = f["cells"].toObject();
    auto cell = [&](const char* a) { return cells[a].toObject(); };

    // Merged areas of both pages.
    QStringList merges;
    for (const auto& m : f["merges"].toArray()) merges << m.toString();
    for (const char* m : {"A1:D1", "C2:D2", "A3:A4", "C3:D3", "B4:D4", "A7:A8", "A9:D9", "C10:D10", "B16:D16"})
        EXPECT_TRUE(merges.contains(m)) << m;
    EXPECT_EQ(merges.size(), 22);

    // Values as text, exactly as they stand.
    EXPECT_EQ(S(cell("A1")["value"]), "一覧表");
    EXPECT_EQ(S(cell("C3")["value"]), "02201");
    EXPECT_EQ(S(cell("C5")["value"]), "1-2");
    EXPECT_EQ(S(cell("C7")["value"]), "=cmd");
    for (const char* a : {"A3", "C3", "C5", "C7", "A11"}) EXPECT_EQ(S(cell(a)["type"]), "s") << a;
    EXPECT_EQ(S(cell("A11")["value"]), "4");  // running number on page 2
    EXPECT_EQ(S(cell("B12")["value"]), "  a b ");
    EXPECT_EQ(S(cell("A13")["value"]), "5");
    EXPECT_TRUE(cell("A15")["value"].isNull());  // no sixth record

    // Fonts, alignment, wrap, shrink, fills and borders.
    EXPECT_EQ(S(cell("A1")["font"]), "ＭＳ Ｐゴシック");
    EXPECT_EQ(cell("A1")["size"].toDouble(), 14);
    EXPECT_TRUE(cell("A1")["bold"].toBool());
    EXPECT_EQ(S(cell("A1")["h"]), "center");
    EXPECT_EQ(S(cell("A1")["v"]), "center");
    EXPECT_TRUE(cell("B2")["v"].isNull() || S(cell("B2")["v"]) == "bottom");  // the format's default
    EXPECT_EQ(S(cell("B2")["fill"]), "FFC0C0C0");
    EXPECT_EQ(S(cell("C2")["fill"]), "FF000000");
    EXPECT_EQ(S(cell("B2")["top"]), "medium");
    EXPECT_EQ(S(cell("A3")["h"]), "right");
    EXPECT_EQ(S(cell("B3")["h"]), "left");
    EXPECT_EQ(S(cell("A3")["left"]), "thin");
    EXPECT_TRUE(cell("C3")["wrap"].toBool());
    EXPECT_TRUE(cell("B4")["shrink"].toBool());
    EXPECT_EQ(S(cell("B4")["top"]), "hair");
    EXPECT_EQ(S(cell("D4")["right"]), "thick");
    EXPECT_EQ(S(cell("B4")["diagonal"]), "hair");
    EXPECT_TRUE(cell("B4")["up"].toBool());
    EXPECT_TRUE(cell("B4")["down"].toBool());
    EXPECT_TRUE(cell("B3")["fill"].isNull());
    // The closing line under the last tier of each page; ordinary tier bottoms stay thin.
    for (const char* a : {"A8", "B8", "D8", "A16", "C16"}) EXPECT_EQ(S(cell(a)["bottom"]), "medium") << a;
    EXPECT_EQ(S(cell("C4")["bottom"]), "thin");

    // Column widths come out as many pixels wide as in the sample (8-pixel digits there).
    const QJsonObject widths = f["widths"].toObject();
    const char* letters[] = {"A", "B", "C", "D"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FilePixels(widths[letters[i]].toDouble()),
                  columnunits::PixelsFromChars(run.tpl.layout.columnWidth[i], 8))
            << letters[i];
    const QJsonObject heights = f["heights"].toObject();
    EXPECT_EQ(heights["1"].toDouble(), 30);
    EXPECT_EQ(heights["9"].toDouble(), 30);
    EXPECT_EQ(heights["12"].toDouble(), 14 + 3);

    // Page setup.
    EXPECT_NE(S(f["print_area"]).find("$A$1:$D$16"), std::string::npos) << S(f["print_area"]);
    EXPECT_EQ(f["paper"].toInt(), 9);
    EXPECT_EQ(S(f["orientation"]), "landscape");
    EXPECT_EQ(f["scale"].toInt(), 85);
    EXPECT_FALSE(f["fit"].toBool());
    const double margins[] = {20, 21, 40, 41, 10, 11};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(f["margins"].toArray()[i].toDouble() * 72, margins[i], 1e-6) << i;
    EXPECT_TRUE(f["center_h"].toBool());
    EXPECT_FALSE(f["center_v"].toBool());
    EXPECT_EQ(S(f["header"].toArray()[0]), "左ヘッダー");
    EXPECT_EQ(S(f["footer"].toArray()[2]), "右フッター");
    EXPECT_EQ(S(f["header"].toArray()[1]), "&P");
    EXPECT_EQ(f["row_breaks"].toArray(), QJsonArray({8}));
}

TEST_F(SavedFileTest, FittedSampleAndAutomaticHeaderTexts) {
    UseSettings({{"HeaderFooter", 1}, {"InsatuNichijiSet", 1}, {"InsatuNichijiPos", 2},
                 {"InsatuPageSet", 1}, {"InsatuPagePos", 4}});
    TemplateModel tpl = SmallTemplate(3);
    tpl.layout.zoom = 0;
    tpl.layout.columnWidth[3] = 200;  // too wide for the sheet: scaled to 54 %
    ListRun run(tpl, 9);  // 3 pages
    run.folder = folder.Folder();
    ASSERT_TRUE(run.Run());
    const QJsonObject f = ReadBack((folder.path / "list.xlsx").string(), 24);
    EXPECT_FALSE(f["fit"].toBool());
    EXPECT_EQ(f["scale"].toInt(), 54);
    EXPECT_EQ(f["row_breaks"].toArray(), QJsonArray({8, 16}));
    const QJsonArray header = f["header"].toArray(), footer = f["footer"].toArray();
    EXPECT_EQ(S(header[0]), "");
    EXPECT_EQ(S(header[2]), "&D &T");
    EXPECT_EQ(S(footer[1]), "&P / &N");
}

// The file's names of what the engine holds, as another reader reports them.
const char* LineName(const BorderLine& b) {
    if (b.lineStyle == codes::None) return nullptr;
    switch (b.weight) {
    case codes::WeightHairline: return "hair";
    case codes::WeightMedium: return "medium";
    case codes::WeightThick: return "thick";
    default: return "thin";
    }
}
const char* HorizontalName(int a) {
    return a == codes::HAlignLeft ? "left" : a == codes::HAlignCenter ? "center" : a == codes::HAlignRight ? "right" : nullptr;
}

// The format of a cell as the reader script reports it, made from the engine's style.
QJsonObject ExpectedFormat(const CellStyle& s) {
    auto orNull = [](const char* v) { return v ? QJsonValue(v) : QJsonValue(); };
    QJsonObject f;
    f["font"] = QString::fromStdString(s.fontName);
    f["size"] = s.fontSize;
    f["bold"] = s.bold;
    f["h"] = orNull(HorizontalName(s.horizontalAlignment));
    f["v"] = orNull(s.verticalAlignment == codes::VAlignCenter ? "center" : s.verticalAlignment == codes::VAlignTop ? "top" : nullptr);
    f["wrap"] = s.wrapText;
    f["shrink"] = s.shrinkToFit;
    const int32_t rgb = palette::Rgb(s.interiorColorIndex);
    f["fill"] = rgb < 0 ? QJsonValue() : QJsonValue(QString::asprintf("FF%06X", rgb));
    const char* sides[] = {"left", "right", "top", "bottom"};
    for (int i = 0; i < 4; ++i) f[sides[i]] = orNull(LineName(s.borders[i]));
    f["diagonal"] = QJsonValue();
    f["up"] = false;
    f["down"] = false;
    return f;
}

TEST_F(SavedFileTest, ThousandPageListReadsBackAsTheModelHoldsIt) {
    UseSettings({{"OutHouhou", 1}, {"HeaderFooter", 1}});
    ListRun run(ThousandPageTemplate(), 10000);  // 1,000 pages of 10 tiers
    for (int k = 0; k < 10000; ++k)
        for (int l = 4; l < 18; ++l)
            run.records.Slot(k, l) = l % 3 ? Sjis("青森市") : "v" + std::to_string(k * 18 + l);
    run.folder = folder.Folder();
    ASSERT_TRUE(run.Run());
    ASSERT_TRUE(run.messenger.shown.empty());
    const WorkbookModel& m = run.model;
    ASSERT_EQ(run.pageCount, 1000);
    ASSERT_GT(m.merges.size(), 65535u);
    const QJsonObject f = ReadBack((folder.path / "list.xlsx").string(), 32000, true);

    // Every merged area, and the count the file states is the number it holds.
    EXPECT_EQ(f["merge_count"].toInt(), static_cast<int>(m.merges.size()));
    std::set<std::string> merges;
    for (const auto& v : f["merges"].toArray()) merges.insert(S(v));
    EXPECT_EQ(merges.size(), m.merges.size());
    for (const CellRange& a : m.merges) {
        const std::string ref = ColumnName(a.firstColumn) + std::to_string(a.firstRow + 1) + ":" +
                                ColumnName(a.lastColumn) + std::to_string(a.lastRow + 1);
        if (!merges.count(ref)) {
            ADD_FAILURE() << "merged area missing: " << ref;
            break;
        }
    }

    // Every cell with a value or a format, with its value and format; none besides.
    const QJsonArray formats = f["styles"].toArray();
    std::map<uint32_t, QJsonObject> expected;  // engine style -> format
    size_t held = 0, mismatches = 0;
    std::map<std::pair<int, int>, const QJsonArray> read;
    for (const auto& v : f["cells"].toArray()) {
        const QJsonArray c = v.toArray();
        read.emplace(std::make_pair(c[0].toInt() - 1, c[1].toInt() - 1), c);
    }
    for (size_t r = 0; r < m.rows.size(); ++r)
        for (size_t col = 0; col < m.rows[r].size(); ++col) {
            const SheetCell& cell = m.rows[r][col];
            if (cell.text.empty() && cell.style == 0) continue;
            ++held;
            const auto it = read.find({static_cast<int>(r), static_cast<int>(col)});
            if (it == read.end()) {
                if (++mismatches < 5) ADD_FAILURE() << "cell missing at row " << r + 1 << " column " << col + 1;
                continue;
            }
            const QJsonArray& c = it->second;
            if (!expected.count(cell.style)) expected[cell.style] = ExpectedFormat(m.styles[cell.style]);
            const QJsonValue value = cell.text.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(cell.text));
            if (c[2] != value || formats[c[3].toInt()].toObject() != expected[cell.style]) {
                if (++mismatches < 5)
                    ADD_FAILURE() << "row " << r + 1 << " column " << col + 1 << ": "
                                  << QJsonDocument(c).toJson(QJsonDocument::Compact).toStdString() << " "
                                  << QJsonDocument(formats[c[3].toInt()].toObject()).toJson(QJsonDocument::Compact).toStdString()
                                  << " expected "
                                  << QJsonDocument(expected[cell.style]).toJson(QJsonDocument::Compact).toStdString();
            }
        }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_EQ(read.size(), held);
    EXPECT_EQ(S(read.at({32000 - 3, 0})[2]), "10000");  // the last record's running number

    // Sizes: every column in pixels, every row's height.
    const int mdw = columnunits::MaxDigitWidth(m.standardFontName, m.standardFontSize);
    const QJsonObject widths = f["widths"].toObject();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(FilePixels(widths[QString::fromStdString(ColumnName(i))].toDouble()),
                  columnunits::PixelsFromChars(m.columnWidths[i], mdw))
            << i;
    const QJsonObject heights = f["heights"].toObject();
    ASSERT_EQ(m.rowHeights.size(), 32000u);
    for (size_t r = 0; r < m.rowHeights.size(); ++r)
        if (heights[QString::number(r + 1)].toDouble() != m.rowHeights[r]) {
            ADD_FAILURE() << "height of row " << r + 1;
            break;
        }

    // Page setup: a printed page for every list page.
    QJsonArray breaks;
    for (int after : m.page.rowBreaks) breaks.append(after + 1);
    EXPECT_EQ(breaks.size(), 999);
    EXPECT_EQ(f["row_breaks"].toArray(), breaks);
    EXPECT_NE(S(f["print_area"]).find("$A$1:$L$32000"), std::string::npos) << S(f["print_area"]);
    EXPECT_EQ(f["paper"].toInt(), 9);
    EXPECT_EQ(S(f["orientation"]), "landscape");
    EXPECT_EQ(f["scale"].toInt(), 70);
    const double margins[] = {28, 28, 36, 36, 14, 14};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(f["margins"].toArray()[i].toDouble() * 72, margins[i], 1e-6) << i;
    EXPECT_EQ(S(f["header"].toArray()[2]), "社外秘");
}

// A merged area whose top-left cell has no right or bottom line of its own: the file gives that
// cell the lines of the area's right column and last row, for readers that draw the area from
// it alone. The cells that carry the lines in the model keep them.
TEST_F(SavedFileTest, MergedAreaCornerCarriesTheAreasRightAndBottomLines) {
    WorkbookModel model;
    SheetBuilder sheet(model);
    sheet.Merge(CellRange{1, 1, 3, 3});  // B2:D4
    const BorderLine medium{codes::LineContinuous, codes::WeightMedium}, thick{codes::LineContinuous, codes::WeightThick};
    CellStyle right, bottom, corner;
    right.borders[codes::BorderRight - 1] = medium;
    bottom.borders[codes::BorderBottom - 1] = thick;
    corner.borders[codes::BorderRight - 1] = medium;
    corner.borders[codes::BorderBottom - 1] = thick;
    sheet.SetStyle(CellRange{1, 3, 2, 3}, sheet.AddStyle(right));
    sheet.SetStyle(CellRange{3, 1, 3, 2}, sheet.AddStyle(bottom));
    sheet.SetStyle(CellRange{3, 3, 3, 3}, sheet.AddStyle(corner));
    ASSERT_EQ(sheet.Style(sheet.StyleAt(1, 1)).borders[codes::BorderRight - 1].lineStyle, codes::None);
    const std::string path = folder.Folder() + "corner.xlsx";
    WriteWorkbookFile(model, path);

    const WorkbookModel read = ReadXlsxFile(path);
    auto style = [&](int row, int column) -> const CellStyle& { return read.styles[read.rows[row][column].style]; };
    EXPECT_EQ(style(1, 1).borders[1].weight, codes::WeightMedium);  // B2's right line
    EXPECT_EQ(style(1, 1).borders[3].weight, codes::WeightThick);   // B2's bottom line
    EXPECT_NE(style(1, 1).borders[1].lineStyle, codes::None);
    EXPECT_NE(style(1, 1).borders[3].lineStyle, codes::None);
    EXPECT_EQ(style(1, 3).borders[1].weight, codes::WeightMedium);  // D2
    EXPECT_EQ(style(3, 1).borders[3].weight, codes::WeightThick);   // B4
    EXPECT_EQ(style(2, 2).borders[1].lineStyle, codes::None);       // C3, inside the area
}

// Texts the file's markup cannot hold as they stand (markup characters, control characters, a
// carriage return, text that looks like the file's own escapes, white space at the ends) come
// back from the file exactly.
TEST_F(SavedFileTest, TextsComeBackExactlyWhateverTheyHold) {
    const std::string texts[] = {"a<b>&\"c'",  "tab\there", "line\nbreak", "cr\rhere", "bell\x07",
                                 "_x0041_",      "__x00_",     "  both  ",     "\tlead",   "表①ｱ"};
    WorkbookModel model;
    SheetBuilder sheet(model);
    for (int i = 0; i < 10; ++i) sheet.SetText(i, 0, texts[i]);
    const std::string path = folder.Folder() + "texts.xlsx";
    WriteWorkbookFile(model, path);
    const WorkbookModel read = ReadXlsxFile(path);
    for (int i = 0; i < 10; ++i) {
        ASSERT_LT(static_cast<size_t>(i), read.rows.size());
        EXPECT_EQ(read.rows[i][0].text, texts[i]) << i;
    }
}

}  // namespace
}  // namespace quillo
