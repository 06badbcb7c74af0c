#pragma once

#include "core/Place.h"
#include "core/TrayModel.h"
#include "core/WatchModel.h"
#include "core/WindowModel.h"
#include "settings/Settings.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <memory>
#include <vector>

class HttpClient;
class TKeptFiles;
class QTimer;
class TDM1;
class TPointSearch;
struct TPointEntry;

// What the program knows and decides, without widgets: the settings, the
// places (home, the one shown and the watched ones), each one object with its
// readers, what they brought, its window and tray models and its rules'
// state; the minute's refresh, the one request queue, the catalogue in
// memory, and the tray's list of places. The windows only show what it says
// when it says it changed.
//
// Home is the settings' point. Another place may be shown for a while (chosen
// in the tray's menu): home stays in the settings file and is watched
// meanwhile, one click away. Switching shows what the place holds at once and
// asks for nothing it already has.
class TCore : public QObject {
    Q_OBJECT
public:
    TCore();
    ~TCore() override;
    TCore(const TCore&) = delete;
    TCore& operator=(const TCore&) = delete;

    // Null once closed.
    TIniFileData* Settings() const { return settings_.get(); }
    // The one request queue every place reads through.
    HttpClient& Http() const { return *http_; }
    // The finished files kept between runs.
    TKeptFiles& Kept() const { return *kept_; }
    // The shown place; null before the places are set up and once closed.
    TPlace* ShownPlace() const;
    // A place followed, by its station; null when none is.
    TPlace* FindPlace(const QString& station) const;
    // The places listed beside the shown one: home while another place is
    // shown, then the watched ones in the user's order.
    QList<TPlace*> ListedPlaces() const;
    // The shown place's.
    const TWindowModel& WindowModel() const;
    const TTrayModel& TrayModel() const;
    const TWatchModel& WatchModel() const { return watchModel_; }
    // The places the tray's menu offers: the listed ones.
    QList<TWatchEntry> PlaceEntries() const { return watchModel_.Entries(); }
    // The 60-second refresh.
    QTimer* Timer1 = nullptr;
    static int RefreshIntervalMs();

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
    // The shown place's refresh is under way (between its start and end lines).
    bool RefreshRunning() const { return refreshing_; }
    // Any place is still reading.
    bool Reading() const;
    // Reads every place whose last read has ended, its days and its
    // heat-stress files each on their own: the shown one, and the listed ones
    // from the observation service only.
    void RefreshNow();
    // Shows a listed place, or any station of the catalogue. Home and the
    // settings file stay.
    void ShowPlace(const QString& station);
    // Home was stored anew (the point dialog): it is shown, and read unless it
    // holds its days already.
    void HomeChanged(const QString& previousHome);
    // The settings window stored its choices; before: the settings as they
    // were. Each change has its own effect: new rules judge every place again
    // once, another observation source reads every place anew, the heat-stress
    // index on or off reads or clears it alone, and a new watched list reads
    // the new places while the places that stay keep what they hold.
    void ChoicesChanged(const TIniFileData& before);
    // The week view opened for a place (the shown one or a listed one): its
    // week is read unless it is held already.
    void OpenWeek(const QString& station);
    // The window is closing: nothing is read any more.
    void Stop();
    // The window has closed: the settings go too.
    void Close();

signals:
    // The shown place changed; daysChanged: the latest hour is to be brought into view.
    void WindowChanged(bool daysChanged);
    // The tray model or the places changed.
    void TrayChanged();
    void Notify(const TNotification& notification);
    // A refresh has written its end line.
    void RefreshFinished();
    void CatalogueFailed(const QString& message);
    // What the week view shows of a place changed.
    void WeekChanged(const QString& station);
    // A failure nothing else caught, for the standard error box.
    void UnexpectedFailure(const QString& message);

private:
    static TAlertSettings RulesOf(const TIniFileData& settings);
    // A place's news of the heat beyond the hour, into its window and its
    // news; its week's estimates are read first when they are not held.
    void JudgeHeat(TPlace& place, QList<TNotification>& news);
    // The keys of the heat news said today and yesterday, kept between runs.
    void ReadAnnounced();
    void KeepAnnounced();
    bool ReadsListedPlaces() const;
    TIniFileData SettingsFor(const TPlace& place);
    QString HomeName();
    TPlace& PlaceFor(const QString& station, const QString& name);
    // The places follow the settings: home, the shown one and the watched
    // ones are there; any other goes with what it holds.
    void SyncPlaces();
    void ReadShown();
    void ReadListed(bool onlyNew);
    void OnPlaceChanged(TPlace& place, bool daysChanged, const QList<TNotification>& answered);
    void OnReadEnded(TPlace& place);
    void EndRefreshWhenDone();
    void EndRefresh();
    void ShowNewPlace(const QString& previousStation, const QString& station, const QString& name);
    void UpdateTray();
    void SayWatchNews();
    template <typename F> void Shielded(F handler);
    QList<TNotification> WithAreasPlaces(const TPlace& shown, QList<TNotification> news);
    QList<TNotification> Unannounced(const QList<TNotification>& notifications);
    void Announce(const QList<TNotification>& notifications);
    QString AlertAreaOf(const QString& station);

    std::unique_ptr<TIniFileData> settings_;
    HttpClient* http_ = nullptr;
    std::unique_ptr<TKeptFiles> kept_;
    QTimer* newsTimer_ = nullptr;
    std::vector<std::unique_ptr<TPlace>> places_;
    TWatchModel watchModel_;
    std::unique_ptr<TDM1> catalogue_;
    std::unique_ptr<TPointSearch> pointSearch_;
    bool catalogueLoaded_ = false;
    QString catalogueFailure_;
    // The station shown instead of home; empty: home.
    QString shown_;
    bool placesSynced_ = false;
    // Between the shown place's refresh's start and end lines.
    bool refreshing_ = false;
    // While a refresh starts its reads: what ends at once ends none of it.
    bool starting_ = false;
    // Area alerts already announced, whichever place brought them.
    QSet<QString> announced_;
    // The heat news keys last kept on disk.
    QSet<QString> keptAnnounced_;
};
