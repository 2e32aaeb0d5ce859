// The built executable started with file names as raw bytes, the way a launcher hands over names
// unpacked from an archive made on Windows (CP932, not UTF-8), and with a FIFO among them.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct Outcome {
    int exitCode = -1;
    QStringList messages;
};

// Starts the executable with `args` as they are (QProcess would pass them through UTF-8) and the
// message log hook, so that it never waits for a click.
Outcome StartWithBytes(const std::string& exe, const QTemporaryDir& home, const std::vector<std::string>& args) {
    const std::string log = home.path().toStdString() + "/messages.log";
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "XDG_RUNTIME_DIR=" + home.path().toStdString(),
                                    "XDG_CONFIG_HOME=" + home.path().toStdString() + "/config",
                                    "QUILLO_MESSAGE_LOG=" + log, "PATH=/usr/bin:/bin"};
    std::string program = exe;
    std::vector<std::string> owned = args;
    std::vector<char*> argv{program.data()};
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    Outcome r;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return r;
    }
    int status = 0;
    for (int waited = 0; waitpid(pid, &status, WNOHANG) == 0; waited += 50) {
        if (waited > 30000) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the executable did not end";
            return r;
        }
        usleep(50000);
    }
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    QFile f(QString::fromStdString(log));
    if (f.open(QIODevice::ReadOnly)) r.messages = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    return r;
}

}  // namespace

TEST(ByteNames, AFileNamedInCp932IsFoundAndAFifoIsSkipped) {
    const QString exe = qEnvironmentVariable("QUILLO_EXE", QUILLO_BINARY_DIR "/Quillo");
    if (!QFileInfo(exe).isExecutable()) GTEST_SKIP() << "no executable at " << exe.toStdString();
    QTemporaryDir home;
    // "会員.csv" in CP932 bytes.
    const std::string csv = home.path().toStdString() + "/\x89\xEF\x88\xF5.csv";
    {
        QFile f;
        ASSERT_TRUE(f.open(fopen(csv.c_str(), "w"), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        f.write("1,2\n");
    }
    const std::string fifo = home.path().toStdString() + "/pipe.csv";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The FIFO is skipped; the CP932 file is found, so the run goes on to the template, which
    // this private home does not name.
    const Outcome r = StartWithBytes(exe.toStdString(), home, {fifo, csv});
    ASSERT_EQ(r.messages.size(), 2) << r.messages.join(" / ").toStdString();
    EXPECT_EQ(r.messages[0], QString::fromStdString("34133|64|" + fifo + "は通常のファイルではないため、読み込みません"));
    EXPECT_TRUE(r.messages[1].startsWith("34036|64|")) << r.messages[1].toStdString();
}
