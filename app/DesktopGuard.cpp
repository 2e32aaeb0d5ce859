/*
 * Installs a Qt message handler for the guard's lifetime. The handler keeps non-fatal toolkit
 * messages in a process-wide list. A fatal message is replaced by the desktop-needed text on
 * standard error, and the process exits at once with status 1. The destructor restores the
 * previous handler and replays the kept messages through it.
 */
#include "app/DesktopGuard.h"

#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "app/ScriptedRun.h"
#include "base/ExitCleanup.h"
#include "base/StringTable.h"

namespace quillo {

namespace {

// The handler in place before the guard, put back by the destructor.
QtMessageHandler g_previous = nullptr;

struct HeldMessage {
    QtMsgType type;
    QString text;
};

std::vector<HeldMessage>& Held() {
    static std::vector<HeldMessage> held;
    return held;
}

void HoldBack(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtFatalMsg) {
        Held().push_back({type, text});
        return;
    }
    // The toolkit ends the process after this call: say what the user can do, and end it first.
    const std::string lines = ErrorLines(NoDesktopText());
    // Written with a raw write, with no streams, since the process is about to end; a short write
    // is ignored.
    [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, lines.data(), lines.size());
    exit_cleanup::CleanUpNow();
    ::_exit(1);
}

}  // namespace

const char* NoDesktopText() { return LoadStringText(StringId::NoDesktop); }

DesktopGuard::DesktopGuard() { g_previous = qInstallMessageHandler(&HoldBack); }

DesktopGuard::~DesktopGuard() {
    qInstallMessageHandler(g_previous);
    // The messages are moved out and the list cleared before replay, so a later guard starts
    // empty. After replay they reach the restored handler, not this list.
    std::vector<HeldMessage> held = std::move(Held());
    Held().clear();
    for (const HeldMessage& m : held) {
        switch (m.type) {
        case QtDebugMsg: qDebug("%s", qUtf8Printable(m.text)); break;
        case QtInfoMsg: qInfo("%s", qUtf8Printable(m.text)); break;
        // Critical and any other types are replayed as warnings.
        default: qWarning("%s", qUtf8Printable(m.text)); break;
        }
    }
}

}  // namespace quillo
