#pragma once
// The id of a process that has ended: a child is started, its id taken while it runs, then it is
// ended and reaped, so that no process holds that id (until the system hands it out again, which
// takes a full turn of the id range).
#include <QProcess>

namespace quillo::test {

// 0 when the child could not be started.
inline qint64 DeadProcessId() {
    QProcess child;
    child.start(QStringLiteral("/bin/cat"), {});
    if (!child.waitForStarted(10000)) return 0;
    const qint64 pid = child.processId();
    child.closeWriteChannel();  // cat ends at the end of its input
    if (!child.waitForFinished(10000)) return 0;
    return pid;
}

}  // namespace quillo::test
