#include "core/TrayModel.h"

#include "core/ActivityRules.h"

#include "core/WindowModel.h"
#include "observation/DayHours.h"
#include "observation/WbgtReadings.h"
#include "platform/JstClock.h"

#include <QCoreApplication>
#include <cmath>
#include <tuple>

namespace {
// The texts shown to the user, in the language installed.
class Text {
    Q_DECLARE_TR_FUNCTIONS(TrayModel)
};
} // namespace

QList<TNotification> TTrayModel::Refreshed(const QString& pointName, const TDayHours& today, const TDayHours* yesterday,
                                           const QString& observedAt) {
    showsFailure_ = false;
    const auto [latest, midnight] = LatestHour(today, yesterday);
    // Nothing to compute from: no hour yet, or a station whose humidity is missing.
    if (!latest) {
        Show(std::nullopt, 0, pointName + Text::tr(" 本日はまだ不快指数を計算できる観測（気温と湿度）がありません"));
        lastDiscomfort_.reset();
        return {};
    }
    const int index = latest->Hour() - 1;
    const TDisComf* before = !midnight && yesterday && index < yesterday->Count() ? yesterday->Items(index) : nullptr;
    const QString hour = midnight ? Text::tr("前日24時") : Text::tr("%1時").arg(latest->Hour());
    const QString summary =
        Text::tr("%1 %2 不快指数 %3 %4").arg(pointName, hour, latest->GetIndexText(), latest->GetFeeling());
    QString toolTip = summary;
    if (before && before->Valid())
        toolTip += Text::tr("（前日 %1）").arg(before->GetIndexText());
    Show(latest->GetDiscomfortIndex(), latest->GetColor(), toolTip);
    if (!observedAt.isEmpty())
        observedLine_ = Text::tr("\n%1現在").arg(observedAt);

    // What and where in the title: 「不快指数 81.5 暑くて汗が出る 高松」.
    const QString sinceYesterday =
        before && before->Valid()
            ? Text::tr("前日の同じ時刻は %1（%2）。").arg(before->GetIndexText(), before->GetFeeling())
            : QString();
    const TNotification news{Text::tr("不快指数 %1 %2 %3").arg(latest->GetIndexText(), latest->GetFeeling(), pointName),
                             Text::tr("%1の値。%2").arg(hour, sinceYesterday), false, QString(), summary};
    lastDiscomfort_ = TJudged<int>{TDisComf::Band(latest->GetDiscomfortIndex()), latest->Hour(), news};
    if (Alert.Update(lastDiscomfort_->value, lastDiscomfort_->hour))
        return {news};
    return {};
}

QList<TNotification> TTrayModel::RulesChanged() {
    QList<TNotification> news;
    if (showsFailure_)
        return news;
    if (lastDiscomfort_ && Alert.Update(lastDiscomfort_->value, lastDiscomfort_->hour))
        news.append(lastDiscomfort_->news);
    if (lastWbgt_ && WbgtAlert.Update(lastWbgt_->value, lastWbgt_->hour))
        news.append(lastWbgt_->news);
    return news;
}

QString TNotification::Line() const {
    return line.isEmpty() ? title + Text::tr("：") + body.section(u'\n', 0, 0) : line;
}

QList<TNotification> TTrayModel::WbgtRefreshed(const QString& pointName, const TWbgtReadings& wbgt,
                                               const QDateTime& now) {
    wbgtLead_.reset();
    wbgtLines_.clear();
    alertFlag_ = 0;
    lastWbgt_.reset();
    // A station that is no point of the ministry's still has its area's alerts.
    if (wbgt.state != TWbgtReadings::State::Read && wbgt.state != TWbgtReadings::State::NotAPoint)
        return {};
    QStringList lines;
    if (wbgt.latest) {
        lines.append(
            Text::tr("暑さ指数 %1　%2").arg(WbgtWithLevel(wbgt.latest->wbgt), WbgtHourText(*wbgt.latest, wbgt.day)));
        if (const QString gap = LimitGap(Activity, wbgt.latest->wbgt); !gap.isEmpty())
            lines.append(gap);
        const int level = WbgtLevel(wbgt.latest->wbgt);
        if (level >= kWbgtWarningLevel) {
            wbgtLead_ = wbgt.latest->wbgt;
            wbgtColor_ = WbgtLevelColor(level);
        }
    }
    const TDangerLine danger = DangerLine(wbgt, Activity);
    if (!danger.alert.isEmpty()) {
        lines.append(danger.alert);
        alertFlag_ = danger.strong ? TWbgtAlertArea::SpecialIssued : TWbgtAlertArea::Issued;
    }
    wbgtLines_ = lines.join(u'\n');

    QList<TNotification> notifications;
    // The higher of now and the next three hours decides.
    std::optional<TWbgtValue> highest = wbgt.latest;
    bool forecast = false;
    if (wbgt.comingHours && (!highest || wbgt.comingHours->wbgt > highest->wbgt)) {
        highest = wbgt.comingHours;
        forecast = true;
    }
    const TWbgtValue* observed = wbgt.latest ? &*wbgt.latest : (highest ? &*highest : nullptr);
    const qint64 observedHour = observed ? WbgtHourCount(*observed) : 0;
    if (highest) {
        const int level = WbgtLevel(highest->wbgt);
        // The user's own limit first, then its guidance.
        const QString gap = LimitGap(Activity, highest->wbgt);
        const QString advice = gap.isEmpty() ? ActivityGuidance(Activity, level) : gap + Text::tr("。");
        const QString duty = WorkDutyLine(Activity, wbgt);
        const TNotification news{Text::tr("暑さ指数 %1 %2").arg(WbgtLevelName(level), pointName),
                                 Text::tr("%1%2 %3。%4")
                                         .arg(WbgtHourText(*highest, wbgt.day),
                                              forecast ? Text::tr("（予報）") : QString(), WbgtText(highest->wbgt),
                                              advice) +
                                     (duty.isEmpty() ? QString() : u'\n' + duty),
                                 level >= 3};
        lastWbgt_ = TJudged<float>{highest->wbgt, observedHour, news};
    }
    if (WbgtAlert.Update(highest ? std::optional<float>(highest->wbgt) : std::nullopt, observedHour))
        notifications.append(lastWbgt_->news);
    notifications += AreaAlerts(wbgt, now);
    wbgtSeen_ = true;
    return notifications;
}

// The area's alerts for the day and the next that are news, in one
// notification: what and where in the title, when and what to do in the body.
QList<TNotification> TTrayModel::AreaAlerts(const TWbgtReadings& wbgt, const QDateTime& now) {
    constexpr int kLateHour = 21;
    const bool lateStart = !wbgtSeen_ && ToJst(now).time().hour() >= kLateHour;
    QStringList days;
    QStringList kinds;
    QStringList keys;
    int strongest = TWbgtAlertArea::None;
    for (const auto& [flag, day, issuedAt, when, today] :
         {std::tuple{wbgt.alertToday, wbgt.day, wbgt.alertTodayIssuedAt, Text::tr("本日"), true},
          std::tuple{wbgt.alertTomorrow, wbgt.day.addDays(1), wbgt.alertTomorrowIssuedAt, Text::tr("明日"), false}}) {
        // Marked as announced either way: a late start says nothing of the day ending.
        if (!WbgtAlert.AreaAlert(flag, wbgt.areaName, day, issuedAt) || (lateStart && today))
            continue;
        days.append(when);
        kinds.append(Text::tr("%1の%2").arg(when, WbgtAlertName(flag)));
        keys.append(day.toString(Qt::ISODate) + u':' + QString::number(flag));
        if (flag == TWbgtAlertArea::SpecialIssued || strongest == TWbgtAlertArea::None)
            strongest = flag;
    }
    // Switched off, the alerts are still marked as seen: switching on again
    // announces only what is new from then on.
    if (days.isEmpty() || !AreaAlertsNotified)
        return {};
    const QString name = WbgtAlertName(strongest);
    // Two days under different kinds say each day's own.
    const bool oneKind = days.size() == 1 || wbgt.alertToday == wbgt.alertTomorrow;
    // One sentence, so that each language puts the days where it says them.
    QString body = Text::tr("%1 発表中。").arg((oneKind ? days : kinds).join(Text::tr("・")));
    const QString advice = MinistrysAdvice(wbgt.AlertAdvice(strongest));
    if (!advice.isEmpty())
        body += u'\n' + advice;
    // The key keeps the published name: it is stored, whatever the language.
    return {{name + u' ' + WbgtAreaShownName(wbgt.areaName), body, true, wbgt.areaName + u'|' + keys.join(u'|')}};
}

QString TTrayModel::ProgramName() {
    return Text::tr("不快指数表示システム");
}

// The place's own words stay for a list of places, which says the failure itself.
void TTrayModel::RefreshFailed() {
    showsFailure_ = true;
}

void TTrayModel::Show(std::optional<float> index, quint32 color, const QString& toolTip) {
    index_ = index;
    color_ = color;
    toolTip_ = toolTip;
    observedLine_.clear();
}

void TTrayModel::Watched(const QString& lines, const std::optional<TWatchDanger>& danger) {
    watchLines_ = lines;
    watchDanger_ = danger;
}

QString TTrayModel::ToolTip() const {
    // After a failure, the failure first: nothing below it is fresh.
    if (showsFailure_) {
        const QString failed = Text::tr("不快指数表示システム（更新できませんでした）");
        return watchLines_.isEmpty() ? failed : failed + Text::tr("\n見守り地点\n") + watchLines_;
    }
    // The heat-stress index first while it leads the icon.
    const QString own = toolTip_ + observedLine_;
    QString shown = own;
    if (!wbgtLines_.isEmpty())
        shown = Leads() ? wbgtLines_ + u'\n' + own : own + u'\n' + wbgtLines_;
    if (watchLines_.isEmpty())
        return shown;
    const QString watched = Text::tr("見守り地点\n") + watchLines_;
    if (!WatchLeads())
        return shown + u'\n' + watched;
    // The icon shows a watched place: the tooltip says which first.
    return Text::tr("最も危険：%1 暑さ指数 %2\n").arg(watchDanger_->name, WbgtWithLevel(watchDanger_->wbgt)) + shown +
           u'\n' + watched;
}

QString TTrayModel::PlaceLine() const {
    QString line = toolTip_;
    if (!wbgtLines_.isEmpty())
        line += u'\n' + wbgtLines_;
    return JoinedParts(line.split(u'\n'));
}

QString TTrayModel::IndexText(float index) {
    return QString::number(qint64(std::trunc(double(index))));
}
