#pragma once
// Waiting for a program the office work starts (the office suite, the print service's tools)
// without freezing the window: the child runs in a process group of its own, and while it works
// the waiting progress window (base/WaitingProgress.h) is pumped and its stop button read. A
// stopped or overdue child is ended at once with its whole group, the helpers it started too.
#include <QProcess>
#include <QString>

#include <functional>
#include <string>

namespace quillo {

// Paths and texts cross between the standard library and Qt as UTF-8.
inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }

enum class WaitEnd {
    Done,      // the child ended, or the condition came true
    TimedOut,  // the time limit passed
    Stopped,   // the user pressed the stop button (or Esc) of the waiting window
};

// Makes `p` start in a process group of its own, so that the whole group can be ended; call it
// before start(). (Its umask is left as it is: the office suite run by an administrator writes
// caches of the whole installation, which every user must still read.)
void UseOwnProcessGroup(QProcess& p);

// Ends every process of the group led by `leader` (nothing for leader <= 0).
void KillProcessGroup(qint64 leader);

// Waits until `p` has ended, at most timeoutMs. Before it returns TimedOut or Stopped the child's
// group is killed and the child reaped; a signal that ends the program meanwhile kills it too.
WaitEnd WaitForChild(QProcess& p, int timeoutMs);

// Waits until `done` returns true, at most timeoutMs, keeping the waiting window live the same
// way; it ends nothing itself.
WaitEnd WaitUntil(const std::function<bool()>& done, int timeoutMs);

}  // namespace quillo
