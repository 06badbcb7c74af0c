#pragma once

#include "core/TrayModel.h"
#include "core/WatchModel.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class TDesktopNotifier;

// The tray's icon and tooltip as the tray model says, and the desktop
// notifications a refresh brings; absent (and silent) where the desktop has
// no tray.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    // The actions of the tray's menu, in order.
    explicit TTrayIcon(const QList<QAction*>& menuActions, QObject* parent = nullptr);
    ~TTrayIcon() override;

    // Shows the model's number on its colour, or the program's own icon, and its tooltip.
    void Show(const TTrayModel& model);
    // The watched places at the top of the menu, each with its icon; choosing
    // one asks for it in the window.
    void ShowPlaces(const QList<TWatchEntry>& places);
    QMenu* Menu() const { return menu_; }
    // A desktop notification, through the notification service or else the
    // tray's balloon, with its line in the day's log.
    void Notify(const TNotification& notification);

    // How often the desktop is asked whether it has a tray now.
    static constexpr int WatchMs = 5000;
    // How long a balloon is shown before the next one waiting takes its place.
    static constexpr int BalloonMs = 10000;
    // The balloons waiting for their turn.
    int WaitingBalloons() const { return int(balloons_.size()); }
    // The desktop has (or no longer has) a tray: the icon appears (or goes).
    void TrayAvailable(bool available);

    const QString& ToolTip() const { return toolTip_; }
    const QIcon& Icon() const { return icon_; }
    bool Available() const { return tray_ != nullptr; }

    // The index as a whole number on its band colour, drawn for each size
    // asked: a square for the discomfort index, a disc for the heat-stress
    // index, framed in the alert's purple under an area alert (a wider,
    // darker frame for a special alert).
    static QIcon IndexIcon(float index, quint32 bandColor, bool heatStress = false, int alertFlag = 0);
    // The program's own icon, drawn from its SVG for each size asked.
    static QIcon NeutralIcon();

signals:
    // The text of a notification that was shown.
    void Alerted(const QString& text);
    // The user asked for the window (a left click, or a click on a notification).
    void ShowRequested();
    // The user chose a watched place in the menu.
    void PlaceChosen(const QString& station);

private:
    void GiveNotifierTheIcon();
    void ShowBalloon(const QString& title, const QString& body);
    void ShowNextBalloon();

    QSystemTrayIcon* tray_ = nullptr;
    TDesktopNotifier* notifier_ = nullptr;
    bool notifierHasIcon_ = false;
    QMenu* menu_ = nullptr;
    QTimer* balloonTimer_ = nullptr;
    QList<TNotification> balloons_;
    QList<QAction*> placeActions_;
    QList<TWatchEntry> shownPlaces_;
    QIcon icon_;
    QString toolTip_;
    // What the icon shows now: a number on a colour, or the program's own icon.
    std::optional<float> shownIndex_;
    quint32 shownColor_ = 0;
    bool shownHeatStress_ = false;
    int shownAlert_ = 0;
};
