// Samples written by the office suite: one sheet kept as flat XML, converted at test time to
// .xlsx, .xls and .ods. The three captures must agree with each other (the .xls and .ods go
// through the converter once more) and with the layout worked out by hand, font names included.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "SampleFiles.h"
#include "capture/CaptureSample.h"
#include "office/LibreOfficeRunner.h"
#include "office/SampleConversion.h"
#include "support/ScriptedMessenger.h"
#include "template/TemplateModel.h"

namespace quillo {
namespace {

using test::Sjis;

// The fixture converts the flat XML sample once for the whole suite rather than once per test.
// paths_ keeps the converted files in xlsx, xls, ods order, and dir_ holds them on disk until
// TearDownTestSuite.
class LibreOfficeSample : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new QTemporaryDir();
        // Without an office suite the folder is still made but paths_ stays empty. The test then
        // skips on the same check before its size assertion could fail.
        if (LibreOfficeRunner::FindProgram().empty()) return;
        const std::string fods = test::SourceDir() + "/tests/capture/fixtures/lo_standard.fods";
        // The checks below index paths_ and models by position, so model 0 is always the .xlsx
        // capture that the .xls and .ods captures are compared with.
        for (const char* format : {"xlsx", "xls", "ods"})
            paths_.push_back(LibreOfficeRunner::Convert(fods, dir_->path().toStdString(), format));
    }
    static void TearDownTestSuite() {
        // Deleting the QTemporaryDir removes the converted files with it.
        delete dir_;
        dir_ = nullptr;
    }
    static QTemporaryDir* dir_;
    static std::vector<std::string> paths_;
};
QTemporaryDir* LibreOfficeSample::dir_ = nullptr;
std::vector<std::string> LibreOfficeSample::paths_;

TEST_F(LibreOfficeSample, XlsxXlsAndOdsCaptureAlike) {
    if (LibreOfficeRunner::FindProgram().empty()) GTEST_SKIP() << "no office suite installed";
    ASSERT_EQ(paths_.size(), 3u);
    std::vector<std::unique_ptr<TemplateModel>> models;
    for (const auto& path : paths_) {
        auto model = std::make_unique<TemplateModel>();
        test::ScriptedMessenger m;
        LibreOfficeConverter converter;
        // A refused capture stops the test here and shows the message text, because every later
        // check indexes the three models and their cells.
        ASSERT_TRUE(CaptureSample(nullptr, path, m, *model, &converter)) << path << ": " << (m.shown.empty() ? "" : m.shown[0].text);
        models.push_back(std::move(model));
    }
    for (size_t v = 0; v < models.size(); ++v) {
        SCOPED_TRACE(paths_[v]);
        const TemplateModel& t = *models[v];
        const TemplateLayout& L = t.layout;
        EXPECT_EQ(L.headingRows, 5);
        EXPECT_EQ(L.rowsPerTier, 3);
        EXPECT_EQ(L.tiersPerPage, 11);
        EXPECT_EQ(L.rowCount, 40);
        EXPECT_EQ(L.columnCount, 6);
        EXPECT_EQ(L.cellCount, 35);
        EXPECT_EQ(t.FieldCellCount(), 11);
        EXPECT_EQ(L.paperSize, 9);
        EXPECT_EQ(L.orientation, 2);
        // Margins are compared within 0.01 points rather than exactly, unlike the in-process
        // capture test.
        EXPECT_NEAR(L.leftMargin, 36, 0.01);
        EXPECT_NEAR(L.rightMargin, 18, 0.01);
        EXPECT_NEAR(L.topMargin, 72, 0.01);
        EXPECT_NEAR(L.bottomMargin, 54, 0.01);
        EXPECT_EQ(L.zoom, 85);
        EXPECT_EQ(L.centerHorizontally, 1);
        // The suite names the header font in every section it writes.
        EXPECT_EQ(FixedString(L.leftHeader), Sjis("&\"Calibri,Regular\"左ヘッダー"));
        EXPECT_EQ(FixedString(L.centerHeader), Sjis("&\"Calibri,Regular\"&&社外秘"));
        EXPECT_EQ(FixedString(L.rightFooter), "&\"Calibri,Regular\"&P / &N");
        const auto& c = t.cells;
        EXPECT_EQ(FixedString(c[0].fontName), Sjis("ＭＳ 明朝"));
        EXPECT_EQ(c[0].fontSize, 16);
        EXPECT_EQ(c[0].columnSpan, 6);
        EXPECT_EQ(c[0].rowSpan, 2);
        EXPECT_EQ(FixedString(c[13].fontName), Sjis("游ゴシック"));
        EXPECT_EQ(FixedString(c[19].fontName), Sjis("ＭＳ Ｐゴシック"));
        EXPECT_EQ(c[13].interiorColor, 6);
        EXPECT_EQ(c[13].border, (std::array<int16_t, 6>{2, 2, -4138, 4, 0, 0}));
        EXPECT_EQ(FixedString(c[21].text), "1,234,567");
        EXPECT_EQ(FixedString(c[22].text), "2023/3/15");
        EXPECT_EQ(c[23].interiorColor, 35);
        EXPECT_EQ(c[24].rowSpan, 2);
        EXPECT_EQ(c[24].border[3], 4);
        EXPECT_EQ(c[24].textFormat, 0);
        // Column A was 88 px wide where it was made, and stays close to that.
        EXPECT_NEAR(L.columnEdge[0], 88, 16);
    }
    // Everything the three captures read is the same, but for a pixel of column width that the
    // suite's .xls export rounds away.
    for (size_t v = 1; v < models.size(); ++v) {
        SCOPED_TRACE(paths_[v]);
        const TemplateLayout& a = models[0]->layout;
        const TemplateLayout& b = models[v]->layout;
        for (int i = 0; i < a.columnCount; ++i) {
            // Widths may differ by 0.131 in width units, which covers the pixel the .xls export
            // rounds away.
            EXPECT_NEAR(a.columnWidth[i], b.columnWidth[i], 0.131) << i;
            // Edges add up the widths before them, so the tolerance grows by 1.34 per column. For
            // example, the sixth edge (i = 5) may differ by 8.04.
            EXPECT_NEAR(a.columnEdge[i], b.columnEdge[i], 1.34 * (i + 1)) << i;
        }
        for (int i = 0; i < a.rowCount; ++i) {
            EXPECT_DOUBLE_EQ(a.rowHeight[i], b.rowHeight[i]) << i;
        }
        for (int i = 0; i < a.cellCount; ++i) {
            const TemplateCell& x = models[0]->cells[i];
            const TemplateCell& y = models[v]->cells[i];
            EXPECT_EQ(FixedString(x.text), FixedString(y.text)) << i;
            EXPECT_EQ(FixedString(x.fontName), FixedString(y.fontName)) << i;
            // Vertical positions, grid position and spans must match exactly, since row heights
            // are checked to be equal. Only the horizontal edges get a tolerance.
            EXPECT_EQ((std::array{x.top, x.bottom, x.column, x.row, x.columnSpan, x.rowSpan}),
                      (std::array{y.top, y.bottom, y.column, y.row, y.columnSpan, y.rowSpan})) << i;
            // A cell's left edge carries the error of x.column + 1 column widths. For the title at
            // column 0 that is 1.34.
            EXPECT_NEAR(x.left, y.left, 1.34 * (x.column + 1)) << i;
            // The right edge carries the error of every column up to the span's end. For the
            // title, spanning all six columns, that is 8.04.
            EXPECT_NEAR(x.right, y.right, 1.34 * (x.column + x.columnSpan)) << i;
            // The int() casts give the array a single element type across the char-sized and int
            // fields.
            EXPECT_EQ((std::array{x.bold, x.wrapText, x.shrinkToFit, x.isFieldCell, int(x.fontSize), int(x.textFormat),
                                  int(x.interiorColor)}),
                      (std::array{y.bold, y.wrapText, y.shrinkToFit, y.isFieldCell, int(y.fontSize), int(y.textFormat),
                                  int(y.interiorColor)})) << i;
            EXPECT_EQ(x.border, y.border) << i;
        }
    }
}

// The aliases of the office font names reach the suite whoever runs the program: here with a
// configuration folder of its own and the system's font configuration without the aliases.
TEST(LibreOfficeFonts, AnXlsSampleKeepsItsFontNamesWithoutAnyAliasInstalled) {
    if (LibreOfficeRunner::FindProgram().empty()) GTEST_SKIP() << "no office suite installed";
    QTemporaryDir dir;
    const QString config = dir.filePath("fonts.conf");
    {
        QFile f(config);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // This private configuration reads the system font folder and keeps its cache inside the
        // temporary folder.
        QByteArray text = "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts</dir><cachedir>" +
                          dir.filePath("cache").toUtf8() + "</cachedir>\n";
        // Every system conf.d file is included except those whose name contains "quillo". Leaving
        // those out takes away the program's own aliases, so the test shows the names survive
        // without them.
        for (const QString& name : QDir("/etc/fonts/conf.d").entryList({"*.conf"}, QDir::Files, QDir::Name))
            if (!name.contains("quillo")) text += "<include ignore_missing=\"yes\">/etc/fonts/conf.d/" + name.toUtf8() + "</include>\n";
        f.write(text + "</fontconfig>\n");
    }
    // The old values are saved so they can be restored after the capture. A null QByteArray means
    // the variable was unset, and it is then removed again rather than set empty.
    const QByteArray oldConfig = qgetenv("FONTCONFIG_FILE"), oldHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("FONTCONFIG_FILE", config.toUtf8());
    // A fresh config home keeps per-user configuration out of the conversion and the capture.
    qputenv("XDG_CONFIG_HOME", dir.filePath("home").toUtf8());
    const std::string fods = test::SourceDir() + "/tests/capture/fixtures/lo_standard.fods";
    std::string xls;
    TemplateModel model;
    test::ScriptedMessenger m;
    bool captured = false;
    // Conversion errors are turned into a recorded failure instead of escaping. That way the
    // environment is always restored below, which an early return from an ASSERT would skip.
    try {
        xls = LibreOfficeRunner::Convert(fods, dir.path().toStdString(), "xls");
        LibreOfficeConverter converter;
        captured = CaptureSample(nullptr, xls, m, model, &converter);
    } catch (const LibreOfficeError& e) {
        ADD_FAILURE() << e.what();
    }
    for (const auto& [name, old] : {std::pair{"FONTCONFIG_FILE", oldConfig}, std::pair{"XDG_CONFIG_HOME", oldHome}}) {
        if (old.isNull()) qunsetenv(name);
        else qputenv(name, old);
    }
    // This is asserted only after the restore, so a failed capture does not leave the font
    // variables changed for the tests that run after it.
    ASSERT_TRUE(captured) << (m.shown.empty() ? "" : m.shown[0].text);
    // Cells 0, 13 and 19 are the title, a heading and the first tier's field. These are the same
    // three fonts checked in the fixture test above.
    EXPECT_EQ(FixedString(model.cells[0].fontName), Sjis("ＭＳ 明朝"));
    EXPECT_EQ(FixedString(model.cells[13].fontName), Sjis("游ゴシック"));
    EXPECT_EQ(FixedString(model.cells[19].fontName), Sjis("ＭＳ Ｐゴシック"));
}

}  // namespace
}  // namespace quillo
