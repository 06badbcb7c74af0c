#include "core/Core.h"

#include "core/ActivityRules.h"
#include "core/HeatNews.h"

#include "diagnostics/TraceSink.h"
#include "observation/DayReadings.h"
#include "observation/WbgtSource.h"
#include "platform/AppPaths.h"
#include "platform/Exception.h"
#include "platform/HttpClient.h"
#include "platform/JstClock.h"
#include "platform/KeptFiles.h"
#include "platform/Language.h"
#include "points/PointCatalogue.h"
#include "points/PointSearch.h"

#include <QFile>
#include <QSaveFile>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>

namespace {

// How long the watched places' news waits for the others to answer.
constexpr int kNewsWaitMs = 3000;
constexpr int kSweepFirstMs = 60'000;
constexpr int kSweepEveryMs = 24 * 3600'000;
// The heat news said today and yesterday, so that a restart does not say it again.
const QString kAnnouncedFile = QStringLiteral("Sultrix.announced");
// The shown place's refresh's trace lines keep the name of the window
// operation they always had.
const QString kRefresh = QStringLiteral("TFormMain.Act_GetURLDataExecute");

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

// Every minute; an end-to-end test sets SULTRIX_REFRESH_MS to see a few
// refreshes in seconds.
int TCore::RefreshIntervalMs() {
    constexpr int kMinute = 60'000;
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("SULTRIX_REFRESH_MS", &ok);
    return ok && ms >= 1000 && ms <= kMinute ? ms : kMinute;
}

TCore::TCore() {
    // A small file: read before anything is shown.
    settings_ = std::make_unique<TIniFileData>();
    http_ = new HttpClient(this);
    kept_ = std::make_unique<TKeptFiles>(KeptFilesFolder());
    ReadAnnounced();
    // Said once: the program goes on, asking again for what it could not keep.
    kept_->Said = [](const QString& problem) {
        WriteErrorLog(QStringLiteral("TKeptFiles.Keep:Finished files are not kept between runs: ") + problem);
    };
    Timer1 = new QTimer(this);
    Timer1->setInterval(RefreshIntervalMs());
    connect(Timer1, &QTimer::timeout, this, [this] { Shielded([this] { RefreshNow(); }); });
    // The watched places' news is said together once none is still reading,
    // or a moment after the first said any.
    newsTimer_ = new QTimer(this);
    newsTimer_->setSingleShot(true);
    newsTimer_->setInterval(kNewsWaitMs);
    connect(newsTimer_, &QTimer::timeout, this, [this] { Shielded([this] { SayWatchNews(); }); });
}

TCore::~TCore() {
    // The places' answers reach no core that is going.
    for (const auto& place : places_)
        place->disconnect(this);
}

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

// Home's name as stored; in English, the catalogue's English name for it.
QString TCore::HomeName() {
    if (CurrentLanguage() == TLanguage::English) {
        const TPointEntry entry = PointSearch().ByStation(HomeStation());
        if (!entry.Roman.isEmpty())
            return entry.Roman;
    }
    return settings_->PointName;
}

TPlace* TCore::FindPlace(const QString& station) const {
    for (const auto& place : places_)
        if (place->Station() == station)
            return place.get();
    return nullptr;
}

TPlace* TCore::ShownPlace() const {
    return settings_ ? FindPlace(ShownStation()) : nullptr;
}

const TWindowModel& TCore::WindowModel() const {
    static const TWindowModel nothingShown;
    const TPlace* shown = ShownPlace();
    return shown ? shown->Window : nothingShown;
}

const TTrayModel& TCore::TrayModel() const {
    static const TTrayModel nothingShown;
    const TPlace* shown = ShownPlace();
    return shown ? shown->Tray : nothingShown;
}

QList<TPlace*> TCore::ListedPlaces() const {
    QList<TPlace*> listed;
    if (!settings_)
        return listed;
    QStringList stations = settings_->WatchedStations;
    const QString home = HomeStation();
    const QString shown = ShownStation();
    if (shown != home && !stations.contains(home))
        stations.prepend(home);
    for (const QString& station : stations) {
        TPlace* place = station == shown ? nullptr : FindPlace(station);
        if (place && !listed.contains(place))
            listed.append(place);
    }
    return listed;
}

bool TCore::Reading() const {
    return std::any_of(places_.begin(), places_.end(), [](const auto& place) { return place->Reading(); });
}

TAlertSettings TCore::RulesOf(const TIniFileData& settings) {
    // Unless the user chose a value, the heat-stress alert follows what they do.
    const float wbgtAlert =
        settings.WbgtAlertFollowsActivity ? ActivityAlertValue(settings.Activity) : settings.WbgtAlert;
    return {settings.AlertBand, wbgtAlert, settings.NotifyAreaAlerts, settings.TrayShows == TTrayShows::Danger,
            settings.Activity};
}

// The listed places are read from the observation service only: pages name one point.
bool TCore::ReadsListedPlaces() const {
    const Expected<TObservationSource> source = settings_->ObservationSource();
    return source && *source == TObservationSource::Amedas;
}

// The settings as a place's read takes them: home's, or the place's point.
TIniFileData TCore::SettingsFor(const TPlace& place) {
    TIniFileData settings = *settings_;
    if (place.Station() != HomeStation()) {
        const TPointEntry entry = PointSearch().ByStation(place.Station());
        settings.AreaNo = entry.AreaNo;
        settings.PrefNo = entry.PrefNo;
        settings.PointNo = entry.PointNo;
        settings.PointURL = entry.PointURL;
        settings.PointName = place.Name();
    }
    return settings;
}

TPlace& TCore::PlaceFor(const QString& station, const QString& name) {
    if (TPlace* held = FindPlace(station)) {
        if (held->Name() != name)
            held->SetName(name);
        return *held;
    }
    auto place = std::make_unique<TPlace>(*http_, station, name);
    TPlace* raw = place.get();
    raw->SetKept(kept_.get());
    raw->Tray.SetRules(RulesOf(*settings_));
    raw->Window.SetActivity(settings_->Activity);
    raw->WbgtSource().AlertAreaOf = [this](const QString& of) { return AlertAreaOf(of); };
    connect(raw, &TPlace::Changed, this, [this, raw](bool daysChanged, const QList<TNotification>& news) {
        Shielded([&] { OnPlaceChanged(*raw, daysChanged, news); });
    });
    connect(raw, &TPlace::WeekChanged, this, [this, raw] {
        // A week read is judged at once; one just begun is only shown.
        if (raw->ReadingWeek())
            emit WeekChanged(raw->Station());
        else
            Shielded([&] { OnPlaceChanged(*raw, false, {}); });
    });
    connect(raw, &TPlace::DaysReadEnded, this, [this, raw] {
        Shielded([&] {
            if (raw == ShownPlace()) {
                const QString failure = !raw->Failure().isEmpty() ? raw->Failure() : raw->Days().message;
                if (!failure.isEmpty())
                    WriteErrorLog(kRefresh + u':' + failure);
            }
            OnReadEnded(*raw);
        });
    });
    connect(raw, &TPlace::WbgtReadEnded, this, [this, raw] { Shielded([&] { OnReadEnded(*raw); }); });
    places_.push_back(std::move(place));
    return *raw;
}

// The watched places by their station numbers, each named as the catalogue
// names it. One the catalogue does not know is left out and said.
void TCore::SyncPlaces() {
    placesSynced_ = true;
    const QString home = HomeStation();
    const QString shown = ShownStation();
    QStringList kept{home, shown};
    PlaceFor(home, HomeName());
    for (const QString& station : settings_->WatchedStations) {
        if (kept.contains(station))
            continue;
        const TPointEntry entry = PointSearch().ByStation(station);
        if (entry.AreaNo == 0) {
            WriteLog(QStringLiteral("TWatch: station %1 is not in the catalogue: left out").arg(station), llWarning);
            continue;
        }
        PlaceFor(station, PointSearch().ShownName(entry));
        kept.append(station);
    }
    std::erase_if(places_, [&](const auto& place) { return !kept.contains(place->Station()); });
    if (TPlace* place = ShownPlace())
        place->SetShown(true);
}

void TCore::Start() {
    // Once: the program starts the core before its window shows, and the
    // window's first activation starts it too.
    if (Timer1->isActive())
        return;
    RefreshNow();
    Timer1->start();
    // The kept files are swept a minute after the start, out of its way, and
    // then daily, on a worker thread: a folder of many files never holds the
    // window. A file being kept meanwhile is new and stays.
    auto* sweep = new QTimer(this);
    sweep->setInterval(kSweepFirstMs);
    connect(sweep, &QTimer::timeout, this, [this, sweep] {
        sweep->setInterval(kSweepEveryMs);
        QThreadPool::globalInstance()->start(
            [folder = kept_->Folder(), maxBytes = kept_->MaxBytes, now = TClock::NowUtc()] {
                TKeptFiles sweeper(folder);
                sweeper.MaxBytes = maxBytes;
                sweeper.Sweep(now);
            });
    });
    sweep->start();
}

void TCore::RefreshNow() {
    if (!settings_)
        return;
    if (!placesSynced_)
        SyncPlaces();
    starting_ = true;
    ReadShown();
    ReadListed(false);
    starting_ = false;
    EndRefreshWhenDone();
}

// The listed places' days and heat-stress files, each unless still on its
// way: one still reading is left to finish, the others are read. Only from
// the observation service: pages name one point. onlyNew: only the places
// never asked for yet.
void TCore::ReadListed(bool onlyNew) {
    if (!ReadsListedPlaces())
        return;
    const QString wbgtBase = settings_->WbgtService();
    for (TPlace* place : ListedPlaces()) {
        if (onlyNew && place->DaysAskedAt().isValid())
            continue;
        if (!place->ReadingDays())
            place->ReadDays(SettingsFor(*place));
        place->ReadWbgt(wbgtBase);
    }
}

// The shown place's days and heat-stress files, each unless still on its way.
void TCore::ReadShown() {
    TPlace* shown = ShownPlace();
    if (!shown || (shown->ReadingDays() && shown->ReadingWbgt()))
        return;
    if (!refreshing_) {
        refreshing_ = true;
        WriteLog(kRefresh, llProcStart);
    }
    const bool readDays = !shown->ReadingDays();
    shown->ReadWbgt(settings_->WbgtService());
    if (readDays)
        shown->ReadDays(SettingsFor(*shown));
}

void TCore::OpenWeek(const QString& station) {
    TPlace* place = FindPlace(station);
    if (!place || !settings_)
        return;
    const TWeekReadings* week = place->Week();
    // Read once a day; what could not be had is asked for again at the next opening.
    const bool due = !week || !week->withBlocks || (place->Days().day.isValid() && week->today != place->Days().day) ||
                     !week->errors.isEmpty();
    if (!due || !place->ReadWeek(*settings_))
        emit WeekChanged(station);
}

void TCore::JudgeHeat(TPlace& place, QList<TNotification>& news) {
    if (!settings_)
        return;
    const TWbgtReadings& wbgt = place.Wbgt();
    const QDate today = ToJst(JstNow()).date();
    // The rules look back a week: its estimates come first, once a day.
    const TWeekReadings* week = place.Week();
    if (wbgt.state == TWbgtReadings::State::Read && wbgt.day == today && !place.ReadingWeek() && !WeekHeld(wbgt, week))
        place.ReadWeek(*settings_, false);
    const THeatNewsChoices choices{settings_->Activity, settings_->Acclimatisation, settings_->NotifyAcclimatisation,
                                   settings_->NotifyNight};
    const THeatNews heat =
        JudgeHeatNews(place.Station(), place.Name(), wbgt, place.Week(), place.Days(), choices, JstNow());
    place.Window.SetHeatNews(heat.lines, heat.details);
    news += heat.notifications;
}

void TCore::ReadAnnounced() {
    QFile file(DataFolder() + kAnnouncedFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QDate yesterday = ToJst(JstNow()).date().addDays(-1);
    // A few lines of keys; anything else in the file is no key of ours.
    for (const QByteArray& line : file.read(64 * 1024).split('\n')) {
        const QString key = QString::fromUtf8(line.trimmed());
        if (key.startsWith(QStringLiteral("heat:")) && HeatNewsKeyDay(key) >= yesterday)
            announced_.insert(key);
    }
    keptAnnounced_ = announced_;
}

// Written whole or not at all; a folder that cannot be written only means
// that a restart may say the day's heat news again.
void TCore::KeepAnnounced() {
    const QDate yesterday = ToJst(JstNow()).date().addDays(-1);
    QSet<QString> keys;
    for (const QString& key : std::as_const(announced_))
        if (key.startsWith(QStringLiteral("heat:")) && HeatNewsKeyDay(key) >= yesterday)
            keys.insert(key);
    if (keys == keptAnnounced_)
        return;
    QSaveFile file(DataFolder() + kAnnouncedFile);
    QStringList lines(keys.begin(), keys.end());
    lines.sort();
    if (file.open(QIODevice::WriteOnly) && file.write((lines.join(u'\n') + u'\n').toUtf8()) >= 0 && file.commit())
        keptAnnounced_ = keys;
    else
        WriteErrorLog(QStringLiteral("TCore.KeepAnnounced:%1: %2").arg(file.fileName(), file.errorString()));
}

void TCore::OnPlaceChanged(TPlace& place, bool daysChanged, const QList<TNotification>& answered) {
    // An area's alert names its places; the place's own heat news follows.
    QList<TNotification> news = WithAreasPlaces(place, answered);
    JudgeHeat(place, news);
    emit WeekChanged(place.Station());
    if (&place == ShownPlace()) {
        emit WindowChanged(daysChanged);
        UpdateTray();
        Announce(Unannounced(news));
        KeepAnnounced();
        return;
    }
    watchModel_.AddNews(place.Name(), news, announced_);
    KeepAnnounced();
    UpdateTray();
    if (!news.isEmpty() && !newsTimer_->isActive())
        newsTimer_->start();
}

void TCore::OnReadEnded(TPlace& place) {
    if (starting_)
        return;
    if (&place == ShownPlace())
        EndRefreshWhenDone();
    const QList<TPlace*> listed = ListedPlaces();
    const bool listedReading = std::any_of(listed.begin(), listed.end(), [](TPlace* p) { return p->Reading(); });
    if (!listedReading && newsTimer_->isActive())
        SayWatchNews();
}

void TCore::EndRefreshWhenDone() {
    const TPlace* shown = ShownPlace();
    if (!shown || !shown->Reading())
        EndRefresh();
}

void TCore::EndRefresh() {
    if (!refreshing_)
        return;
    refreshing_ = false;
    WriteLog(kRefresh, llProcEnd);
    emit RefreshFinished();
}

// An area's alert names the user's places in that area, the shown one first,
// whichever brought it: 「熱中症警戒アラート 香川県（高松・多度津）」.
QList<TNotification> TCore::WithAreasPlaces(const TPlace& bringer, QList<TNotification> news) {
    // Only an area's alert (said once for its area) names places; nothing else needs the lookups.
    if (std::none_of(news.begin(), news.end(), [](const TNotification& n) { return !n.once.isEmpty(); }))
        return news;
    const QString area = AlertAreaOf(bringer.Station());
    if (area.isEmpty())
        return news;
    QStringList names;
    QList<const TPlace*> places{ShownPlace()};
    for (const TPlace* place : ListedPlaces())
        places.append(place);
    for (const TPlace* place : places)
        if (place && AlertAreaOf(place->Station()) == area && !names.contains(place->Name()))
            names.append(place->Name());
    if (names.isEmpty())
        names.append(bringer.Name());
    for (TNotification& notification : news)
        if (!notification.once.isEmpty())
            notification.title += tr("（%1）").arg(names.join(tr("・")));
    return news;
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
    for (const TNotification& notification : notifications)
        emit Notify(notification);
}

// Each entry and the shown place's tooltip in its own place's words; only the
// shown place's tray model hears of the others.
void TCore::UpdateTray() {
    const QString home = HomeStation();
    QList<TListedPlace> listed;
    for (TPlace* place : ListedPlaces())
        listed.append({place->Station(), place->Name(), &place->Tray, place->HasDays(), place->Failure(),
                       place->Station() == home});
    watchModel_.Update(listed);
    const TPlace* shown = ShownPlace();
    for (const auto& place : places_) {
        if (place.get() == shown)
            place->Tray.Watched(watchModel_.ToolTipLines(), watchModel_.Danger());
        else
            place->Tray.Watched(QString(), std::nullopt);
    }
    emit TrayChanged();
}

void TCore::SayWatchNews() {
    newsTimer_->stop();
    Announce(watchModel_.TakeNews());
}

void TCore::ShowPlace(const QString& station) {
    if (!settings_ || station == ShownStation())
        return;
    QString name;
    if (station == HomeStation()) {
        name = HomeName();
    } else {
        const TPointEntry entry = PointSearch().ByStation(station);
        if (entry.AreaNo == 0)
            return;
        name = PointSearch().ShownName(entry);
    }
    ShowNewPlace(ShownStation(), station, name);
}

void TCore::HomeChanged(const QString& previousHome) {
    const QString previous = shown_.isEmpty() ? previousHome : shown_;
    shown_.clear();
    ShowNewPlace(previous, HomeStation(), HomeName());
}

// Another place is shown: at once with what it holds, or as loading; never
// with the place shown before, which goes on as a listed place, or goes.
void TCore::ShowNewPlace(const QString& previousStation, const QString& station, const QString& name) {
    TPlace* previous = FindPlace(previousStation);
    const bool inSeason = previous && (previous->Window.WbgtColumnShown() || !previous->Window.Danger().text.isEmpty());
    // The day the service spoke of last, which the other places' answers are for.
    const QDate day = previous && previous->Days().day.isValid() ? previous->Days().day : ToJst(JstNow()).date();
    if (previous)
        previous->SetShown(false);
    shown_ = station == HomeStation() ? QString() : station;
    TPlace& place = PlaceFor(station, name);
    if (!place.HasDays() && place.Failure().isEmpty())
        place.Window.Loading(name, day, inSeason);
    SyncPlaces();
    // The refresh of the place shown before ends here; its reads go on as a listed place's.
    EndRefresh();
    UpdateTray();
    emit WindowChanged(true);
    // A place read within the minute is shown as it is: nothing is asked again.
    const QDateTime askedAt = place.DaysAskedAt();
    if (!askedAt.isValid() || askedAt.secsTo(JstNow()) >= 60 || !place.Failure().isEmpty()) {
        starting_ = true;
        ReadShown();
        starting_ = false;
        EndRefreshWhenDone();
    }
}

void TCore::ChoicesChanged(const TIniFileData& before) {
    if (!settings_)
        return;
    const auto source = [](const TIniFileData& s) {
        return QStringList{s.Source, s.AmedasBase, s.TodayPrefix, s.YesterdayPrefix};
    };
    const bool sourceChanged = source(before) != source(*settings_);
    const bool wbgtChanged = before.WbgtService() != settings_->WbgtService();
    const bool watchedChanged = before.WatchedStations != settings_->WatchedStations;
    const TAlertSettings rules = RulesOf(*settings_);
    const TPlace* shown = ShownPlace();
    if (rules != RulesOf(before)) {
        // A lowered threshold speaks at once of what is already above it,
        // every place's in one notice, the shown place's first.
        std::vector<TPlace*> judged;
        for (const auto& place : places_)
            judged.push_back(place.get());
        std::stable_partition(judged.begin(), judged.end(), [shown](const TPlace* place) { return place == shown; });
        for (TPlace* place : judged) {
            place->Tray.SetRules(rules);
            // The lines speak of the new activity at once.
            place->Window.SetActivity(rules.activity);
            if (place->Wbgt().state != TWbgtReadings::State::NotAsked)
                place->Window.WbgtAnswered(place->Wbgt(), JstNow());
            watchModel_.AddNews(place->Name(), WithAreasPlaces(*place, place->Tray.RulesChanged()), announced_);
        }
        SayWatchNews();
    }
    if (watchedChanged)
        SyncPlaces();
    if (sourceChanged) {
        for (const auto& place : places_)
            place->Forget();
        EndRefreshWhenDone();
    } else if (wbgtChanged) {
        for (const auto& place : places_)
            place->AbandonWbgt();
        if (TPlace* place = ShownPlace())
            place->ReadWbgt(settings_->WbgtService());
        if (ReadsListedPlaces())
            for (TPlace* place : ListedPlaces())
                place->ReadWbgt(settings_->WbgtService());
    }
    UpdateTray();
    emit WindowChanged(sourceChanged);
    if (sourceChanged) {
        RefreshNow();
    } else if (watchedChanged) {
        // The new places are read at once; those that stay keep what they hold.
        ReadListed(true);
    }
}

void TCore::Stop() {
    Timer1->stop();
    newsTimer_->stop();
    for (const auto& place : places_)
        place->Abandon();
    EndRefreshWhenDone();
}

void TCore::Close() {
    // No read may touch the settings once they are released.
    Stop();
    settings_.reset();
}
