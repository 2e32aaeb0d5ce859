// CSV and code files in UTF-8 (with or without the byte-order mark) beside CP932 ones: every
// run is compared, count, messages and every slot, with the same data read from CP932 files by
// the straightforward reference reader.
#include <gtest/gtest.h>

#include <QString>

#include "base/Cp932.h"
#include "data/CsvReader.h"
#include "data/IntakeFixture.h"
#include "data/LiteralIntake.h"
#include "data/RecordTable.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedMessenger.h"

namespace quillo {
namespace {

using test::MakeTemplate;
using test::RecordingProgress;
using test::ScriptedMessenger;
using test::TempFolder;

enum class Enc { Cp932, Utf8, Utf8Mark, Utf16 };

// The bytes of a file holding text (given in UTF-8) in encoding enc.
std::string Encode(const std::string& text, Enc enc) {
    switch (enc) {
        case Enc::Cp932: return cp932::FromUtf8(text).value();
        case Enc::Utf8: return text;
        case Enc::Utf8Mark: return "\xEF\xBB\xBF" + text;
        case Enc::Utf16: {
            const QString s = QString::fromStdString(text);
            return "\xFF\xFE" + std::string(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        }
    }
    return {};
}

// A file of the run under test and the file the reference run reads in its place.
struct FilePair {
    std::string tested, reference;
};
FilePair As(Enc enc, const std::string& text) { return {Encode(text, enc), Encode(text, Enc::Cp932)}; }
FilePair Raw(const std::string& bytes) { return {bytes, bytes}; }

// "ヤマト" ends in the byte 0x88, a CP932 lead byte: read as CP932, the UTF-8 bytes hide the comma
// that follows it. Half-width kana, 髙 (an extended kanji), ～ and a quoted comma are in it too.
const std::string Applicants =
    "1,サトウ　ミサキ,佐藤　美咲,02201,青森市中央1-2-3\r\n"
    "2,ヤマト,髙橋　健,02202,弘前市ﾄﾐﾀ 4～5\r\n"
    "\r\n"
    "no comma here\r\n"
    "3,ソウ,山本　表,99999,\"八戸市,1丁目\"\r\n";
const std::string MoreApplicants = "4,ミサキ,伊藤　咲,02202,むつ市\n5,ケン,①　健,02201,三沢市";
const std::string Codes = "02201,青森市\r\n02202,弘前市\r\n";

// Fields 1-6 (6 is missing), field 4 through the code file, the running number.
TemplateModel ApplicantTemplate(const std::string& codeFile) {
    return MakeTemplate({{1, ""}, {2, ""}, {3, ""}, {4, codeFile}, {5, ""}, {6, ""}, {RunningNumberField, ""}});
}

struct Result {
    int count = 0;
    bool counted = false, read = false;
    RecordTable table;
    ScriptedMessenger messenger;
};

// Counts and reads the files of `folder` as a run does.
void Intake(const std::vector<std::string>& files, const TemplateModel& model, const std::string& folder, int max,
            Result& run) {
    InputEncodings encodings;
    run.counted = CountRecords(files, max, run.messenger, nullptr, run.count, encodings);
    run.table = RecordTable(run.count);
    RecordingProgress progress;
    ReadState state;
    if (run.counted) run.read = ReadRecords(files, encodings, model, run.table, progress, run.messenger, folder, state);
}

TEST(Utf8Intake, EveryEncodingGivesTheListOfTheSameDataInCp932) {
    const struct {
        const char* name;
        std::vector<FilePair> files;
        FilePair codes;
        int max = 1000;
    } cases[] = {
        {"CP932", {As(Enc::Cp932, Applicants)}, As(Enc::Cp932, Codes)},
        {"UTF-8 with the mark", {As(Enc::Utf8Mark, Applicants)}, As(Enc::Cp932, Codes)},
        {"UTF-8 without the mark", {As(Enc::Utf8, Applicants)}, As(Enc::Cp932, Codes)},
        {"plain ASCII", {As(Enc::Utf8, "1,abc,,02201\n2,\"x,y\"\n")}, As(Enc::Cp932, Codes)},
        {"UTF-8 and CP932 files in one run", {As(Enc::Utf8Mark, Applicants), As(Enc::Cp932, MoreApplicants),
                                              As(Enc::Utf8, MoreApplicants)}, As(Enc::Cp932, Codes)},
        {"UTF-8 code file", {As(Enc::Cp932, Applicants)}, As(Enc::Utf8, Codes)},
        {"UTF-8 code file with the mark", {As(Enc::Utf8, Applicants)}, As(Enc::Utf8Mark, Codes)},
        {"UTF-8 up to the record limit", {As(Enc::Utf8, Applicants), As(Enc::Utf8, MoreApplicants)},
         As(Enc::Cp932, Codes), 4},
        {"UTF-8 until a CP932 line: all CP932", {Raw("1,サトウ,x\n" + Encode("2,サトウ,y\n", Enc::Cp932))},
         As(Enc::Cp932, Codes)},
        {"neither UTF-8 nor CP932: read as CP932", {Raw("1,\x81,\xFF\xFE,x\n\x80\xE3\x83,\x88,y\n\xFC\n")},
         As(Enc::Cp932, Codes)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tested, reference;
        std::vector<std::string> testedFiles, referenceFiles;
        for (size_t i = 0; i < c.files.size(); ++i) {
            const std::string name = "in" + std::to_string(i) + ".csv";
            testedFiles.push_back(tested.Write(name, c.files[i].tested));
            referenceFiles.push_back(reference.Write(name, c.files[i].reference));
        }
        const auto testedModel = ApplicantTemplate(tested.Write("codes.csv", c.codes.tested));
        const auto referenceModel = ApplicantTemplate(reference.Write("codes.csv", c.codes.reference));

        Result run;
        Intake(testedFiles, testedModel, tested.Folder(), c.max, run);
        ASSERT_TRUE(run.read);
        // The reference: the CP932 files counted, then read the long way.
        Result expected;
        InputEncodings encodings;
        ASSERT_TRUE(CountRecords(referenceFiles, c.max, expected.messenger, nullptr, expected.count, encodings));
        expected.table = RecordTable(expected.count);
        literal::CodeState st{reference.Folder()};
        literal::ReadRecords(referenceFiles, referenceModel, expected.table, st);

        EXPECT_EQ(run.count, expected.count);
        EXPECT_EQ(run.messenger.Ids(), expected.messenger.Ids());  // no field-count question, no 〓
        for (int r = 0; r < expected.count; ++r)
            for (int k = 0; k < SlotsPerRecord; ++k)
                ASSERT_EQ(run.table.Slot(r, k), expected.table.Slot(r, k)) << "record " << r << " slot " << k;
    }
}

TEST(Utf8Intake, SpreadsheetFilesKeepTheirFieldsInUtf8) {
    // What the reference comparison rests on, in plain words: the UTF-8 record of ヤマト has five
    // fields and its name is the CP932 text.
    TempFolder dir;
    Result run;
    Intake({dir.Write("a.csv", Encode(Applicants, Enc::Utf8Mark))}, ApplicantTemplate(""), dir.Folder(), 1000, run);
    ASSERT_TRUE(run.read);
    // Only the quoted comma of record 3 makes a field more: the UTF-8 name hides no comma.
    ASSERT_EQ(run.messenger.Ids(), (std::vector<int>{34027}));
    EXPECT_EQ(run.messenger.shown[0].prefix, "[5 ～ 6] ");
    EXPECT_EQ(run.count, 3);
    EXPECT_EQ(run.table.Slot(0, 0), "1");  // no byte-order mark in the first field
    EXPECT_EQ(run.table.Slot(1, 1), Encode("ヤマト", Enc::Cp932));
    EXPECT_EQ(run.table.Slot(1, 4), Encode("弘前市ﾄﾐﾀ 4～5", Enc::Cp932));
    EXPECT_EQ(run.table.Slot(2, 4), "\"" + Encode("八戸市", Enc::Cp932));
}

TEST(Utf8Intake, CharactersWithoutCp932FormAreToldOnceAndBecomeGetaMarks) {
    TempFolder dir;
    const std::vector<std::string> files = {dir.Write("名簿.csv", "1,𠮷野,x\nskipped 😀 line\n2,ok,😀\n"),
                                            dir.Write("b.csv", Encode("3,佐藤,y\n", Enc::Cp932))};
    const std::string codes = dir.Write("codes.csv", "y,𠮷田\n");
    const auto model = MakeTemplate({{2, ""}, {3, codes}});
    for (const int answer : {AnswerYes, AnswerNo}) {
        SCOPED_TRACE(answer);
        Result run;
        run.messenger.answers = {answer};
        Intake(files, model, dir.Folder(), 1000, run);
        EXPECT_EQ(run.read, answer == AnswerYes);
        ASSERT_EQ(run.messenger.Ids(), (std::vector<int>{34140}));
        EXPECT_EQ(run.messenger.shown[0].style, StyleYesNoQuestion);
        // Three characters: the line without a comma is no record and counts for nothing.
        EXPECT_EQ(run.messenger.shown[0].prefix,
                  "3 文字\n　名簿.csv 1行目「𠮷」(U+20BB7)\n　codes.csv 1行目「𠮷」(U+20BB7)\n　名簿.csv 3行目「😀」(U+1F600)\n\n");
        EXPECT_EQ(run.table.Slot(0, 0), Encode("〓野", Enc::Cp932));
        EXPECT_EQ(run.table.Slot(1, 1), Encode("〓", Enc::Cp932));
        EXPECT_EQ(run.table.Slot(2, 1), Encode("〓田", Enc::Cp932));
    }
}

TEST(Utf8Intake, TheQuestionNamesTheFirstPlacesAndCountsAll) {
    TempFolder dir;
    std::string text;
    for (int i = 1; i <= 8; ++i) text += "😀" + std::to_string(i) + ",한\n";
    Result run;
    Intake({dir.Write("a.csv", text)}, MakeTemplate({{1, ""}}), dir.Folder(), 1000, run);
    ASSERT_TRUE(run.read);
    ASSERT_EQ(run.messenger.shown.size(), 1u);
    EXPECT_EQ(run.messenger.shown[0].prefix,
              "16 文字\n　a.csv 1行目「😀」(U+1F600)\n　a.csv 1行目「한」(U+D55C)\n　a.csv 2行目「😀」(U+1F600)\n　a.csv 2行目「한」(U+D55C)\n"
              "　a.csv 3行目「😀」(U+1F600)\n　…\n\n");
}

TEST(Utf8Intake, Utf16FilesAreToldOnceAndSkipped) {
    TempFolder dir;
    const std::string utf16 = dir.Write("unicode.txt", Encode(Applicants, Enc::Utf16));
    const std::string big = dir.Write("big.txt", std::string("\xFE\xFF\x00\x31\x00,", 6));
    const std::string cp = dir.Write("b.csv", Encode(MoreApplicants, Enc::Cp932));
    Result run;
    Intake({utf16, big, cp}, ApplicantTemplate(""), dir.Folder(), 1000, run);
    ASSERT_TRUE(run.read);
    EXPECT_EQ(run.count, 2);
    EXPECT_EQ(run.table.Slot(0, 1), Encode("ミサキ", Enc::Cp932));
    ASSERT_EQ(run.messenger.Ids(), (std::vector<int>{34141, 34141}));  // in the counting pass only
    EXPECT_EQ(run.messenger.shown[0].prefix, utf16);
    EXPECT_EQ(run.messenger.shown[1].prefix, big);
    EXPECT_EQ(run.messenger.shown[0].style, StyleStop);

    Result alone;
    Intake({utf16}, ApplicantTemplate(""), dir.Folder(), 1000, alone);
    EXPECT_FALSE(alone.counted);
    EXPECT_EQ(alone.messenger.Ids(), (std::vector<int>{34141, 34028}));
}

TEST(Utf8Intake, AUtf16CodeFileIsToldLikeAMissingOne) {
    TempFolder dir;
    const std::string codes = dir.Write("codes.txt", Encode(Codes, Enc::Utf16));
    Result run;
    Intake({dir.Write("a.csv", "02201,x\n")}, MakeTemplate({{1, codes}, {1, codes}}), dir.Folder(), 1000, run);
    ASSERT_TRUE(run.read);
    ASSERT_EQ(run.messenger.Ids(), (std::vector<int>{34141}));
    EXPECT_EQ(run.messenger.shown[0].prefix, codes);
    EXPECT_EQ(run.table.Slot(0, 0), "02201");
}

}  // namespace
}  // namespace quillo
