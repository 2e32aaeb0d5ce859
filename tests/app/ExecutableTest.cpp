// Runs the built executable the way the launcher does, with the message log hook so that it
// never waits for a click.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "app/Startup.h"
#include "support/DeadProcess.h"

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

    QString LogPath() const { return home_.path() + "/messages.log"; }

    QStringList Messages() const {
        QFile f(LogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    }

    void Launch(QProcess& p, const QStringList& args) {
        QFile::remove(LogPath());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", runtime_.path());
        env.insert("XDG_CONFIG_HOME", home_.path() + "/config");
        env.insert("QUILLO_MESSAGE_LOG", LogPath());
        p.setProcessEnvironment(env);
        p.start(exe_, args);
    }

    Outcome Start(const QStringList& args) {
        QProcess p;
        Launch(p, args);
        Outcome r;
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished(5000);
            ADD_FAILURE() << "the executable did not end";
            return r;
        }
        r.exitCode = p.exitCode();
        r.messages = Messages();
        return r;
    }

    // Starts the executable without files, with the template folder `folder` stored, and waits
    // until it has shown `count` messages (the settings window then waits for the user); the
    // process is ended by the test. The messages shown by then.
    QStringList StartSettings(const QString& folder, int count) {
        QDir().mkpath(home_.path() + "/config/Vantorel");
        QFile conf(home_.path() + "/config/Vantorel/Quillo.conf");
        EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("[Setting]\nTemplateFolder=" + folder.toUtf8() + "/\n");
        conf.close();
        QProcess p;
        Launch(p, {});
        QStringList shown;
        for (int waited = 0; waited < 30000 && shown.size() < count; waited += 100) {
            if (p.waitForFinished(100)) break;
            shown = Messages();
        }
        EXPECT_EQ(p.state(), QProcess::Running) << "the settings window stays open";
        p.kill();
        p.waitForFinished(5000);
        return Messages();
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
    // Without a holder the same start goes on to the settings window, which sends a user
    // without templates to template management.
    QTemporaryDir empty;
    const QStringList shown = StartSettings(empty.path(), 1);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith("34036|64|")) << shown[0].toStdString();
}

TEST_F(Executable, AStaleLockIsTakenOverAndAMissingFileEndsTheRun) {
    const qint64 deadPid = quillo::test::DeadProcessId();
    ASSERT_GT(deadPid, 0);
    QFile lock(LockPath());
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\nQuillo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();

    const QString missing = home_.path() + "/会員 名簿.csv";
    const Outcome r = Start({missing});
    EXPECT_EQ(r.messages, QStringList{"34023|64|" + missing + "が見つかりません"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(LockPath())) << "released at exit";
}

// Installed, the command on the PATH is a link named "quillo" to the program. The name of the
// settings file and of the lock come from the real file name, and the program folder (taken as
// the template folder at a first start, when it can be written) from the real path.
TEST_F(Executable, ALinkUnderAnotherNameKeepsTheProgramsNameAndFolder) {
    const QString real = QFileInfo(exe_).canonicalFilePath();
    ASSERT_TRUE(QDir().mkpath(home_.path() + "/bin"));
    exe_ = home_.path() + "/bin/quillo";
    ASSERT_TRUE(QFile::link(real, exe_));

    QProcess p;
    Launch(p, {});
    const QString conf = home_.path() + "/config/Vantorel/Quillo.conf";
    QString stored;
    bool locked = false;
    for (int waited = 0; waited < 30000 && stored.isEmpty(); waited += 100) {
        if (p.waitForFinished(100)) break;
        locked = locked || QFileInfo::exists(LockPath());
        QFile f(conf);
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                if (line.startsWith("TemplateFolder=")) stored = QString::fromUtf8(line.mid(15));
    }
    EXPECT_EQ(p.state(), QProcess::Running) << "the settings window stays open";
    p.kill();
    p.waitForFinished(5000);
    EXPECT_TRUE(locked) << "no lock named after the real file";
    EXPECT_EQ(stored.toStdString(), (QFileInfo(real).absolutePath() + "/").toStdString());
    EXPECT_FALSE(QFileInfo::exists(home_.path() + "/config/Vantorel/quillo.conf"));
    EXPECT_EQ(Messages(), QStringList());
}
