/*
 * Turns one refresh's readings into what the tray shows and which notifications to raise.
 * Refreshed takes the day's hours and sets number, colour and tooltip through Show; WbgtRefreshed
 * keeps the heat-stress line apart in wbgtLine_, and ToolTip joins the two. Both ask the alert
 * rules, which hold their state between calls, whether a notification is due, so one call can
 * change what the next one says.
 */
#include "observation/TrayModel.h"

#include "observation/DayHours.h"
#include "observation/WbgtReadings.h"
#include "observation/WindowModel.h"

#include <cmath>
#include <tuple>

namespace {

// The latest valid hour of a day, or nothing before the first.
const TDisComf* LatestValid(const TDayHours& day) {
    for (int i = day.Count() - 1; i >= 0; --i)
        if (day.Items(i)->Valid())
            return day.Items(i);
    return nullptr;
}

} // namespace

QList<TNotification> TTrayModel::Refreshed(const QString& pointName, const TDayHours& today, const TDayHours* yesterday,
                                           const QString& observedAt) {
    showsFailure_ = false;
    const TDisComf* latest = LatestValid(today);
    if (!latest) {
        Show(std::nullopt, 0, pointName + QStringLiteral(" 本日の観測はまだありません"));
        return {};
    }
    // Hours count from 1 and positions from 0: hour 14 is compared with position 13 of yesterday.
    // A null or shorter yesterday gives no comparison.
    const int index = latest->Hour() - 1;
    const TDisComf* before = yesterday && index < yesterday->Count() ? yesterday->Items(index) : nullptr;
    const QString summary =
        QStringLiteral("%1 %2時 不快指数 %3 %4")
            .arg(pointName, QString::number(latest->Hour()), latest->GetIndexText(), latest->GetFeeling());
    QString toolTip = summary;
    if (before && before->Valid())
        toolTip += QStringLiteral("（前日 %1）").arg(before->GetIndexText());
    if (!observedAt.isEmpty())
        toolTip += QStringLiteral("\n%1現在").arg(observedAt);
    Show(latest->GetDiscomfortIndex(), latest->GetColor(), toolTip);

    // A day without a valid hour has returned above, so the rule's state is left as it was.
    if (Alert.Update(TDisComf::Band(latest->GetDiscomfortIndex()), latest->Hour()))
        return {{QStringLiteral("不快指数"), summary}};
    return {};
}

QList<TNotification> TTrayModel::WbgtRefreshed(const QString& pointName, const TWbgtReadings& wbgt) {
    if (wbgt.state != TWbgtReadings::State::Read) {
        wbgtLine_.clear();
        return {};
    }
    const auto text = [](const TWbgtValue& value) { return WbgtWithLevel(value.wbgt); };
    wbgtLine_ =
        wbgt.latest ? QStringLiteral("暑さ指数 %1　%2時").arg(text(*wbgt.latest)).arg(wbgt.latest->hour) : QString();

    QList<TNotification> notifications;
    // The higher of now and the next three hours decides.
    std::optional<TWbgtValue> highest = wbgt.latest;
    bool forecast = false;
    // Strictly higher: with 31.2 both now and ahead, the observed value stands and the text bears
    // no （予報）.
    if (wbgt.comingHours && (!highest || wbgt.comingHours->wbgt > highest->wbgt)) {
        highest = wbgt.comingHours;
        forecast = true;
    }
    // The rule is given the observed hour even when a forecast value decides; only without an
    // observation does the forecast's own hour stand in, and 0 when there is neither.
    const TWbgtValue* observed = wbgt.latest ? &*wbgt.latest : (highest ? &*highest : nullptr);
    const qint64 observedHour = observed ? WbgtHourCount(*observed) : 0;
    if (WbgtAlert.Update(highest ? std::optional<float>(highest->wbgt) : std::nullopt, observedHour)) {
        notifications.append(
            {QStringLiteral("暑さ指数"), QStringLiteral("%1 %2時%3 暑さ指数 %4")
                                             .arg(pointName)
                                             .arg(highest->hour)
                                             .arg(forecast ? QStringLiteral("（予報）") : QString(), text(*highest))});
    }
    // Both days pass through the same rule, each with its own flag, date and time of issue, so one
    // refresh can bring an alert for each.
    for (const auto& [flag, day, issuedAt, when] :
         {std::tuple{wbgt.alertToday, wbgt.day, wbgt.alertTodayIssuedAt, QStringLiteral("本日")},
          std::tuple{wbgt.alertTomorrow, wbgt.day.addDays(1), wbgt.alertTomorrowIssuedAt, QStringLiteral("明日")}}) {
        if (WbgtAlert.AreaAlert(flag, wbgt.areaName, day, issuedAt))
            notifications.append({QStringLiteral("熱中症警戒アラート"),
                                  QStringLiteral("%1（%2）%3").arg(WbgtAlertText(flag), when, wbgt.areaName)});
    }
    return notifications;
}

void TTrayModel::RefreshFailed() {
    showsFailure_ = true;
    Show(std::nullopt, 0, QStringLiteral("不快指数表示システム（更新できませんでした）"));
}

// Sets all three together, so the icon and tooltip never mix two refreshes.
void TTrayModel::Show(std::optional<float> index, quint32 color, const QString& toolTip) {
    index_ = index;
    color_ = color;
    toolTip_ = toolTip;
}

QString TTrayModel::ToolTip() const {
    return wbgtLine_.isEmpty() ? toolTip_ : toolTip_ + u'\n' + wbgtLine_;
}

// Cuts toward zero, and the integer type turns -0.4 into "0" rather than "-0".
QString TTrayModel::IndexText(float index) {
    return QString::number(qint64(std::trunc(double(index))));
}
