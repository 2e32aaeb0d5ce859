#include "office/ChildProcess.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

#include <signal.h>
#include <unistd.h>

#include "base/ExitCleanup.h"
#include "base/Progress.h"
#include "base/WaitingProgress.h"

namespace quillo {

namespace {

// How often a wait looks at the window: short enough that painting and the stop button feel
// immediate, long enough to cost nothing.
constexpr int kSliceMs = 30;

// Time to reap a child after SIGKILL; the kernel ends it at once.
constexpr int kReapMs = 2000;

void EndChild(QProcess& p) {
    KillProcessGroup(p.processId());
    p.kill();
    p.waitForFinished(kReapMs);
}

// One turn of a wait: the window painted, then whether the user asked to stop.
bool PumpAndAskStop(Progress* progress) {
    if (!progress) return false;
    progress->PumpMessages();
    return progress->StopRequested();
}

}  // namespace

void UseOwnProcessGroup(QProcess& p) {
    p.setChildProcessModifier([] { ::setsid(); });
}

void KillProcessGroup(qint64 leader) {
    if (leader > 0) ::kill(-static_cast<pid_t>(leader), SIGKILL);
}

WaitEnd WaitForChild(QProcess& p, int timeoutMs) {
    // Ended with the program, should a signal end it while it waits.
    const exit_cleanup::ChildGroup group(static_cast<pid_t>(p.processId()));
    Progress* progress = WaitingProgress();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const int left = static_cast<int>(std::max<qint64>(0, timeoutMs - clock.elapsed()));
        if (p.waitForFinished(progress ? std::min(left, kSliceMs) : left) || p.state() == QProcess::NotRunning)
            return WaitEnd::Done;
        if (PumpAndAskStop(progress)) {
            EndChild(p);
            return WaitEnd::Stopped;
        }
        if (clock.elapsed() >= timeoutMs) {
            EndChild(p);
            return WaitEnd::TimedOut;
        }
    }
}

WaitEnd WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    Progress* progress = WaitingProgress();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (done()) return WaitEnd::Done;
        if (PumpAndAskStop(progress)) return WaitEnd::Stopped;
        if (clock.elapsed() >= timeoutMs) return done() ? WaitEnd::Done : WaitEnd::TimedOut;
        QThread::msleep(kSliceMs);
    }
}

}  // namespace quillo
