#pragma once
// Helpers of the delivery tests: running tools, reading PDFs with poppler's tools, and finding the
// LibreOffice processes a test started (by the profile folder on their command line).
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace quillo::test {

struct RunResult {
    int exitCode = -1;  // -1 when it did not start or did not end in time
    std::string out, err;
};

inline RunResult RunTool(const QString& program, const QStringList& args, int timeoutMs = 30000) {
    QProcess p;
    p.start(program, args);
    RunResult r;
    if (!p.waitForStarted(5000)) return r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(2000);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

struct PdfFacts {
    int pages = 0;
    double width = 0, height = 0;  // points, of page 1 as stored
    int rotation = 0;              // of page 1; a printer driver may store landscape as rotated portrait
    // Page 1 as it is seen: long side across for landscape.
    double SeenWidth() const { return rotation % 180 ? height : width; }
    double SeenHeight() const { return rotation % 180 ? width : height; }
};

inline PdfFacts PdfInfo(const std::string& pdf) {
    PdfFacts f;
    RunResult r = RunTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                      QStringLiteral("1"), QString::fromStdString(pdf)});
    for (const QString& line : QString::fromStdString(r.out).split(QLatin1Char('\n'))) {
        const QStringList w = line.simplified().split(QLatin1Char(' '));
        if (line.startsWith(QLatin1String("Pages:")) && w.size() >= 2) f.pages = w[1].toInt();
        // "Page    1 size: 595.276 x 841.89 pts (A4)", "Page    1 rot:  90"
        if (line.startsWith(QLatin1String("Page ")) && w.size() >= 6 && w[2] == QLatin1String("size:")) {
            f.width = w[3].toDouble();
            f.height = w[5].toDouble();
        }
        if (line.startsWith(QLatin1String("Page ")) && w.size() >= 4 && w[2] == QLatin1String("rot:"))
            f.rotation = w[3].toInt();
    }
    return f;
}

// Text of pages first..last (1-based; 0 = from the start / to the end).
inline std::string PdfText(const std::string& pdf, int first = 0, int last = 0) {
    QStringList args;
    if (first > 0) args << QStringLiteral("-f") << QString::number(first);
    if (last > 0) args << QStringLiteral("-l") << QString::number(last);
    args << QStringLiteral("-layout") << QString::fromStdString(pdf) << QStringLiteral("-");
    return RunTool(QStringLiteral("pdftotext"), args).out;
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_.c_str(), old_->c_str(), 1);
        else unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// LibreOffice processes (launcher or office) whose command line contains `marker`.
inline std::vector<pid_t> OfficeProcessesWith(const std::string& marker) {
    std::vector<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& e : entries) {
        bool ok = false;
        pid_t pid = e.toInt(&ok);
        if (!ok || pid == getpid()) continue;
        QFile f(QStringLiteral("/proc/") + e + QStringLiteral("/cmdline"));
        if (!f.open(QIODevice::ReadOnly)) continue;
        QByteArray cmd = f.readAll();
        cmd.replace('\0', ' ');
        if (!cmd.contains("soffice") && !cmd.contains("oosplash")) continue;
        if (cmd.contains(QByteArray::fromStdString(marker))) found.push_back(pid);
    }
    return found;
}

// The marker of this process's conversion profiles (see LibreOfficeRunner).
inline std::string ConversionMarker() { return "quillo-lo-" + std::to_string(getpid()) + "-"; }

// Kills the LibreOffice processes carrying `marker` and waits until they are gone.
inline bool KillOfficeProcessesWith(const std::string& marker, int timeoutMs = 10000) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < until) {
        auto pids = OfficeProcessesWith(marker);
        if (pids.empty()) return true;
        for (pid_t p : pids) ::kill(p, SIGKILL);
        QThread::msleep(100);
    }
    return OfficeProcessesWith(marker).empty();
}

}  // namespace quillo::test
