#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>

// Desktop notifications through the freedesktop notification service on the
// session bus, so that they reach desktops without a system tray too. Nothing
// waits for the service: a notification is sent, and when no service takes
// it, the fallback runs instead.
class TDesktopNotifier : public QObject {
    Q_OBJECT
public:
    explicit TDesktopNotifier(QObject* parent = nullptr);

    // critical: one the service keeps until the user closes it. fallback runs
    // from the event loop when there is no session bus or no service answers.
    void Notify(const QString& title, const QString& body, bool critical, std::function<void()> fallback);

signals:
    // The user clicked one of this program's notifications.
    void Activated();

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnClosed(uint id, uint reason);

private:
    bool Connect();

    bool connected_ = false;
    // The ids of the notifications shown and not yet closed.
    QSet<uint> shown_;
};
