#include "platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// A notification stays until the user dismisses it or the service times it out.
constexpr int kServiceTimeout = -1;

} // namespace

TDesktopNotifier::TDesktopNotifier(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this, SLOT(OnClosed(uint, uint)));
}

void TDesktopNotifier::Notify(const QString& title, const QString& body, std::function<void()> fallback) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QMetaObject::invokeMethod(this, std::move(fallback), Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // Servers may read markup in the body: the text goes as text.
    const QStringList actions = {QStringLiteral("default"), QStringLiteral("表示")};
    const QVariantMap hints = {{QStringLiteral("urgency"), QVariant::fromValue(uchar(1))},
                               {QStringLiteral("desktop-entry"), QStringLiteral("sultrix")}};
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

void TDesktopNotifier::OnActionInvoked(uint id, const QString& action) {
    if (shown_.contains(id) && action == QLatin1String("default"))
        emit Activated();
}

void TDesktopNotifier::OnClosed(uint id, uint) {
    shown_.remove(id);
}
