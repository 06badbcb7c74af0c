/*
 * Turns the readings into the texts, colours and tooltips of the main window, without widgets.
 * Free functions compose single lines, such as the status line, the danger banner and the source
 * strip. TDayGrid holds the 24 hour rows, where ShowDays and ShowWbgt fill different columns and
 * meet in the feeling cell. TWindowModel takes each answer or failure, updates the grid first and
 * then the lines around it, because the source strip depends on what the rows hold. Its flags for
 * loading and for failed days decide which earlier texts are cleared and which stay.
 */
#include "core/WindowModel.h"

#include "core/ActivityRules.h"

#include "observation/WbgtFiles.h"
#include "platform/JstClock.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <utility>

namespace {
// The texts shown to the user, in the language installed.
class Text {
    Q_DECLARE_TR_FUNCTIONS(WindowModel)
};
} // namespace

namespace {

QString AgencyCredit() {
    return Text::tr("出典：気象庁ホームページ");
}
QString MinistryCredit() {
    return Text::tr("出典：環境省熱中症予防情報サイト");
}

// What the tooltip says of one day's hour.
QString HourSummary(const TDisComf* hour) {
    // A missing hour and one without a valid observation read the same.
    if (!hour || !hour->Valid())
        return Text::tr("観測なし");
    return Text::tr("気温 %1℃　湿度 %2%　不快指数 %3（%4）")
        .arg(hour->GetTemperatureText().trimmed(), hour->GetHumidityText().trimmed(), hour->GetIndexText(),
             hour->GetFeeling());
}

// The 体感 cell: the feeling word, led by the heat-stress level's word where
// that is 警戒 or above, so that no mild word stands alone on a dangerous hour.
// A word that says it is not hot (暑くない, 快い …) would contradict the level
// there: the level stands alone, the word stays in the row's tooltip. A
// forecast is no feeling: its hour says its level in the heat-stress column only.
QString FeelingText(const TGridRow& row) {
    // Without an estimate at the warning level or above, the observation's own word stands
    // unchanged.
    if (!row.wbgt || row.wbgtForecast || WbgtLevel(*row.wbgt) < kWbgtWarningLevel)
        return row.feeling;
    // Counts along the bands of TDisComf, so a change to its band edges means checking this number
    // as well.
    constexpr int kFirstHotBand = 5; // やや暑い
    const QString level = WbgtLevelName(WbgtLevel(*row.wbgt));
    const bool saysHot = row.todayIndex && TDisComf::Band(*row.todayIndex) >= kFirstHotBand;
    return row.feeling.isEmpty() || !saysHot ? level : level + Text::tr("・") + row.feeling;
}

// The forecast of the next days, a line a day: 「7/21（明日）　3時 24.1（注意）　6時 …」.
QString LaterDaysText(const TWbgtReadings& wbgt) {
    QStringList lines;
    QDate day;
    for (const TWbgtValue& value : wbgt.laterDays) {
        // A line begins wherever the day changes, so the values must come grouped by day. The date
        // starts out null, so the first dated value opens a line before lines.last() is used.
        if (value.day != day) {
            day = value.day;
            // Counted from the readings' own day, not from the clock.
            const qint64 ahead = wbgt.day.daysTo(day);
            // The date in the language's own form: 7/21 in Japanese, 21 Jul in English.
            lines.append(Text::tr("%1（%2）")
                             .arg(QLocale().toString(day, Text::tr("M/d")))
                             .arg(ahead == 1   ? Text::tr("明日")
                                  : ahead == 2 ? Text::tr("明後日")
                                               : Text::tr("%1日後").arg(ahead)));
        }
        lines.last() += Text::tr("　%1時 %2").arg(value.hour).arg(WbgtWithLevel(value.wbgt));
    }
    return lines.isEmpty() ? QString() : Text::tr("予報（3時間ごと）\n") + lines.join(u'\n');
}

} // namespace

// Both times are turned to Japan's before their dates are compared. A time of the same day gives
// 14:05, one of another day 7/20 14:05 in the Japanese form.
QString JstClockText(const QDateTime& time, const QDateTime& now) {
    const QDateTime jst = ToJst(time);
    return QLocale().toString(jst, jst.date() == ToJst(now).date() ? QStringLiteral("H:mm") : Text::tr("M/d H:mm"));
}

// The advice itself is not translated, but the pattern around it is, so a translation can add
// words to it. Empty advice stays empty, which lets DangerLine drop it.
QString MinistrysAdvice(const QString& advice) {
    return advice.isEmpty() ? advice : Text::tr("%1", "the ministry's advice, as published, in Japanese").arg(advice);
}

// Empty parts at the front vanish, but a later one would leave a separator with nothing after it,
// so callers remove those first. Both texts go in with one arg call, so a percent sign inside the
// line is not taken for a placeholder.
QString JoinedParts(const QStringList& parts) {
    QString line;
    for (const QString& part : parts)
        line = line.isEmpty() ? part : Text::tr("%1　%2").arg(line, part);
    return line;
}

// QString::number ignores the locale, so the decimal sign is a point in each language; 28 gives
// 28.0.
QString WbgtText(float wbgt) {
    return QString::number(double(wbgt), 'f', 1);
}

// A value from the day before the given one says so: 前日24時 just after midnight.
QString WbgtHourText(const TWbgtValue& value, const QDate& day) {
    return value.day < day ? Text::tr("前日%1時").arg(value.hour) : Text::tr("%1時").arg(value.hour);
}

QString WbgtWithLevel(float wbgt) {
    return Text::tr("%1（%2）").arg(WbgtText(wbgt), WbgtLevelName(WbgtLevel(wbgt)));
}

// The parts make the line's face and the details its tooltip. Out of season only the note is said;
// a state that is neither that, read, nor a station without values adds nothing but errors.
TStatusLine WbgtStatusLine(const TWbgtReadings& wbgt, const QDateTime& now) {
    QStringList parts;
    QStringList details;
    TStatusLine line;
    if (wbgt.state == TWbgtReadings::State::OutOfSeason) {
        parts.append(wbgt.note);
    } else if (wbgt.state == TWbgtReadings::State::Read || wbgt.state == TWbgtReadings::State::NotAPoint) {
        // A station without values of its own still has its area's alerts.
        if (wbgt.highestToday)
            parts.append(Text::tr("暑さ指数 本日最高 %1 %2時")
                             .arg(WbgtWithLevel(wbgt.highestToday->wbgt))
                             .arg(wbgt.highestToday->hour));
        if (wbgt.highestTomorrow)
            parts.append(Text::tr("明日最高 %1 %2時")
                             .arg(WbgtWithLevel(wbgt.highestTomorrow->wbgt))
                             .arg(wbgt.highestTomorrow->hour));
        // The latest value stands in only when neither day's highest is known.
        if (parts.isEmpty() && wbgt.latest)
            parts.append(Text::tr("暑さ指数 ") + WbgtWithLevel(wbgt.latest->wbgt));
        // The same alert for both days is said once.
        const bool same = wbgt.alertToday == wbgt.alertTomorrow;
        // When both days carry the same alert, the first pair says 本日・明日 and the second is given
        // None, whose name is expected to be empty and so is skipped. With no alert on either day
        // both pairs are skipped.
        for (const auto& [flag, day] :
             {std::pair{wbgt.alertToday, same ? Text::tr("本日・明日") : Text::tr("本日")},
              std::pair{same ? TWbgtAlertArea::None : wbgt.alertTomorrow, Text::tr("明日")}}) {
            if (!WbgtAlertName(flag).isEmpty()) {
                // The area is said on the face: an alert for 東京都 is not one for 八丈島's own town.
                parts.append(
                    Text::tr("%1 発表中（%2）%3").arg(WbgtAlertName(flag), day, WbgtAreaShownName(wbgt.areaName)));
                line.kind = TStatusLine::Kind::Alert;
            }
        }
        // The note that the station has no values joins the face only beside an alert; without one
        // it is left to the tooltip.
        if (wbgt.state == TWbgtReadings::State::NotAPoint && line.kind == TStatusLine::Kind::Alert)
            parts.append(wbgt.note);
        if (wbgt.forecastMadeAt.isValid())
            details.append(Text::tr("予報：%1 発表").arg(JstClockText(wbgt.forecastMadeAt, now)));
        details.append(LaterDaysText(wbgt));
        // Each day's alert by its own kind and issue; a day without one names none.
        QStringList issues;
        for (const auto& [flag, issuedAt] : {std::pair{wbgt.alertToday, wbgt.alertTodayIssuedAt},
                                             std::pair{wbgt.alertTomorrow, wbgt.alertTomorrowIssuedAt}}) {
            if (WbgtAlertName(flag).isEmpty() || !issuedAt.isValid())
                continue;
            const QString issue =
                Text::tr("%1：%2（%3 発表）")
                    .arg(WbgtAlertName(flag), WbgtAreaShownName(wbgt.areaName), JstClockText(issuedAt, now));
            // One kind of alert issued at one time for both days gives two equal texts, of which
            // one is kept.
            if (!issues.contains(issue))
                issues.append(issue);
        }
        details.append(issues.join(u'\n'));
        details.append(Text::tr("「予」の付いた値は予報です。") +
                       Text::tr("環境省熱中症予防情報サイトのデータを加工して作成"));
        details.append(wbgt.note);
        details.append(wbgt.staleNotes.join(u'\n'));
    }
    // Errors are told in whichever state the readings are, beside the parts that could be read.
    if (!wbgt.errors.isEmpty()) {
        parts.append(Text::tr("暑さ指数を一部読めませんでした"));
        // An alert outranks a failure: the line keeps the alert's kind and only its words mention
        // the error.
        if (line.kind == TStatusLine::Kind::Information)
            line.kind = TStatusLine::Kind::Failure;
        details.prepend(Text::tr("環境省のファイルを読めませんでした。表示は読めた分のままです。\n"));
        details.append(QStringLiteral("\n") + wbgt.errors.join(u'\n'));
    }
    line.text = JoinedParts(parts);
    line.parts = parts;
    // Some details may be empty. Trimming takes away the line breaks they leave at the two ends,
    // not those in between.
    line.toolTip = details.join(u'\n').trimmed();
    return line;
}

// Only the first cause that applies is told. An unreadable file comes first, because then the
// default settings are in use; an empty line means there is nothing to say.
TStatusLine SettingsLine(const QStringList& unreadable, const QStringList& warnings, const QString& unwritableBeside,
                         const QString& settingsFile) {
    if (!unreadable.isEmpty())
        return {Text::tr("設定ファイルを読めません"),
                Text::tr("設定ファイルを読めないため、既定の設定で表示しています。ファイルは書き換えません。\n\n") +
                    unreadable.join(u'\n'),
                TStatusLine::Kind::Failure};
    if (!warnings.isEmpty())
        return {Text::tr("設定の値を一部使えません"),
                Text::tr("設定ファイルの次の値は書かれたとおりには使えません。\n\n") + warnings.join(u'\n'),
                TStatusLine::Kind::Failure};
    if (!unwritableBeside.isEmpty())
        return {Text::tr("設定はプログラムのフォルダーに保存できません"),
                Text::tr("プログラムのフォルダーに書き込めないため、%1 を写した %2 を読み、変更もそこに保存します。")
                    .arg(unwritableBeside, settingsFile),
                TStatusLine::Kind::Failure};
    return {};
}

// Gives an empty line unless the readings were read or the station has no values of its own. The
// alert is also kept apart from the rest of the banner, because LatestSentence repeats it alone.
TDangerLine DangerLine(const TWbgtReadings& wbgt, const TActivity& activity) {
    TDangerLine line;
    const bool notAPoint = wbgt.state == TWbgtReadings::State::NotAPoint;
    if (wbgt.state != TWbgtReadings::State::Read && !notAPoint)
        return line;
    // Each kind of alert with its own days, the strongest first.
    int strongest = TWbgtAlertArea::None;
    // This order makes the first kind found the strongest, and that one later sets the colour and
    // picks the advice.
    for (const int kind : {TWbgtAlertArea::SpecialIssued, TWbgtAlertArea::Issued}) {
        QStringList days;
        if (wbgt.alertToday == kind)
            days.append(Text::tr("本日"));
        if (wbgt.alertTomorrow == kind)
            days.append(Text::tr("明日"));
        if (days.isEmpty())
            continue;
        // The area is named once, with the strongest kind. A special alert today and an ordinary
        // one tomorrow give the special one with 本日 and the area, then ・ and the ordinary one with
        // 明日.
        if (strongest == TWbgtAlertArea::None) {
            strongest = kind;
            line.alert = Text::tr("%1（%2）%3")
                             .arg(WbgtAlertName(kind), days.join(Text::tr("・")), WbgtAreaShownName(wbgt.areaName));
        } else {
            line.alert += Text::tr("・%1（%2）").arg(WbgtAlertName(kind), days.join(Text::tr("・")));
        }
    }
    QStringList parts;
    QStringList details;
    if (strongest != TWbgtAlertArea::None) {
        parts.append(line.alert);
        line.strong = strongest == TWbgtAlertArea::SpecialIssued;
        line.color = line.strong ? kSpecialAlertColor : kAlertColor;
        // Only the strongest alert's advice is quoted, even when both kinds are out.
        details.append(MinistrysAdvice(wbgt.AlertAdvice(strongest)));
        details.removeAll(QString());
    }
    if (wbgt.latest) {
        const int level = WbgtLevel(wbgt.latest->wbgt);
        parts.append(Text::tr("暑さ指数 %1 %2（%3）")
                         .arg(WbgtText(wbgt.latest->wbgt), WbgtLevelName(level), WbgtHourText(*wbgt.latest, wbgt.day)));
        // An alert's colour stays whatever the current level is; the level colours the banner only
        // when there is no alert.
        if (strongest == TWbgtAlertArea::None)
            line.color = WbgtLevelColor(level);
        // Few words in the banner, the whole sentence in its tooltip.
        if (const QString gap = ShortLimitGap(activity, wbgt.latest->wbgt); !gap.isEmpty()) {
            parts.append(gap);
            details.append(LimitGap(activity, wbgt.latest->wbgt));
        }
        details.append(WbgtLevelName(level) + Text::tr("：") + ActivityGuidance(activity, level));
    }
    details.append(WorkDutyLine(activity, wbgt));
    // Advice, guidance or a duty line may be empty and would show as blank lines in the tooltip.
    details.removeAll(QString());
    // The area's alert stands; the station itself has no value to add.
    if (notAPoint && !parts.isEmpty())
        parts.append(Text::tr("この地点の暑さ指数はありません"));
    line.text = JoinedParts(parts);
    line.parts = parts;
    line.toolTip = (QStringList{line.text} + details).join(u'\n');
    return line;
}

QString WbgtSourceNote(const TWbgtReadings& wbgt) {
    return wbgt.state == TWbgtReadings::State::NotAPoint ? wbgt.note : QString();
}

TSourceStrip StripAfterRefresh(const TDayReadings& readings, bool wbgtShown) {
    TSourceStrip strip;
    // The ministry is credited while any of its values is shown.
    const QString credits = wbgtShown ? JoinedParts({AgencyCredit(), MinistryCredit()}) : AgencyCredit();
    // Without an observation time the agency is not credited: the ministry stands alone, or
    // nothing does. With one, the credits are followed by the time, as in 14:10現在.
    strip.source =
        !readings.observedAt.isValid()
            ? (wbgtShown ? MinistryCredit() : QString())
            : JoinedParts({credits, Text::tr("%1現在").arg(readings.observedAt.toString(QStringLiteral("H:mm")))});
    // Today is fresh: only yesterday's part failed, and the strip says just that.
    if (readings.failed == TDayReadings::Failed::Yesterday) {
        strip.notice = {Text::tr("前日のデータを取得できませんでした"),
                        Text::tr("前日のデータを取得できませんでした。本日の値は最新です。\n\n") + readings.message,
                        TStatusLine::Kind::Failure};
        // The strip has room for one notice, so files that were missing are not listed in this
        // case.
        return strip;
    }
    // Files the service does not have leave their hours empty: say which day lacks them.
    QStringList missingToday;
    QStringList missingYesterday;
    // A block of any day but the readings' own is counted as yesterday's.
    for (const TDayReadings::TMissingBlock& block : readings.missing)
        (block.day == readings.day ? missingToday : missingYesterday)
            .append(block.address + QStringLiteral(": HTTP/1.1 404 Not Found"));
    QStringList notices;
    if (!missingYesterday.isEmpty())
        notices.append(Text::tr("前日のデータがありません"));
    if (!missingToday.isEmpty())
        notices.append(Text::tr("本日の一部のデータがありません"));
    // Both days can be lacking at once: the face joins the two phrases, and the tooltip lists
    // yesterday's files before today's.
    if (!notices.isEmpty())
        strip.notice = {notices.join(Text::tr("、")),
                        Text::tr("気象庁の観測データの一部がまだ公開されていないか、欠けています。\n\n") +
                            (missingYesterday + missingToday).join(u'\n'),
                        TStatusLine::Kind::Failure};
    return strip;
}

// Two things shape the words: whether there was ever a success, and whether the clock is in doubt.
// After a success the line says from when the shown data is; before one it says what to do.
TStatusLine FailureLine(const QString& what, const QString& message, const QDateTime& lastSuccess, const QDateTime& now,
                        bool clockDoubted) {
    const QString since = lastSuccess.isValid() ? Text::tr("最終更新 ") + JstClockText(lastSuccess, now)
                                                : Text::tr("まだ一度も取得できていません");
    // Before any success the face says what to do, not only the tooltip: a
    // time the service gives that the clock cannot believe is the clock's to check.
    const QString todo = lastSuccess.isValid() ? QString()
                         : clockDoubted        ? Text::tr("　この機械の時計を確かめて F5 で再試行")
                                               : Text::tr("　接続を確かめて F5 で再試行");
    // The tooltip asks to check the connection only when nothing has succeeded yet and the clock
    // is not in doubt, since a doubted clock gets its own advice next.
    QString sentence = lastSuccess.isValid()
                           ? Text::tr("%1。表示は最終更新（%2）のままです。").arg(what, JstClockText(lastSuccess, now))
                       : clockDoubted ? Text::tr("%1。").arg(what)
                                      : Text::tr("%1。接続先と通信を確かめてください。").arg(what);
    if (clockDoubted)
        sentence += Text::tr("気象庁の最新時刻がこの機械の時計（%1）と合いません。時計と日付の設定を確かめてください。")
                        .arg(QLocale().toString(ToJst(now), Text::tr("yyyy/M/d H:mm")));
    return {Text::tr("%1（%2）").arg(what, since) + todo, sentence + QStringLiteral("\n\n") + message,
            TStatusLine::Kind::Failure};
}

// Tells on the face itself how old the kept data is. The date is added when it ends on another day
// than the clock's, so yesterday's 14:00 cannot pass for today's.
TStatusLine KeptLine(const TDayReadings& readings, const QDateTime& now) {
    const QDateTime until = ToJst(readings.keptUntil);
    const QString time = until.date() == ToJst(now).date() ? until.toString(QStringLiteral("H:mm"))
                                                           : QLocale().toString(until, Text::tr("M/d H:mm"));
    const QString text = Text::tr("%1 までのデータ（更新できません）").arg(time);
    return {text,
            Text::tr("気象庁に接続できないため、以前に取得して保存してあった %1 までの観測値を表示しています。"
                     "現在の値ではありません。\n\n")
                    .arg(time) +
                readings.message,
            TStatusLine::Kind::Failure};
}

namespace {

// The range of step i of a scale that begins anew at each edge: 「55未満」,
// 「55以上60未満」, 「85以上」.
template <class Edges> QString RangeText(const Edges& edges, size_t i) {
    // The cast lets edges of any number type share one function, and the default format drops
    // needless zeros: 55, not 55.0.
    const auto number = [](auto edge) { return QString::number(double(edge)); };
    // A scale of n edges has n + 1 steps, so i runs from 0 to edges.size(). The first and last
    // steps are open at one end and must be handled before edges[i - 1] and edges[i] are read.
    if (i == 0)
        return Text::tr("%1未満").arg(number(edges.front()));
    if (i == edges.size())
        return Text::tr("%1以上").arg(number(edges.back()));
    return Text::tr("%1以上%2未満").arg(number(edges[i - 1]), number(edges[i]));
}

} // namespace

// The colours set the number of rows, so there must be one more colour than there are edges;
// otherwise RangeText would miss its last step or read beyond the edges. The advice column stays
// empty.
std::vector<TLegendRow> DiscomfortLegend() {
    std::vector<TLegendRow> rows;
    for (size_t band = 0; band < TDisComf::BandColors.size(); ++band)
        rows.push_back(
            {RangeText(TDisComf::BandEdges, band), TDisComf::BandColors[band], TDisComf::FeelingWord(int(band)), {}});
    return rows;
}

std::vector<TLegendRow> WbgtLegend() {
    std::vector<TLegendRow> rows;
    // Runs from the most severe level down, while the discomfort legend runs upward. Five levels
    // need four edges.
    for (int level = 4; level >= 0; --level)
        rows.push_back({RangeText(kWbgtLevelEdges, size_t(level)), WbgtLevelColor(level), WbgtLevelName(level),
                        WbgtLevelAdvice(level)});
    return rows;
}

// WbgtStatusLine explains this mark with its own literal in the tooltip, so the two have to change
// together.
QString TDayGrid::ForecastMark() {
    return Text::tr("予");
}

// Before the first answer a row has its hour number and says there is no observation.
TDayGrid::TDayGrid() {
    for (size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].texts[colHour] = QString::number(i + 1);
        rows_[i].todaySummary = rows_[i].yesterdaySummary = HourSummary(nullptr);
    }
}

// Returns whether a cell's text changed; a change in colours or summaries alone does not count.
bool TDayGrid::ShowDays(const QDate& day, const TDayHours& today, const TDayHours* yesterday) {
    // When yesterday is not given but the grid already shows the right one, it is kept: for 7/20
    // that is when yesterdayShown_ is 7/19. Otherwise a null yesterday empties its cells.
    const bool keepYesterday = !yesterday && yesterdayShown_ == day.addDays(-1);
    // Every row is made before any changes, so a row is never half old, half new.
    std::array<TGridRow, 24> shown = rows_;
    bool changed = false;
    for (int i = 0; i < int(shown.size()); ++i) {
        const TDisComf* hour = i < today.Count() ? today.Items(i) : nullptr;
        const TDisComf* before = yesterday && i < yesterday->Count() ? yesterday->Items(i) : nullptr;
        TGridRow& row = shown[size_t(i)];
        const TGridRow& old = rows_[size_t(i)];
        // Starts with every cell empty, so an hour beyond the end of today's list loses its old
        // text.
        QStringList texts(colCount);
        texts[colHour] = QString::number(i + 1);
        row.feeling = hour ? hour->GetFeeling() : QString();
        if (hour) {
            texts[colTemperature] = hour->GetTemperatureText();
            texts[colHumidity] = hour->GetHumidityText();
            texts[colToday] = hour->GetIndexText();
        }
        texts[colFeeling] = FeelingText(row);
        texts[colYesterday] = keepYesterday ? old.texts[colYesterday] : before ? before->GetIndexText() : QString();
        // The heat-stress index has its own answer.
        texts[colWbgt] = old.texts[colWbgt];
        changed = changed || texts != old.texts;
        row.texts = texts;
        // Cleared first, so an hour without a valid observation has no index. LatestRow and
        // LatestSentence find the newest hour by this.
        row.todayIndex.reset();
        row.todayColor = 0;
        if (hour && hour->Valid()) {
            row.todayIndex = hour->GetDiscomfortIndex();
            row.todayColor = hour->GetColor();
        }
        if (!keepYesterday)
            row.yesterdayIndex = before && before->Valid() ? std::optional(before->GetDiscomfortIndex()) : std::nullopt;
        row.todaySummary = HourSummary(hour);
        if (!keepYesterday)
            row.yesterdaySummary = HourSummary(before);
    }
    rows_ = shown;
    daysShown_ = true;
    // Null when no yesterday is shown, so a later call without one has nothing to keep.
    yesterdayShown_ = yesterday || keepYesterday ? day.addDays(-1) : QDate();
    return changed;
}

// Any state but Read empties the heat-stress column and yesterday's values, so those of an earlier
// reading do not linger. Returns whether a cell's text changed.
bool TDayGrid::ShowWbgt(const TWbgtReadings& wbgt) {
    const bool read = wbgt.state == TWbgtReadings::State::Read;
    forecastMadeAt_ = wbgt.forecastMadeAt;
    yesterdayWbgt_ = read ? wbgt.yesterday : std::array<std::optional<float>, 24>{};
    bool changed = false;
    for (size_t i = 0; i < rows_.size(); ++i) {
        TGridRow& row = rows_[i];
        row.wbgt.reset();
        row.wbgtColor = 0;
        row.wbgtForecast = false;
        // An estimate takes the hour before a forecast does, and only the forecast is flagged.
        if (read && wbgt.today[i]) {
            row.wbgt = wbgt.today[i];
        } else if (read && wbgt.forecast[i]) {
            row.wbgt = wbgt.forecast[i];
            row.wbgtForecast = true;
        }
        if (row.wbgt)
            row.wbgtColor = WbgtLevelColor(WbgtLevel(*row.wbgt));
        // A forecast of 28.4 becomes 予28.4, an estimate 28.4, and an hour without either an empty
        // cell.
        const QString text =
            !row.wbgt ? QString() : (row.wbgtForecast ? ForecastMark() : QString()) + WbgtText(*row.wbgt);
        // The feeling cell may be led by the heat-stress level, so it is made again whenever the
        // index is set.
        const QString feeling = FeelingText(row);
        changed = changed || row.texts[colWbgt] != text || row.texts[colFeeling] != feeling;
        row.texts[colWbgt] = text;
        row.texts[colFeeling] = feeling;
    }
    return changed;
}

// The hour counts from 1. Nothing is said before ShowDays has run once, although the rows already
// have summaries.
QString TDayGrid::HourToolTip(int hour, const QDateTime& now) const {
    if (!daysShown_ || hour < 1 || hour > int(rows_.size()))
        return QString();
    const TGridRow& row = rows_[size_t(hour - 1)];
    // The summaries contain percent signs, for the humidity. They go in together in the last arg
    // call, so their text is not searched for placeholders.
    QString tip = Text::tr("%1時\n本日　%2\n前日　%3").arg(hour).arg(row.todaySummary, row.yesterdaySummary);
    if (row.wbgt && row.wbgtForecast)
        tip +=
            Text::tr("\n暑さ指数（予報）%1　%2 発表").arg(WbgtWithLevel(*row.wbgt), JstClockText(forecastMadeAt_, now));
    else if (row.wbgt)
        tip += Text::tr("\n暑さ指数 ") + WbgtWithLevel(*row.wbgt);
    // The gap for the chosen activity is told for a forecast as well as for an estimate.
    if (const QString gap = row.wbgt ? LimitGap(Activity, *row.wbgt) : QString(); !gap.isEmpty())
        tip += u'\n' + gap;
    // Yesterday's value has no column of its own; this tooltip is where the grid gives it.
    if (const auto before = yesterdayWbgt_[size_t(hour - 1)])
        tip += Text::tr("\n前日の暑さ指数 ") + WbgtWithLevel(*before);
    return tip;
}

// The column counts from 0 and the hour from 1; anything outside the grid gives an empty text.
QString TDayGrid::SpokenCell(int col, int hour) const {
    if (hour < 1 || hour > int(rows_.size()) || col < 0 || col >= colCount)
        return QString();
    const TGridRow& row = rows_[size_t(hour - 1)];
    // An empty cell would be silent, and a move to it sound like no move.
    if (row.texts[col].isEmpty() && !(col == colWbgt && row.wbgt))
        return Text::tr("空白");
    if (col != colWbgt || !row.wbgt)
        return row.texts[col];
    // The short mark and bare number are spoken in full: 予28.4 becomes 予報 28.4 with its level's
    // name.
    return (row.wbgtForecast ? Text::tr("予報 ") : QString()) + WbgtWithLevel(*row.wbgt);
}

void TWindowModel::Loading(const QString& pointName, const QDate& day, bool inSeason) {
    loading_ = true;
    pointName_ = ShownPointName(pointName);
    // SetHeader builds its text from pointName_, so the name has to be set before this.
    SetHeader(day);
    source_ = Text::tr("読み込み中");
    // Out of season the banner and the heat-stress line are left as they are.
    if (inSeason) {
        danger_.text = Text::tr("読み込み中");
        danger_.toolTip = pointName_ + Text::tr("の暑さ指数と熱中症警戒アラートを読み込んでいます");
        danger_.color = kLoadingColor;
        wbgtLine_.text = Text::tr("暑さ指数 読み込み中");
        // ShowHeatNews starts from the read line, so the loading text must be there too, or news
        // arriving meanwhile would replace it.
        wbgtReadLine_ = wbgtLine_;
    }
}

// Only the name changes here; the header keeps its text until an answer or a failure sets it.
void TWindowModel::RefreshStarting(const QString& pointName) {
    pointName_ = ShownPointName(pointName);
}

// Returns whether the grid's texts changed, which is false after a failure or when the days are
// not to be shown.
bool TWindowModel::Answered(const TDayReadings& readings, bool showDays, const QDateTime& now) {
    if (readings.failed == TDayReadings::Failed::Today) {
        Failed(readings.summary.isEmpty() ? Text::tr("更新できませんでした") : readings.summary, readings.message,
               pointName_, now, readings.clockDoubted);
        return false;
    }
    // Today's hours are dereferenced from here on, so readings that did not fail for today must
    // carry them.
    const bool daysChanged = showDays && grid_.ShowDays(readings.day, *readings.today, readings.yesterday.get());
    loading_ = false;
    daysFailed_ = false;
    SetHeader(readings.day);
    // From midnight to one o'clock today has no hour yet: the header gives the
    // newest observation, yesterday's 24時.
    if (const TLatestHour latest = LatestHour(*readings.today, readings.yesterday.get()); latest.yesterdays24)
        header_ += Text::tr("　最新 前日24時 %1").arg(latest.hour->GetIndexText());
    // Stored before ShowStrip runs, because the strip is made from it, now and again when the
    // heat-stress index answers later.
    shown_ = readings;
    if (readings.keptOnly) {
        // Hours kept from an earlier run are shown for what they are: not current.
        notice_ = KeptLine(readings, now);
        // Set so that ShowStrip leaves the notice about kept data in place. The time of the last
        // success is not moved either, so a later failure names the last real one.
        daysFailed_ = true;
    } else {
        lastSuccess_ = now;
    }
    ShowStrip();
    return daysChanged;
}

// The order matters: the grid is filled before ShowStrip looks for values in its rows, and the
// read line is set before ShowHeatNews adds to it.
void TWindowModel::WbgtAnswered(const TWbgtReadings& wbgt, const QDateTime& now) {
    grid_.ShowWbgt(wbgt);
    wbgtReadLine_ = WbgtStatusLine(wbgt, now);
    ShowHeatNews();
    danger_ = DangerLine(wbgt, activity_);
    wbgtColumnShown_ = wbgt.state == TWbgtReadings::State::Read;
    sourceToolTip_ = WbgtSourceNote(wbgt);
    ShowStrip();
}

// The ministry is credited while any of its values is shown.
void TWindowModel::ShowStrip() {
    // Asks the rows themselves rather than the reading's state, so a reading that gave no hour a
    // value brings no credit.
    const bool wbgtShown =
        std::any_of(grid_.Rows().begin(), grid_.Rows().end(), [](const TGridRow& row) { return row.wbgt.has_value(); });
    const TSourceStrip strip = StripAfterRefresh(shown_, wbgtShown);
    source_ = strip.source;
    // The heat-stress index read after days that failed: the failure stays said.
    if (!daysFailed_)
        notice_ = strip.notice;
}

// The grid's rows are not touched, so earlier hours stay visible under the failure notice.
void TWindowModel::Failed(const QString& what, const QString& message, const QString& pointName, const QDateTime& now,
                          bool clockDoubted) {
    // Nothing is on its way any more: the failure is what there is to say.
    if (std::exchange(loading_, false)) {
        danger_ = {};
        wbgtLine_ = {};
        wbgtReadLine_ = {};
        source_.clear();
    }
    // Empty only while no day has been given yet; the header then takes the clock's date in Japan.
    if (header_.isEmpty()) {
        pointName_ = ShownPointName(pointName);
        SetHeader(ToJst(now).date());
    }
    notice_ = FailureLine(what, message, lastSuccess_, now, clockDoubted);
    // Keeps this notice through a later ShowStrip, until Answered brings days that are not merely
    // kept ones.
    daysFailed_ = true;
}

// The news is stored, so WbgtAnswered can join it to a newer read line without being given it
// again.
void TWindowModel::SetHeatNews(const QStringList& lines, const QStringList& details) {
    heatLines_ = lines;
    heatDetails_ = details;
    ShowHeatNews();
}

// Starts from the read line each time instead of adding to the shown one, so repeated calls do not
// double the news.
void TWindowModel::ShowHeatNews() {
    wbgtLine_ = wbgtReadLine_;
    if (heatLines_.isEmpty())
        return;
    // A read line that has a text but no parts gives that text as its one part. If that is empty
    // too, removeAll drops it before the joining.
    wbgtLine_.parts =
        (wbgtReadLine_.parts.isEmpty() ? QStringList{wbgtReadLine_.text} : wbgtReadLine_.parts) + heatLines_;
    wbgtLine_.parts.removeAll(QString());
    wbgtLine_.text = JoinedParts(wbgtLine_.parts);
    wbgtLine_.toolTip = (QStringList{wbgtReadLine_.toolTip} + heatDetails_).join(u'\n').trimmed();
}

void TWindowModel::SetHeader(const QDate& day) {
    header_ = QLocale().toString(day, Text::tr("yyyy/M/d")) + u' ' + pointName_ + Text::tr(" 不快指数");
}

// Rows count from 1, and 0 means that no hour of today has an index.
int TWindowModel::LatestRow(int visibleRows) const {
    // The latest hour with today's index, wherever earlier hours are missing.
    const auto& rows = grid_.Rows();
    int latest = 0;
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)].todayIndex)
            latest = i + 1;
    constexpr int kRoomForForecast = 5;
    // With room for five rows or more, the nearest forecast up to three hours ahead is brought
    // into view. After 13時 with a forecast at 15時 the result is 15; without one it stays 13.
    if (latest > 0 && visibleRows >= kRoomForForecast)
        for (int row = latest + 1; row <= std::min(latest + 3, int(rows.size())); ++row)
            if (rows[size_t(row - 1)].wbgtForecast)
                return row;
    return latest;
}

QString TWindowModel::LatestSentence() const {
    const auto& rows = grid_.Rows();
    const auto latest = std::find_if(rows.rbegin(), rows.rend(), [](const TGridRow& row) { return row.todayIndex; });
    if (latest == rows.rend())
        return QString();
    // Measured from the reverse end, the distance is already the hour: the row at index 13 gives
    // 14.
    const int hour = int(rows.rend() - latest);
    QString sentence = Text::tr("%1 %2時　%3").arg(pointName_).arg(hour).arg(latest->todaySummary);
    // The sentence tells what is observed, so a forecast for that hour is left out.
    if (latest->wbgt && !latest->wbgtForecast)
        sentence += Text::tr("　暑さ指数 ") + WbgtWithLevel(*latest->wbgt);
    if (!danger_.alert.isEmpty())
        sentence = JoinedParts({sentence, danger_.alert});
    return sentence;
}

// A name over 100 UTF-16 units is cut and marked with an ellipsis, which makes 101 at most.
QString TWindowModel::ShownPointName(const QString& name) {
    constexpr qsizetype kLongest = 100;
    return name.size() <= kLongest ? name : name.left(kLongest) + u'…';
}

// Leaves the view alone when the row is already in it or there is none to show. Otherwise the row
// becomes the last visible one, with earlier hours above it: row 14 with 5 visible rows gives top
// row 10. The result is at least 1, and no visible rows count as one.
int TWindowModel::TopRowShowing(int latestRow, int topRow, int visibleRows) {
    const int visible = std::max(1, visibleRows);
    if (latestRow < 1 || (latestRow >= topRow && latestRow < topRow + visible))
        return topRow;
    return std::max(1, latestRow - visible + 1);
}
