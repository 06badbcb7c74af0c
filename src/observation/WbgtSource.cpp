#include "observation/WbgtSource.h"

#include "diagnostics/DebugTools.h"
#include "diagnostics/TraceSink.h"
#include "platform/HttpClient.h"
#include "platform/JstClock.h"

#include <QMetaObject>

namespace {

// A month of hourly estimates is some 20 kB, an alert issue about as much.
constexpr qint64 kMaxFileBytes = 1024 * 1024;
constexpr int kSeasonWeeks = 26;

// The hours of two days as one count, to compare and step across midnight.
qint64 HourCount(const TWbgtValue& value) {
    return value.day.toJulianDay() * 24 + value.hour;
}

QDateTime Jst(const QDate& day, int hour) {
    return QDateTime(day, QTime(hour, 0), Qt::OffsetFromUTC, kJstOffsetSeconds);
}

void KeepHighest(std::optional<TWbgtValue>& highest, const TWbgtValue& value) {
    if (!highest || value.wbgt > highest->wbgt)
        highest = value;
}

} // namespace

TWbgtSource::TWbgtSource(HttpClient& http, QObject* parent) : QObject(parent), Now(JstNow), http_(http) {}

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

QDateTime TWbgtSource::AlertIssueAt(const QDateTime& jst) {
    const QDateTime time = ToJst(jst);
    const int hour = time.time().hour();
    if (hour >= 17)
        return Jst(time.date(), 17);
    if (hour >= 5)
        return Jst(time.date(), 5);
    return Jst(time.date().addDays(-1), 17);
}

QList<QDateTime> TWbgtSource::AlertIssuesFor(const QDateTime& shownAt) {
    const QDateTime latest = AlertIssueAt(shownAt);
    // An evening issue of the day shown is for tomorrow on: today's flags are the morning's.
    if (latest.date() == ToJst(shownAt).date() && latest.time().hour() == 17)
        return {latest.addSecs(-12 * 3600), latest};
    return {latest};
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
    const QString normalBase = base.endsWith(u'/') ? base : base + u'/';
    if (normalBase != base_ || station != station_) {
        base_ = normalBase;
        station_ = station;
        Forget();
    }
    shownAt_ = ToJst(shownAt);
    running_ = true;
    errors_.clear();
    const QDate day = shownAt_.date();
    const QDateTime issue = AlertIssueAt(shownAt_);
    if (files_.day != day || files_.issue != issue || files_.forecast != ForecastUrl())
        ChooseFiles(day, issue);
    if (files_.inSeason) {
        Ask({nullptr, files_.forecast, Request::Kind::Forecast, {}});
        if (!notAPoint_) {
            // On the 1st, yesterday's hours are in the month before.
            if (!files_.estimatesBefore.isEmpty())
                Ask({nullptr, files_.estimatesBefore, Request::Kind::Estimates, {}});
            Ask({nullptr, files_.estimates, Request::Kind::Estimates, {}});
            for (const QDateTime& alertIssue : files_.alertIssues)
                Ask({nullptr, AlertsUrl(alertIssue), Request::Kind::Alerts, alertIssue});
        }
    }
    if (!pending_.empty())
        return false;
    // Nothing can have changed: the readings are there at once, with no signal.
    Build();
    running_ = false;
    return true;
}

// The files of a day shown, worked out once a day and issue: most reads ask for none of them.
void TWbgtSource::ChooseFiles(const QDate& day, const QDateTime& issue) {
    const QString month = day.toString(QStringLiteral("yyyyMM"));
    const QString monthBefore = day.addDays(-1).toString(QStringLiteral("yyyyMM"));
    files_ = {day,
              issue,
              InSeason(day),
              ForecastUrl(),
              EstimatesUrl(month),
              monthBefore != month ? EstimatesUrl(monthBefore) : QString(),
              AlertIssuesFor(shownAt_)};
    // Only the files of the day shown are ever asked for again: the others' schedules go.
    QStringList current = {files_.forecast, files_.estimates, files_.estimatesBefore};
    for (const QDateTime& alertIssue : files_.alertIssues)
        current.append(AlertsUrl(alertIssue));
    std::erase_if(schedules_, [&](const auto& schedule) { return !current.contains(schedule.first); });
    std::erase_if(estimateDays_, [&](const auto& held) { return held.first < day.addDays(-1) || held.first > day; });
    built_ = false;
}

void TWbgtSource::Forget() {
    files_ = {};
    built_ = false;
    schedules_.clear();
    forecast_.reset();
    notAPoint_ = false;
    estimateDays_.clear();
    areaCode_.clear();
    areaName_.clear();
    alertDays_.clear();
}

bool TWbgtSource::Due(const QString& url) const {
    const auto schedule = schedules_.find(url);
    if (schedule == schedules_.end())
        return true;
    return !schedule->second.final && Now() >= schedule->second.nextAsk;
}

void TWbgtSource::Ask(Request request) {
    if (!Due(request.url))
        return;
    request.reply = http_.Get(request.url, kMaxFileBytes);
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
    const QDateTime now = Now();
    for (Request& request : pending_)
        ReadAnswer(request, now);
    ReleaseReplies();
    Build();
    running_ = false;
    emit Finished();
}

// The next update of the hourly files after a time: HH:UpdateMinute.
QDateTime TWbgtSource::NextHourlyUpdate(const QDateTime& after) const {
    const QDateTime jst = ToJst(after);
    QDateTime update = Jst(jst.date(), jst.time().hour()).addSecs(UpdateMinute * 60);
    if (update <= jst)
        update = update.addSecs(3600);
    return update;
}

void TWbgtSource::ReadAnswer(Request& request, const QDateTime& now) {
    built_ = false;
    HttpReply& reply = *request.reply;
    Schedule& schedule = schedules_[request.url];
    const QString url = AddressForMessages(request.url);
    const bool alerts = request.kind == Request::Kind::Alerts;
    // An issue never changes once it is out; the hourly files change after each hour.
    schedule.nextAsk = NextHourlyUpdate(now);
    schedule.final = false;
    try {
        if (reply.Status() == 404) {
            if (request.kind == Request::Kind::Forecast) {
                notAPoint_ = true;
                forecast_.reset();
            }
            // An issue not out yet, or a month not begun: asked for again a while later.
            if (alerts || request.kind == Request::Kind::Estimates)
                schedule.nextAsk = now.addSecs(RetrySeconds);
            return;
        }
        if (!reply.Ok())
            throw EHttpError(reply.Error());
        const QByteArray body = reply.TakeBody();
        switch (request.kind) {
        case Request::Kind::Forecast: {
            TWbgtForecast forecast = ReadWbgtForecast(body, url);
            if (forecast.point != station_)
                throw EWbgtFormatError(QStringLiteral("%1: the forecast is of point %2").arg(url, forecast.point));
            forecast_ = std::move(forecast);
            notAPoint_ = false;
            break;
        }
        case Request::Kind::Estimates: {
            TWbgtEstimates estimates = ReadWbgtEstimates(body, url);
            if (estimates.point != station_)
                throw EWbgtFormatError(QStringLiteral("%1: the estimates are of point %2").arg(url, estimates.point));
            for (const TWbgtValue& value : estimates.values)
                if (value.day >= shownAt_.date().addDays(-1) && value.day <= shownAt_.date())
                    estimateDays_[value.day][size_t(value.hour - 1)] = value.wbgt;
            break;
        }
        case Request::Kind::Alerts:
            ReadAlerts(body, request);
            schedule.final = true;
            break;
        }
    } catch (const Exception& e) {
        // What was read before stays; the file is asked for again a while later.
        schedule.nextAsk = now.addSecs(RetrySeconds);
        const QString message =
            dynamic_cast<const EHttpError*>(&e) ? QStringLiteral("%1: %2").arg(url, e.Message()) : e.Message();
        errors_.append(message);
        WriteErrorLog(GetEIP(), QStringLiteral("TWbgtSource.Read:") + message);
    }
}

void TWbgtSource::ReadAlerts(const QByteArray& body, const Request& request) {
    const TWbgtAlerts alerts = ReadWbgtAlerts(body, AddressForMessages(request.url), request.issuedAt);
    // The lists name the station's area when the day's maximum was computed;
    // once known, the area is found by its code in every issue.
    const TWbgtAlertArea* area = alerts.AreaOfStation(station_);
    if (!area && !areaCode_.isEmpty())
        area = alerts.AreaByCode(areaCode_);
    if (!area)
        return;
    areaCode_ = area->code;
    areaName_ = area->name;
    for (int target = 0; target < 2; ++target) {
        AlertDay& day = alertDays_[alerts.targetDates[target]];
        // Flag 9 (outside the issue's hours) says nothing of the day.
        if (area->flags[target] == TWbgtAlertArea::OutsideHours)
            continue;
        if (!day.issuedAt.isValid() || alerts.issuedAt >= day.issuedAt)
            day = {area->flags[target], alerts.issuedAt};
    }
    // Only the days shown and to come are kept.
    const QDate oldest = shownAt_.date().addDays(-1);
    while (!alertDays_.empty() && alertDays_.begin()->first < oldest)
        alertDays_.erase(alertDays_.begin());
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
    result.errors = errors_;
    if (!InSeason(day)) {
        result.state = TWbgtReadings::State::OutOfSeason;
        result.note = QStringLiteral("暑さ指数は4月下旬から10月下旬まで提供されます");
        result_ = result;
        return;
    }
    if (notAPoint_) {
        result.state = TWbgtReadings::State::NotAPoint;
        result.note = QStringLiteral("この地点の暑さ指数は提供されていません");
        result_ = result;
        return;
    }
    result.state = TWbgtReadings::State::Read;
    if (const auto today = estimateDays_.find(day); today != estimateDays_.end())
        result.today = today->second;
    if (const auto yesterday = estimateDays_.find(day.addDays(-1)); yesterday != estimateDays_.end())
        result.yesterday = yesterday->second;
    // The day's highest counts the hours already estimated, then the forecast's.
    for (int hour = 1; hour <= 24; ++hour)
        if (const auto wbgt = result.today[size_t(hour - 1)])
            KeepHighest(result.highestToday, TWbgtValue{day, hour, *wbgt});
    for (int hour = 24; hour >= 1 && !result.latest; --hour)
        if (const auto wbgt = result.today[size_t(hour - 1)])
            result.latest = TWbgtValue{day, hour, *wbgt};
    // Forecasts come after the last estimate, or after the time shown when there is none.
    const qint64 after = result.latest ? HourCount(*result.latest) : HourCount({day, shownAt_.time().hour(), 0});
    if (forecast_) {
        result.forecastMadeAt = forecast_->madeAt;
        for (const TWbgtValue& value : forecast_->values) {
            if (value.day == day)
                KeepHighest(result.highestToday, value);
            else if (value.day == day.addDays(1))
                KeepHighest(result.highestTomorrow, value);
            const qint64 hour = HourCount(value);
            if (value.day == day && hour > after)
                result.forecast[size_t(value.hour - 1)] = value.wbgt;
            if (hour > after && hour <= after + 3)
                KeepHighest(result.comingHours, value);
        }
    }
    if (const auto today = alertDays_.find(day); today != alertDays_.end()) {
        result.alertToday = today->second.flag;
        result.alertTodayIssuedAt = today->second.issuedAt;
    }
    if (const auto tomorrow = alertDays_.find(day.addDays(1)); tomorrow != alertDays_.end()) {
        result.alertTomorrow = tomorrow->second.flag;
        result.alertTomorrowIssuedAt = tomorrow->second.issuedAt;
    }
    result.areaName = areaName_;
    result_ = result;
}
