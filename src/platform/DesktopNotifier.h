#pragma once

#include <QByteArray>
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
    // The program's icon as RGBA bytes (8 bits a channel, rows without
    // padding): sent with each notification while no icon named sultrix is
    // installed, as a portable copy has none to name.
    void SetImage(int width, int height, const QByteArray& rgba);

signals:
    // The user clicked one of this program's notifications.
    void Activated();

private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnClosed(uint id, uint reason);

private:
    bool Connect();

    bool connected_ = false;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
    QByteArray imageBytes_;
    // The ids of the notifications shown and not yet closed.
    QSet<uint> shown_;
};
