#pragma once
// The real executable in a private world: its own settings (the shipped sample templates, the
// header and footer with page numbers), its own runtime folder for the instance lock, and the
// applicants CSV in a data folder. Runs are made without any display or session bus unless a
// test asks for the offscreen platform of the windowed run.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QVariant>
#include <QTemporaryDir>

#include <map>
#include <string>

#include "support/ShippedSamples.h"

namespace quillo::test {

// The text of one page of a PDF in the order it was written: the footer's "1 / 3" keeps its blanks
// (the layout mode draws it as "1/3").
inline std::string PageText(const std::string& pdf, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(page),
                                          QStringLiteral("-l"), QString::number(page), QString::fromStdString(pdf),
                                          QStringLiteral("-")});
    p.waitForFinished(30000);
    return p.readAllStandardOutput().toStdString();
}

struct ExeResult {
    int exitCode = -1;  // -1: it crashed or did not end
    std::string out, err;
};

class ExecutableWorld : public ::testing::Test {
protected:
    QTemporaryDir home, runtime;
    QString exe = qEnvironmentVariable("QUILLO_EXE", QString::fromStdString(ProgramDir() + "Quillo"));

    void SetUp() override {
        if (!QFileInfo(exe).isExecutable()) GTEST_SKIP() << "no executable at " << exe.toStdString();
        ASSERT_TRUE(home.isValid() && runtime.isValid());
        ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QFile::copy(QString::fromStdString(ProgramDir() + ApplicantsCsv), Csv()));
        Settings({{"TemplateFolder", QString::fromStdString(ProgramDir())},
                  {"TemplateName", QString::fromStdString(TwoRowTemplate)},
                  {"OutHouhou", 2},  // show: the command line must be told what to do
                  {"HeaderFooter", 1},
                  {"InsatuPageSet", 1},
                  {"InsatuPagePos", 4}});  // "1 / 3" in the footer centre
    }

    QString Csv() const { return home.filePath(QStringLiteral("data/") + QString::fromStdString(ApplicantsCsv)); }
    QString Data(const QString& name) const { return home.filePath(QStringLiteral("data/") + name); }
    QString ConfigFile() const { return home.filePath(QStringLiteral("config/Vantorel/Quillo.conf")); }

    void Settings(const std::map<std::string, QVariant>& values) {
        QSettings s(ConfigFile(), QSettings::IniFormat);
        for (const auto& [key, value] : values) s.setValue(QStringLiteral("Setting/") + QString::fromStdString(key), value);
    }

    // The environment of a scheduled job: no display, no session bus, no platform chosen.
    QProcessEnvironment Environment(bool windowed) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM",
                                 "QUILLO_MESSAGE_LOG", "QUILLO_HEADING_ANSWER"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        for (const auto& [name, value] : extraEnv) env.insert(name, value);
        if (windowed) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("QUILLO_MESSAGE_LOG"), MessageLog());
            env.insert(QStringLiteral("QUILLO_HEADING_ANSWER"), QStringLiteral("0"));  // go on
        }
        return env;
    }

    // Set for the runs that follow, over the job's environment.
    std::map<QString, QString> extraEnv;

    QString MessageLog() const { return home.filePath(QStringLiteral("messages.log")); }

    ExeResult Run(const QStringList& args, bool windowed = false) {
        QProcess p;
        p.setProcessEnvironment(Environment(windowed));
        p.start(exe, args);
        ExeResult r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            ADD_FAILURE() << "the executable did not end";
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput().toStdString();
        r.err = p.readAllStandardError().toStdString();
        return r;
    }
};

}  // namespace quillo::test
