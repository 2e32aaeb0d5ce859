// Files replaced only when complete: the permissions the new file gets, and what an unfinished
// replacement leaves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/FileReplacement.h"
#include "support/TempFolder.h"

namespace quillo {
namespace {

mode_t ModeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The temporary file's mode while it is written, 0 when there was none.
mode_t g_modeWhileWritten = 0;

bool Replace(const std::string& target, const std::string& bytes) {
    FileReplacement file(target);
    g_modeWhileWritten = file.Created() ? ModeOf(file.TemporaryPath()) : 0;
    return file.Created() && file.WriteAll(bytes.data(), bytes.size()) && file.Commit();
}

// A new file is readable by others as the user's umask allows, like any file a program makes; a
// replaced file keeps the permissions it had. Until it is complete, it is its owner's alone.
TEST(FileReplacement, NewFilesTakeTheUmaskAndReplacedFilesKeepTheirMode) {
    test::TempFolder folder;
    const mode_t saved = ::umask(027);
    const std::string fresh = folder.Folder() + "new.xlsx";
    EXPECT_TRUE(Replace(fresh, "new"));
    EXPECT_EQ(g_modeWhileWritten, 0600u);
    EXPECT_EQ(ModeOf(fresh), 0640u);

    const std::string kept = folder.Write("kept.TLT", "old");
    ASSERT_EQ(::chmod(kept.c_str(), 0604), 0);
    EXPECT_TRUE(Replace(kept, "new"));
    EXPECT_EQ(g_modeWhileWritten, 0600u);
    EXPECT_EQ(ModeOf(kept), 0604u);
    ::umask(saved);

    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new");
}

TEST(FileReplacement, AnUncommittedReplacementLeavesTheTargetAndNoTemporaryFile) {
    test::TempFolder folder;
    const std::string target = folder.Write("list.xlsx", "old");
    {
        FileReplacement file(target);
        ASSERT_TRUE(file.Created());
        EXPECT_TRUE(file.WriteAll("new", 3));
    }
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.path)) ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace quillo
