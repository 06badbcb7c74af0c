#pragma once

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

// A value's rise into alert, counted in observed hours, not in the clock's
// seconds: after a fall, two hourly values below are needed before a rise is
// news again, so that neither a value wavering at the edge hour by hour nor
// the refresh timer's jitter repeats it.
class THourlyRise {
public:
    static constexpr int QuietHours = 2;
    // Whether the value of an observed hour (any number that changes with the
    // hour) is in alert; true when it is a rise to announce. announceAtStart:
    // whether a value already in alert at the first update is news.
    bool Update(bool inAlert, qint64 observedHour, bool announceAtStart);

private:
    bool primed_ = false;
    bool inAlert_ = false;
    // Observed hours below since the last alert; -1 while never in alert.
    int hoursBelow_ = -1;
    qint64 lastHour_ = 0;
};

// When to speak up: once each time the latest hour's band rises to or above
// the alert band (0: never). The first refresh only sets the state, so hours
// already past at start are not announced; a failed refresh changes nothing.
class TAlertRule {
public:
    int AlertBand = 6;
    // The band of a refresh's latest hour and that hour (1-24); true when it is a rise to announce.
    bool Update(int band, qint64 observedHour);

private:
    THourlyRise rise_;
};

// When the heat-stress index is news: once each time the latest estimate, or
// the forecast for the next three hours, reaches the alert value (0: never),
// and also when it is there at the first refresh, since a danger present at
// start is news; and once per issue of a heat-stroke alert for the station's
// area for today or tomorrow.
class TWbgtAlertRule {
public:
    float AlertValue = 28;
    // The higher of the latest estimate and the coming hours' forecast, and
    // the hour of the latest estimate; true when it is a rise to announce.
    bool Update(std::optional<float> wbgt, qint64 observedHour);
    // An area's flag for a day from an issue; true the first time an issued
    // alert of that area, issue and day is seen.
    bool AreaAlert(int flag, const QString& area, const QDate& day, const QDateTime& issuedAt);

private:
    THourlyRise rise_;
    QSet<QString> announced_;
};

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
