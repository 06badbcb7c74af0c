#include "core/Core.h"

#include "diagnostics/TraceSink.h"
#include "observation/DayReadings.h"
#include "observation/Refresh.h"
#include "observation/Watch.h"
#include "observation/WbgtSource.h"
#include "platform/Exception.h"
#include "platform/JstClock.h"
#include "platform/Language.h"
#include "points/PointCatalogue.h"
#include "points/PointSearch.h"

#include <QTimer>

namespace {

// How long the watch's news waits for the other places to answer.
constexpr int kNewsWaitMs = 3000;

} // namespace

// Runs what a signal or a timer calls: a failure never reaches Qt; it is
// said (UnexpectedFailure), as the framework would in its standard box.
template <typename F> void TCore::Shielded(F handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        emit UnexpectedFailure(ExceptionMessage(e));
    } catch (...) {
        emit UnexpectedFailure(QStringLiteral("Unknown failure"));
    }
}

TCore::TCore() {
    // A small file: read before anything is shown.
    settings_ = std::make_unique<TIniFileData>();
    Timer1 = new QTimer(this);
    Timer1->setInterval(60'000);
    connect(Timer1, &QTimer::timeout, this, [this] { Shielded([this] { RefreshNow(); }); });
    refresh_ = new TRefresh(this);
    const auto areaOf = [this](const QString& station) { return AlertAreaOf(station); };
    refresh_->Wbgt().AlertAreaOf = areaOf;
    connect(refresh_, &TRefresh::Answered, this,
            [this](const TDayReadings& readings) { Shielded([&] { OnAnswered(readings); }); });
    connect(refresh_, &TRefresh::WbgtAnswered, this,
            [this](const TWbgtReadings& wbgt) { Shielded([&] { OnWbgtAnswered(wbgt); }); });
    connect(refresh_, &TRefresh::Finished, this, &TCore::RefreshFinished);
    watch_ = new TWatch(refresh_->Http(), this);
    watch_->AlertAreaOf = areaOf;
    // Each place is shown as it answers: one that hangs holds back no other.
    // Their news is said together once all have answered, or a moment after
    // the first did.
    connect(watch_, &TWatch::PlaceAnswered, this, [this] { Shielded([this] { OnPlaceAnswered(); }); });
    newsTimer_ = new QTimer(this);
    newsTimer_->setSingleShot(true);
    newsTimer_->setInterval(kNewsWaitMs);
    connect(newsTimer_, &QTimer::timeout, this, [this] { Shielded([this] { SayWatchNews(); }); });
    connect(watch_, &TWatch::Answered, this, [this] { Shielded([this] { SayWatchNews(); }); });
    ApplyRules();
}

TCore::~TCore() = default;

// The catalogue's AlertArea column: home's as stored beside the point, so
// that a start reads no catalogue for it; any other's from the catalogue in memory.
QString TCore::AlertAreaOf(const QString& station) {
    if (station == HomeStation() && TWbgtAreaKey::FromText(settings_->PointAlertArea).Valid())
        return settings_->PointAlertArea;
    return PointSearch().ByStation(station).AlertArea;
}

TDM1* TCore::Catalogue() {
    if (catalogueLoaded_)
        return catalogue_.get();
    catalogueLoaded_ = true;
    catalogue_ = std::make_unique<TDM1>();
    try {
        catalogue_->DataModuleCreate();
    } catch (const std::exception& e) {
        // Said once, where the user sees it; what loaded is used.
        catalogueFailure_ = ExceptionMessage(e);
        WriteErrorLog(QStringLiteral("TDM1.DataModuleCreate:") + catalogueFailure_);
        emit CatalogueFailed(catalogueFailure_);
    }
    return catalogue_.get();
}

const TPointSearch& TCore::PointSearch() {
    if (pointSearch_)
        return *pointSearch_;
    TDM1* catalogue = Catalogue();
    try {
        pointSearch_ = std::make_unique<TPointSearch>(TPointSearch::FromCatalogue(*catalogue));
    } catch (const std::exception& e) {
        // A table that did not load: no station is found, and that was said once.
        WriteErrorLog(QStringLiteral("TPointSearch.FromCatalogue:") + ExceptionMessage(e));
        pointSearch_ = std::make_unique<TPointSearch>();
    }
    return *pointSearch_;
}

QString TCore::HomeStation() const {
    return settings_ ? settings_->StationCode() : QString();
}

QString TCore::ShownStation() const {
    return shown_.isEmpty() ? HomeStation() : shown_;
}

QString TCore::ShownName() {
    return shown_.isEmpty() ? HomeName() : shownName_;
}

// Home's name as stored; in English, the catalogue's English name for it.
QString TCore::HomeName() {
    if (CurrentLanguage() == TLanguage::English) {
        const TPointEntry entry = PointSearch().ByStation(HomeStation());
        if (!entry.Roman.isEmpty())
            return entry.Roman;
    }
    return settings_->PointName;
}

// The settings as the refresh reads them: home's, or the shown place's point.
TIniFileData TCore::ShownSettings() const {
    TIniFileData shown = *settings_;
    if (!shown_.isEmpty()) {
        const TPointEntry entry = pointSearch_->ByStation(shown_);
        shown.AreaNo = entry.AreaNo;
        shown.PrefNo = entry.PrefNo;
        shown.PointNo = entry.PointNo;
        shown.PointURL = entry.PointURL;
        shown.PointName = shownName_;
    }
    return shown;
}

void TCore::Start() {
    // Once: the program starts the core before its window shows, and the
    // window's first activation starts it too.
    if (Timer1->isActive())
        return;
    RefreshNow();
    Timer1->start();
}

bool TCore::RefreshRunning() const {
    return refresh_->Running();
}

void TCore::RefreshNow() {
    // A tick while the answers are still on their way starts nothing; nor
    // does one after the settings are released.
    if (refresh_->Running() || !settings_)
        return;
    windowModel_.RefreshStarting(ShownName());
    refresh_->Start(ShownSettings());
}

void TCore::OnAnswered(const TDayReadings& readings) {
    const QDateTime now = JstNow();
    // An unmoved latest time: the grid already shows it, and so does the tray
    // unless a failure is all it says, or the place was shown anew.
    const bool showDays = !readings.unchanged || trayModel_.ShowsFailure() || !windowModel_.Grid().DaysShown();
    const bool daysChanged = windowModel_.Answered(readings, showDays, now);
    QList<TNotification> notifications;
    if (readings.failed == TDayReadings::Failed::Today) {
        trayModel_.RefreshFailed();
        // The other places are read all the same, at the service's last time.
        if (latest_.isValid())
            ReadWatch();
    } else {
        const QString observedAt =
            readings.observedAt.isValid() ? readings.observedAt.toString(QStringLiteral("HH:mm")) : QString();
        if (showDays)
            notifications +=
                trayModel_.Refreshed(windowModel_.PointName(), *readings.today, readings.yesterday.get(), observedAt);
        // The watched places at the latest time just asked for.
        if (readings.observedAt.isValid()) {
            latest_ = readings.observedAt;
            ReadWatch();
        }
    }
    emit WindowChanged(daysChanged);
    Announce(Unannounced(notifications));
}

void TCore::OnWbgtAnswered(const TWbgtReadings& wbgt) {
    const QDateTime now = JstNow();
    windowModel_.WbgtAnswered(wbgt, now);
    const QList<TNotification> notifications = trayModel_.WbgtRefreshed(windowModel_.PointName(), wbgt, now);
    emit WindowChanged(false);
    Announce(Unannounced(notifications));
}

// An area's alert concerns every place in it: it is announced once, by the
// first place that brings it. The watch model keeps to this itself.
QList<TNotification> TCore::Unannounced(const QList<TNotification>& notifications) {
    QList<TNotification> news;
    for (const TNotification& notification : notifications) {
        if (!notification.once.isEmpty()) {
            if (announced_.contains(notification.once))
                continue;
            announced_.insert(notification.once);
        }
        news.append(notification);
    }
    return news;
}

void TCore::Announce(const QList<TNotification>& notifications) {
    emit TrayChanged();
    for (const TNotification& notification : notifications)
        emit Notify(notification);
}

// The watched places by their station numbers, and home while another place
// is shown; each named as the catalogue names it. One the catalogue does not
// know is left out and said; the shown station is read anyway.
void TCore::SetUpWatch() {
    watchSetUp_ = true;
    QList<std::pair<QString, QString>> places;
    QStringList stations = settings_->WatchedStations;
    const QString home = HomeStation();
    if (!shown_.isEmpty() && !home.isEmpty() && !stations.contains(home))
        stations.prepend(home);
    const QString shown = ShownStation();
    if (!stations.isEmpty()) {
        const TPointSearch& search = PointSearch();
        for (const QString& station : stations) {
            if (station == shown)
                continue;
            const TPointEntry entry = search.ByStation(station);
            if (entry.AreaNo == 0)
                WriteLog(QStringLiteral("TWatch: station %1 is not in the catalogue: left out").arg(station),
                         llWarning);
            else
                places.append({station, station == home ? HomeName() : search.ShownName(entry)});
        }
    }
    watch_->SetPlaces(places);
    // The places that stay keep what they hold; the tray shows them at once.
    OnPlaceAnswered();
    SayWatchNews();
}

void TCore::ReadWatch() {
    if (!watchSetUp_)
        SetUpWatch();
    const Expected<TObservationSource> source = settings_->ObservationSource();
    if (watch_->Count() == 0 || !latest_.isValid() || !source || *source != TObservationSource::Amedas)
        return;
    watch_->Refresh(settings_->AmedasBase, latest_, settings_->WbgtService());
}

void TCore::OnPlaceAnswered() {
    watchModel_.Update(watch_->Places(), JstNow(), announced_);
    trayModel_.Watched(watchModel_.ToolTipLines(), watchModel_.Danger());
    emit TrayChanged();
    if (!newsTimer_->isActive())
        newsTimer_->start();
}

void TCore::SayWatchNews() {
    newsTimer_->stop();
    Announce(watchModel_.TakeNews());
}

QList<TWatchEntry> TCore::PlaceEntries() const {
    QList<TWatchEntry> entries = watchModel_.Entries();
    const QString home = HomeStation();
    for (TWatchEntry& entry : entries)
        entry.home = entry.station == home;
    return entries;
}

void TCore::ShowPlace(const QString& station) {
    if (!settings_ || station == ShownStation())
        return;
    const QString home = HomeStation();
    QString name;
    if (station != home) {
        const TPointEntry entry = PointSearch().ByStation(station);
        if (entry.AreaNo == 0)
            return;
        name = PointSearch().ShownName(entry);
    }
    const QString previous = ShownStation();
    shown_ = station == home ? QString() : station;
    shownName_ = name;
    ShowNewPlace(previous);
}

void TCore::HomeChanged(const QString& previousHome) {
    const QString previous = shown_.isEmpty() ? previousHome : shown_;
    shown_.clear();
    shownName_.clear();
    ShowNewPlace(previous);
}

// Another place is shown: at once with what the watch holds of it, or as
// loading; never with the place shown before. Its answers are read at once,
// the old place's are never painted, and the watch leaves it out.
void TCore::ShowNewPlace(const QString& previous) {
    refresh_->Abandon();
    watch_->Abandon();
    const QString station = ShownStation();
    // What the tray knows of each place (its alerts already announced) goes with it.
    if (station != previous) {
        watchModel_.Keep(previous, trayModel_);
        trayModel_ = watchModel_.Take(station).value_or(TTrayModel());
        ApplyRules();
    }
    const std::optional<TWatchedPlace> held = watch_->Find(station);
    const bool inSeason = windowModel_.WbgtColumnShown() || !windowModel_.Danger().text.isEmpty();
    windowModel_ = TWindowModel();
    // The day the service spoke of last, which the other places' answers are for.
    windowModel_.Loading(ShownName(), ToJst(latest_.isValid() ? latest_ : JstNow()).date(), inSeason);
    bool daysChanged = false;
    if (held && held->today) {
        TDayReadings readings;
        readings.day = held->day;
        readings.observedAt = held->observedAt;
        readings.today = held->today;
        readings.yesterday = held->yesterday;
        daysChanged = windowModel_.Answered(readings, true, JstNow());
        if (held->wbgt.state != TWbgtReadings::State::NotAsked)
            windowModel_.WbgtAnswered(held->wbgt, JstNow());
    }
    watchSetUp_ = false;
    SetUpWatch();
    emit WindowChanged(daysChanged);
    RefreshNow();
}

void TCore::ChoicesChanged(bool sourceChanged, bool watchedChanged) {
    ApplyRules();
    // A lowered threshold speaks at once of what is already above it.
    QList<TNotification> news = trayModel_.RulesChanged();
    watchModel_.RulesChanged();
    news += watchModel_.TakeNews();
    Announce(Unannounced(news));
    if (sourceChanged) {
        ShowNewPlace(ShownStation());
    } else if (watchedChanged) {
        watch_->Abandon();
        SetUpWatch();
        ReadWatch();
    }
}

// What the tray announces follows the settings at once.
void TCore::ApplyRules() {
    if (!settings_)
        return;
    trayModel_.Alert.AlertBand = settings_->AlertBand;
    trayModel_.WbgtAlert.AlertValue = settings_->WbgtAlert;
    trayModel_.AreaAlertsNotified = settings_->NotifyAreaAlerts;
    trayModel_.HeatStressLeads = settings_->TrayShows == TTrayShows::Danger;
    watchModel_.AlertBand = settings_->AlertBand;
    watchModel_.WbgtAlert = settings_->WbgtAlert;
    watchModel_.AreaAlertsNotified = settings_->NotifyAreaAlerts;
    watchModel_.HeatStressLeads = trayModel_.HeatStressLeads;
}

void TCore::Stop() {
    Timer1->stop();
    refresh_->Abandon();
    watch_->Abandon();
}

void TCore::Close() {
    // No refresh may touch the settings once they are released.
    Stop();
    settings_.reset();
}
