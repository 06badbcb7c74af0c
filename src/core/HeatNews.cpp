/*
 * Turns what a place holds of its readings into short lines, full sentences and keyed
 * notifications about heat. The entry point converts the clock to Japan time, judges last night
 * from the day's temperatures, then goes on to the heat-stress index only if that was read for
 * today's date. Acclimatisation compares a day's high with the seven days before it, and the night
 * check scans the late hours. Each judge appends to the same result and keeps no state between
 * calls, so repeated calls give the same keys and the caller has to drop what was already
 * announced.
 */
#include "core/HeatNews.h"

#include "core/ActivityRules.h"
#include "core/WeekModel.h"
#include "observation/DayHours.h"
#include "platform/JstClock.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <array>
#include <map>
#include <optional>

namespace {
// The texts shown to the user, in the language installed.
class Text {
    Q_DECLARE_TR_FUNCTIONS(HeatNews)
};

constexpr int kNightFromHour = 21;

// HeatNewsKeyDay reads the date back as the fourth colon-separated part, so neither kind nor
// station may contain a colon, and the order of the parts must stay.
QString Key(const QString& kind, const QString& station, const QDate& day) {
    return QStringLiteral("heat:%1:%2:%3").arg(kind, station, day.toString(Qt::ISODate));
}

// Empty when no hour has a value, so a day without readings is told apart from a day at zero.
std::optional<float> Highest(const std::array<std::optional<float>, 24>& hours) {
    std::optional<float> highest;
    for (const std::optional<float>& value : hours)
        if (value && (!highest || *value > *highest))
            highest = value;
    return highest;
}

// Each day's highest heat-stress index the place holds: the week's estimates,
// yesterday's and today's (its forecast too) from the live readings.
std::map<QDate, float> DayHighs(const TWbgtReadings& wbgt, const TWeekReadings* week) {
    // The order of merging decides which value wins: try_emplace leaves a day already in dayHighs
    // untouched, yesterday's hours can only raise what is held, and today's high replaces it.
    std::map<QDate, float> highs = wbgt.dayHighs;
    if (week)
        for (const TWeekDay& day : week->days)
            if (const std::optional<float> high = Highest(day.wbgt))
                highs.try_emplace(day.day, *high);
    if (const std::optional<float> yesterday = Highest(wbgt.yesterday)) {
        float& held = highs[wbgt.day.addDays(-1)];
        held = std::max(held, *yesterday);
    }
    if (wbgt.highestToday)
        highs[wbgt.day] = wbgt.highestToday->wbgt;
    return highs;
}

// Oldest first: for the 10th, index 0 is the 3rd and index 6 the 9th. A day not held stays empty
// rather than counting as zero.
std::array<std::optional<float>, 7> WeekBefore(const std::map<QDate, float>& highs, const QDate& day) {
    std::array<std::optional<float>, 7> before{};
    for (int i = 0; i < 7; ++i)
        if (const auto held = highs.find(day.addDays(i - 7)); held != highs.end())
            before[size_t(i)] = held->second;
    return before;
}

QString Tenths(double value) {
    return QLocale().toString(value, 'f', 1);
}

void JudgeAcclimatisation(THeatNews& heat, const QString& station, const QString& name, const TWbgtReadings& wbgt,
                          const TWeekReadings* week, const THeatNewsChoices& choices, const QDateTime& now) {
    const std::map<QDate, float> highs = DayHighs(wbgt, week);
    const QDate today = wbgt.day;
    struct Coming {
        QDate day;
        std::optional<TWbgtValue> high;
        bool due;
        QString when;
    };
    // Both can be due at once: at 18時 today and tomorrow are each judged, while at 4時 neither is.
    // Today's high counts among tomorrow's seven days before.
    const Coming coming[] = {
        {today, wbgt.highestToday, now.time().hour() >= kMorningHour, Text::tr("本日")},
        {today.addDays(1), wbgt.highestTomorrow, now.time().hour() >= kEveningHour, Text::tr("明日")},
    };
    for (const Coming& day : coming) {
        if (!day.due || !day.high)
            continue;
        const QString news =
            AcclimatisationNews(WeekBefore(highs, day.day), day.high->wbgt, choices.rule, choices.activity);
        if (news.isEmpty())
            continue;
        const QString high =
            Text::tr("%1の最高 %2%3。")
                .arg(day.when, Tenths(double(day.high->wbgt)), day.day > today ? Text::tr("（予報）") : QString());
        heat.lines.append(Text::tr("暑さに慣れていない体に急な暑さ（%1）").arg(day.when));
        heat.details.append(high + news);
        // The choice silences only the notification; the window's line and details were added
        // above either way.
        if (choices.notifyAcclimatisation)
            heat.notifications.append({Text::tr("急な暑さ %1").arg(name), high + news, true,
                                       Key(QStringLiteral("acclimatisation"), station, day.day)});
    }
}

void JudgeNight(THeatNews& heat, const QString& station, const QString& name, const TWbgtReadings& wbgt,
                const THeatNewsChoices& choices, const QDateTime& now) {
    if (now.time().hour() < kEveningHour)
        return;
    // The night's hours: the estimate where it is out, the forecast before.
    bool any = false;
    // Hour 21 is slot 20 and hour 24 is slot 23. One known hour below the limit ends the
    // judgement, whereas an hour without a value is skipped, so with only 21 and 22 known those
    // two decide.
    for (int hour = kNightFromHour; hour <= 24; ++hour) {
        const size_t i = size_t(hour - 1);
        const std::optional<float> value = wbgt.today[i] ? wbgt.today[i] : wbgt.forecast[i];
        if (!value)
            continue;
        if (*value < kHotNightWbgt)
            return;
        any = true;
    }
    // Without a single value nothing was found cool either, and that must not pass for a hot
    // night.
    if (!any)
        return;
    const QString sentence = Text::tr("今夜も暑さ指数25以上の予報。エアコンを止めずに、寝る前と起きた後に水分を");
    heat.lines.append(Text::tr("今夜も暑さ指数25以上の予報"));
    heat.details.append(sentence);
    if (choices.notifyNight)
        heat.notifications.append(
            {Text::tr("今夜も暑い %1").arg(name), sentence, false, Key(QStringLiteral("night"), station, wbgt.day)});
}

void JudgeLastNight(THeatNews& heat, const TDayReadings& days, const QDateTime& now) {
    // The night spans two dates, so both days are needed, and they must be current rather than
    // merely kept. Before ToHour the night's low could still change.
    if (!days.today || !days.yesterday || days.keptOnly || days.day != now.date() ||
        now.time().hour() < TNightLow::ToHour)
        return;
    const TNightLow night = NightLow(days.yesterday.get(), days.today.get());
    if (!night.Judged() || *night.lowest < kTropicalNightCelsius)
        return;
    const double lowest = *night.lowest;
    heat.lines.append(Text::tr("昨夜は熱帯夜：今日は特に注意"));
    heat.details.append(
        Text::tr("昨夜は熱帯夜でした（最低気温 %1 ℃）。今日は特に水分・塩分と休憩を。").arg(Tenths(lowest)));
}

} // namespace

THeatNews JudgeHeatNews(const QString& station, const QString& name, const TWbgtReadings& wbgt,
                        const TWeekReadings* week, const TDayReadings& days, const THeatNewsChoices& choices,
                        const QDateTime& now) {
    THeatNews heat;
    const QDateTime jst = ToJst(now);
    // Judged before the index is checked, since it needs only the days: it is told even when the
    // index is off or failed.
    JudgeLastNight(heat, days, jst);
    // The heat-stress index of another day than the clock's is no news.
    if (wbgt.state != TWbgtReadings::State::Read || wbgt.day != jst.date())
        return heat;
    // From the 8th on WeekHeld is true without a week, so the one passed may be null or of another
    // day; it is then left out and dayHighs alone serves.
    if (WeekHeld(wbgt, week))
        JudgeAcclimatisation(heat, station, name, wbgt, week && week->today == wbgt.day ? week : nullptr, choices, jst);
    JudgeNight(heat, station, name, wbgt, choices, jst);
    return heat;
}

bool WeekHeld(const TWbgtReadings& wbgt, const TWeekReadings* week) {
    // On the 8th the seven days back reach the 1st, still this month; on the 7th they reach into
    // the month before, which only the week holds.
    return wbgt.day.day() > kDaysBack || (week && week->today == wbgt.day);
}

QDate HeatNewsKeyDay(const QString& key) {
    // Gives an invalid date when the key has no fourth part or that part is no ISO date.
    return QDate::fromString(key.section(u':', 3, 3), Qt::ISODate);
}
