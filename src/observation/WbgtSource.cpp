#include "observation/WbgtSource.h"

#include "diagnostics/TraceSink.h"
#include "platform/AppPaths.h"
#include "platform/HttpClient.h"
#include "platform/JstClock.h"
#include "points/StationAlertArea.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {
// The texts shown to the user, in the language installed.
class Text {
    Q_DECLARE_TR_FUNCTIONS(WbgtSource)
};
} // namespace

namespace {

// A month of hourly estimates is some 20 kB, an alert issue about as much.
constexpr qint64 kMaxFileBytes = 1024 * 1024;
constexpr int kSeasonWeeks = 26;
// The days back whose highest estimates are kept: a week before tomorrow and more.
constexpr int kHighDays = 10;

QDateTime Jst(const QDate& day, int hour) {
    return JstDateTime(day, QTime(hour, 0));
}

// Alerts are not withdrawn within their day: a later issue's 0 leaves a 1,
// and a 3 never turns into a 1.
int Severity(int flag) {
    switch (flag) {
    case TWbgtAlertArea::SpecialIssued:
        return 2;
    case TWbgtAlertArea::Issued:
        return 1;
    default:
        return 0;
    }
}

QString YearTime(const QDateTime& time) {
    return ToJst(time).toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

void KeepHighest(std::optional<TWbgtValue>& highest, const TWbgtValue& value) {
    if (!highest || value.wbgt > highest->wbgt)
        highest = value;
}

} // namespace

TWbgtSource::TWbgtSource(HttpClient& http, QObject* parent)
    : QObject(parent), AlertAreaOf([](const QString& station) {
          return StationAlertArea(ExecutableFolder() + QStringLiteral("tblPointMst.xml"), station);
      }),
      http_(http) {}

TWbgtSource::~TWbgtSource() = default;

QDate TWbgtSource::SeasonStart(int year) {
    QDate day(year, 4, 1);
    while (day.dayOfWeek() != Qt::Wednesday)
        day = day.addDays(1);
    return day.addDays(21);
}

QDate TWbgtSource::SeasonEnd(int year) {
    return SeasonStart(year).addDays(kSeasonWeeks * 7 - 1);
}

bool TWbgtSource::InSeason(const QDate& day) {
    return day >= SeasonStart(day.year()) && day <= SeasonEnd(day.year());
}

QList<QDateTime> TWbgtSource::AlertIssuesFor(const QDateTime& jst) {
    const QDateTime time = ToJst(jst);
    const QDate day = time.date();
    QList<QDateTime> issues = {Jst(day.addDays(-1), 14), Jst(day.addDays(-1), 17)};
    for (const int hour : {5, 10, 14, 17})
        if (time.time().hour() >= hour)
            issues.append(Jst(day, hour));
    return issues;
}

int TWbgtSource::IssuedTarget(const QDateTime& issuedAt) {
    return ToJst(issuedAt).time().hour() < 12 ? 0 : 1;
}

QString TWbgtSource::ForecastUrl() const {
    return base_ + QStringLiteral("prev15WG/dl/yohou_%1.csv").arg(station_);
}

QString TWbgtSource::EstimatesUrl(const QString& month) const {
    return base_ + QStringLiteral("est15WG/dl/wbgt_%1_%2.csv").arg(station_, month);
}

QString TWbgtSource::AlertsUrl(const QDateTime& issuedAt) const {
    return base_ + QStringLiteral("alert/dl/%1/alert_%2.csv")
                       .arg(issuedAt.date().year())
                       .arg(issuedAt.toString(QStringLiteral("yyyyMMdd_HH")));
}

bool TWbgtSource::Start(const QString& base, const QString& station, const QDateTime& shownAt) {
    Abandon();
    const QString normalBase = AsFolderAddress(base);
    if (normalBase != base_ || station != station_) {
        base_ = normalBase;
        station_ = station;
        Forget();
    }
    shownAt_ = ToJst(shownAt);
    running_ = true;
    const QDate day = shownAt_.date();
    const QList<QDateTime> alertIssues = AlertIssuesFor(shownAt_);
    if (files_.day != day || files_.alertIssues != alertIssues || files_.forecast != ForecastUrl())
        ChooseFiles(day, alertIssues);
    if (files_.inSeason) {
        LookUpArea();
        Ask({nullptr, files_.forecast, Request::Kind::Forecast, {}});
        if (!notAPoint_) {
            // On the 1st, yesterday's hours are in the month before.
            if (!files_.estimatesBefore.isEmpty())
                Ask({nullptr, files_.estimatesBefore, Request::Kind::Estimates, {}});
            Ask({nullptr, files_.estimates, Request::Kind::Estimates, {}});
        }
        // A station that is no point still lies in an area that has alerts.
        if (areaKey_.Valid())
            for (const QDateTime& alertIssue : files_.alertIssues)
                Ask({nullptr, AlertsUrl(alertIssue), Request::Kind::Alerts, alertIssue});
    }
    if (!pending_.empty())
        return false;
    // Nothing can have changed: the readings are there at once, with no signal.
    Build();
    running_ = false;
    return true;
}

void TWbgtSource::LookUpArea() {
    if (areaLookedUp_)
        return;
    areaLookedUp_ = true;
    const QString text = AlertAreaOf ? AlertAreaOf(station_) : QString();
    areaKey_ = TWbgtAreaKey::FromText(text);
    areaProblem_.clear();
    if (!areaKey_.Valid()) {
        // Said where the heat-stress line's failures are: no alert is not the same as no word of one.
        areaProblem_ = QStringLiteral("the catalogue gives station %1 no alert area (\"%2\"); "
                                      "its heat-stroke alerts are not read")
                           .arg(station_, text.left(40));
        WriteErrorLog(QStringLiteral("TWbgtSource.Read:") + areaProblem_);
    }
}

// The files of a day shown, worked out again only when the day or the issues
// out change: most reads ask for none of them.
void TWbgtSource::ChooseFiles(const QDate& day, const QList<QDateTime>& alertIssues) {
    const QString month = day.toString(QStringLiteral("yyyyMM"));
    const QString monthBefore = day.addDays(-1).toString(QStringLiteral("yyyyMM"));
    files_ = {day,           alertIssues,         InSeason(day),
              ForecastUrl(), EstimatesUrl(month), monthBefore != month ? EstimatesUrl(monthBefore) : QString()};
    // Only the files of the day shown are ever asked for again: the others' schedules go.
    QStringList current = {files_.forecast, files_.estimates, files_.estimatesBefore};
    for (const QDateTime& alertIssue : files_.alertIssues)
        current.append(AlertsUrl(alertIssue));
    std::erase_if(schedules_, [&](const auto& schedule) { return !current.contains(schedule.first); });
    std::erase_if(failures_, [&](const auto& failure) { return !current.contains(failure.first); });
    std::erase_if(estimateDays_, [&](const auto& held) { return held.first < day.addDays(-1) || held.first > day; });
    std::erase_if(dayHighs_,
                  [&](const auto& held) { return held.first < day.addDays(-kHighDays) || held.first > day; });
    built_ = false;
}

void TWbgtSource::Forget() {
    files_ = {};
    built_ = false;
    // Another station's readings must never be shown as this one's.
    result_ = {};
    schedules_.clear();
    failures_.clear();
    forecast_.reset();
    notAPoint_ = false;
    estimateDays_.clear();
    dayHighs_.clear();
    areaLookedUp_ = false;
    areaKey_ = {};
    areaProblem_.clear();
    areaName_.clear();
    alertDays_.clear();
}

bool TWbgtSource::Due(const QString& url) const {
    const auto schedule = schedules_.find(url);
    if (schedule == schedules_.end())
        return true;
    return !schedule->second.final && JstNow() >= schedule->second.nextAsk;
}

void TWbgtSource::Ask(Request request) {
    if (!Due(request.url))
        return;
    HttpRequestClass requestClass = RequestClass;
    if (request.kind == Request::Kind::Alerts)
        requestClass.freshMs = SharedIssueFreshMs;
    request.reply = http_.Get(request.url, kMaxFileBytes, requestClass);
    connect(request.reply.get(), &HttpReply::Finished, this, &TWbgtSource::OnAnswered);
    pending_.push_back(std::move(request));
}

void TWbgtSource::Abandon() {
    if (!running_)
        return;
    running_ = false;
    ReleaseReplies();
}

void TWbgtSource::ReleaseReplies() {
    for (Request& request : pending_)
        ReleaseReply(request.reply, this);
    pending_.clear();
}

void TWbgtSource::OnAnswered() {
    for (const Request& request : pending_)
        if (!request.reply->IsFinished())
            return;
    const QDateTime now = JstNow();
    for (Request& request : pending_)
        ReadAnswer(request, now);
    ReleaseReplies();
    Build();
    running_ = false;
    emit Finished();
}

// The next HH:ReadMinute after a time.
QDateTime TWbgtSource::NextRead(const QDateTime& now) const {
    const QDateTime jst = ToJst(now);
    QDateTime read = Jst(jst.date(), jst.time().hour()).addSecs(ReadMinute * 60);
    if (read <= jst)
        read = read.addSecs(3600);
    return read;
}

// Most points' estimates come at :25, some only at :45: when the hour's value
// is still missing after :30, it is asked for again at :50.
QDateTime TWbgtSource::NextEstimatesRead(const QDateTime& now) const {
    const QDateTime jst = ToJst(now);
    const int minute = jst.time().minute();
    if (minute >= 30 && minute < SecondEstimatesMinute) {
        const TWbgtValue hour = WbgtHourAt(jst.date(), jst.time().hour());
        const auto held = estimateDays_.find(hour.day);
        if (held == estimateDays_.end() || !held->second[size_t(hour.hour - 1)])
            return Jst(jst.date(), jst.time().hour()).addSecs(SecondEstimatesMinute * 60);
    }
    return NextRead(now);
}

void TWbgtSource::ReadAnswer(Request& request, const QDateTime& now) {
    built_ = false;
    HttpReply& reply = *request.reply;
    Schedule& schedule = schedules_[request.url];
    const QString url = AddressForMessages(request.url);
    schedule.nextAsk = NextRead(now);
    schedule.final = false;
    // What failed, in words; empty when the answer was read.
    QString failure;
    if (reply.Status() == 404) {
        switch (request.kind) {
        case Request::Kind::Forecast:
            // Only a station that never had a forecast is not a point; a
            // forecast that goes missing later is a failure like any other.
            if (forecast_)
                failure = QStringLiteral("%1: %2").arg(url, reply.Error());
            else
                notAPoint_ = true;
            break;
        case Request::Kind::Estimates:
            // A month not begun yet.
            schedule.nextAsk = now.addSecs(RetrySeconds);
            break;
        case Request::Kind::Alerts:
            // An issue not out yet; the special-alert issues may never come.
            schedule.nextAsk = now.addSecs(RetrySeconds);
            schedule.final = now >= request.issuedAt.addSecs(IssueGiveUpSeconds);
            break;
        }
    } else if (!reply.Ok()) {
        failure = QStringLiteral("%1: %2").arg(url, reply.Error());
    } else {
        const QByteArray body = reply.TakeBody();
        switch (request.kind) {
        case Request::Kind::Forecast:
            failure = ReadForecast(body, url, now);
            break;
        case Request::Kind::Estimates:
            failure = ReadEstimates(body, url);
            if (failure.isEmpty())
                schedule.nextAsk = NextEstimatesRead(now);
            break;
        case Request::Kind::Alerts: {
            const Expected<bool> complete = ReadAlerts(body, request);
            if (!complete) {
                failure = complete.Error();
            } else if (*complete) {
                schedule.final = true;
            } else {
                // An issue that lacks the area, or ends before it, may be
                // completed: asked again like one not out yet, for a while.
                schedule.nextAsk = now.addSecs(RetrySeconds);
                schedule.final = now >= request.issuedAt.addSecs(IssueGiveUpSeconds);
                WriteLog(
                    QStringLiteral("TWbgtSource.Read:%1: no line for area %2/%3, %4")
                        .arg(url)
                        .arg(areaKey_.number)
                        .arg(areaKey_.sub)
                        .arg(schedule.final ? QStringLiteral("not asked again") : QStringLiteral("asked again later")),
                    llWarning);
            }
            break;
        }
        }
    }
    if (failure.isEmpty()) {
        failures_.erase(request.url);
        return;
    }
    // What was read before stays; the file is asked for again a while later.
    schedule.nextAsk = now.addSecs(RetrySeconds);
    schedule.final = false;
    failures_[request.url] = failure;
    WriteErrorLog(QStringLiteral("TWbgtSource.Read:") + failure);
}

QString TWbgtSource::ReadForecast(const QByteArray& body, const QString& url, const QDateTime& now) {
    Expected<TWbgtForecast> forecast = ReadWbgtForecast(body, url);
    if (!forecast)
        return forecast.Error();
    if (forecast->point != station_)
        return QStringLiteral("%1: the forecast is of point %2").arg(url, forecast->point);
    // A clock can be a little off; a forecast from further ahead is no forecast.
    if (forecast->madeAt > now.addSecs(3600))
        return QStringLiteral("%1: the forecast says it was made at %2, after now")
            .arg(url, YearTime(forecast->madeAt));
    forecast_ = std::move(*forecast);
    notAPoint_ = false;
    return QString();
}

QString TWbgtSource::ReadEstimates(const QByteArray& body, const QString& url) {
    const Expected<TWbgtEstimates> estimates = ReadWbgtEstimates(body, url);
    if (!estimates)
        return estimates.Error();
    if (estimates->point != station_)
        return QStringLiteral("%1: the estimates are of point %2").arg(url, estimates->point);
    for (const TWbgtValue& value : estimates->values) {
        if (value.day >= shownAt_.date().addDays(-1) && value.day <= shownAt_.date())
            estimateDays_[value.day][size_t(value.hour - 1)] = value.wbgt;
        if (value.day <= shownAt_.date()) {
            const auto [held, added] = dayHighs_.try_emplace(value.day, value.wbgt);
            held->second = std::max(held->second, value.wbgt);
        }
    }
    return QString();
}

Expected<bool> TWbgtSource::ReadAlerts(const QByteArray& body, const Request& request) {
    const QString url = AddressForMessages(request.url);
    const Expected<TWbgtAlerts> read = ReadWbgtAlerts(body, url, request.issuedAt);
    if (!read)
        return Failure{read.Error()};
    const TWbgtAlerts& alerts = *read;
    if (!alerts.IsReal()) {
        // A drill or a test of the ministry's service: no alert.
        WriteLog(QStringLiteral("TWbgtSource.Read:%1: Status %2, not an alert").arg(url, alerts.status), llInfo);
        return true;
    }
    const Expected<const TWbgtAlertArea*> found = alerts.AreaOf(areaKey_, url);
    if (!found)
        return Failure{found.Error()};
    const TWbgtAlertArea* area = *found;
    if (!area)
        return false;
    areaName_ = area->name;
    const int target = IssuedTarget(alerts.issuedAt);
    const int flag = area->flags[target];
    // Flag 9 (outside the issue's hours) says nothing of the day.
    if (flag == TWbgtAlertArea::OutsideHours)
        return true;
    AlertDay& day = alertDays_[alerts.targetDates[target]];
    const bool first = !day.issuedAt.isValid();
    if (first || Severity(flag) > Severity(day.flag) ||
        (Severity(flag) == Severity(day.flag) && alerts.issuedAt > day.issuedAt))
        day = {flag, alerts.issuedAt, alerts.AdviceFor(flag)};
    // Only the days shown and to come are kept.
    const QDate oldest = shownAt_.date().addDays(-1);
    while (!alertDays_.empty() && alertDays_.begin()->first < oldest)
        alertDays_.erase(alertDays_.begin());
    return true;
}

void TWbgtSource::Build() {
    // Nothing read and the same hour shown: the same readings.
    if (built_ && builtHour_ == shownAt_.time().hour())
        return;
    built_ = true;
    builtHour_ = shownAt_.time().hour();
    TWbgtReadings result;
    const QDate day = shownAt_.date();
    result.day = day;
    for (const auto& failure : failures_)
        result.errors.append(failure.second);
    if (!areaProblem_.isEmpty())
        result.errors.append(areaProblem_);
    if (!InSeason(day)) {
        result.state = TWbgtReadings::State::OutOfSeason;
        result.note = Text::tr("暑さ指数は4月下旬から10月下旬まで提供されます");
        result_ = result;
        return;
    }
    if (notAPoint_) {
        result.state = TWbgtReadings::State::NotAPoint;
        result.note = Text::tr("この地点の暑さ指数は提供されていません");
        BuildAlerts(result);
        result_ = result;
        return;
    }
    result.state = TWbgtReadings::State::Read;
    if (const auto today = estimateDays_.find(day); today != estimateDays_.end())
        result.today = today->second;
    if (const auto yesterday = estimateDays_.find(day.addDays(-1)); yesterday != estimateDays_.end())
        result.yesterday = yesterday->second;
    result.dayHighs = dayHighs_;
    // Estimates that stopped hours ago are not shown as the day's.
    const std::optional<TWbgtValue> newest = NewestEstimate();
    const qint64 shownHour = WbgtHourCount({day, shownAt_.time().hour(), 0});
    if (newest && shownHour - WbgtHourCount(*newest) > StaleEstimatesHours) {
        result.today = {};
        result.staleNotes.append(
            Text::tr("実況推定値は%1 までしかないため表示していません").arg(YearTime(Jst(newest->day, newest->hour))));
    }
    // The day's highest counts the hours already estimated, then the forecast's.
    for (int hour = 1; hour <= 24; ++hour)
        if (const auto wbgt = result.today[size_t(hour - 1)])
            KeepHighest(result.highestToday, TWbgtValue{day, hour, *wbgt});
    for (int hour = 24; hour >= 1 && !result.latest; --hour)
        if (const auto wbgt = result.today[size_t(hour - 1)])
            result.latest = TWbgtValue{day, hour, *wbgt};
    // Until the day's 1:00 estimate, midnight's is the latest: the day before's 24時.
    if (!result.latest && newest && newest->day == day.addDays(-1) && newest->hour == 24)
        result.latest = newest;
    BuildForecast(result);
    BuildAlerts(result);
    result_ = result;
}

void TWbgtSource::BuildAlerts(TWbgtReadings& result) const {
    if (const auto today = alertDays_.find(result.day); today != alertDays_.end()) {
        result.alertToday = today->second.flag;
        result.alertTodayIssuedAt = today->second.issuedAt;
        result.alertTodayAdvice = today->second.advice;
    }
    if (const auto tomorrow = alertDays_.find(result.day.addDays(1)); tomorrow != alertDays_.end()) {
        result.alertTomorrow = tomorrow->second.flag;
        result.alertTomorrowIssuedAt = tomorrow->second.issuedAt;
        result.alertTomorrowAdvice = tomorrow->second.advice;
    }
    result.areaName = areaName_;
}

// The newest hour estimated, of the day shown or the day before.
std::optional<TWbgtValue> TWbgtSource::NewestEstimate() const {
    for (auto held = estimateDays_.rbegin(); held != estimateDays_.rend(); ++held)
        for (int hour = 24; hour >= 1; --hour)
            if (const std::optional<float> wbgt = held->second[size_t(hour - 1)])
                return TWbgtValue{held->first, hour, *wbgt};
    return std::nullopt;
}

// The forecast's hours after the last estimate (or after the time shown when
// there is none), unless the forecast is too old to stand for now.
void TWbgtSource::BuildForecast(TWbgtReadings& result) const {
    if (!forecast_)
        return;
    if (forecast_->madeAt < shownAt_.addSecs(-StaleForecastHours * 3600)) {
        result.staleNotes.append(
            Text::tr("予報は%1 発表の古いものしかないため表示していません").arg(YearTime(forecast_->madeAt)));
        return;
    }
    const QDate day = result.day;
    const qint64 after =
        result.latest ? WbgtHourCount(*result.latest) : WbgtHourCount({day, shownAt_.time().hour(), 0});
    result.forecastMadeAt = forecast_->madeAt;
    for (const TWbgtValue& value : forecast_->values) {
        if (value.day == day)
            KeepHighest(result.highestToday, value);
        else if (value.day == day.addDays(1))
            KeepHighest(result.highestTomorrow, value);
        if (value.day > day)
            result.laterDays.push_back(value);
        const qint64 hour = WbgtHourCount(value);
        if (value.day == day && hour > after)
            result.forecast[size_t(value.hour - 1)] = value.wbgt;
        if (hour > after && hour <= after + 3)
            KeepHighest(result.comingHours, value);
    }
}
