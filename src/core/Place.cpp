#include "core/Place.h"

#include "observation/AmedasSource.h"
#include "observation/PageSource.h"
#include "observation/WbgtSource.h"
#include "observation/WeekSource.h"
#include "platform/HttpClient.h"
#include "platform/JstClock.h"
#include "settings/Settings.h"

TPlace::TPlace(HttpClient& http, const QString& station, const QString& name, QObject* parent)
    : QObject(parent), http_(http), station_(station), name_(name), pages_(new TPageSource(http, this)),
      amedas_(new TAmedasSource(http, this)), wbgtSource_(new TWbgtSource(http, this)),
      week_(new TWeekSource(http, this)) {
    SetShown(false);
    for (TDaySource* source : {static_cast<TDaySource*>(pages_), static_cast<TDaySource*>(amedas_)})
        connect(source, &TDaySource::Finished, this, [this, source] { OnDaysRead(source); });
    connect(amedas_, &TAmedasSource::TodayRead, this, &TPlace::OnTodayRead);
    connect(wbgtSource_, &TWbgtSource::Finished, this, &TPlace::OnWbgtRead);
    connect(week_, &TWeekSource::Finished, this, [this] {
        readingWeek_ = false;
        weekRead_ = true;
        emit WeekChanged();
    });
    Window.RefreshStarting(name_);
}

TPlace::~TPlace() = default;

void TPlace::SetName(const QString& name) {
    name_ = name;
    Window.RefreshStarting(name_);
}

void TPlace::SetKept(TKeptFiles* kept) {
    amedas_->Kept = kept;
    week_->Kept = kept;
}

bool TPlace::ReadWeek(const TIniFileData& settings, bool withBlocks) {
    if (readingWeek_)
        return false;
    readingWeek_ = true;
    weekAmedasBase_ = settings.AmedasBase;
    weekWbgtBase_ = settings.WbgtService();
    const QDate today = days_.day.isValid() ? days_.day : JstNow().date();
    week_->Start(weekAmedasBase_, weekWbgtBase_, station_, today, withBlocks);
    emit WeekChanged();
    return true;
}

const TWeekReadings* TPlace::Week() const {
    return weekRead_ ? &week_->Result() : nullptr;
}

TWeekModel TPlace::WeekModel() const {
    return BuildWeekModel(station_, name_, Week(), readingWeek_, days_, wbgt_, JstNow());
}

void TPlace::SetShown(bool shown) {
    const bool changed = shown != shown_;
    shown_ = shown;
    // After the shown place, and each watched place holding back no other.
    const HttpRequestClass requestClass{shown ? 0 : 1, shown ? QString() : station_};
    amedas_->RequestClass = requestClass;
    wbgtSource_->RequestClass = requestClass;
    if (changed && shown)
        http_.Raise(station_);
}

bool TPlace::ReadDays(const TIniFileData& settings) {
    if (readingDays_)
        return false;
    readingDays_ = true;
    daysAskedAt_ = JstNow();
    const Expected<TObservationSource> kind = settings.ObservationSource();
    daysSource_ = kind && *kind == TObservationSource::Amedas ? static_cast<TDaySource*>(amedas_)
                                                              : static_cast<TDaySource*>(pages_);
    const QString notStarted = kind ? daysSource_->StartFor(settings) : kind.Error();
    if (!notStarted.isEmpty()) {
        TDayReadings failure;
        failure.failed = TDayReadings::Failed::Today;
        failure.message = notStarted;
        EndDays(failure);
    }
    return true;
}

void TPlace::OnTodayRead() {
    if (readingDays_ && daysSource_ == amedas_)
        AnswerDays(amedas_->TodayResult());
}

void TPlace::OnDaysRead(TDaySource* source) {
    if (!readingDays_ || source != daysSource_)
        return;
    EndDays(source->Result());
}

void TPlace::EndDays(const TDayReadings& readings) {
    readingDays_ = false;
    AnswerDays(readings);
    // Another day read: its heat-stress files come with it, not a minute later.
    if (readings.failed != TDayReadings::Failed::Today && !readingWbgt_ && !wbgtBase_.trimmed().isEmpty() &&
        WbgtDay().date() != wbgtDay_)
        ReadWbgt(wbgtBase_);
    emit DaysReadEnded();
}

// The day the window shows: the latest time of the days last read, or the
// clock's while the days fail or were never read.
QDateTime TPlace::WbgtDay() const {
    const QDateTime& observedAt = days_.observedAt;
    if (observedAt.isValid() && failure_.isEmpty())
        return observedAt;
    return JstNow();
}

bool TPlace::ReadWbgt(const QString& base) {
    if (readingWbgt_)
        return false;
    wbgtBase_ = base;
    // An empty base turns the index off, and a page without a station number
    // has none: not read, which clears what was shown.
    if (base.trimmed().isEmpty() || station_.isEmpty()) {
        if (wbgt_.state != TWbgtReadings::State::NotAsked)
            AnswerWbgt(TWbgtReadings{});
        emit WbgtReadEnded();
        return true;
    }
    readingWbgt_ = true;
    const QDateTime shownAt = WbgtDay();
    wbgtDay_ = shownAt.date();
    if (wbgtSource_->Start(base, station_, shownAt))
        OnWbgtRead();
    return true;
}

void TPlace::OnWbgtRead() {
    if (!readingWbgt_)
        return;
    readingWbgt_ = false;
    // Read for a day the days no longer show: never shown, asked again for theirs.
    if (WbgtDay().date() != wbgtDay_) {
        ReadWbgt(wbgtBase_);
        return;
    }
    AnswerWbgt(wbgtSource_->Result());
    emit WbgtReadEnded();
}

void TPlace::Abandon() {
    if (readingDays_)
        daysSource_->Abandon();
    readingDays_ = false;
    AbandonWbgt();
    week_->Abandon();
    readingWeek_ = false;
}

void TPlace::AbandonWbgt() {
    wbgtSource_->Abandon();
    readingWbgt_ = false;
}

void TPlace::Forget() {
    if (readingDays_)
        daysSource_->Abandon();
    readingDays_ = false;
    days_ = TDayReadings();
    week_->Abandon();
    readingWeek_ = false;
    weekRead_ = false;
    failure_.clear();
    daysAskedAt_ = QDateTime();
    Window = TWindowModel();
    Window.Loading(name_, ToJst(JstNow()).date(), false);
    // The heat-stress index is the ministry's, whatever the days' source: it stays.
    if (wbgt_.state != TWbgtReadings::State::NotAsked)
        Window.WbgtAnswered(wbgt_, JstNow());
}

void TPlace::AnswerDays(const TDayReadings& readings) {
    const QDateTime now = JstNow();
    // An unmoved latest time: the grid already shows it, and so does the tray
    // unless a failure is all it says.
    const bool showDays = !readings.unchanged || Tray.ShowsFailure() || !Window.Grid().DaysShown();
    const bool daysChanged = Window.Answered(readings, showDays, now);
    QList<TNotification> news;
    if (readings.failed == TDayReadings::Failed::Today) {
        failure_ = readings.message;
        Tray.RefreshFailed();
    } else if (readings.keptOnly) {
        // Kept hours are shown, but nothing is judged or said of them as if current.
        failure_ = readings.message;
        days_ = readings;
        Tray.RefreshFailed();
    } else {
        failure_.clear();
        days_ = readings;
        // A week once read follows the day: after midnight its seven days are others.
        if (weekRead_ && !readingWeek_ && week_->Result().today != days_.day) {
            readingWeek_ = true;
            week_->Start(weekAmedasBase_, weekWbgtBase_, station_, days_.day, week_->Result().withBlocks);
        }
        const QString observedAt =
            readings.observedAt.isValid() ? readings.observedAt.toString(QStringLiteral("HH:mm")) : QString();
        if (showDays && readings.today)
            news = Tray.Refreshed(name_, *readings.today, readings.yesterday.get(), observedAt);
    }
    emit Changed(daysChanged, news);
}

void TPlace::AnswerWbgt(const TWbgtReadings& wbgt) {
    const QDateTime now = JstNow();
    wbgt_ = wbgt;
    Window.WbgtAnswered(wbgt, now);
    const QList<TNotification> news = Tray.WbgtRefreshed(name_, wbgt, now);
    emit Changed(false, news);
}
