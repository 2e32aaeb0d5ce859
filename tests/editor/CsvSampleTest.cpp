// A CSV file dropped on the editor: which dropped item is read, and what its first three lines
// give the palette.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <fstream>
#include <memory>

#include "base/Cp932.h"
#include "editor/CsvSample.h"
#include "editor/FieldPalette.h"
#include "support/ScriptedMessenger.h"

namespace quillo {
namespace {

using Kind = DroppedFile::Kind;

// ChooseDroppedFile passes over folders but takes a file only in the first position: {file,
// folder} gives OneFile, while {folder, file} and {file, other} both give MoreThanOne with an
// empty path.
TEST(CsvDrop, FoldersArePassedOverAndASecondFileIsRefused) {
    const DroppedItem file{"/d/a.csv", false}, other{"/d/b.csv", false}, folder{"/d/sub", true};
    const struct {
        std::vector<DroppedItem> items;
        Kind kind;
        std::string path;
    } cases[] = {
        {{}, Kind::Nothing, ""},
        {{folder}, Kind::Nothing, ""},
        {{folder, folder}, Kind::Nothing, ""},
        {{file}, Kind::OneFile, "/d/a.csv"},
        {{file, folder}, Kind::OneFile, "/d/a.csv"},
        {{folder, file}, Kind::MoreThanOne, ""},  // a file after the first position
        {{file, other}, Kind::MoreThanOne, ""},
    };
    // The loop runs over indices so that each failure message names the case that broke.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const DroppedFile d = ChooseDroppedFile(cases[i].items);
        EXPECT_EQ(d.kind, cases[i].kind) << i;
        EXPECT_EQ(d.path, cases[i].path) << i;
    }
}

class CsvSampleTest : public ::testing::Test {
protected:
    // Binary mode writes the bytes unchanged, so "\r\n" endings and zero bytes reach the file as
    // given; every file sits in the per-test temporary folder.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir_.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Each test reuses the same palette and messenger across reads, so it can check what a later
    // read keeps or clears of an earlier one.
    CsvSampleResult Read(const std::string& path) { return ReadCsvSample(path, *palette_, messenger_, nullptr); }
    // Field numbers are one-based here, as in the labels F1, F2; Value subtracts one to index
    // sampleValues[line].
    const std::string& Value(int line, int field) const { return palette_->sampleValues[line][field - 1]; }

    QTemporaryDir dir_;
    std::unique_ptr<FieldPalette> palette_ = std::make_unique<FieldPalette>();
    test::ScriptedMessenger messenger_;
};

// Lines of four, five and six fields give fieldCount 6. The third line splits at every comma,
// quotes included, into "x, y", an empty field, r, s and t. The fourth line has no comma, yet no
// message appears because only three lines are read.
TEST_F(CsvSampleTest, TheLastLineReadDecidesTheFieldCount) {
    ASSERT_EQ(Read(Write("a.txt", "1,2,3,4\r\na,b,c,d,e\r\n\"x,y\",,r,s,t\r\nno comma here\r\n")), CsvSampleResult::Read);
    EXPECT_EQ(palette_->fieldCount, 6);
    EXPECT_EQ(Value(0, 4), "4");
    EXPECT_EQ(Value(0, 5), "");  // the first line has four fields
    EXPECT_EQ(Value(1, 5), "e");
    EXPECT_EQ(Value(2, 1), "\"x");  // quotes are ordinary characters
    EXPECT_EQ(Value(2, 2), "y\"");
    EXPECT_EQ(Value(2, 3), "");
    EXPECT_EQ(Value(2, 6), "t");
    EXPECT_TRUE(messenger_.shown.empty());  // the fourth line is never read
}

// A single line of 150 numbers keeps only the first hundred fields, so field 100 holds "100".
TEST_F(CsvSampleTest, AtMostOneHundredFields) {
    std::string line;
    for (int i = 1; i <= 150; ++i) line += (i > 1 ? "," : "") + std::to_string(i);
    ASSERT_EQ(Read(Write("wide.csv", line + "\n")), CsvSampleResult::Read);
    EXPECT_EQ(palette_->fieldCount, 100);
    EXPECT_EQ(Value(0, 100), "100");
}

// The values must come back exactly as the CP932 encoding produced them, with no trail byte taken
// for a separator.
TEST_F(CsvSampleTest, CodePageBytesAreKeptAsTheyAre) {
    const std::string row = cp932::FromUtf8("表,ソ,青森市").value();  // trail bytes 0x5C
    ASSERT_EQ(Read(Write("cp.csv", row + "\n")), CsvSampleResult::Read);
    EXPECT_EQ(palette_->fieldCount, 3);
    EXPECT_EQ(Value(0, 1), cp932::FromUtf8("表").value());
    EXPECT_EQ(Value(0, 3), cp932::FromUtf8("青森市").value());
}

// The second file's middle line has no comma. The read fails, fieldCount drops to 0, and a single
// information-style message is shown.
TEST_F(CsvSampleTest, ALineWithoutACommaLeavesNoField) {
    ASSERT_EQ(Read(Write("a.csv", "1,2\n3,4\n")), CsvSampleResult::Read);
    EXPECT_EQ(Read(Write("b.csv", "1,2,3\nplain\n4,5\n")), CsvSampleResult::NotCommaSeparated);
    EXPECT_EQ(palette_->fieldCount, 0);
    ASSERT_EQ(messenger_.shown.size(), 1u);
    EXPECT_EQ(messenger_.shown[0].id, static_cast<int>(StringId::NotCommaSeparated));
    EXPECT_EQ(messenger_.shown[0].style, StyleInformation);
}

// A missing path and a folder both fail to open. Unlike the case with no commas, the earlier
// file's two fields stay, and one stop-style message per failure is shown, prefixed with the path
// and a newline.
TEST_F(CsvSampleTest, AFileThatCannotBeOpenedChangesNothing) {
    ASSERT_EQ(Read(Write("a.csv", "1,2\n")), CsvSampleResult::Read);
    const std::string missing = dir_.path().toStdString() + "/nowhere.csv";
    EXPECT_EQ(Read(missing), CsvSampleResult::OpenFailed);
    EXPECT_EQ(Read(dir_.path().toStdString()), CsvSampleResult::OpenFailed);  // a folder is no file
    EXPECT_EQ(palette_->fieldCount, 2);
    EXPECT_EQ(Value(0, 2), "2");
    ASSERT_EQ(messenger_.shown.size(), 2u);
    EXPECT_EQ(messenger_.shown[0].prefix, missing + "\n");
    EXPECT_EQ(messenger_.shown[0].id, static_cast<int>(StringId::OpenFailed));
    EXPECT_EQ(messenger_.shown[0].style, StyleStop);
}

TEST_F(CsvSampleTest, NothingOfAnEarlierFileStays) {
    ASSERT_EQ(Read(Write("a.csv", "a1,a2,a3\nb1,b2,b3\nc1,c2,c3\n")), CsvSampleResult::Read);
    ASSERT_EQ(Read(Write("b.csv", "x1,x2\n")), CsvSampleResult::Read);
    EXPECT_EQ(palette_->fieldCount, 2);
    EXPECT_EQ(Value(0, 1), "x1");
    EXPECT_EQ(Value(1, 1), "");  // the missing lines are empty, not the earlier file's
    EXPECT_EQ(Value(2, 2), "");
    EXPECT_EQ(palette_->sampleValues[0][2], "");
    ASSERT_EQ(Read(Write("empty.csv", "")), CsvSampleResult::Read);
    EXPECT_EQ(palette_->fieldCount, 0);  // an empty file has no fields
    EXPECT_TRUE(messenger_.shown.empty());
}

// The CP932 file has 〓 where the UTF-8 rows have 𠮷. The UTF-8 rows, read with and without the
// three leading bytes, must give the very same sampleValues as the CP932 file.
TEST_F(CsvSampleTest, Utf8FilesShowTheValuesOfTheSameFileInCp932) {
    // ヤマト ends in 0x88, a CP932 lead byte that would hide the comma after it.
    const std::string rows = "1,サトウ　ミサキ,ヤマト,青森市\r\n2,髙橋,ｹﾝ,𠮷野\r\n";
    ASSERT_EQ(Read(Write("cp.csv", cp932::FromUtf8("1,サトウ　ミサキ,ヤマト,青森市\r\n2,髙橋,ｹﾝ,〓野\r\n").value())),
              CsvSampleResult::Read);
    const auto cp932Values = palette_->sampleValues;
    // mark.size(), either 0 or 3, tells which of the two variants failed.
    for (const std::string mark : {"", "\xEF\xBB\xBF"}) {
        ASSERT_EQ(Read(Write("utf8.csv", mark + rows)), CsvSampleResult::Read) << mark.size();
        EXPECT_EQ(palette_->fieldCount, 4);
        EXPECT_EQ(palette_->sampleValues, cp932Values) << mark.size();
    }
    EXPECT_TRUE(messenger_.shown.empty());
}

// The file is ten bytes: two leading bytes, then '1', ',', '2' and '\n', each followed by a zero
// byte. The explicit length keeps the zeros, which a plain C string would stop at. The message
// prefix is the bare path, without the newline that the open-failure message adds.
TEST_F(CsvSampleTest, AUtf16FileIsRefusedAndChangesNothing) {
    ASSERT_EQ(Read(Write("a.csv", "1,2\n")), CsvSampleResult::Read);
    const std::string path = Write("unicode.txt", std::string("\xFF\xFE" "1\0,\0" "2\0\n\0", 10));
    EXPECT_EQ(Read(path), CsvSampleResult::Utf16);
    EXPECT_EQ(palette_->fieldCount, 2);
    EXPECT_EQ(Value(0, 2), "2");
    ASSERT_EQ(messenger_.shown.size(), 1u);
    EXPECT_EQ(messenger_.shown[0].id, static_cast<int>(StringId::Utf16NotRead));
    EXPECT_EQ(messenger_.shown[0].prefix, path);
}

}  // namespace
}  // namespace quillo
