#pragma once
// Services the delivery tests and the delivery benchmark start for themselves and stop again:
// a private CUPS scheduler with a cups-pdf queue as its default destination, and an Xvfb display.
//
// The scheduler runs from its own folder and listens only on its own socket; CUPS_SERVER points
// this process (and the lp it starts) at it. A system scheduler, running or not, is left alone.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <memory>
#include <set>
#include <string>

#include <map>

#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "office/DeliveryTestSupport.h"

namespace quillo::test {

// A font configuration like the system's, without the program's font aliases: with them the
// list's PDF is set in the IPA fonts, whose glyphs the test queue's renderer (cups-pdf through
// cairo) turns into pictures without text, and the tests read the arrived pages by their text.
// Printed paper looks the same either way.
class FontsWithoutAliases {
public:
    FontsWithoutAliases() : old_(qgetenv("FONTCONFIG_FILE")), had_(qEnvironmentVariableIsSet("FONTCONFIG_FILE")) {
        QFile system(QStringLiteral("/etc/fonts/fonts.conf"));
        if (!dir_.isValid() || !system.open(QIODevice::ReadOnly)) return;
        QString conf = QString::fromUtf8(system.readAll());
        QString includes;
        const QDir confd(QStringLiteral("/etc/fonts/conf.d"));
        for (const QString& f : confd.entryList({QStringLiteral("*.conf")}, QDir::Files | QDir::System, QDir::Name))
            if (!f.contains(QLatin1String("quillo")))
                includes += QStringLiteral("<include ignore_missing=\"yes\">%1</include>\n").arg(confd.filePath(f));
        const QString relative = QStringLiteral("<include ignore_missing=\"yes\">conf.d</include>");
        if (!conf.contains(relative)) return;
        conf.replace(relative, includes);
        QFile out(dir_.filePath(QStringLiteral("fonts.conf")));
        if (!out.open(QIODevice::WriteOnly)) return;
        out.write(conf.toUtf8());
        out.close();
        qputenv("FONTCONFIG_FILE", QFile::encodeName(out.fileName()));
    }
    ~FontsWithoutAliases() {
        if (had_)
            qputenv("FONTCONFIG_FILE", old_);
        else
            qunsetenv("FONTCONFIG_FILE");
    }

private:
    QTemporaryDir dir_;
    QByteArray old_;
    bool had_;
};

class PrivateCups {
public:
    static constexpr const char* Queue = "PDF";

    PrivateCups() = default;
    ~PrivateCups() { Stop(); }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    // Starts the scheduler and, unless withQueue is false, adds the cups-pdf queue and makes it
    // the default. Empty on success, else why it failed.
    std::string Start(bool withQueue = true) {
        if (cupsd_) return {};
        const QString cupsdProgram = FirstExisting({QStringLiteral("/usr/sbin/cupsd"), QStringLiteral("/sbin/cupsd")});
        if (cupsdProgram.isEmpty()) return "cupsd is not installed (scripts/setup installs cups)";
        dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quillo-cups-XXXXXX"));
        if (!dir_->isValid()) return "cannot create a folder for cupsd";
        const QString b = dir_->path();
        // The filters run as the lp user and must reach the spool below this folder.
        QFile::setPermissions(b, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        for (const char* d : {"root", "spool/tmp", "cache", "state", "log"}) QDir(b).mkpath(QString::fromLatin1(d));
        socket_ = b + QStringLiteral("/cups.sock");
        WriteFile(b + QStringLiteral("/cups-files.conf"),
                  "ServerRoot " + b + "/root\nRequestRoot " + b + "/spool\nTempDir " + b + "/spool/tmp\n" +
                      "CacheDir " + b + "/cache\nStateDir " + b + "/state\nAccessLog " + b + "/log/access_log\n" +
                      "ErrorLog " + b + "/log/error_log\nPageLog " + b + "/log/page_log\n" +
                      "ServerBin /usr/lib/cups\nDataDir /usr/share/cups\nUser lp\nGroup lp\nSystemGroup root\n");
        WriteFile(b + QStringLiteral("/cupsd.conf"),
                  "Listen " + socket_ + "\nPrintcap\nLogLevel info\nWebInterface No\nBrowsing Off\nMaxJobs 0\n" +
                      "PreserveJobHistory Yes\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" +
                      "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n");
        cupsd_ = std::make_unique<QProcess>();
        cupsd_->setProcessChannelMode(QProcess::MergedChannels);
        cupsd_->setChildProcessModifier(DieWithParent);
        cupsd_->start(cupsdProgram, {QStringLiteral("-f"), QStringLiteral("-c"), b + QStringLiteral("/cupsd.conf"),
                                     QStringLiteral("-s"), b + QStringLiteral("/cups-files.conf")});
        if (!cupsd_->waitForStarted(5000)) return "cannot start cupsd: " + cupsd_->errorString().toStdString();
        server_ = std::make_unique<ScopedEnv>("CUPS_SERVER", socket_.toStdString());
        // A destination named in the environment would win over the default one.
        lpdest_ = std::make_unique<ScopedEnv>("LPDEST", std::nullopt);
        printer_ = std::make_unique<ScopedEnv>("PRINTER", std::nullopt);
        if (!WaitUntil([&] { return SchedulerRunning(); }, 15000))
            return "cupsd did not come up: " + cupsd_->readAll().toStdString() + ReadLog();
        if (withQueue) {
            if (std::string why = AddQueue(); !why.empty()) return why;
        }
        return {};
    }

    // The cups-pdf queue as default destination (again, after RemoveQueue). Its PDF goes through
    // PostScript; rendered by pdftocairo the text of the pages stays extractable, so that a test
    // can read what was printed.
    std::string AddQueue() {
        RunResult r = Admin({QStringLiteral("-p"), QString::fromLatin1(Queue), QStringLiteral("-v"),
                             QStringLiteral("cups-pdf:/"), QStringLiteral("-E"), QStringLiteral("-P"),
                             QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"), QStringLiteral("-o"),
                             QStringLiteral("pdftops-renderer-default=pdftocairo")});
        if (r.exitCode != 0) return "lpadmin could not add the cups-pdf queue: " + r.err;
        r = Admin({QStringLiteral("-d"), QString::fromLatin1(Queue)});
        if (r.exitCode != 0) return "lpadmin could not make the queue the default: " + r.err;
        return {};
    }
    bool RemoveQueue() { return Admin({QStringLiteral("-x"), QString::fromLatin1(Queue)}).exitCode == 0; }
    bool Reject(bool reject) {
        return RunTool(reject ? QStringLiteral("cupsreject") : QStringLiteral("cupsaccept"), {QString::fromLatin1(Queue)})
                   .exitCode == 0;
    }

    bool SchedulerRunning() {
        return RunTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}, 5000).out.find("scheduler is running") == 0;
    }

    // Stops the scheduler (the CUPS_SERVER setting stays until destruction, so that lp keeps
    // talking to the stopped one).
    void StopScheduler() {
        if (!cupsd_) return;
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(10000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(3000);
        }
    }

    void Stop() {
        StopScheduler();
        cupsd_.reset();
        printer_.reset();
        lpdest_.reset();
        server_.reset();
        dir_.reset();
    }

    // Where cups-pdf puts the jobs of this user: the "Out" line of its configuration, ${HOME}
    // being the user's home folder from the password database (not $HOME).
    static QString OutputFolder() {
        QString out = QStringLiteral("${HOME}/PDF");
        QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
        if (conf.open(QIODevice::ReadOnly)) {
            for (const QByteArray& raw : conf.readAll().split('\n')) {
                const QString line = QString::fromUtf8(raw).trimmed();
                if (line.startsWith(QLatin1String("Out ")) || line.startsWith(QLatin1String("Out\t")))
                    out = line.mid(4).trimmed();
            }
        }
        const passwd* pw = getpwuid(geteuid());
        out.replace(QLatin1String("${HOME}"), QString::fromLocal8Bit(pw ? pw->pw_dir : "/root"));
        out.replace(QLatin1String("${USER}"), QString::fromLocal8Bit(pw ? pw->pw_name : "root"));
        return out;
    }

    // The PDFs of the output folder with their modification times: a scheduler started anew counts
    // its jobs from 1 again, so an arriving PDF may replace an old one of the same name.
    static std::map<QString, qint64> PdfFiles() {
        std::map<QString, qint64> files;
        const QDir dir(OutputFolder());
        for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.pdf")}, QDir::Files))
            files[f.absoluteFilePath()] = f.lastModified().toMSecsSinceEpoch() * 1000 + f.size() % 1000;
        return files;
    }

    // Waits until job `jobId` ("PDF-7") is completed and its PDF, new or changed since `before`,
    // is in the output folder. Returns the PDF's path, or empty (with `why`) on timeout.
    std::string WaitForPdf(const std::string& jobId, const std::map<QString, qint64>& before, int timeoutMs,
                           std::string& why) {
        const QString number = QString::fromStdString(jobId).section(QLatin1Char('-'), -1);
        QString found;
        bool done = WaitUntil(
            [&] {
                const std::string pending = RunTool(QStringLiteral("lpstat"), {QStringLiteral("-o")}, 5000).out;
                if (pending.find(jobId + " ") != std::string::npos) return false;
                for (const auto& [f, stamp] : PdfFiles()) {
                    auto old = before.find(f);
                    if (old != before.end() && old->second == stamp) continue;
                    if (f.contains(QStringLiteral("job_") + number)) {
                        found = f;
                        return true;
                    }
                }
                return false;
            },
            timeoutMs);
        if (!done) {
            why = "job " + jobId + " gave no PDF in " + OutputFolder().toStdString() + ". Log:\n" + ReadLog();
            return {};
        }
        return found.toStdString();
    }

    std::string ReadLog() const {
        if (!dir_) return {};
        QFile f(dir_->path() + QStringLiteral("/log/error_log"));
        if (!f.open(QIODevice::ReadOnly)) return {};
        QByteArray all = f.readAll();
        return all.right(3000).toStdString();
    }

    template <class F>
    static bool WaitUntil(F ready, int timeoutMs) {
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < until) {
            if (ready()) return true;
            QThread::msleep(50);
        }
        return ready();
    }

    // Services end with the test program, even when it crashes.
    static void DieWithParent() { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }

private:
    static QString FirstExisting(std::initializer_list<QString> paths) {
        for (const QString& p : paths)
            if (QFileInfo(p).isExecutable()) return p;
        return {};
    }
    static void WriteFile(const QString& path, const QString& text) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(text.toUtf8());
    }
    static RunResult Admin(const QStringList& args) { return RunTool(QStringLiteral("lpadmin"), args, 15000); }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<QProcess> cupsd_;
    std::unique_ptr<ScopedEnv> server_, lpdest_, printer_;
    QString socket_;
};

// An Xvfb display on a free number (Xvfb picks it and tells it through -displayfd); DISPLAY
// points at it while this object lives. It never resets: a server resetting after its last client
// left refuses the clients that connect meanwhile (a Calc started then never shows).
class PrivateDisplay {
public:
    ~PrivateDisplay() { Stop(); }

    std::string Start() {
        if (xvfb_) return {};
        xvfb_ = std::make_unique<QProcess>();
        xvfb_->setChildProcessModifier(PrivateCups::DieWithParent);
        xvfb_->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                              QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                              QStringLiteral("-noreset")});
        if (!xvfb_->waitForStarted(5000)) return "cannot start Xvfb: " + xvfb_->errorString().toStdString();
        QByteArray number;
        PrivateCups::WaitUntil(
            [&] {
                xvfb_->waitForReadyRead(100);
                number += xvfb_->readAllStandardOutput();
                return number.contains('\n');
            },
            15000);
        number = number.trimmed();
        if (number.isEmpty()) return "Xvfb gave no display number: " + xvfb_->readAllStandardError().toStdString();
        name_ = ":" + number.toStdString();
        display_ = std::make_unique<ScopedEnv>("DISPLAY", name_);
        return {};
    }

    void Stop() {
        display_.reset();
        if (!xvfb_) return;
        xvfb_->terminate();
        if (!xvfb_->waitForFinished(5000)) {
            xvfb_->kill();
            xvfb_->waitForFinished(2000);
        }
        xvfb_.reset();
    }

    const std::string& Name() const { return name_; }

private:
    std::unique_ptr<QProcess> xvfb_;
    std::unique_ptr<ScopedEnv> display_;
    std::string name_;
};

}  // namespace quillo::test
