// Runs the built executable the way the launcher does, with the message log hook so that it
// never waits for a click.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "app/Startup.h"

namespace {

struct Outcome {
    int exitCode = -1;
    QStringList messages;
};

class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        exe_ = qEnvironmentVariable("QUILLO_EXE", QUILLO_BINARY_DIR "/Quillo");
        if (!QFileInfo(exe_).isExecutable()) GTEST_SKIP() << "no executable at " << exe_.toStdString();
        ASSERT_TRUE(home_.isValid() && runtime_.isValid());
    }

    QString LockPath() const { return runtime_.path() + "/Quillo.lock"; }

    Outcome Start(const QStringList& args) {
        const QString log = home_.path() + "/messages.log";
        QFile::remove(log);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/config");
        env.insert("QUILLO_MESSAGE_LOG", log);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(exe_, args);
        Outcome r;
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished(5000);
            ADD_FAILURE() << "the executable did not end";
            return r;
        }
        r.exitCode = p.exitCode();
        QFile f(log);
        if (f.open(QIODevice::ReadOnly)) r.messages = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        return r;
    }

    QString exe_;
    QTemporaryDir home_, runtime_;
};

}  // namespace

TEST_F(Executable, ASecondInstanceIsRefusedWhileTheFirstHoldsTheLock) {
    const QString csv = home_.path() + "/a.csv";
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("1,2\n");
    f.close();
    {
        auto first = quillo::TakeInstanceLock(LockPath());  // stands for the running first instance
        ASSERT_TRUE(first);
        for (const QStringList& args : {QStringList{csv}, QStringList{}}) {
            const Outcome r = Start(args);
            EXPECT_EQ(r.messages, QStringList{"34019|16|既に起動しています"});
            EXPECT_EQ(r.exitCode, 1);
        }
        EXPECT_TRUE(QFileInfo::exists(LockPath())) << "the first holder's lock stays";
    }
    // Without a holder the same start goes on to the mode's own work.
    const Outcome r = Start({});
    ASSERT_EQ(r.messages.size(), 1);
    EXPECT_TRUE(r.messages[0].startsWith("34080|64|")) << r.messages[0].toStdString();
}

TEST_F(Executable, AStaleLockIsTakenOverAndAMissingFileEndsTheRun) {
    QProcess gone;
    gone.start("/bin/true", {});
    ASSERT_TRUE(gone.waitForFinished(10000));
    QFile lock(LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(gone.processId() ? gone.processId() : 999999) + "\nQuillo\n" +
               QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    const QString missing = home_.path() + "/会員 名簿.csv";
    const Outcome r = Start({missing});
    EXPECT_EQ(r.messages, QStringList{"34023|64|" + missing + "が見つかりません"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(LockPath())) << "released at exit";
}
