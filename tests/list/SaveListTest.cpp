// Saving a list: the overwrite question, and failures that must leave an existing file alone.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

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

size_t EntriesIn(const std::filesystem::path& folder) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

class SaveListTest : public ::testing::Test {
protected:
    void SetUp() override { UseSettings({{"OutHouhou", 1}}); }
    TempFolder folder;
};

TEST_F(SaveListTest, ExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    const auto target = folder.path / "名簿.xlsx";
    for (int answer : {AnswerNo, AnswerYes}) {
        SCOPED_TRACE(answer);
        WriteAll(target, "old");
        ListRun run(SmallTemplate(3), 4);
        run.folder = folder.Folder();
        run.heading = "名簿";
        run.messenger.answers = {answer};
        ASSERT_TRUE(run.Run());
        ASSERT_EQ(run.messenger.shown.size(), 1u);
        EXPECT_EQ(run.messenger.shown[0].id, 34013);
        EXPECT_EQ(run.messenger.shown[0].prefix, target.string() + "\n");
        EXPECT_EQ(run.messenger.shown[0].style, 36);
        const std::string content = ReadAll(target);
        if (answer == AnswerNo)
            EXPECT_EQ(content, "old");
        else
            EXPECT_EQ(content.substr(0, 2), "PK");  // a new workbook
        EXPECT_EQ(EntriesIn(folder.path), 1u);     // no temporary file left behind
        EXPECT_TRUE(run.delivery->shows.empty());
        // Only a list actually saved is announced (on the desktop), by its full name.
        EXPECT_EQ(run.saved, answer == AnswerYes ? std::vector<std::string>{target.string()} : std::vector<std::string>{});
    }
}

// Failures of the file system, made without permissions (tests run as root): a name one byte
// short of the limit leaves no room for the temporary name beside it; a file-size limit makes
// the writing itself fail half-way.
TEST_F(SaveListTest, FailedWriteKeepsTheOldFileAndSays34068) {
    struct Case {
        const char* name;
        std::string heading;
        rlim_t sizeLimit;  // 0: none
    };
    const Case cases[] = {
        {"temporary name too long", std::string(250, 'a'), 0},
        {"write cut short", "list", 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto target = folder.path / (c.heading + ".xlsx");
        WriteAll(target, "old");
        ListRun run(SmallTemplate(3), 30);
        run.folder = folder.Folder();
        run.heading = c.heading;
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        if (c.sizeLimit) {
            rlimit limited = saved;
            limited.rlim_cur = c.sizeLimit;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        const bool ok = run.Run();
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
        ASSERT_TRUE(ok);
        EXPECT_EQ(run.messenger.Ids(), (std::vector<int>{34013, 34068}));
        EXPECT_EQ(run.messenger.shown.back().style, 16);
        EXPECT_EQ(ReadAll(target), "old");
        EXPECT_EQ(EntriesIn(folder.path), 1u);
        EXPECT_TRUE(run.saved.empty()) << "a failed save is not announced";
        std::filesystem::remove(target);
    }
}

// A folder the user may not write to is named as the cause, not a full disk.
TEST_F(SaveListTest, FolderWithoutWritePermissionSaysSo) {
    ListRun run(SmallTemplate(3), 2);
    run.folder = folder.Folder();
    run.heading = "名簿";
    test::ReadOnlyFolder readOnly(folder.path.string());
    if (!readOnly.Usable()) GTEST_SKIP() << "cannot make a folder read-only here";
    ASSERT_TRUE(run.Run());
    EXPECT_EQ(run.messenger.Ids(), std::vector<int>{static_cast<int>(StringId::SaveNotPermitted)});
    EXPECT_EQ(run.messenger.shown.at(0).style, StyleStop);
    EXPECT_EQ(run.messenger.shown.at(0).prefix, folder.Folder() + "\n");  // the folder is named
    EXPECT_EQ(EntriesIn(folder.path), 0u);
}

// In a window the built list is not lost: the user is offered another place, as often as it is
// refused, until it is saved or they decline.
TEST_F(SaveListTest, ARefusedSaveOffersAnotherPlace) {
    test::TempFolder elsewhere;
    const std::string refusedText = StringText(StringId::SaveNotPermitted);
    const struct {
        const char* name;
        std::vector<int> answers;
        std::vector<std::string> choices;  // what the file dialog gives, in turn
        bool saved;
    } cases[] = {
        {"saved elsewhere", {AnswerYes}, {elsewhere.Folder() + "別名.xlsx"}, true},
        {"declined", {AnswerNo}, {}, false},
        {"file dialog cancelled", {AnswerYes}, {""}, false},
        {"refused twice, then saved", {AnswerYes, AnswerYes}, {folder.Folder() + "again.xlsx", elsewhere.Folder() + "別名.xlsx"}, true},
    };
    test::ReadOnlyFolder readOnly(folder.path.string());
    if (!readOnly.Usable()) GTEST_SKIP() << "cannot make a folder read-only here";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(elsewhere.path / "別名.xlsx");
        ListRun run(SmallTemplate(3), 2);
        run.folder = folder.Folder();
        run.heading = "名簿";
        run.messenger.answers.assign(c.answers.begin(), c.answers.end());
        std::vector<std::string> asked;
        size_t next = 0;
        run.chooseOtherFile = [&](const std::string& refused) {
            asked.push_back(refused);
            return next < c.choices.size() ? c.choices[next++] : std::string();
        };
        ASSERT_TRUE(run.Run());
        const std::vector<int> offered(c.answers.size(), static_cast<int>(StringId::SaveElsewhere));
        EXPECT_EQ(run.messenger.Ids(), offered);
        EXPECT_EQ(run.messenger.shown.at(0).prefix, folder.Folder() + "\n" + refusedText + "\n\n");
        EXPECT_EQ(run.messenger.shown.at(0).style, StyleYesNoQuestion);
        if (!asked.empty()) {
            EXPECT_EQ(asked.front(), folder.Folder() + "名簿.xlsx");
        }
        EXPECT_EQ(std::filesystem::exists(elsewhere.path / "別名.xlsx"), c.saved);
        EXPECT_EQ(run.saved, c.saved ? std::vector<std::string>{elsewhere.Folder() + "別名.xlsx"} : std::vector<std::string>{});
        EXPECT_EQ(EntriesIn(folder.path), 0u);
    }
}

TEST_F(SaveListTest, HeadingThatIsNoFileNameIsRefused) {
    std::filesystem::create_directory(folder.path / "sub");
    for (const char* heading : {"sub/x", "..", ""}) {
        SCOPED_TRACE(heading);
        ListRun run(SmallTemplate(3), 2);
        run.folder = folder.Folder();
        run.heading = heading;
        ASSERT_TRUE(run.Run());
        EXPECT_EQ(run.messenger.Ids(), std::vector<int>{34068});
        EXPECT_TRUE(std::filesystem::is_empty(folder.path / "sub"));
        EXPECT_EQ(EntriesIn(folder.path), 1u);
    }
}

// The system's reason picks the message: no permission or a read-only place is said so; any
// other refusal is taken for a full disk or quota.
TEST_F(SaveListTest, RefusalsByTheirReason) {
    const std::pair<int, StringId> cases[] = {
        {EACCES, StringId::SaveNotPermitted}, {EPERM, StringId::SaveNotPermitted}, {EROFS, StringId::SaveNotPermitted},
        {ENOSPC, StringId::SaveNoSpace},      {EDQUOT, StringId::SaveNoSpace},     {EIO, StringId::SaveNoSpace},
        {ENAMETOOLONG, StringId::SaveNoSpace},
    };
    for (const auto& [error, id] : cases) EXPECT_EQ(SaveRefusal(error), id) << error;
}

}  // namespace
}  // namespace quillo
