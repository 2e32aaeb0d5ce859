#pragma once
// An office suite that never answers, for the tests of stopping and time limits: a script named
// through QUILLO_SOFFICE that tells its version at once, and for any work notes its process and
// group ids and then waits forever on a child of its own (so that ending the launcher alone
// would leave a process behind): conversions and showing never end.
//
// While the object lives, TMPDIR and XDG_CACHE_HOME point into its folder too, so that a test can
// see what the program left in its temporary and cache folders.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>

namespace quillo::test {

class HangingOffice {
public:
    HangingOffice() {
        const QString script = dir_.filePath(QStringLiteral("soffice"));
        QDir(dir_.path()).mkpath(QStringLiteral("tmp"));
        QDir(dir_.path()).mkpath(QStringLiteral("cache"));
        QFile f(script);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("#!/bin/sh\n"
                    "[ \"$1\" = --version ] && echo 'LibreOffice 7.4.7.2' && exit 0\n"
                    "echo \"$$ $(cut -d' ' -f5 /proc/$$/stat)\" >> '" + StartedLog().toUtf8() + "'\n"
                    "sleep 600 &\n"
                    "wait\n");
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        Set("QUILLO_SOFFICE", script.toStdString());
        Set("TMPDIR", TempFolder().toStdString());
        Set("XDG_CACHE_HOME", dir_.filePath(QStringLiteral("cache")).toStdString());
    }
    ~HangingOffice() {
        for (const std::string& group : Groups()) ::kill(-std::stoi(group), SIGKILL);
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    HangingOffice(const HangingOffice&) = delete;
    HangingOffice& operator=(const HangingOffice&) = delete;

    QString TempFolder() const { return dir_.filePath(QStringLiteral("tmp")); }
    QString CacheFolder() const { return dir_.filePath(QStringLiteral("cache")); }

    // Whether the suite has been started at least once.
    bool AnyStarted() const { return !Groups().empty(); }

    // The process groups of every start so far.
    std::set<std::string> Groups() const {
        std::set<std::string> groups;
        QFile f(StartedLog());
        if (!f.open(QIODevice::ReadOnly)) return groups;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> ids = line.trimmed().split(' ');
            if (ids.size() == 2) groups.insert(ids[1].toStdString());
        }
        return groups;
    }

    // True when no process of any group the suite ran in is left (zombies count as gone: they
    // have ended and wait only for their parent to notice).
    bool AllGone() const {
        const std::set<std::string> groups = Groups();
        for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(QStringLiteral("/proc/") + e + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly)) continue;
            // "pid (comm) state ppid pgrp ...": the fields after the last ')'.
            const QByteArray text = stat.readAll();
            const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (f.size() > 2 && f[0] != "Z" && groups.count(f[2].toStdString())) return false;
        }
        return true;
    }

    bool TempFolderEmpty() const {
        return QDir(TempFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty();
    }

private:
    QString StartedLog() const { return dir_.filePath(QStringLiteral("started")); }

    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        setenv(name, value.c_str(), 1);
    }

    QTemporaryDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A stop ends the office suite and removes its files within a second (bench_delivery measures it).
// The tests allow three times that, which a two-core machine busy with other work still meets.
inline constexpr qint64 StopPromiseMs = 1000;
inline constexpr qint64 StopDeadlineMs = 3 * StopPromiseMs;

// Polls `done` (letting events run) until it is true or `deadlineMs` has passed on `clock`.
inline bool WaitFor(const std::function<bool()>& done, const QElapsedTimer& clock, qint64 deadlineMs) {
    while (!done()) {
        if (clock.elapsed() >= deadlineMs) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Once a program of `office` has started, waits a second more and calls `act` from the event
// loop of `owner` (the dialog whose exec is waiting for the suite).
inline void OneSecondAfterStart(const HangingOffice& office, QObject* owner, std::function<void()> act) {
    auto* poll = new QTimer(owner);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, owner, [&office, owner, poll, act = std::move(act)] {
        if (!office.AnyStarted()) return;
        poll->stop();
        QTimer::singleShot(1000, owner, act);
    });
    poll->start();
}

}  // namespace quillo::test
