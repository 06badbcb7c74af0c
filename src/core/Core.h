#pragma once

#include "observation/TrayModel.h"
#include "observation/WatchModel.h"
#include "observation/WindowModel.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

class QTimer;
class TDM1;
class TPointSearch;
class TRefresh;
class TWatch;
struct TDayReadings;
struct TPointEntry;

// What the program knows and decides, without widgets: the settings, the
// places (home, the one shown and the watched ones) with their readers and
// their alert rules' state, the minute's refresh, the catalogue in memory, and
// the window and tray models made from them. The windows only show what it
// says when it says it changed.
//
// Home is the settings' point. Another place may be shown for a while (chosen
// in the tray's menu): home stays in the settings file and is watched
// meanwhile, one click away.
class TCore : public QObject {
    Q_OBJECT
public:
    TCore();
    ~TCore() override;
    TCore(const TCore&) = delete;
    TCore& operator=(const TCore&) = delete;

    // Null once closed.
    TIniFileData* Settings() const { return settings_.get(); }
    TRefresh* Refresh() const { return refresh_; }
    TWatch* Watch() const { return watch_; }
    const TWindowModel& WindowModel() const { return windowModel_; }
    const TTrayModel& TrayModel() const { return trayModel_; }
    const TWatchModel& WatchModel() const { return watchModel_; }
    // The places the tray's menu offers: the watched ones, and home while
    // another place is shown.
    QList<TWatchEntry> PlaceEntries() const;
    // The 60-second refresh.
    QTimer* Timer1 = nullptr;

    // The catalogue, read once on first use and shared by the point dialog,
    // the search, the watch and the alert areas. What could not be read is
    // said once (CatalogueFailed); what loaded is used.
    TDM1* Catalogue();
    const TPointSearch& PointSearch();
    const QString& CatalogueFailure() const { return catalogueFailure_; }
    // The catalogue if it was read already; null before its first use.
    TDM1* LoadedCatalogue() const { return catalogue_.get(); }

    // The station shown: home unless another place was chosen.
    QString ShownStation() const;
    QString HomeStation() const;

    // The first show: a refresh at once, then every minute.
    void Start();
    bool RefreshRunning() const;
    // A refresh now, unless one is running or the core is closed.
    void RefreshNow();
    // Shows a watched place, or home again. Home and the settings file stay.
    void ShowPlace(const QString& station);
    // Home was stored anew (the point dialog): it is shown and read at once.
    void HomeChanged(const QString& previousHome);
    // The settings window stored its choices: the rules follow at once, another
    // source is read at once, and new watched places are read at once while
    // the places that stay keep what they hold.
    void ChoicesChanged(bool sourceChanged, bool watchedChanged);
    // The window is closing: nothing is read any more.
    void Stop();
    // The window has closed: the settings go too.
    void Close();

signals:
    // The window model changed; daysChanged: the latest hour is to be brought into view.
    void WindowChanged(bool daysChanged);
    // The tray model or the places changed.
    void TrayChanged();
    void Notify(const TNotification& notification);
    // A refresh has written its end line.
    void RefreshFinished();
    void CatalogueFailed(const QString& message);
    // A failure nothing else caught, for the standard error box.
    void UnexpectedFailure(const QString& message);

private:
    void ApplyRules();
    TIniFileData ShownSettings() const;
    QString ShownName();
    QString HomeName();
    void OnAnswered(const TDayReadings& readings);
    void OnWbgtAnswered(const TWbgtReadings& wbgt);
    void SetUpWatch();
    void ReadWatch();
    void OnPlaceAnswered();
    void SayWatchNews();
    void ShowNewPlace(const QString& previous);
    template <typename F> void Shielded(F handler);
    QList<TNotification> Unannounced(const QList<TNotification>& notifications);
    void Announce(const QList<TNotification>& notifications);
    QString AlertAreaOf(const QString& station);

    std::unique_ptr<TIniFileData> settings_;
    TRefresh* refresh_ = nullptr;
    TWatch* watch_ = nullptr;
    QTimer* newsTimer_ = nullptr;
    TWindowModel windowModel_;
    TTrayModel trayModel_;
    TWatchModel watchModel_;
    std::unique_ptr<TDM1> catalogue_;
    std::unique_ptr<TPointSearch> pointSearch_;
    bool catalogueLoaded_ = false;
    QString catalogueFailure_;
    // The station shown instead of home, with its name; empty: home.
    QString shown_;
    QString shownName_;
    // The watch has its places for the shown point and the settings.
    bool watchSetUp_ = false;
    // The latest time the shown place's last read asked for.
    QDateTime latest_;
    // Area alerts already announced, whichever place brought them.
    QSet<QString> announced_;
};
