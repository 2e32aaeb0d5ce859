#pragma once
// The notice of a saved list on the session bus, as the helper quillo-notify sends it (see
// office/NoticeLaunch.h): the notification, shown for a few seconds like any other; the folder
// opened when its action is picked, or a second notice saying that it could not be.
// Built apart from the program's library: only the helper and its test link QtDBus.
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QTimer>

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

// How long the notice shows (the notification's expire timeout), and how long after sending it the
// action is still answered: a little longer, since a service may show it past its time. A service
// that keeps notices regardless is then asked to close it, so no dead button stays behind.
struct NoticeTimes {
    int expireMs = 8000;
    int answeredMs = 12000;
};

// Opens `folder` and tells `done` whether it opened (FolderOpener::Open in the helper).
using OpenFolderFunction = std::function<void(const QString& folder, std::function<void(bool opened)> done)>;

// One notice on `bus`: sends it, then tells Finished once the service has closed it, its time is
// up, the folder of a picked action has opened (or the notice that it could not has been sent),
// or the service refused it. An opening under way is never cut short.
class SavedListNotice : public QObject {
    Q_OBJECT
public:
    SavedListNotice(QDBusConnection bus, const std::string& savedFile, OpenFolderFunction openFolder,
                    NoticeTimes times = {}, QObject* parent = nullptr);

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
    void LastCallAnswered(const QDBusMessage& reply);

private:
    enum class State {
        Sending,  // the service has not answered yet
        Showing,  // the notice is up, its action answered
        Opening,  // the action was picked, the folder is being opened
        Telling,  // the folder did not open; the notice saying so is being sent
        Closing,  // time is up; the service is asked to close the notice
        Done,
    };

    QDBusMessage NotifyCall(const QString& summary, const QString& body, const QStringList& actions) const;
    // Sends `call`, then finishes at its answer; at once when it cannot be sent.
    void CallThenFinish(const QDBusMessage& call);
    void FolderOpened(bool opened);
    void TimeUp();
    void Finish();
    void FinishLater();

    QDBusConnection bus_;
    QString summary_, body_, folder_, shownFolder_;
    OpenFolderFunction openFolder_;
    NoticeTimes times_;
    QTimer deadline_;
    uint id_ = 0;
    State state_ = State::Sending;
};

}  // namespace quillo
