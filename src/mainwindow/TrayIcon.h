#pragma once

#include "observation/AlertRules.h"

#include <QColor>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class TDisComfs;
class TDesktopNotifier;
struct TWbgtReadings;

// The latest index in the system tray, and a desktop notification when it
// rises into the alert band, or when the heat-stress index or an area alert is news. Fed by the main window after every
// refresh; absent (and silent) where the desktop has no tray.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // The actions of the tray's menu, in order.
    explicit TTrayIcon(const QList<QAction*>& menuActions, QObject* parent = nullptr);
    ~TTrayIcon() override;

    // Its band is the settings' AlertBand.
    TAlertRule Alert;
    // Its value is the settings' [WBGT] Alert.
    TWbgtAlertRule WbgtAlert;

    // After a refresh that showed the days: the latest valid hour of today and
    // yesterday's index at that hour; observedAt for the live source ("14:50").
    void Refreshed(const QString& pointName, const TDisComfs& today, const TDisComfs* yesterday,
                   const QString& observedAt);
    // After a refresh that read the heat-stress index: the tooltip's line of
    // the latest value, and its notifications.
    void WbgtRefreshed(const QString& pointName, const TWbgtReadings& wbgt);
    // After a failed refresh: the neutral icon; the alert state stays.
    void RefreshFailed();
    // A desktop notification, through the notification service or else the
    // tray's balloon, with its line in the day's log.
    void Notify(const QString& title, const QString& body);
    // Since the last failed refresh, no successful one has been shown.
    bool ShowsFailure() const { return showsFailure_; }

    // How often the desktop is asked whether it has a tray now.
    static constexpr int WatchMs = 5000;
    // The desktop has (or no longer has) a tray: the icon appears (or goes).
    void TrayAvailable(bool available);

    QString ToolTip() const;
    const QIcon& Icon() const { return icon_; }
    bool Available() const { return tray_ != nullptr; }

    // The index as a whole number on its band colour, drawn for each size asked.
    static QIcon IndexIcon(float index, quint32 bandColor);
    // The whole part of the index: 79.6 is "79", so the number never shows the
    // next band's edge on this band's colour.
    static QString IndexIconText(float index);
    // The program's own icon, drawn from its SVG for each size asked.
    static QIcon NeutralIcon();

signals:
    // The text of a notification that was shown.
    void Alerted(const QString& text);
    // The user asked for the window (a left click, or a click on a notification).
    void ShowRequested();

private:
    void SetIcon(const QIcon& icon, const QString& toolTip);

    void ShowBalloon(const QString& title, const QString& body);

    QSystemTrayIcon* tray_ = nullptr;
    TDesktopNotifier* notifier_ = nullptr;
    QString wbgtLine_;
    QMenu* menu_ = nullptr;
    QIcon icon_;
    QString toolTip_;
    bool showsFailure_ = false;
};
