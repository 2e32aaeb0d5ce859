// A command-line run ended by SIGTERM or SIGINT, at whatever step it is, leaves nothing of itself:
// no temporary folder or file (its own or the office suite's), no half-written list beside the CSV
// files, no office process; and at no moment while it works can another user read any of it.
// A run killed outright cannot clean up: the next start does.
#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QThread>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "app/ExecutableWorld.h"
#include "support/FileBytes.h"
#include "support/OfficeSockets.h"

namespace quillo {
namespace {

namespace fs = std::filesystem;
using test::OfficeSockets;
using test::OfficeSocketsLeftSince;

bool OthersMayRead(const fs::path& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & 0077) != 0;  // a path gone meanwhile is fine
}

// What another user could reach in the temporary folder: only the run's own folders are there,
// closed to them (the list and the office suite's files inside are out of their reach).
std::vector<std::string> OpenToOthers(const fs::path& tmp) {
    std::vector<std::string> open;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(tmp, ec))
        if (!e.is_directory(ec) || e.is_symlink(ec) || OthersMayRead(e.path())) open.push_back(e.path().string());
    return open;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec)) names.push_back(e.path().string());
    return names;
}

// Processes whose command line names `text`: what the run started and may have left running.
std::vector<std::string> ProcessesNaming(const std::string& text) {
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        std::ifstream f(e.path() / "cmdline", std::ios::binary);
        std::string cmd((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        if (cmd.find(text) != std::string::npos) found.push_back(e.path().filename().string());
    }
    return found;
}

class SignalStopTest : public test::ExecutableWorld {
protected:
    QTemporaryDir tmp;

    void SetUp() override {
        ExecutableWorld::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(tmp.isValid());
        // Many records, so that every step takes a while.
        const QByteArray one = test::ReadFile(Csv());
        ASSERT_FALSE(one.isEmpty());
        test::WriteFile(Csv(), one.repeated(300));  // 10,500 records
        Settings({{"TblMax", 20000}});
    }

    QProcessEnvironment Env() const {
        QProcessEnvironment env = Environment(false);
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        return env;
    }

    fs::path Tmp() const { return tmp.path().toStdString(); }
    fs::path DataFolder() const { return fs::path(Csv().toStdString()).parent_path(); }

    // Starts `quillo --run`, waits until `moment` says the step has come (polling, and checking
    // at each look that nothing is open to others), sends `sig` and waits for the end. A moment
    // given by time alone may come after a fast run has ended (`mayMiss`): nothing is then
    // stopped. A run that was about to end may still end by itself with its list saved: only the
    // half-written file must never stay.
    // Returns whether the signal ended it.
    bool StopAt(const QString& output, int sig, const std::function<bool()>& moment, bool mayMiss = false) {
        QProcess p;
        p.setProcessEnvironment(Env());
        p.start(exe, {QStringLiteral("--run"), QStringLiteral("--output"), output, Csv()});
        const std::vector<std::string> socketsBefore = OfficeSockets();
        EXPECT_TRUE(p.waitForStarted());
        QElapsedTimer clock;
        clock.start();
        bool reached = false;
        while (p.state() == QProcess::Running && clock.elapsed() < 60000) {
            EXPECT_EQ(OpenToOthers(Tmp()), std::vector<std::string>{});
            // The list half written beside the CSV files.
            for (const auto& e : fs::directory_iterator(DataFolder()))
                if (e.path().filename().string().front() == '.') {
                    EXPECT_FALSE(OthersMayRead(e.path())) << e.path();
                }
            if (moment()) {
                reached = true;
                break;
            }
            QThread::msleep(2);
        }
        if (!reached && mayMiss) {
            p.waitForFinished(60000);
            fs::remove(DataFolder() / "受講希望者.xlsx");
            return false;
        }
        EXPECT_TRUE(reached) << "the run ended before the moment came: " << p.readAllStandardError().toStdString();
        if (!reached) return false;
        ::kill(static_cast<pid_t>(p.processId()), sig);
        EXPECT_TRUE(p.waitForFinished(10000));
        // Ended by the signal, as without a handler, or it had just ended by itself.
        const bool signalled = p.exitStatus() == QProcess::CrashExit;
        if (!signalled) {
            EXPECT_EQ(p.exitCode(), 0);
        }
        // What is left: nothing in the temporary folder, no office process, and beside the CSV
        // nothing half-written (a list only when the run had finished).
        EXPECT_EQ(Entries(Tmp()), std::vector<std::string>{});
        EXPECT_EQ(ProcessesNaming(tmp.path().toStdString()), std::vector<std::string>{});
        EXPECT_EQ(OfficeSocketsLeftSince(socketsBefore), std::vector<std::string>{})
            << "the office suite puts its socket in /tmp whatever TMPDIR says";
        for (const auto& e : fs::directory_iterator(DataFolder())) EXPECT_NE(e.path().filename().string().front(), '.');
        fs::remove(DataFolder() / "受講希望者.xlsx");
        fs::remove(DataFolder() / "受講希望者.pdf");
        return signalled;
    }

    bool RunFolderMade() const {
        for (const auto& e : fs::directory_iterator(Tmp()))
            if (e.path().filename().string().rfind("quillo-run-", 0) == 0) return true;
        return false;
    }
    // The run's folder with its owner file: from here on the folder is the run's, locked by it.
    // (Killed between making the folder and its owner file, a run leaves a folder the next start
    // cannot tell from one being made; it is cleared once it is a minute old.)
    bool RunFolderOwned() const {
        for (const auto& e : fs::directory_iterator(Tmp()))
            if (e.path().filename().string().rfind("quillo-run-", 0) == 0 && fs::exists(e.path() / ".owner")) return true;
        return false;
    }
    bool HalfWrittenList() const {
        for (const auto& e : fs::directory_iterator(DataFolder()))
            if (e.path().filename().string().front() == '.') return true;
        return false;
    }
    // The office suite converting: its own temporary files exist in the run's folder.
    bool OfficeConverting() const {
        std::error_code ec;
        for (const auto& e : fs::recursive_directory_iterator(Tmp(), ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("lu", 0) == 0 && name.size() > 4 && name.substr(name.size() - 4) == ".tmp") return true;
        }
        return false;
    }
};

TEST_F(SignalStopTest, TermAndIntWhileReadingBuildingSavingOrConvertingLeaveNothing) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        {
            SCOPED_TRACE("reading");
            EXPECT_TRUE(StopAt(QStringLiteral("save"), sig, [&] { return RunFolderMade(); })) << "ended by the signal, as without a handler";
        }
        for (int ms : {20, 60, 120}) {
            SCOPED_TRACE("some way in: " + std::to_string(ms) + " ms");
            QElapsedTimer since;
            StopAt(
                QStringLiteral("save"), sig,
                [&] {
                    if (!since.isValid() && RunFolderMade()) since.start();
                    return since.isValid() && since.elapsed() >= ms;
                },
                true);
        }
        {
            SCOPED_TRACE("saving");
            StopAt(QStringLiteral("save"), sig, [&] { return HalfWrittenList(); });
        }
        if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) continue;
        SCOPED_TRACE("converting");
        StopAt(QStringLiteral("pdf"), sig, [&] { return OfficeConverting(); });
    }
}

TEST_F(SignalStopTest, ARunKilledOutrightIsClearedByTheNextStart) {
    QProcess p;
    p.setProcessEnvironment(Env());
    p.start(exe, {QStringLiteral("--run"), QStringLiteral("--output"), QStringLiteral("save"), Csv()});
    ASSERT_TRUE(p.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    while (!RunFolderOwned() && p.state() == QProcess::Running && clock.elapsed() < 30000) QThread::msleep(2);
    ASSERT_TRUE(RunFolderOwned());
    p.kill();  // SIGKILL: no handler runs
    ASSERT_TRUE(p.waitForFinished(10000));
    ASSERT_TRUE(RunFolderMade()) << "left behind, as a killed process must";

    QProcess next;
    next.setProcessEnvironment(Env());
    next.start(exe, {QStringLiteral("--version")});
    ASSERT_TRUE(next.waitForFinished(30000));
    EXPECT_EQ(next.exitCode(), 0);
    EXPECT_EQ(Entries(Tmp()), std::vector<std::string>{});
}

}  // namespace
}  // namespace quillo
