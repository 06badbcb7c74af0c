#include "platform/DesktopNotifier.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <gtest/gtest.h>

// A stand-in for the desktop's notification service: it keeps what it was
// sent and says what the user clicked.
class FakeNotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QStringList summaries;
    QStringList bodies;
    QList<int> urgencies;
    // Each notification's image-data: width, height, row stride and byte count; empty without one.
    QList<QList<int>> images;

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& summary, const QString& body, const QStringList&,
                const QVariantMap& hints, int) {
        summaries.append(summary);
        bodies.append(body);
        urgencies.append(hints.value(QStringLiteral("urgency")).toInt());
        QList<int> image;
        if (hints.contains(QStringLiteral("image-data"))) {
            const QDBusArgument data = hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
            int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
            bool alpha = false;
            QByteArray bytes;
            data.beginStructure();
            data >> width >> height >> stride >> alpha >> bits >> channels >> bytes;
            data.endStructure();
            image = {width, height, stride, int(bytes.size()), alpha ? 1 : 0, bits, channels};
        }
        images.append(image);
        return uint(40 + bodies.size());
    }
};

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

class DesktopNotifierTest : public ::testing::Test {
protected:
    // A session bus of the test's own, and the stand-in service on it; each
    // test case runs in a process of its own, so the session bus is this one.
    void SetUp() override {
        const QString binary = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (binary.isEmpty())
            GTEST_SKIP() << "dbus-daemon is missing (scripts/install-deps installs dbus)";
        bus.start(binary,
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray address;
        ASSERT_TRUE(bus.waitForStarted(5000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                address += bus.readAllStandardOutput();
                return address.contains('\n');
            },
            10000));
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.trimmed());
        service = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromLatin1(address.trimmed()), QStringLiteral("service")));
        ASSERT_TRUE(service->isConnected());
        ASSERT_TRUE(service->registerObject(kPath, &fake, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service->registerService(kInterface));
    }

    void TearDown() override {
        if (bus.state() == QProcess::Running) {
            bus.terminate();
            bus.waitForFinished(5000);
        }
    }

    void Click(uint id) {
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
        signal << id << QStringLiteral("default");
        service->send(signal);
    }

    QProcess bus;
    FakeNotificationService fake;
    std::unique_ptr<QDBusConnection> service;
};

TEST_F(DesktopNotifierTest, TextGoesAsTextAndOnlyAClickOnOursBringsTheWindow) {
    TDesktopNotifier notifier;
    QSignalSpy activated(&notifier, &TDesktopNotifier::Activated);
    bool fellBack = false;
    notifier.Notify(QStringLiteral("暑さ指数"), QStringLiteral("<b>高松</b> & <img src=x>"), false,
                    [&] { fellBack = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake.bodies.isEmpty(); }, 5000));
    EXPECT_EQ(fake.summaries, QStringList{QStringLiteral("暑さ指数")});
    EXPECT_EQ(fake.bodies, QStringList{QStringLiteral("&lt;b&gt;高松&lt;/b&gt; &amp; &lt;img src=x&gt;")});
    // An alert is critical, so that the service keeps it until it is read.
    notifier.Notify(QStringLiteral("熱中症警戒アラート 香川県"), QStringLiteral("本日"), true,
                    [&] { fellBack = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.urgencies.size() == 2; }, 5000));
    EXPECT_EQ(fake.urgencies, QList<int>({1, 2}));
    // The service's id for it (41) comes back after the call: wait until it is known.
    QTest::qWait(200);
    EXPECT_FALSE(fellBack);
    // Another program's notification clicked: nothing.
    Click(7);
    QTest::qWait(200);
    EXPECT_TRUE(activated.isEmpty());
    Click(41);
    EXPECT_TRUE(activated.wait(5000));
}

// A portable copy, whose icon no desktop can find by its name, sends it as
// image data; an installed one only names it.
TEST_F(DesktopNotifierTest, TheIconGoesAsImageDataWhereItIsNotInstalled) {
    QTemporaryDir data;
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    TDesktopNotifier notifier;
    notifier.SetImage(2, 2, QByteArray(16, '\x7f'));
    notifier.Notify(QStringLiteral("不快指数 81.5 暑くて汗が出る 高松"), QStringLiteral("14時の値。"), false, [] {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.images.size() == 1; }, 5000));
    EXPECT_EQ(fake.images[0], QList<int>({2, 2, 8, 16, 1, 8, 4}));
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("icons/hicolor/scalable/apps")));
    QFile icon(data.filePath(QStringLiteral("icons/hicolor/scalable/apps/sultrix.svg")));
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    icon.close();
    notifier.Notify(QStringLiteral("不快指数 81.5 暑くて汗が出る 高松"), QStringLiteral("15時の値。"), false, [] {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake.images.size() == 2; }, 5000));
    EXPECT_TRUE(fake.images[1].isEmpty());
    qputenv("XDG_DATA_HOME", savedDataHome);
}

TEST_F(DesktopNotifierTest, WithoutAServiceTheFallbackShowsIt) {
    service->unregisterService(kInterface);
    TDesktopNotifier notifier;
    bool fellBack = false;
    notifier.Notify(QStringLiteral("暑さ指数"), QStringLiteral("高松"), false, [&] { fellBack = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fellBack; }, 5000));
}

// Without the desktop's session bus no bus daemon is launched for the program:
// the fallback shows the notification at once.
TEST(DesktopNotifier, WithoutASessionBusTheFallbackShowsItAndNoBusIsLaunched) {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", "/nonexistent-runtime");
    TDesktopNotifier notifier;
    bool fellBack = false;
    notifier.Notify(QStringLiteral("暑さ指数"), QStringLiteral("高松"), false, [&] { fellBack = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fellBack; }, 1000));
    EXPECT_FALSE(QDBusConnection(QStringLiteral("qt_default_session_bus")).isConnected());
}

} // namespace

#include "DesktopNotifierTest.moc"
