// The shipped samples end to end: the applicants CSV dropped with either sample template gives
// the whole list, every applicant once in file order, numbered, municipality codes turned into
// names, on three pages; nothing of the sample's example texts is left in it.
#include <gmock/gmock.h>

#include <QFileInfo>

#include "support/ShippedSamples.h"
#include "template/TemplateFile.h"
#include "template/TemplateModel.h"
#include "workbook/XlsxReader.h"

namespace quillo::test {
namespace {

// CSV fields (0-based): 0 受付番号, 1 氏名, 2 フリガナ, 3 性別, 4 生年月日, 5 市町村コード, 6 住所,
// 7 電話番号, 8 受講講座.
constexpr int RunningNumber = -1;
// CSV field 5, the municipality code, is the one field whose cells go through the code file.
constexpr int Town = 5;

// Places one source field in a tier: its column, its row counted from the tier's first row, and a
// CSV field index or RunningNumber.
struct Slot {
    int column, rowInTier, field;  // field: a CSV field index, or RunningNumber
};

// What each sample template must hold: its page geometry, its field cells in template order with
// their sources, and its field headings as UTF-8.
struct SampleCase {
    std::string name;
    int headingRows, rowsPerTier, tiersPerPage;
    std::vector<Slot> fieldCells;  // in the order of the template's field cells
    std::vector<std::string> headings;
};

// Page arithmetic for the 35 applicants: the two-row template has 4 + 15 × 2 = 34 rows and 15
// records per page, so 15 + 15 + 5; the three-row one has 5 + 12 × 3 = 41 rows and 12 records per
// page, so 12 + 12 + 11; both give three pages.
const std::vector<SampleCase>& Cases() {
    static const std::vector<SampleCase> cases = {
        {TwoRowTemplate, 4, 2, 15,
         {{0, 0, RunningNumber}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 0, Town}, {5, 0, 7}, {6, 0, 8}, {1, 1, 1}, {4, 1, 6}},
         {"No", "フリガナ", "性別", "生年月日", "市町村", "電話番号", "受講講座", "氏名", "住所"}},
        {ThreeRowTemplate, 5, 3, 12,
         {{0, 0, RunningNumber}, {1, 0, 2}, {2, 0, 3}, {3, 0, 4}, {4, 0, 0}, {1, 1, 1}, {2, 1, 7}, {4, 1, 8}, {1, 2, Town}, {2, 2, 6}},
         {"No", "フリガナ", "性別", "生年月日", "受付番号", "氏名", "電話番号", "受講講座", "市町村", "住所"}},
    };
    return cases;
}

// Converts CP932 bytes to UTF-8 for comparison with the UTF-8 literals.
std::string Utf8(const std::string& cp932) { return cp932::ToUtf8Lossy(cp932); }

// Every name in SampleFileList must be a regular file in the program directory.
TEST(ShippedSamples, TheSixFilesLieBesideTheExecutable) {
    for (const std::string& name : SampleFileList())
        EXPECT_TRUE(QFileInfo(QString::fromStdString(ProgramDir() + name)).isFile()) << name;
}

TEST(ShippedSamples, ApplicantsAreNineFieldRecordsWhoseCodesAllConvert) {
    const auto applicants = Applicants();
    const auto codes = Municipalities();
    // Each applicant must have all nine fields, and its code in field 5 must be a key of the code
    // map; a[0], the receipt number, names the record in a failure.
    ASSERT_EQ(applicants.size(), 35u);
    for (const auto& a : applicants) {
        ASSERT_EQ(a.size(), 9u) << a[0];
        EXPECT_TRUE(codes.count(a[Town])) << a[0] << ": code " << a[Town] << " is not in the code file";
    }
    // The ten cities at least, as the program's own hint names the first.
    EXPECT_EQ(codes.at("02201"), "青森市");
    EXPECT_EQ(codes.at("02210"), "平川市");
}

TEST(ShippedSamples, TemplatesCarryTheSampleLayoutFontsAndFieldAssignment) {
    for (const SampleCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        ScriptedMessenger m;
        auto t = std::make_unique<TemplateModel>();
        // Each template is loaded from its .TLT file in the program directory; the test stops for
        // that case if loading fails.
        ASSERT_TRUE(LoadTemplate(ProgramDir() + c.name + ".TLT", *t, m));
        const TemplateLayout& L = t->layout;
        EXPECT_EQ(L.headingRows, c.headingRows);
        EXPECT_EQ(L.rowsPerTier, c.rowsPerTier);
        EXPECT_EQ(L.tiersPerPage, c.tiersPerPage);
        EXPECT_EQ(L.paperSize, 9);  // A4
        std::vector<std::string> headings;
        for (const std::string& h : t->FieldHeadings()) headings.push_back(Utf8(h));
        EXPECT_EQ(headings, c.headings);
        // The office suite's .xls kept the font names the sample was written with.
        EXPECT_EQ(Utf8(FixedString(t->cells[0].fontName)), "ＭＳ 明朝");
        // k walks the expected field cells in step with the template's field cells; cells that are
        // not field cells only have their font checked, one face for cell 0 and another for every
        // other cell.
        int k = 0;
        for (int i = 0; i < t->CellCount(); ++i) {
            const TemplateCell& cell = t->cells[i];
            if (!cell.isFieldCell) {
                EXPECT_EQ(Utf8(FixedString(cell.fontName)), i == 0 ? "ＭＳ 明朝" : "ＭＳ Ｐゴシック") << "cell " << i;
                continue;
            }
            ASSERT_LT(k, static_cast<int>(c.fieldCells.size()));
            const Slot& s = c.fieldCells[k++];
            EXPECT_EQ(cell.column, s.column);
            // A field cell sits on the first tier, so its row is the heading row count plus its
            // row within the tier; fieldNumber is the CSV index plus 1, or RunningNumberField for
            // the running number.
            EXPECT_EQ(cell.row, c.headingRows + s.rowInTier);
            EXPECT_EQ(cell.fieldNumber, s.field == RunningNumber ? RunningNumberField : s.field + 1);
            // Only the Town cell has code conversion switched on, and its code file path must end
            // in the shipped municipality code file name.
            EXPECT_EQ(cell.codeConversion != 0, s.field == Town);
            if (s.field == Town) {
                EXPECT_EQ(QFileInfo(QString::fromStdString(Utf8(FixedString(cell.codeFilePath)))).fileName().toStdString(),
                          MunicipalityCodes);
            }
        }
        // Every expected field cell was matched, none left over.
        EXPECT_EQ(k, static_cast<int>(c.fieldCells.size()));
    }
}

class SampleListRun : public SampleWorld {};

// Run returns the page count through the pointer; a clean run shows no message and stores the
// count and pages as the last result.
TEST_F(SampleListRun, EitherTemplateGivesTheWholeListOnThreePages) {
    const auto applicants = Applicants();
    const auto codes = Municipalities();
    const int records = static_cast<int>(applicants.size());
    for (const SampleCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        int pages = 0;
        ASSERT_EQ(Run(c.name, &pages), BatchEnd::Generated);
        EXPECT_TRUE(messenger.shown.empty()) << messenger.shown.front().text;
        EXPECT_EQ(pages, 3);
        EXPECT_EQ(settings::LastCountAndPages.Read(), "35 件、3 ページ");

        const WorkbookModel list = ReadXlsxFile(SavedList("受講希望者"));
        // Cells beyond the rows or columns that were read count as empty text, so blank slots
        // compare equal to an empty want.
        auto text = [&](int row, int column) -> std::string {
            if (row >= static_cast<int>(list.rows.size()) || column >= static_cast<int>(list.rows[row].size())) return "";
            return list.rows[row][column].text;
        };
        const int rowsPerPage = c.headingRows + c.tiersPerPage * c.rowsPerTier;
        for (int p = 0; p < pages; ++p) EXPECT_EQ(text(p * rowsPerPage, 0), "講習受講希望者一覧表") << "page " << p + 1;
        // i covers every tier slot on every page, including the slots after the last record, which
        // must be empty; for the three-row template, i = 13 is page 1, tier 1, so top = 41 + 5 + 3
        // = 49.
        for (int i = 0; i < c.tiersPerPage * pages; ++i) {
            const int top = (i / c.tiersPerPage) * rowsPerPage + c.headingRows + (i % c.tiersPerPage) * c.rowsPerTier;
            for (const Slot& s : c.fieldCells) {
                std::string want;
                if (i < records) {
                    // The running number is i + 1, the Town field is the name its code maps to,
                    // and any other field is copied from the CSV as it is.
                    want = s.field == RunningNumber ? std::to_string(i + 1)
                           : s.field == Town        ? codes.at(applicants[i][Town])
                                                    : applicants[i][s.field];
                }
                EXPECT_EQ(text(top + s.rowInTier, s.column), want) << "record " << i + 1 << " column " << s.column;
            }
        }
        // No cell may still hold the sample's example name.
        for (const auto& row : list.rows)
            for (const auto& cell : row) EXPECT_EQ(cell.text.find("青森　花子"), std::string::npos) << "an example text was left";
        // Removing the saved list lets the next template write its own file instead of finding
        // this one.
        ASSERT_TRUE(QFile::remove(QString::fromStdString(SavedList("受講希望者"))));
    }
}

}  // namespace
}  // namespace quillo::test
