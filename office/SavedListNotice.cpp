/*
 * Runs one desktop notification as a small state machine. The constructor prepares the summary, an
 * escaped body of file name and folder, and the absolute folder to open. Send subscribes to the
 * service's signals, sends Notify asynchronously and starts the deadline. A nonzero reply id moves
 * Sending to Showing, a picked action moves it to Opening, and a failed opening moves it to
 * Telling, which sends a second notice; TimeUp asks the service to close a notice still showing.
 * Every path ends in Finish or FinishLater, so Finished is emitted once.
 */
#include "office/SavedListNotice.h"

#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QVariantMap>

#include "base/AppName.h"
#include "base/FileNames.h"
#include "base/StringTable.h"

namespace quillo {

namespace {

// The icon and the launcher the desktop names the notice after.
constexpr const char* kDesktopEntry = "com.vantorel.quillo";

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// The body may be read as simple markup by the service.
QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace

SavedListNotice::SavedListNotice(QDBusConnection bus, const std::string& savedFile, OpenFolderFunction openFolder,
                                 NoticeTimes times, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), openFolder_(std::move(openFolder)), times_(times) {
    const std::string shown = DisplayName(savedFile);
    const size_t slash = shown.rfind('/');
    summary_ = FromUtf8(StringText(StringId::ListSavedNotice));
    const QString name = FromUtf8(slash == std::string::npos ? shown : shown.substr(slash + 1));
    // A displayed name without a slash shows "." as its folder; e.g. "lists/a.xlsx" gives the name
    // "a.xlsx" and the folder "lists".
    shownFolder_ = FromUtf8(slash == std::string::npos ? std::string(".") : shown.substr(0, slash));
    body_ = Escaped(name) + QLatin1Char('\n') + Escaped(shownFolder_);
    // The folder to open, as the file system names it.
    const QString file = QFile::decodeName(QByteArray::fromStdString(savedFile));
    // Taken from the decoded file name, so a relative saved path still opens the right folder.
    folder_ = QFileInfo(file).absolutePath();
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &SavedListNotice::TimeUp);
}

QDBusMessage SavedListNotice::NotifyCall(const QString& summary, const QString& body, const QStringList& actions) const {
    QDBusMessage notify =
        QDBusMessage::createMethodCall(QString::fromLatin1(NotificationService), QString::fromLatin1(NotificationPath),
                                       QString::fromLatin1(NotificationInterface), QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopEntry));
    hints.insert(QStringLiteral("category"), QStringLiteral("transfer.complete"));
    // Notify's arguments follow the order the notification specification fixes; replaces_id must
    // be an unsigned 32-bit value, and 0 asks for a new notice.
    const uint replacesNone = 0;
    notify << QString::fromUtf8(ProductName) << replacesNone << QString::fromLatin1(kDesktopEntry) << summary << body
           << actions << hints << times_.expireMs;
    return notify;
}

bool SavedListNotice::Send() {
    if (!bus_.isConnected()) {
        FinishLater();
        return false;
    }
    // Signals are matched by path and interface alone: naming the service would make the bus
    // library look up its owner and wait for the answer.
    const QString path = QString::fromLatin1(NotificationPath), iface = QString::fromLatin1(NotificationInterface);
    bus_.connect(QString(), path, iface, QStringLiteral("ActionInvoked"), this, SLOT(ActionInvoked(uint, QString)));
    bus_.connect(QString(), path, iface, QStringLiteral("NotificationClosed"), this,
                 SLOT(NotificationClosed(uint, uint)));

    const QString action = FromUtf8(StringText(StringId::OpenFolderAction));
    // Actions are key and label pairs; a click on the notice and its button share one label and
    // both open the folder.
    const QStringList actions{QString::fromLatin1(DefaultActionKey), action, QString::fromLatin1(OpenFolderActionKey), action};
    if (!bus_.callWithCallback(NotifyCall(summary_, body_, actions), this, SLOT(Answered(QDBusMessage)),
                               SLOT(Refused(QDBusError)))) {
        FinishLater();
        return false;
    }
    // The deadline runs from the send, so a service that never answers still ends the run.
    deadline_.start(times_.answeredMs);
    return true;
}

void SavedListNotice::Answered(const QDBusMessage& reply) {
    // A reply arriving after the deadline has already finished the run is ignored.
    if (state_ != State::Sending) return;
    const QList<QVariant> args = reply.arguments();
    // An id of 0, or an empty reply, leaves no notice to follow, so the run ends.
    id_ = args.isEmpty() ? 0 : args.first().toUInt();
    if (id_ == 0)
        Finish();
    else
        state_ = State::Showing;
}

void SavedListNotice::Refused(const QDBusError&) { Finish(); }

void SavedListNotice::ActionInvoked(uint id, const QString& key) {
    // Signals are matched without a sender, so other notices on the same path are filtered out by
    // id.
    if (state_ != State::Showing || id != id_) return;
    if (key != QLatin1String(OpenFolderActionKey) && key != QLatin1String(DefaultActionKey)) return;
    if (!openFolder_) {
        Finish();
        return;
    }
    state_ = State::Opening;
    // The opener answers from the event loop, perhaps after this notice is gone.
    openFolder_(folder_, [self = QPointer<SavedListNotice>(this)](bool opened) {
        if (self) self->FolderOpened(opened);
    });
}

void SavedListNotice::FolderOpened(bool opened) {
    if (state_ != State::Opening) return;
    if (opened) {
        Finish();
        return;
    }
    state_ = State::Telling;
    // The second notice carries no actions; its answer, or a failed send, finishes the run.
    CallThenFinish(NotifyCall(FromUtf8(StringText(StringId::FolderNotOpened)), Escaped(shownFolder_), {}));
}

void SavedListNotice::NotificationClosed(uint id, uint) {
    // Services close a notice once its action is picked: the opening goes on.
    if ((state_ == State::Showing || state_ == State::Closing) && id == id_) Finish();
}

void SavedListNotice::TimeUp() {
    // In Opening or Telling the deadline does nothing, so an opening under way runs to its end.
    if (state_ == State::Sending) {
        Finish();
    } else if (state_ == State::Showing) {
        state_ = State::Closing;
        QDBusMessage close = QDBusMessage::createMethodCall(
            QString::fromLatin1(NotificationService), QString::fromLatin1(NotificationPath),
            QString::fromLatin1(NotificationInterface), QStringLiteral("CloseNotification"));
        close << id_;
        CallThenFinish(close);
    }
}

void SavedListNotice::CallThenFinish(const QDBusMessage& call) {
    if (!bus_.callWithCallback(call, this, SLOT(LastCallAnswered(QDBusMessage)), SLOT(Refused(QDBusError)))) Finish();
}

void SavedListNotice::LastCallAnswered(const QDBusMessage&) { Finish(); }

void SavedListNotice::Finish() {
    if (state_ == State::Done) return;
    state_ = State::Done;
    deadline_.stop();
    emit Finished();
}

void SavedListNotice::FinishLater() {
    state_ = State::Done;
    // Finished is emitted through the event loop, so a caller can still connect it after Send
    // returns false; Done makes a later Finish do nothing.
    QTimer::singleShot(0, this, &SavedListNotice::Finished);
}

}  // namespace quillo
