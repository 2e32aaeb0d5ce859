// A saved list read back with openpyxl: what another spreadsheet program sees in the file.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>

#include "workbook/ColumnUnits.h"
#include "tests/excel/ListFixture.h"

namespace quillo {
namespace {

using test::ListRun;
using test::SmallTemplate;
using test::TempFolder;
using test::UseSettings;

// Runs the reader script; fails the test when it cannot.
QJsonObject ReadBack(const std::string& path, int lastRow) {
    const QString python = QFileInfo::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    QProcess p;
    p.start(python, {QStringLiteral(QUILLO_SOURCE_DIR "/tests/workbook/read_xlsx.py"), QString::fromStdString(path),
                     QString::number(lastRow)});
    if (!p.waitForFinished(120000)) {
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

}  // namespace
}  // namespace quillo
