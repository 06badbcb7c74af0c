/*
 * Checks JudgeHeatNews, which turns heat index readings, the past week, the hourly temperatures
 * and the present time into notifications and window lines. Helpers build each input around one
 * fixed day and pass the time in as an argument, so no result hangs on the real clock. Each test
 * moves one input across a limit, such as 16:59 to 17:00 or 25 to 24.9, and compares the keys,
 * texts or lines that come back. An input a test does not need is given as null or default, which
 * keeps other kinds of news out of its result.
 */
#include "core/HeatNews.h"

#include "observation/DayHours.h"
#include "platform/JstClock.h"

#include <gtest/gtest.h>

namespace {

// Expected keys and the 07-21 suffix below spell out this date and the next, so changing it means
// changing those strings too.
const QDate kToday(2026, 7, 20);

QDateTime At(int hour, int minute = 0, const QDate& day = kToday) {
    return JstDateTime(day, QTime(hour, minute));
}

// A week whose days' highest estimates are given, oldest first (7/13 … 7/19).
TWeekReadings WeekOf(const std::array<std::optional<float>, 7>& highs) {
    // Each day gets at most one value, so that value is also its highest. An empty entry leaves
    // the day in the list without any value.
    TWeekReadings week;
    week.today = kToday;
    for (int i = 0; i < 7; ++i) {
        TWeekDay day;
        // The seven days end the day before today: i = 0 gives 7/13 and i = 6 gives 7/19. Today's
        // own high comes from Readings instead.
        day.day = kToday.addDays(i - 7);
        if (highs[size_t(i)])
            day.wbgt[13] = *highs[size_t(i)];
        week.days.push_back(day);
    }
    return week;
}

// Without a second argument tomorrow's highest stays unset, so a case can speak of today alone.
TWbgtReadings Readings(float todayHigh, std::optional<float> tomorrowHigh = std::nullopt) {
    TWbgtReadings wbgt;
    wbgt.state = TWbgtReadings::State::Read;
    wbgt.day = kToday;
    wbgt.highestToday = TWbgtValue{kToday, 14, todayHigh};
    if (tomorrowHigh)
        wbgt.highestTomorrow = TWbgtValue{kToday.addDays(1), 15, *tomorrowHigh};
    return wbgt;
}

// Keeps the order of the notifications, so a comparison checks their number and sequence as well:
// today's key must come before tomorrow's.
QStringList Keys(const THeatNews& heat) {
    QStringList keys;
    for (const TNotification& notification : heat.notifications)
        keys.append(notification.once);
    return keys;
}

TEST(HeatNews, ASuddenlyHotDayIsSaidOnTheDayFromTheMorningAndTheEveningBeforeFrom17) {
    // All seven highs lie below 25, so none counts as a hot day.
    const TWeekReadings cool = WeekOf({22, 23, 21, 22, 24, 23, 24});
    struct Case {
        const char* what;
        QDateTime now;
        TWbgtReadings wbgt;
        QStringList keys;
    } cases[] = {
        {"before the morning", At(4, 59), Readings(27), {}},
        {"the morning of a hot day", At(5, 0), Readings(27), {"heat:acclimatisation:72086:2026-07-20"}},
        {"a start later in the day", At(15, 10), Readings(27), {"heat:acclimatisation:72086:2026-07-20"}},
        {"tomorrow hot, before the evening", At(16, 59), Readings(24, 27), {}},
        {"tomorrow hot, from 17時", At(17, 0), Readings(24, 27), {"heat:acclimatisation:72086:2026-07-21"}},
        // Tomorrow's seven days before hold today's 24 and six cool days: still not used to it.
        {"both days hot",
         At(18, 0),
         Readings(27, 28),
         {"heat:acclimatisation:72086:2026-07-20", "heat:acclimatisation:72086:2026-07-21"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const THeatNews heat =
            JudgeHeatNews(QStringLiteral("72086"), QStringLiteral("高松"), c.wbgt, &cool, {}, {}, c.now);
        EXPECT_EQ(Keys(heat), c.keys);
        // Here every notification has its matching line in the window.
        EXPECT_EQ(heat.lines.size(), c.keys.size());
        for (const TNotification& news : heat.notifications) {
            EXPECT_EQ(news.title, QStringLiteral("急な暑さ 高松"));
            // Tomorrow's seven days before hold today: a hot today is counted.
            const bool ofTomorrow = news.once.endsWith(QStringLiteral("07-21"));
            // With 27 today and 28 tomorrow, tomorrow's news counts one day at 25 or more. With 24
            // and 27 it counts none, and neither does news of today itself, whose seven days end
            // yesterday.
            const bool todayHot = c.wbgt.highestToday->wbgt >= 25;
            EXPECT_TRUE(news.body.contains(ofTomorrow && todayHot ? QStringLiteral("25以上は1日だけ。")
                                                                  : QStringLiteral("25以上の日はありません。")))
                << news.body.toStdString();
        }
    }
    // A hot spell is no news; nor is anything before the week is read, or with the index of another day.
    const TWeekReadings spell = WeekOf({26, 27, 26, 27, 26, 27, 26});
    // The three calls each change one thing from a case that gives news: the week is hot, the week
    // is null, or now is 7/21 while the readings are for 7/20.
    EXPECT_TRUE(JudgeHeatNews("72086", "高松", Readings(27.5f), &spell, {}, {}, At(9)).notifications.isEmpty());
    EXPECT_TRUE(JudgeHeatNews("72086", "高松", Readings(27), nullptr, {}, {}, At(9)).notifications.isEmpty());
    EXPECT_TRUE(JudgeHeatNews("72086", "高松", Readings(27), &cool, {}, {}, At(9, 0, kToday.addDays(1)))
                    .notifications.isEmpty());
    // Switched off: the window still says it, nothing is notified.
    THeatNewsChoices off;
    off.notifyAcclimatisation = false;
    const THeatNews quiet = JudgeHeatNews("72086", "高松", Readings(27), &cool, {}, off, At(9));
    EXPECT_TRUE(quiet.notifications.isEmpty());
    EXPECT_EQ(quiet.lines, QStringList{QStringLiteral("暑さに慣れていない体に急な暑さ（本日）")});
}

TEST(HeatNews, TonightIsHotFrom17WhenItsHoursFrom21To24StayAt25) {
    // Hours are stored from index 0, so 21時 is [20] and 24時 is [23]. The flag puts the 21時 value
    // among today's estimates instead of the forecast, as when that hour has come. 22時 and 23時
    // stay unset, and the news is still expected.
    const auto night = [](std::optional<float> at21, std::optional<float> at24, bool at21Estimated = false) {
        TWbgtReadings wbgt = Readings(24);
        (at21Estimated ? wbgt.today : wbgt.forecast)[20] = at21;
        wbgt.forecast[23] = at24;
        return wbgt;
    };
    struct Case {
        const char* what;
        QDateTime now;
        TWbgtReadings wbgt;
        bool said;
    } cases[] = {
        {"in the afternoon", At(16, 59), night(26, 25), false},
        {"in the evening", At(17, 0), night(26, 25), true},
        {"at 20:59, 21時 a forecast", At(20, 59), night(26, 25), true},
        {"at 21:00, 21時 an estimate", At(21, 0), night(26, 25, true), true},
        {"dropping below 25 at 24時", At(19, 0), night(26, 24.9f), false},
        {"no value for the night", At(19, 0), night(std::nullopt, std::nullopt), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The null week rules out news of sudden heat, so only the night's key can appear.
        const THeatNews heat = JudgeHeatNews("72086", "高松", c.wbgt, nullptr, {}, {}, c.now);
        EXPECT_EQ(Keys(heat), c.said ? QStringList{"heat:night:72086:2026-07-20"} : QStringList());
        if (c.said)
            EXPECT_EQ(heat.notifications[0].body,
                      QStringLiteral("今夜も暑さ指数25以上の予報。エアコンを止めずに、寝る前と起きた後に水分を"));
    }
}

TEST(HeatNews, TheMorningAfterATropicalNightSaysSoInTheWindow) {
    // Only yesterday's 23時 can fall below 28, so nightLow alone decides the night's lowest
    // temperature: 25.0 still makes a tropical night, 24.9 does not.
    const auto days = [](double nightLow) {
        auto yesterday = std::make_shared<TDayHours>();
        auto today = std::make_shared<TDayHours>();
        for (int hour = 1; hour <= 24; ++hour) {
            yesterday->AddReading(hour, hour == 23 ? nightLow : 29.0, 70.0);
            today->AddReading(hour, 28.0, 70.0);
        }
        TDayReadings readings;
        readings.day = kToday;
        readings.today = today;
        readings.yesterday = yesterday;
        return readings;
    };
    EXPECT_EQ(JudgeHeatNews("72086", "高松", {}, nullptr, days(25.0), {}, At(7)).lines,
              QStringList{QStringLiteral("昨夜は熱帯夜：今日は特に注意")});
    EXPECT_TRUE(JudgeHeatNews("72086", "高松", {}, nullptr, days(24.9), {}, At(7)).lines.isEmpty());
    // Before 6時 the night is not over.
    EXPECT_TRUE(JudgeHeatNews("72086", "高松", {}, nullptr, days(25.0), {}, At(5, 59)).lines.isEmpty());
    // The same input that gives a line at 7:00 gives no notification: this news stays in the
    // window.
    EXPECT_TRUE(JudgeHeatNews("72086", "高松", {}, nullptr, days(25.0), {}, At(7)).notifications.isEmpty());
}

} // namespace
