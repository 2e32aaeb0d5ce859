// A whole run in-process on UTF-8 files: the list saved from UTF-8 CSV and code files is the list
// of the same files in CP932, and a character CP932 cannot hold either makes its 〓 in the list
// (answered yes) or ends the run with nothing written (answered no).
#include <gtest/gtest.h>

#include <QFileInfo>

#include "batch/BatchFixture.h"
#include "batch/BatchRun.h"
#include "support/RecordingProgress.h"

namespace quillo::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const std::string Members = "佐藤　ヤマト,02\r\n髙橋,01\r\n\r\nｽｽﾞｷ～,03\r\n";
const std::string Codes = "01,青森市\r\n02,弘前市\r\n03,八戸市\r\n";

class Utf8Run : public BatchWorld {
protected:
    RecordingProgress progress;

    BatchEnd RunWithHeading(const std::string& heading) {
        BatchHooks h;
        h.confirmHeading = [heading](std::string& shown, int) {
            shown = heading;
            return HeadingGoOn;
        };
        BatchEnd refused = BatchEnd::Generated;
        const std::optional<ListRequest> request = Request(std::move(h), heading, &refused);
        if (!request) return refused;
        return BatchRun(messenger, progress, *request).Run();
    }

    void Input(const std::string& rel, const std::string& bytes) {
        WriteFile(rel, bytes);
        input.files = {Path(rel)};
    }
};

TEST_F(Utf8Run, Utf8CsvAndCodeFileGiveTheListOfTheCp932Files) {
    Input("data/sjis.csv", Sjis(Members));
    ASSERT_EQ(RunWithHeading("sjis"), BatchEnd::Generated);
    const Rows expected = ReadList("data/sjis.xlsx");
    ASSERT_EQ(expected.size(), 5u);  // two pages: heading and two tiers, heading and one tier
    EXPECT_EQ(expected[1], (std::vector<std::string>{"1", "佐藤　ヤマト", "弘前市"}));

    WriteFile("tpl/codes.csv", Codes);  // the code file in UTF-8 now
    Input("data/utf8.csv", "\xEF\xBB\xBF" + Members);
    ASSERT_EQ(RunWithHeading("utf8"), BatchEnd::Generated);
    EXPECT_EQ(ReadList("data/utf8.xlsx"), expected);
    EXPECT_TRUE(messenger.shown.empty());
}

TEST_F(Utf8Run, ACharacterWithoutCp932FormIsAskedAbout) {
    Input("data/members.csv", "𠮷田,01\r\n鈴木,02\r\n");
    messenger.answers = {AnswerNo};
    EXPECT_EQ(RunWithHeading("no"), BatchEnd::ReadFailed);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("data/no.xlsx"))));
    EXPECT_EQ(Last("DspCntPage"), "<none>");

    messenger.answers = {AnswerYes};
    EXPECT_EQ(RunWithHeading("yes"), BatchEnd::Generated);
    const Rows rows = ReadList("data/yes.xlsx");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "〓田", "青森市"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"2", "鈴木", "弘前市"}));
    ASSERT_EQ(messenger.Ids(), (std::vector<int>{34140, 34140}));
    EXPECT_EQ(messenger.shown[1].prefix, "1 文字\n　members.csv 1行目「𠮷」(U+20BB7)\n\n");
}

}  // namespace
}  // namespace quillo::test
