/*
 * Builds the words the window shows for the heat-stress index, without touching a widget.
 * WbgtStatusLine collects face text and tooltip text in two separate lists, chosen by the state of
 * the readings, and joins them at the end. Read errors are added on top, whatever that state is. A
 * station that is not a point gets its note through WbgtSourceNote instead. The functions keep no
 * state, so the result depends on the arguments alone.
 */
#include "observation/WindowModel.h"

#include "platform/JstClock.h"

#include <QStringList>
#include <algorithm>
#include <utility>

// Both times go to JST before their dates are compared, since the day there can differ from the
// caller's zone: 15:30 UTC on 7/18 is 0:30 on 7/19.
QString JstClockText(const QDateTime& time, const QDateTime& now) {
    const QDateTime jst = ToJst(time);
    return jst.toString(jst.date() == ToJst(now).date() ? QStringLiteral("H:mm") : QStringLiteral("M/d H:mm"));
}

QString WbgtText(float wbgt) {
    return QString::number(double(wbgt), 'f', 1);
}

QString WbgtWithLevel(float wbgt) {
    return QStringLiteral("%1（%2）").arg(WbgtText(wbgt), WbgtLevelName(WbgtLevel(wbgt)));
}

TStatusLine WbgtStatusLine(const TWbgtReadings& wbgt, const QDateTime& now) {
    QStringList parts;
    QStringList details;
    TStatusLine line;
    if (wbgt.state == TWbgtReadings::State::OutOfSeason) {
        parts.append(wbgt.note);
    } else if (wbgt.state == TWbgtReadings::State::Read) {
        if (wbgt.highestToday)
            parts.append(QStringLiteral("暑さ指数 本日最高 ") + WbgtWithLevel(wbgt.highestToday->wbgt));
        if (wbgt.highestTomorrow)
            parts.append(QStringLiteral("明日最高 ") + WbgtWithLevel(wbgt.highestTomorrow->wbgt));
        // The latest value is a fallback, used when neither day has a highest.
        if (parts.isEmpty() && wbgt.latest)
            parts.append(QStringLiteral("暑さ指数 ") + WbgtWithLevel(wbgt.latest->wbgt));
        // The same alert for both days is said once.
        const bool same = wbgt.alertToday == wbgt.alertTomorrow;
        // When both days carry the same alert, the first pair names both and the second is set to
        // None, so nothing is said twice.
        for (const auto& [flag, day] :
             {std::pair{wbgt.alertToday, same ? QStringLiteral("本日・明日") : QStringLiteral("本日")},
              std::pair{same ? TWbgtAlertArea::None : wbgt.alertTomorrow, QStringLiteral("明日")}}) {
            if (!WbgtAlertText(flag).isEmpty()) {
                // The area is said on the face: an alert for 東京都 is not one for 八丈島's own town.
                parts.append(QStringLiteral("%1（%2）%3").arg(WbgtAlertText(flag), day, wbgt.areaName));
                line.kind = TStatusLine::Kind::Alert;
            }
        }
        if (wbgt.forecastMadeAt.isValid())
            details.append(QStringLiteral("予報：%1 発表").arg(JstClockText(wbgt.forecastMadeAt, now)));
        const QDateTime alertIssuedAt = std::max(wbgt.alertTodayIssuedAt, wbgt.alertTomorrowIssuedAt);
        if (alertIssuedAt.isValid())
            details.append(QStringLiteral("熱中症警戒アラート：%1（%2 発表）")
                               .arg(wbgt.areaName, JstClockText(alertIssuedAt, now)));
        details.append(QStringLiteral("「予」の付いた値は予報です。") +
                       QStringLiteral("環境省熱中症予防情報サイトのデータを加工して作成"));
        details.append(wbgt.note);
        details.append(wbgt.staleNotes.join(u'\n'));
    }
    if (!wbgt.errors.isEmpty()) {
        parts.append(QStringLiteral("暑さ指数を一部読めませんでした"));
        // An alert outranks a failure: the kind stays Alert, though the text still mentions the
        // failed read.
        if (line.kind == TStatusLine::Kind::Information)
            line.kind = TStatusLine::Kind::Failure;
        details.prepend(QStringLiteral("環境省のファイルを読めませんでした。表示は読めた分のままです。\n"));
        details.append(QStringLiteral("\n") + wbgt.errors.join(u'\n'));
    }
    line.text = parts.join(QStringLiteral("　"));
    // Empty notes leave blank lines; trimming removes those at the ends.
    line.toolTip = details.join(u'\n').trimmed();
    return line;
}

QString WbgtSourceNote(const TWbgtReadings& wbgt) {
    return wbgt.state == TWbgtReadings::State::NotAPoint ? wbgt.note : QString();
}
