#pragma once

#include <QColor>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

class QAction;
class QMenu;
class QSystemTrayIcon;
class TDisComfs;

// When to speak up: once each time the latest hour's band rises to or above
// the alert band (0: never), after at least an hour below it, so that an
// index wavering at the band's edge is announced once. The first refresh only
// sets the state, so hours already past at start are not announced; a failed
// refresh changes nothing.
class TAlertRule {
public:
    static constexpr int QuietSeconds = 3600;
    int AlertBand = 6;
    // The band of a refresh's latest hour, at the time of the refresh; true
    // when it is a rise to announce.
    bool Update(int band, const QDateTime& at = QDateTime::currentDateTimeUtc());

private:
    bool primed_ = false;
    bool inAlert_ = false;
    // Since when the band is below the alert band; invalid: since ever.
    QDateTime belowSince_;
};

// The latest index in the system tray, and a desktop notification when it
// rises into the alert band. Fed by the main window after every refresh; absent
// (and silent) where the desktop has no tray.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // The actions of the tray's menu, in order.
    explicit TTrayIcon(const QList<QAction*>& menuActions, QObject* parent = nullptr);
    ~TTrayIcon() override;

    // Its band is the settings' AlertBand.
    TAlertRule Alert;

    // After a refresh that showed the days: the latest valid hour of today and
    // yesterday's index at that hour; observedAt for the live source ("14:50").
    void Refreshed(const QString& pointName, const TDisComfs& today, const TDisComfs* yesterday,
                   const QString& observedAt);
    // After a failed refresh: the neutral icon; the alert state stays.
    void RefreshFailed();
    // Since the last failed refresh, no successful one has been shown.
    bool ShowsFailure() const { return showsFailure_; }

    // How often the desktop is asked whether it has a tray now.
    static constexpr int WatchMs = 5000;
    // The desktop has (or no longer has) a tray: the icon appears (or goes).
    void TrayAvailable(bool available);

    QString ToolTip() const { return toolTip_; }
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
    // The user asked for the window (a left click).
    void ShowRequested();

private:
    void SetIcon(const QIcon& icon, const QString& toolTip);

    QSystemTrayIcon* tray_ = nullptr;
    QMenu* menu_ = nullptr;
    QIcon icon_;
    QString toolTip_;
    bool showsFailure_ = false;
};
