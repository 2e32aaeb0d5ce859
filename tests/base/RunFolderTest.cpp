// The private temporary folder of a process: made closed to others, used for every temporary file,
// removed at the end; the folders of processes that died are found by their free lock and removed,
// and nothing else is touched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/ExitCleanup.h"
#include "base/RunFolder.h"
#include "support/TempFolder.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;

// A run folder as a process makes it; `lockFd` >= 0 keeps its owner alive.
fs::path MakeRunFolder(const fs::path& parent, const std::string& name, bool withOwner, int* lockFd = nullptr) {
    const fs::path folder = parent / name;
    fs::create_directory(folder);
    fs::create_directories(folder / "quillo-lo-1-x" / "tmp");
    test::TempFolder::WriteAt(folder / "quillo-lo-1-x" / "tmp" / "lu123.tmp", "x");
    if (withOwner) {
        const int fd = ::open((folder / ".owner").c_str(), O_RDWR | O_CREAT, 0600);
        if (lockFd) {
            ::flock(fd, LOCK_EX);
            *lockFd = fd;
        } else {
            ::close(fd);
        }
    }
    return folder;
}

class ScopedTmpdir {
public:
    explicit ScopedTmpdir(const std::string& value) {
        if (const char* v = std::getenv("TMPDIR")) saved_ = v, had_ = true;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    ~ScopedTmpdir() {
        if (had_)
            ::setenv("TMPDIR", saved_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::string saved_;
    bool had_ = false;
};

TEST(RunFolder, OnlyTheFoldersOfEndedProcessesOfThisUserAreRemoved) {
    test::TempFolder parent;
    int liveLock = -1;
    const fs::path live = MakeRunFolder(parent.path, "quillo-run-live01", true, &liveLock);
    const fs::path dead = MakeRunFolder(parent.path, "quillo-run-dead01", true);
    // Being made by a process that has not taken its lock yet.
    const fs::path starting = MakeRunFolder(parent.path, "quillo-run-new001", false);
    const fs::path other = MakeRunFolder(parent.path, "quillo-other", true);
    // A link of that name is never followed into what it names.
    const fs::path target = MakeRunFolder(parent.path, "elsewhere", true);
    fs::create_directory_symlink(target, parent.path / "quillo-run-link01");

    EXPECT_EQ(RemoveAbandonedRunFolders(parent.path.string()), 1);
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live / "quillo-lo-1-x" / "tmp" / "lu123.tmp"));
    EXPECT_TRUE(fs::exists(starting));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(target / "quillo-lo-1-x" / "tmp" / "lu123.tmp"));

    ::close(liveLock);  // the owner ends
    EXPECT_EQ(RemoveAbandonedRunFolders(parent.path.string()), 1);
    EXPECT_FALSE(fs::exists(live));
}

TEST(RunFolder, TheScopesFolderIsPrivateHoldsTheTemporaryFilesAndGoesAtTheEnd) {
    test::TempFolder parent;
    const ScopedTmpdir tmpdir(parent.path.string());
    const fs::path abandoned = MakeRunFolder(parent.path, "quillo-run-old001", true);
    std::string path;
    {
        const RunFolderScope scope;
        path = scope.Path();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(fs::path(path).parent_path(), parent.path);
        EXPECT_FALSE(fs::exists(abandoned)) << "a start removes what a killed run left";
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(TempFolder(), path);
        // Its own folder is not taken for an abandoned one.
        EXPECT_EQ(RemoveAbandonedRunFolders(parent.path.string()), 0);
        test::TempFolder::WriteAt(fs::path(path) / "list.xlsx", "names");
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(TempFolder(), parent.path.string());
}

TEST(RunFolder, TheTreeRemovalLeavesWhatALinkInsideNames) {
    test::TempFolder parent;
    const fs::path outside = parent.path / "outside";
    fs::create_directory(outside);
    test::TempFolder::WriteAt(outside / "keep.csv", "data");
    const fs::path tree = parent.path / "tree";
    fs::create_directories(tree / "a" / "b" / "c");
    for (int i = 0; i < 300; ++i) test::TempFolder::WriteAt(tree / "a" / ("f" + std::to_string(i)), "x");
    fs::create_directory_symlink(outside, tree / "a" / "b" / "link");
    EXPECT_TRUE(exit_cleanup::RemoveTree(tree.c_str()));
    EXPECT_FALSE(fs::exists(tree));
    EXPECT_TRUE(fs::exists(outside / "keep.csv"));
    EXPECT_TRUE(exit_cleanup::RemoveTree(tree.c_str())) << "nothing there is nothing left";
}

}  // namespace
}  // namespace quillo
