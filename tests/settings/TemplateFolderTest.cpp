// The template folder's write test, its change and the sample copies, and the values the
// settings window reads and stores.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "base/AppName.h"
#include "base/ProgramPaths.h"
#include "base/Settings.h"
#include "settings/TemplateFolder.h"
#include "settings/WindowSettings.h"
#include "support/FileBytes.h"
#include "support/PrivateConfigHome.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedMessenger.h"

namespace quillo {
namespace {

using test::ReadFile;
using test::WriteFile;

// Computed once when the test program starts; each fixture's SetUp asserts it first, so a test
// stops before ClearSettings builds a path from an empty config home.
const bool kConfigHomeSet = !test::PrivateConfigHome().empty();

// Opens the INI file kept under the private config home, removes every key and syncs, so each test
// starts with no stored values and reads through settings:: see only what the test itself wrote.
void ClearSettings() {
    QSettings s(QString::fromStdString(test::PrivateConfigHome()) + "/Vantorel/" + ApplicationName() + ".conf",
                QSettings::IniFormat);
    s.clear();
    s.sync();
}

// Each test gets a fresh temporary folder and a ScriptedMessenger, whose shown list the tests read
// to check which messages were given and in what style.
class TemplateFolderTest : public ::testing::Test {
protected:
    // The config home check comes before ClearSettings, and the folder check before any test uses
    // Folder().
    void SetUp() override {
        ASSERT_TRUE(kConfigHomeSet);
        ASSERT_TRUE(dir.isValid());
        ClearSettings();
    }
    // The temporary folder with a trailing '/', the form in which stored folders are compared.
    std::string Folder() const { return dir.path().toStdString() + "/"; }

    QTemporaryDir dir;
    test::ScriptedMessenger messenger;
};

TEST_F(TemplateFolderTest, WriteProbeLeavesNothingBehindAndNeverTouchesAnExistingTemp) {
    EXPECT_TRUE(CanWriteFolder(Folder()));
    EXPECT_TRUE(CanWriteFolder(dir.path().toStdString()));  // without its final '/'
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});

    // A file of the user's named "temp" is planted so the probe is checked to neither overwrite
    // nor remove it, and to leave no other entry beside it.
    WriteFile(dir.path() + "/temp", "the user's own file");
    EXPECT_TRUE(CanWriteFolder(Folder()));
    EXPECT_EQ(ReadFile(dir.path() + "/temp"), "the user's own file");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"temp"});

    // A missing subfolder and an empty path are both refused.
    EXPECT_FALSE(CanWriteFolder(Folder() + "missing/"));
    EXPECT_FALSE(CanWriteFolder(""));
    test::ReadOnlyFolder readOnly(dir.path().toStdString());
    // Where ReadOnlyFolder cannot make the folder refuse new files, the rest of the test is
    // skipped rather than failed.
    if (!readOnly.Usable()) GTEST_SKIP() << "this machine cannot make a folder refuse new files";
    EXPECT_FALSE(CanWriteFolder(Folder()));
    EXPECT_EQ(ReadFile(dir.path() + "/temp"), "the user's own file");
}

TEST_F(TemplateFolderTest, AStoredFolderIsUsedUntestedAndARefusedChangeKeepsIt) {
    ProgramPaths paths{Folder(), {}};
    settings::TemplateFolder.Write("/no/such/folder/");
    // A stored folder is returned as it is even though it does not exist, and nothing is told.
    paths.templateFolder = LoadTemplateFolder(paths.programFolder, messenger, nullptr);
    EXPECT_EQ(paths.templateFolder, "/no/such/folder/");
    EXPECT_TRUE(messenger.shown.empty());

    // An empty choice is Cancelled; a missing folder is NotWritable with one stop-styled message,
    // and neither the shown path nor the stored setting changes.
    EXPECT_EQ(ChangeTemplateFolder("", paths, messenger, nullptr), FolderChange::Cancelled);
    EXPECT_EQ(ChangeTemplateFolder(Folder() + "gone", paths, messenger, nullptr), FolderChange::NotWritable);
    EXPECT_EQ(messenger.Ids(), std::vector<int>{static_cast<int>(StringId::FolderNotWritable)});
    EXPECT_EQ(messenger.shown[0].style, StyleStop);
    EXPECT_EQ(paths.templateFolder, "/no/such/folder/");
    EXPECT_EQ(settings::TemplateFolder.Read(), "/no/such/folder/");

    // The program folder itself: taken, with its '/', and given no copies of what it holds.
    WriteFile(dir.path() + "/受講希望者.csv", "x");
    // Given without its trailing '/', the folder is stored with one; the folder still holds only
    // the csv file, so no samples were copied into it.
    EXPECT_EQ(ChangeTemplateFolder(dir.path().toStdString(), paths, messenger, nullptr), FolderChange::Changed);
    EXPECT_EQ(settings::TemplateFolder.Read(), Folder());
    EXPECT_EQ(paths.templateFolder, Folder());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"受講希望者.csv"});
}

// A folder that cannot hold templates is told with its cause and "変更(&H)" as the way out.
TEST_F(TemplateFolderTest, AnUnusableFolderIsToldWithItsCause) {
    // A plain file, so that a path which exists but is not a folder is one of the cases.
    WriteFile(dir.path() + "/file", "not a folder");
    const struct {
        std::string folder;
        int id;  // 0: nothing told
        std::string prefix;
    } cases[] = {
        {"", static_cast<int>(StringId::NoTemplateFolder), ""},
        {Folder() + "gone/", static_cast<int>(StringId::FolderGoneChooseAnother), Folder() + "gone/\n"},
        {Folder() + "file", static_cast<int>(StringId::FolderGoneChooseAnother), Folder() + "file\n"},
        {Folder(), 0, ""},
    };
    // For every case, TellFolderUnusable returns whether a message was given, and FolderGone is
    // true only for the missing folder and the plain file; their message carries the path and a
    // newline as its prefix.
    for (const auto& c : cases) {
        messenger.shown.clear();
        EXPECT_EQ(TellFolderUnusable(c.folder, messenger, nullptr), c.id != 0) << c.folder;
        EXPECT_EQ(FolderGone(c.folder), c.id == static_cast<int>(StringId::FolderGoneChooseAnother)) << c.folder;
        if (c.id == 0) {
            EXPECT_TRUE(messenger.shown.empty()) << c.folder;
            continue;
        }
        ASSERT_EQ(messenger.shown.size(), 1u) << c.folder;
        EXPECT_EQ(messenger.shown[0].id, c.id) << c.folder;
        EXPECT_EQ(messenger.shown[0].prefix, c.prefix) << c.folder;
        EXPECT_EQ(messenger.shown[0].style, StyleInformation) << c.folder;
    }
}

TEST_F(TemplateFolderTest, OpeningTheFolderNeedsTheFolderAndAFileManager) {
    std::vector<std::string> opened;
    // The comma expression records the path and then yields true, standing in for a file manager
    // that opened it.
    const auto open = [&](const std::string& f) { return opened.push_back(f), true; };
    // An empty or missing folder gives one information message, the path, a newline and fixed
    // text, and the opener is never called.
    for (const std::string& folder : {std::string(), Folder() + "gone/"}) {
        messenger.shown.clear();
        EXPECT_FALSE(ShowTemplateFolder(folder, messenger, nullptr, open));
        ASSERT_EQ(messenger.shown.size(), 1u);
        EXPECT_EQ(messenger.shown[0].text, folder + "\n保存場所(パス)が存在しません");
        EXPECT_EQ(messenger.shown[0].style, StyleInformation);
    }
    EXPECT_TRUE(opened.empty());

    messenger.shown.clear();
    EXPECT_TRUE(ShowTemplateFolder(Folder(), messenger, nullptr, open));
    EXPECT_EQ(opened, std::vector<std::string>{Folder()});
    EXPECT_TRUE(messenger.shown.empty());
    // An opener that returns false is reported as FileManagerFailed.
    EXPECT_FALSE(ShowTemplateFolder(Folder(), messenger, nullptr, [](const std::string&) { return false; }));
    EXPECT_EQ(messenger.Ids(), std::vector<int>{static_cast<int>(StringId::FileManagerFailed)});
}

// SpinPosition takes the low 16 bits as a signed value, then clamps it to [low, high]: 65536 + 5
// gives 5; -1 stays -1 and becomes 1; 1000 in 1..999 becomes 999.
TEST(WindowSettings, SpinPositionsTakeTheLow16BitsWithinTheirRange) {
    const struct {
        int32_t stored;
        int low, high, position;
    } cases[] = {
        {1, 1, 999, 1},          {999, 1, 999, 999},        {0, 1, 999, 1},
        {1000, 1, 999, 999},     {65536 + 5, 1, 999, 5},    {-1, 1, 999, 1},
        {5000, 1000, 10000, 5000}, {65536 + 5000, 1000, 10000, 5000}, {500, 1000, 10000, 1000},
        {40000, 1000, 10000, 1000},  // 0x9C40 is negative as 16 bits
    };
    for (const auto& c : cases) EXPECT_EQ(SpinPosition(c.stored, c.low, c.high), c.position) << c.stored;
}

// Matching is on the whole name, ignoring letter case, and full-width letters fold too; "ABC" does
// not match "ＡＢＣ". An empty name picks index 0, and an empty list gives -1.
TEST(WindowSettings, PreselectionMatchesWholeNamesWhateverTheLetterCase) {
    const std::vector<std::string> names = {"AB", "A", "ＡＢＣ"};
    EXPECT_EQ(PreselectedTemplate(names, ""), 0);
    EXPECT_EQ(PreselectedTemplate(names, "a"), 1);
    EXPECT_EQ(PreselectedTemplate(names, "Ab"), 0);
    EXPECT_EQ(PreselectedTemplate(names, "ａｂｃ"), 2);
    EXPECT_EQ(PreselectedTemplate(names, "ABC"), -1);
    EXPECT_EQ(PreselectedTemplate(names, "A "), -1);
    EXPECT_EQ(PreselectedTemplate({}, ""), -1);
}

// For every full width from 300 to 2000, widening the narrow width comes back within 2 pixels, and
// the narrow width stays under full * 294 / 414 + 1; for 803 that bound is 570 + 1 = 571.
TEST(WindowSettings, NotesPanelWidthsReturnToTheNarrowWidth) {
    for (int full = 300; full <= 2000; ++full) {
        const int narrow = NarrowWidth(full);
        EXPECT_LE(std::abs(WideWidth(narrow) - full), 2) << full;
        EXPECT_LT(narrow, full * 294 / 414 + 1) << "the panel's border stays outside: " << full;
    }
    // Truncated, not rounded: 570.13 and 802.82.
    EXPECT_EQ(NarrowWidth(803), 570);
    EXPECT_EQ(WideWidth(570), 802);
}

}  // namespace
}  // namespace quillo
