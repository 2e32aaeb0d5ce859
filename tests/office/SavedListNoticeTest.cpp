// The notice of a saved list on a private session bus, answered by a notification service of the
// test's own: its time, its action, the word when the folder does not open; and nothing started
// where the session has no bus.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <QVariantMap>

#include <vector>

#include "base/StringTable.h"
#include "office/FakeOpeners.h"
#include "office/NoticeLaunch.h"
#include "office/SavedListNotice.h"

namespace quillo {
namespace {

// The notification service as a desktop offers it: takes notices, numbers them from 7, closes
// them on request, and sends the signals a user's click or close would.
class TestNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notice {
        QString summary, body;
        QStringList actions;
        int timeout;
    };
    std::vector<Notice> received;
    std::vector<uint> closeRequests;

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap&, int timeout) {
        received.push_back({summary, body, actions, timeout});
        return static_cast<uint>(6 + received.size());
    }
    void CloseNotification(uint id) { closeRequests.push_back(id); }

public:
    uint LastId() const { return static_cast<uint>(6 + received.size()); }

signals:
    void ActionInvoked(uint id, const QString& key);
    void NotificationClosed(uint id, uint reason);
};

// A session bus of the test's own (dbus-daemon), gone with the object.
class PrivateBus {
public:
    PrivateBus() {
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted(10000)) return;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(10000)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    const QString& Address() const { return address_; }
    QDBusConnection Connect(const QString& name) {
        names_ << name;
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

// Sets an environment variable for the length of a scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

class SavedListNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start (scripts/setup installs dbus)";
        service = bus.Connect(QStringLiteral("service"));
        ASSERT_TRUE(service.isConnected());
    }
    // Offers the notification service on the private bus.
    void OfferService() {
        ASSERT_TRUE(service.registerObject(QString::fromLatin1(NotificationPath), &notifications,
                                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
        ASSERT_TRUE(service.registerService(QString::fromLatin1(NotificationService)));
    }

    PrivateBus bus;
    QDBusConnection service{QString()};
    TestNotifications notifications;
    QTemporaryDir folder;
};

TEST_F(SavedListNoticeTest, SaysWhatWasSavedWhereAndItsActionOpensTheFolder) {
    OfferService();
    const std::string saved = folder.filePath(QStringLiteral("受講希望者.xlsx")).toStdString();
    QStringList opened;
    bool finished = false;
    SavedListNotice notice(bus.Connect(QStringLiteral("client")), saved,
                           [&](const QString& f, std::function<void(bool)> done) {
                               opened << f;
                               done(true);
                           });
    QObject::connect(&notice, &SavedListNotice::Finished, [&] { finished = true; });
    ASSERT_TRUE(notice.Send());

    ASSERT_TRUE(QTest::qWaitFor([&] { return notice.Id() != 0; }));
    ASSERT_EQ(notifications.received.size(), 1u);
    const auto& n = notifications.received.front();
    EXPECT_EQ(n.summary.toStdString(), StringText(StringId::ListSavedNotice));
    EXPECT_EQ(n.body.split('\n'), (QStringList{QStringLiteral("受講希望者.xlsx"), folder.path()}));
    EXPECT_TRUE(n.actions.contains(QString::fromLatin1(OpenFolderActionKey)));
    EXPECT_TRUE(n.actions.contains(QString::fromStdString(StringText(StringId::OpenFolderAction))));
    EXPECT_EQ(n.timeout, NoticeTimes{}.expireMs) << "expires like any other notice";

    emit notifications.ActionInvoked(notice.Id(), QString::fromLatin1(OpenFolderActionKey));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    EXPECT_EQ(opened, QStringList{folder.path()});
    EXPECT_EQ(notifications.received.size(), 1u) << "opened: nothing more to say";
}

TEST_F(SavedListNoticeTest, SaysSoWhenTheFolderDoesNotOpen) {
    OfferService();
    QDBusConnection client = bus.Connect(QStringLiteral("client"));
    std::function<void(bool)> answerOpening;
    bool finished = false;
    SavedListNotice notice(client, folder.filePath(QStringLiteral("会員一覧.xlsx")).toStdString(),
                           [&](const QString&, std::function<void(bool)> done) { answerOpening = std::move(done); });
    QObject::connect(&notice, &SavedListNotice::Finished, [&] { finished = true; });
    ASSERT_TRUE(notice.Send());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice.Id() != 0; }));
    // A second notice on the same connection: its end proves the signals before it arrived.
    bool witnessFinished = false;
    SavedListNotice witness(client, "/tmp/b.xlsx", nullptr);
    QObject::connect(&witness, &SavedListNotice::Finished, [&] { witnessFinished = true; });
    ASSERT_TRUE(witness.Send());
    ASSERT_TRUE(QTest::qWaitFor([&] { return witness.Id() != 0; }));

    // Services close a notice once its action is picked: the opening goes on all the same.
    emit notifications.ActionInvoked(notice.Id(), QString::fromLatin1(DefaultActionKey));
    emit notifications.NotificationClosed(notice.Id(), 2);
    emit notifications.NotificationClosed(witness.Id(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return witnessFinished; }));
    ASSERT_TRUE(answerOpening);
    EXPECT_FALSE(finished);

    answerOpening(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    ASSERT_EQ(notifications.received.size(), 3u);
    const auto& told = notifications.received.back();
    EXPECT_EQ(told.summary.toStdString(), StringText(StringId::FolderNotOpened));
    EXPECT_EQ(told.body, folder.path());
    EXPECT_TRUE(told.actions.isEmpty());
    EXPECT_EQ(told.timeout, NoticeTimes{}.expireMs);
}

TEST_F(SavedListNoticeTest, ExpiresAndSoonAfterClosesItselfAndEnds) {
    OfferService();
    const NoticeTimes brief{100, 300};
    bool finished = false;
    SavedListNotice notice(bus.Connect(QStringLiteral("client")), "/tmp/a.xlsx", nullptr, brief);
    QObject::connect(&notice, &SavedListNotice::Finished, [&] { finished = true; });
    ASSERT_TRUE(notice.Send());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice.Id() != 0; }));
    EXPECT_EQ(notifications.received.front().timeout, brief.expireMs);
    // The service keeps the notice and never says it closed: the notice asks it to, and ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished; }));
    EXPECT_EQ(notifications.closeRequests, std::vector<uint>{notice.Id()});
}

TEST_F(SavedListNoticeTest, EndsWhenClosedOrWhenNoServiceAnswersAndHeedsOnlyItsOwnSignals) {
    {
        SCOPED_TRACE("no notification service on the bus");
        bool finished = false;
        SavedListNotice notice(bus.Connect(QStringLiteral("alone")), "/tmp/a.xlsx", nullptr);
        QObject::connect(&notice, &SavedListNotice::Finished, [&] { finished = true; });
        notice.Send();
        EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }));
    }
    OfferService();
    bool finished = false;
    QStringList opened;
    SavedListNotice notice(bus.Connect(QStringLiteral("client")), "/tmp/a.xlsx",
                           [&](const QString& f, std::function<void(bool)>) { opened << f; });
    QObject::connect(&notice, &SavedListNotice::Finished, [&] { finished = true; });
    ASSERT_TRUE(notice.Send());
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice.Id() != 0; }));
    // Another program's notice, its action and its closing are not this one's.
    emit notifications.ActionInvoked(notice.Id() + 1, QString::fromLatin1(OpenFolderActionKey));
    emit notifications.NotificationClosed(notice.Id() + 1, 2);
    emit notifications.NotificationClosed(notice.Id(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished; }));
    EXPECT_TRUE(opened.isEmpty()) << "closed without its action: no folder opens";
}

// The helper beside the executable, started detached as a run starts it, reaches the service.
TEST_F(SavedListNoticeTest, DetachedHelperSendsTheNotice) {
    OfferService();
    const std::string helper = std::string(QUILLO_BINARY_DIR) + "/" + NoticeHelperName;
    ASSERT_TRUE(QFile::exists(QString::fromStdString(helper)));
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    ASSERT_TRUE(LaunchSavedListNotice(helper, folder.filePath(QStringLiteral("会員一覧.xlsx")).toStdString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notifications.received.empty(); }, 20000));
    EXPECT_TRUE(notifications.received.front().body.startsWith(QStringLiteral("会員一覧.xlsx\n")));
    emit notifications.NotificationClosed(7, 2);  // lets the helper end
}

// The helper opens the folder with xdg-open, else with "gio open", else says that it could not.
TEST_F(SavedListNoticeTest, DetachedHelperOpensTheFolderWithTheNextOpenerOrSaysItCouldNot) {
    OfferService();
    const std::string helper = std::string(QUILLO_BINARY_DIR) + "/" + NoticeHelperName;
    const std::string saved = folder.filePath(QStringLiteral("会員一覧.xlsx")).toStdString();
    test::FakeOpeners fakes;
    fakes.Add(QStringLiteral("xdg-open"), 3);  // finds no handler
    fakes.Add(QStringLiteral("gio"), 0);
    ScopedEnv path("PATH", QFile::encodeName(fakes.Folder()) + ':' + qgetenv("PATH"));
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());

    ASSERT_TRUE(LaunchSavedListNotice(helper, saved));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications.received.size() == 1; }, 20000));
    emit notifications.ActionInvoked(notifications.LastId(), QString::fromLatin1(OpenFolderActionKey));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fakes.Runs().size() == 2; }));
    EXPECT_EQ(fakes.Runs(), (QStringList{"xdg-open|" + folder.path(), "gio|open|" + folder.path()}));

    fakes.Add(QStringLiteral("gio"), 2);  // no opener left
    ASSERT_TRUE(LaunchSavedListNotice(helper, saved));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications.received.size() == 2; }, 20000));
    emit notifications.ActionInvoked(notifications.LastId(), QString::fromLatin1(OpenFolderActionKey));
    ASSERT_TRUE(QTest::qWaitFor([&] { return notifications.received.size() == 3; }));
    EXPECT_EQ(notifications.received.back().summary.toStdString(), StringText(StringId::FolderNotOpened));
    EXPECT_EQ(notifications.received.back().body, folder.path());
}

// Without a session bus nothing is started, and nothing is waited for; with one, the helper is.
TEST(SavedListNoticeLaunch, StartsNothingWithoutASessionBus) {
    QTemporaryDir runtime;
    const QString marker = runtime.filePath(QStringLiteral("started"));
    ScopedEnv noRuntimeBus("XDG_RUNTIME_DIR", runtime.path().toUtf8());
    {
        ScopedEnv noAddress("DBUS_SESSION_BUS_ADDRESS", QByteArray());
        EXPECT_FALSE(SessionBusAvailable());
        // `touch` stands in for the helper: a started one leaves its argument behind.
        EXPECT_FALSE(LaunchSavedListNotice("/usr/bin/touch", marker.toStdString()));
    }
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    EXPECT_TRUE(LaunchSavedListNotice("/usr/bin/touch", marker.toStdString()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }));
}

}  // namespace
}  // namespace quillo

#include "SavedListNoticeTest.moc"
