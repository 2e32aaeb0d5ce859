#pragma once
// The notice of a saved list on the session bus, as the helper quillo-notify sends it (see
// office/NoticeLaunch.h): the notification, then the folder opened when its action is picked.
// Built apart from the program's library: only the helper and its test link QtDBus.
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

namespace quillo {

// Names of the notification service.
inline constexpr const char* NotificationService = "org.freedesktop.Notifications";
inline constexpr const char* NotificationPath = "/org/freedesktop/Notifications";
inline constexpr const char* NotificationInterface = "org.freedesktop.Notifications";
// The action keys of the notice: its button, and a click on the notice itself.
inline constexpr const char* OpenFolderActionKey = "open-folder";
inline constexpr const char* DefaultActionKey = "default";

// One notice on `bus`: sends it, then tells Finished once the service has closed it, the user has
// picked its action (after `openFolder` was called with the folder), or the service refused it.
class SavedListNotice : public QObject {
    Q_OBJECT
public:
    SavedListNotice(QDBusConnection bus, const std::string& savedFile, std::function<void(const QString&)> openFolder,
                    QObject* parent = nullptr);

    // Sends the notification without waiting for the service's answer. False when it cannot be
    // sent (no bus); Finished then follows at once.
    bool Send();

    const QString& Summary() const { return summary_; }
    const QString& Body() const { return body_; }
    const QString& Folder() const { return folder_; }
    uint Id() const { return id_; }  // 0 until the service has answered

signals:
    void Finished();

private slots:
    void Answered(const QDBusMessage& reply);
    void Refused(const QDBusError& error);
    void ActionInvoked(uint id, const QString& key);
    void NotificationClosed(uint id, uint reason);

private:
    QDBusConnection bus_;
    QString summary_, body_, folder_;
    std::function<void(const QString&)> openFolder_;
    uint id_ = 0;
    bool done_ = false;
};

}  // namespace quillo
