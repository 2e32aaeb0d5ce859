/*
 * Tests how a run starts. TakeInputFiles turns argument entries into at most twenty full paths and
 * shows notices. SplitOutputFolderAndHeading and PrepareStart derive the output folder and heading
 * and choose Batch, Settings or End. InstanceLockPath and TakeInstanceLock place and guard the
 * single-instance lock. The tests build real files in a QTemporaryDir through Files and record
 * every shown message in a ScriptedMessenger, so each case checks message ids, styles and texts as
 * well as results. The notice ids seen are 34022 beyond twenty entries, 34023 for a missing entry
 * and 34133 for an entry that is not a regular file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "base/Cp932.h"
#include "base/ProgramPaths.h"
#include "base/RunFolder.h"
#include "app/Startup.h"
#include "support/ScriptedMessenger.h"
#include "support/DeadProcess.h"
#include "support/Sjis.h"

using namespace quillo;
using quillo::test::ScriptedMessenger;

namespace {

using test::Sjis;

// Real files in one temporary folder that lives as long as the Files object; each file holds the
// same two-column line, since the tests only depend on the files existing.
struct Files {
    QTemporaryDir dir;
    // The path is joined as folder + '/' + name with no conversion, so names with spaces or
    // non-ASCII characters reach the file system as given.
    std::string Make(const std::string& name) {
        const std::string path = dir.path().toStdString() + "/" + name;
        QFile f(QString::fromStdString(path));
        f.open(QIODevice::WriteOnly);
        f.write("a,b\n");
        return path;
    }
    // Names f0.csv up to f(n-1).csv in order, so a prefix of the result can be compared directly
    // with the accepted list.
    std::vector<std::string> Many(int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back(Make("f" + std::to_string(i) + ".csv"));
        return v;
    }
};

}  // namespace

TEST(InputFiles, AtMostTwentyWithOneNoticeWhenMoreFollow) {
    Files fx;
    const auto all = fx.Many(22);
    // Each n takes a prefix of the same 22 files: 1, 19 and 20 pass whole and silently, while 21
    // and 22 are cut to the first 20 with a single 34022 notice, not one per extra file.
    for (int n : {1, 19, 20, 21, 22}) {
        ScriptedMessenger m;
        std::vector<std::string> files;
        std::vector<std::string> args(all.begin(), all.begin() + n);
        ASSERT_TRUE(TakeInputFiles(args, files, m)) << n;
        EXPECT_EQ(files, std::vector<std::string>(all.begin(), all.begin() + std::min(n, 20))) << n;
        if (n > 20) {
            ASSERT_EQ(m.Ids(), std::vector<int>{34022}) << n;
            EXPECT_EQ(m.shown[0].style, 64);
            EXPECT_EQ(m.shown[0].prefix, "");
        } else {
            EXPECT_TRUE(m.shown.empty()) << n;
        }
    }
}

TEST(InputFiles, QuotesAreRemovedAndTheFirstEmptyEntryEndsTheList) {
    Files fx;
    const std::string a = fx.Make("名簿 2024.csv");
    const std::string b = fx.Make("b.csv");
    ScriptedMessenger m;
    std::vector<std::string> files;
    // An entry after the empty one would not even exist: it is never looked at.
    ASSERT_TRUE(TakeInputFiles({"\"" + a + "\"", b, "", "/nonexistent/x.csv"}, files, m));
    EXPECT_EQ(files, (std::vector<std::string>{a, b}));
    // The quoted empty entry unquotes to "", so the list ends before a; files held a and b
    // beforehand and must come back empty, so the call replaces rather than appends.
    ASSERT_TRUE(TakeInputFiles({"\"\"", a}, files, m));
    EXPECT_TRUE(files.empty());
    // A relative path (typed on a command line) becomes the full path the rest expects.
    const QString saved = QDir::currentPath();
    // The current folder is restored before the assertion, because a failing ASSERT returns at
    // once and would leave later tests running inside this temporary folder.
    QDir::setCurrent(fx.dir.path());
    const bool ok = TakeInputFiles({"b.csv"}, files, m);
    QDir::setCurrent(saved);
    ASSERT_TRUE(ok);
    EXPECT_EQ(files, std::vector<std::string>{b});
    EXPECT_TRUE(m.shown.empty());
}

TEST(InputFiles, AMissingEntryStopsEverythingAndAFolderPasses) {
    Files fx;
    const std::string a = fx.Make("a.csv");
    const std::string missing = fx.dir.path().toStdString() + "/会員.csv";
    ScriptedMessenger m;
    std::vector<std::string> files;
    // One missing entry fails the whole call and empties files, even though a before it and c.csv
    // after it both exist.
    EXPECT_FALSE(TakeInputFiles({a, missing, fx.Make("c.csv")}, files, m));
    EXPECT_TRUE(files.empty());
    ASSERT_EQ(m.Ids(), std::vector<int>{34023});
    EXPECT_EQ(m.shown[0].style, 64);
    EXPECT_EQ(m.shown[0].text, missing + "が見つかりません");

    ScriptedMessenger m2;
    // A folder entry is kept as an input like a file, with no notice.
    ASSERT_TRUE(TakeInputFiles({fx.dir.path().toStdString(), a}, files, m2));
    EXPECT_EQ(files.size(), 2u);
    EXPECT_TRUE(m2.shown.empty());

    // 21 entries with a missing one: the limit notice comes first, then the run ends.
    auto many = fx.Many(21);
    // The missing entry sits within the first twenty, yet both notices must appear, in the order
    // 34022 then 34023.
    many[3] = missing;
    ScriptedMessenger m3;
    EXPECT_FALSE(TakeInputFiles(many, files, m3));
    EXPECT_EQ(m3.Ids(), (std::vector<int>{34022, 34023}));
}

TEST(InputFiles, NamesAreBytesThatReachTheFileSystemUnchanged) {
    // A folder and a file named in CP932, as archives made on Windows unpack them: not UTF-8.
    Files fx;
    // Sjis gives CP932 bytes; mkdir and ofstream receive these std::string bytes as they are,
    // never re-encoded to UTF-8.
    const std::string folder = fx.dir.path().toStdString() + "/" + Sjis("名簿");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    const std::string csv = folder + "/" + Sjis("会員.csv");
    {
        std::ofstream(csv) << "a,b\n";
    }
    ScriptedMessenger m;
    std::vector<std::string> files;
    ASSERT_TRUE(TakeInputFiles({csv}, files, m));
    EXPECT_EQ(files, std::vector<std::string>{csv});
    EXPECT_TRUE(m.shown.empty());

    // The list goes next to the file; the default heading is shown decoded.
    const StartPlan plan = PrepareStart({csv}, "/opt/quillo/bin/Quillo", m);
    EXPECT_EQ(plan.mode, StartMode::Batch);
    // The heading comes back decoded to UTF-8 while outputFolder keeps the raw CP932 bytes and
    // ends with '/'.
    EXPECT_EQ(plan.input.heading, "会員");
    EXPECT_EQ(plan.input.outputFolder, folder + "/");

    // A missing name of that kind is reported decoded.
    const std::string missing = folder + "/" + Sjis("無い.csv");
    EXPECT_FALSE(TakeInputFiles({missing}, files, m));
    ASSERT_EQ(m.Ids(), std::vector<int>{34023});
    EXPECT_EQ(m.shown[0].text, fx.dir.path().toStdString() + "/名簿/無い.csvが見つかりません");
}

TEST(InputFiles, AFifoOrDeviceIsSkippedWithANoticeAndNeverRead) {
    Files fx;
    const std::string fifo = fx.dir.path().toStdString() + "/pipe.csv";
    // A FIFO has no writer here, so opening it for reading would block; the call returning at all
    // shows it was judged by type without being opened.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string a = fx.Make("a.csv");
    ScriptedMessenger m;
    std::vector<std::string> files;
    ASSERT_TRUE(TakeInputFiles({fifo, a, "/dev/zero"}, files, m));
    EXPECT_EQ(files, std::vector<std::string>{a});
    // One 34133 notice per rejected entry, the FIFO first, then /dev/zero; unlike a missing entry,
    // these are skipped and the call still succeeds.
    ASSERT_EQ(m.Ids(), (std::vector<int>{34133, 34133}));
    EXPECT_EQ(m.shown[0].text, fifo + "は通常のファイルではないため、読み込みません");
    EXPECT_EQ(m.shown[1].style, 64);

    // Nothing left to read: the run ends rather than opening the settings.
    ScriptedMessenger m2;
    EXPECT_EQ(PrepareStart({fifo}, "/opt/quillo/bin/Quillo", m2).mode, StartMode::End);
    EXPECT_EQ(m2.Ids(), std::vector<int>{34133});
}

TEST(InputFiles, OutputFolderAndDefaultHeadingComeFromTheFirstFile) {
    // Folder runs up to the last '/', heading is the file name before its last '.':
    // "/data/会員名簿.2024.csv" gives "/data/" and "会員名簿.2024"; a name without a dot, or a dot only in
    // the folder part ("/a.b/c"), gives an empty heading, as does ".csv"; a bare name gives an
    // empty folder.
    const struct {
        const char* path;
        const char* folder;
        const char* heading;
    } cases[] = {
        {"/data/会員名簿.2024.csv", "/data/", "会員名簿.2024"},
        {"/data/会員名簿", "/data/", ""},
        {"会員.csv", "", "会員"},
        {"/a.b/c", "/a.b/", ""},
        {"/data/.csv", "/data/", ""},
        {"/x/y/名簿 一覧.txt", "/x/y/", "名簿 一覧"},
    };
    for (const auto& c : cases) {
        // Both outputs start as "stale", so every case also proves they are overwritten, even when
        // the result is empty.
        std::string folder = "stale", heading = "stale";
        SplitOutputFolderAndHeading(c.path, folder, heading);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(heading, c.heading) << c.path;
    }
}

TEST(Startup, ChoosesTheModeAndTakesTheRunsValues) {
    Files fx;
    const std::string first = fx.Make("会員名簿.2024.csv");
    const std::string second = fx.Make("b.csv");
    {
        ScriptedMessenger m;
        const StartPlan plan = PrepareStart({first, second}, "/opt/quillo/bin/Quillo", m);
        EXPECT_EQ(plan.mode, StartMode::Batch);
        EXPECT_EQ(plan.input.heading, "会員名簿.2024");
        EXPECT_EQ(plan.input.files, (std::vector<std::string>{first, second}));
        EXPECT_EQ(plan.input.outputFolder, fx.dir.path().toStdString() + "/");
        // programFolder is the executable path up to and including its last '/'.
        EXPECT_EQ(plan.programFolder, "/opt/quillo/bin/");
        EXPECT_TRUE(m.shown.empty());
    }
    {
        ScriptedMessenger m;
        // No arguments, or a single empty one, opens the settings; a missing second file ends the
        // run with 34023 even though the first exists.
        EXPECT_EQ(PrepareStart({}, "/opt/quillo/bin/Quillo", m).mode, StartMode::Settings);
        EXPECT_EQ(PrepareStart({""}, "/opt/quillo/bin/Quillo", m).mode, StartMode::Settings);
        EXPECT_EQ(PrepareStart({first, "/no/such.csv"}, "/opt/quillo/bin/Quillo", m).mode, StartMode::End);
        EXPECT_EQ(m.Ids(), std::vector<int>{34023});
    }
}

TEST(InstanceLock, TheRuntimeFolderElseTheUsersSessionFolderElseOneLockPerUserInTheTemporaryFolder) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    EXPECT_EQ(InstanceLockPath(QStringLiteral("Quillo")), runtime.path() + QStringLiteral("/Quillo.lock"));
    qunsetenv("XDG_RUNTIME_DIR");
    const QString session = QStringLiteral("/run/user/%1").arg(::getuid());
    // The expectation follows the same fallback: /run/user/<uid> when it is a writable folder,
    // otherwise a uid-named lock in the system temporary folder, so the test holds on machines
    // with or without a session folder.
    const QString expected = QFileInfo(session).isDir() && QFileInfo(session).isWritable()
                                 ? session + QStringLiteral("/Quillo.lock")
                                 : QString::fromStdString(SystemTempFolder()) + QStringLiteral("/Quillo-%1.lock").arg(::getuid());
    EXPECT_EQ(InstanceLockPath(QStringLiteral("Quillo")), expected);
    qputenv("XDG_RUNTIME_DIR", saved);
}

TEST(InstanceLock, SecondHolderIsRefusedAndADeadHoldersLockIsTakenOver) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/Quillo.lock";
    {
        // first holds the lock until the end of the block; a second take on the same path while it
        // is held must return a false value.
        auto first = TakeInstanceLock(path);
        ASSERT_TRUE(first);
        EXPECT_FALSE(TakeInstanceLock(path));
    }
    EXPECT_TRUE(TakeInstanceLock(path)) << "released with its holder";

    // A lock file left behind by a process that no longer runs.
    const qint64 deadPid = test::DeadProcessId();
    ASSERT_GT(deadPid, 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file names a process id that no longer runs and this machine's host name, so the
    // existing file must not block a new holder.
    f.write(QByteArray::number(deadPid) + "\nQuillo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    f.close();
    EXPECT_TRUE(TakeInstanceLock(path));
}
