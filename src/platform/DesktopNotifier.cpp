#include "platform/DesktopNotifier.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QMetaObject>
#include <QStandardPaths>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A notification stays until the user dismisses it or the service times it out.
constexpr int kServiceTimeout = -1;
// The urgency levels of the freedesktop notification protocol.
constexpr uchar kNormalUrgency = 1;
constexpr uchar kCriticalUrgency = 2;

// A session bus the desktop started. Without one, asking for the session bus
// would have a bus daemon launched for this program alone, which no
// notification service listens on.
bool DesktopHasSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/bus"));
}

// Whether the desktop finds the icon by its name (an installed copy).
bool IconInstalled() {
    return !QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                   QStringLiteral("icons/hicolor/scalable/apps/sultrix.svg"))
                .isEmpty();
}

} // namespace

TDesktopNotifier::TDesktopNotifier(QObject* parent) : QObject(parent) {}

// The bus is reached only when there is something to say: a start without
// notifications never connects.
bool TDesktopNotifier::Connect() {
    if (connected_)
        return true;
    if (!DesktopHasSessionBus())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(OnClosed(uint, uint)));
    connected_ = true;
    return true;
}

void TDesktopNotifier::Notify(const QString& title, const QString& body, bool critical,
                              std::function<void()> fallback) {
    if (!Connect()) {
        QMetaObject::invokeMethod(this, std::move(fallback), Qt::QueuedConnection);
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Servers may read markup in the body: the text goes as text.
    const QStringList actions = {QStringLiteral("default"), QCoreApplication::translate("TDesktopNotifier", "表示")};
    QVariantMap hints = {{QStringLiteral("urgency"), QVariant::fromValue(critical ? kCriticalUrgency : kNormalUrgency)},
                         {QStringLiteral("desktop-entry"), QStringLiteral("sultrix")}};
    if (!imageBytes_.isEmpty() && !IconInstalled()) {
        // The protocol's image-data: width, height, row stride, alpha, bits per channel, channels, bytes.
        constexpr int kChannels = 4;
        constexpr int kBitsPerChannel = 8;
        QDBusArgument image;
        image.beginStructure();
        image << imageWidth_ << imageHeight_ << imageWidth_ * kChannels << true << kBitsPerChannel << kChannels
              << imageBytes_;
        image.endStructure();
        hints.insert(QStringLiteral("image-data"), QVariant::fromValue(image));
    }
    call << QStringLiteral("Sultrix") << uint(0) << QStringLiteral("sultrix") << title << body.toHtmlEscaped()
         << actions << hints << kServiceTimeout;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, fallback = std::move(fallback)](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError())
                    fallback();
                else
                    shown_.insert(reply.value());
            });
}

void TDesktopNotifier::SetImage(int width, int height, const QByteArray& rgba) {
    constexpr int kChannels = 4;
    if (width <= 0 || height <= 0 || rgba.size() != qsizetype(width) * height * kChannels)
        return;
    imageWidth_ = width;
    imageHeight_ = height;
    imageBytes_ = rgba;
}

void TDesktopNotifier::OnActionInvoked(uint id, const QString& action) {
    if (shown_.contains(id) && action == QLatin1String("default"))
        emit Activated();
}

void TDesktopNotifier::OnClosed(uint id, uint) {
    shown_.remove(id);
}
