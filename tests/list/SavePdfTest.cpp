// Saving a list as a PDF next to the input files: the name, the overwrite question, and an old
// file that survives every failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/Failure.h"
#include "base/StringTable.h"
#include "support/ReadOnlyFolder.h"
#include "tests/list/ListFixture.h"

namespace quillo {
namespace {

using test::ListRun;
using test::ReadAll;
using test::SmallTemplate;
using test::TempFolder;
using test::UseSettings;
using test::WriteAll;

// Converts by writing a marker with the workbook's size, or fails as the office suite can.
struct PdfDelivery : test::RecordingDelivery {
    // conversions counts each call to ConvertToPdf, so a test can show that a refused folder or a
    // missing converter stopped the run before any conversion; fail makes every call throw
    // Failure(ConversionFailed) before anything is written, and installed is what CanConvertToPdf
    // reports.
    int conversions = 0;
    bool fail = false;
    bool installed = true;
    bool CanConvertToPdf() override { return installed; }
    void ConvertToPdf(const std::string& xlsx, const std::string& pdf) override {
        ++conversions;
        if (fail) throw Failure(StringId::ConversionFailed);
        // The marker starts with "%PDF-1.7", the bytes the tests read back from the saved file,
        // and file_size needs the workbook to exist at xlsx when the conversion is called.
        std::ofstream(pdf, std::ios::binary) << "%PDF-1.7 from " << std::filesystem::file_size(xlsx);
    }
};

// Names only, in directory order; the tests compare with a single name, so the order never matters
// there.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

class SavePdfTest : public ::testing::Test {
protected:
    void SetUp() override { UseSettings({{"OutHouhou", static_cast<int>(OutputMethod::SaveAsPdf)}}); }

    // A run of the small template into `folder` under the heading 名簿.
    ListRun& NewRun() {
        // Each call destroys the previous run, so a reference from an earlier NewRun must not be
        // used after the next one; all runs share the one delivery, so its counts add up across a
        // test.
        run_ = std::make_unique<ListRun>(SmallTemplate(3), 4);
        run_->folder = folder.Folder();
        run_->heading = "名簿";
        run_->delivery = delivery;
        return *run_;
    }

    TempFolder folder;
    std::shared_ptr<PdfDelivery> delivery = std::make_shared<PdfDelivery>();
    std::unique_ptr<ListRun> run_;
};

TEST_F(SavePdfTest, PdfBesideTheInputFilesReplacesAnOldOneOnlyWhenTheUserSaysYes) {
    const auto target = folder.path / "名簿.pdf";
    ListRun& first = NewRun();
    ASSERT_TRUE(first.Run());
    // With no old file there, no question is asked at all.
    EXPECT_TRUE(first.messenger.shown.empty());
    EXPECT_EQ(ReadAll(target).substr(0, 8), "%PDF-1.7");
    EXPECT_TRUE(delivery->shows.empty());  // a saved PDF is never shown
    EXPECT_TRUE(delivery->prints.empty());

    for (int answer : {AnswerNo, AnswerYes}) {
        SCOPED_TRACE(answer);
        // An old file before each round makes the run ask the overwrite question 34013 again.
        WriteAll(target, "old");
        ListRun& run = NewRun();
        run.messenger.answers = {answer};
        ASSERT_TRUE(run.Run());
        ASSERT_EQ(run.messenger.shown.size(), 1u);
        EXPECT_EQ(run.messenger.shown[0].id, 34013);
        EXPECT_EQ(run.messenger.shown[0].prefix, target.string() + "\n");
        // "%PD" is the first three bytes of the marker written by the fake conversion.
        EXPECT_EQ(ReadAll(target).substr(0, 3), answer == AnswerNo ? "old" : "%PD");
        EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"名簿.pdf"});  // nothing half-written left
    }
}

TEST_F(SavePdfTest, FolderThatRefusesTheFileKeepsTheOldOneWithoutConverting) {
    const auto target = folder.path / "名簿.pdf";
    WriteAll(target, "old");
    test::ReadOnlyFolder readOnly(folder.path.string());
    if (!readOnly.Usable()) GTEST_SKIP() << "the folder cannot be made read-only here";
    ListRun& run = NewRun();
    ASSERT_TRUE(run.Run());
    // A folder that may not be written is said to be one, as for the workbook.
    EXPECT_EQ(run.messenger.Ids(), std::vector<int>({34013, static_cast<int>(StringId::SaveNotPermitted)}));
    // Zero conversions show the refusal is found before the workbook is converted.
    EXPECT_EQ(delivery->conversions, 0);
    EXPECT_EQ(ReadAll(target), "old");
}

TEST_F(SavePdfTest, WithoutTheConverterTheRunSaysSoBeforeAskingAboutTheOldFile) {
    const auto target = folder.path / "名簿.pdf";
    WriteAll(target, "old");
    delivery->installed = false;
    ListRun& run = NewRun();
    ASSERT_TRUE(run.Run());
    // Only the converter message is shown: the run stops before the overwrite question 34013 would
    // be asked.
    EXPECT_EQ(run.messenger.Ids(), std::vector<int>({static_cast<int>(StringId::NoLibreOfficeForPdf)}));
    EXPECT_EQ(run.messenger.shown[0].style, StyleStop);
    EXPECT_EQ(delivery->conversions, 0);
    EXPECT_EQ(ReadAll(target), "old");
}

TEST_F(SavePdfTest, FailedConversionPassesOnAndLeavesNoFileBehind) {
    const auto target = folder.path / "名簿.pdf";
    WriteAll(target, "old");
    delivery->fail = true;
    ListRun& run = NewRun();
    try {
        run.Run();
        // Reached only if Run returns normally; the catch below checks that the failure passed on
        // carries the conversion's id.
        ADD_FAILURE() << "the failed conversion did not pass on";
    } catch (const Failure& e) {
        EXPECT_EQ(e.id, StringId::ConversionFailed);
    }
    EXPECT_EQ(ReadAll(target), "old");
    // The old file is the only entry: neither a temporary workbook nor a partial PDF stays behind.
    EXPECT_EQ(Entries(folder.path), std::vector<std::string>{"名簿.pdf"});
}

}  // namespace
}  // namespace quillo
