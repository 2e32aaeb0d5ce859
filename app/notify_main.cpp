// quillo-notify FILE: the notice that the list FILE has been saved, started detached by the batch
// run so that the run need not wait. It sends the desktop notification and stays until the user
// closes it or picks its action (the folder then opens in the file manager), or at most an hour,
// for services that keep notices without ever saying they were closed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QProcess>
#include <QTimer>

#include "office/SavedListNotice.h"

namespace {

constexpr int kLongestWaitMs = 60 * 60 * 1000;

// The desktop's file manager on the folder, as "保存場所を開く" of the settings window opens it.
void OpenFolder(const QString& folder) { QProcess::startDetached(QStringLiteral("xdg-open"), {folder}); }

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    quillo::SavedListNotice notice(QDBusConnection::sessionBus(), argv[1], &OpenFolder);
    QObject::connect(&notice, &quillo::SavedListNotice::Finished, &app, &QCoreApplication::quit);
    QTimer::singleShot(kLongestWaitMs, &app, &QCoreApplication::quit);
    notice.Send();
    return app.exec();
}
