/*
 * Checks without connecting whether a session bus is reachable and, only then, starts the notice
 * helper detached with the saved file as its one argument and its three standard streams on the
 * null device.
 */
#include "office/NoticeLaunch.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace quillo {

bool SessionBusAvailable() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without an address, the per-user socket $XDG_RUNTIME_DIR/bus counts; an unset runtime folder
    // means no bus.
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

bool LaunchSavedListNotice(const std::string& helperPath, const std::string& savedFile) {
    if (!SessionBusAvailable()) return false;
    QProcess helper;
    helper.setProgram(QFile::decodeName(QByteArray::fromStdString(helperPath)));
    helper.setArguments({QFile::decodeName(QByteArray::fromStdString(savedFile))});
    // The detached helper outlives this process, and the null device keeps it off the program's
    // terminal or pipes.
    helper.setStandardInputFile(QProcess::nullDevice());
    helper.setStandardOutputFile(QProcess::nullDevice());
    helper.setStandardErrorFile(QProcess::nullDevice());
    return helper.startDetached();
}

}  // namespace quillo
