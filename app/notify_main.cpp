// quillo-notify FILE: the notice that the list FILE has been saved, started detached by the batch
// run so that the run need not wait. It sends the desktop notification, which expires after a few
// seconds, and stays a little longer to answer its action: the folder then opens with the
// desktop's default handler, or a second notice says it could not. It ends when the notice is
// closed or expires, or once the folder is opened or the failure told.
#include <QCoreApplication>
#include <QDBusConnection>

#include "office/FolderOpener.h"
#include "office/SavedListNotice.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) return 2;
    quillo::FolderOpener opener;  // xdg-open, then gio open
    quillo::SavedListNotice notice(QDBusConnection::sessionBus(), argv[1],
                                   [&opener](const QString& folder, std::function<void(bool)> done) {
                                       opener.Open(folder, std::move(done));
                                   });
    QObject::connect(&notice, &quillo::SavedListNotice::Finished, &app, &QCoreApplication::quit);
    notice.Send();
    return app.exec();
}
