#include "office/SavedListNotice.h"

#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <QVariantMap>

#include "base/AppName.h"
#include "base/FileNames.h"
#include "base/StringTable.h"

namespace quillo {

namespace {

// The notice stays up until the user closes it (the service decides how long it is shown).
constexpr int kNoExpiry = 0;
// The icon and the launcher the desktop names the notice after.
constexpr const char* kDesktopEntry = "com.vantorel.quillo";

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// The body may be read as simple markup by the service.
QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

}  // namespace

SavedListNotice::SavedListNotice(QDBusConnection bus, const std::string& savedFile,
                                 std::function<void(const QString&)> openFolder, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), openFolder_(std::move(openFolder)) {
    const std::string shown = DisplayName(savedFile);
    const size_t slash = shown.rfind('/');
    summary_ = FromUtf8(StringText(StringId::ListSavedNotice));
    const QString name = FromUtf8(slash == std::string::npos ? shown : shown.substr(slash + 1));
    const QString shownFolder = FromUtf8(slash == std::string::npos ? std::string(".") : shown.substr(0, slash));
    body_ = Escaped(name) + QLatin1Char('\n') + Escaped(shownFolder);
    // The folder to open, as the file system names it.
    const QString file = QFile::decodeName(QByteArray::fromStdString(savedFile));
    folder_ = QFileInfo(file).absolutePath();
}

bool SavedListNotice::Send() {
    if (!bus_.isConnected()) {
        done_ = true;
        QTimer::singleShot(0, this, &SavedListNotice::Finished);
        return false;
    }
    // Signals are matched by path and interface alone: naming the service would make the bus
    // library look up its owner and wait for the answer.
    const QString path = QString::fromLatin1(NotificationPath), iface = QString::fromLatin1(NotificationInterface);
    bus_.connect(QString(), path, iface, QStringLiteral("ActionInvoked"), this, SLOT(ActionInvoked(uint, QString)));
    bus_.connect(QString(), path, iface, QStringLiteral("NotificationClosed"), this,
                 SLOT(NotificationClosed(uint, uint)));

    QDBusMessage notify = QDBusMessage::createMethodCall(QString::fromLatin1(NotificationService), path, iface,
                                                         QStringLiteral("Notify"));
    const QString action = FromUtf8(StringText(StringId::OpenFolderAction));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kDesktopEntry));
    hints.insert(QStringLiteral("category"), QStringLiteral("transfer.complete"));
    notify << QString::fromUtf8(ProductName) << uint(0) << QString::fromLatin1(kDesktopEntry)
           << summary_ << body_
           << QStringList{QString::fromLatin1(DefaultActionKey), action, QString::fromLatin1(OpenFolderActionKey), action}
           << hints << kNoExpiry;
    if (bus_.callWithCallback(notify, this, SLOT(Answered(QDBusMessage)), SLOT(Refused(QDBusError)))) return true;
    done_ = true;
    QTimer::singleShot(0, this, &SavedListNotice::Finished);
    return false;
}

void SavedListNotice::Answered(const QDBusMessage& reply) {
    const QList<QVariant> args = reply.arguments();
    id_ = args.isEmpty() ? 0 : args.first().toUInt();
    if (id_ == 0 && !done_) {
        done_ = true;
        emit Finished();
    }
}

void SavedListNotice::Refused(const QDBusError&) {
    if (done_) return;
    done_ = true;
    emit Finished();
}

void SavedListNotice::ActionInvoked(uint id, const QString& key) {
    if (done_ || id != id_ || id_ == 0) return;
    if (key != QLatin1String(OpenFolderActionKey) && key != QLatin1String(DefaultActionKey)) return;
    if (openFolder_) openFolder_(folder_);
    // The notice has done its job; the service may keep it, but nobody listens any more.
    done_ = true;
    emit Finished();
}

void SavedListNotice::NotificationClosed(uint id, uint) {
    if (done_ || id != id_ || id_ == 0) return;
    done_ = true;
    emit Finished();
}

}  // namespace quillo
