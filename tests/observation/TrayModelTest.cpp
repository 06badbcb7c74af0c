/*
 * Checks the texts, colour and notifications a tray model derives from readings built by hand,
 * with no network or event loop. Day readings go in through Refreshed and heat-stress readings
 * through WbgtRefreshed; both return the news to announce, while the tooltip and index are read
 * back from the model afterwards. The model remembers what it has already seen, so within a test
 * the order of the calls is part of what is checked. A case that needs a clean memory builds its
 * own model.
 */
#include "observation/TrayModel.h"

#include "observation/DayHours.h"
#include "observation/WbgtReadings.h"

#include <gtest/gtest.h>

namespace {

TEST(TrayModel, TheNumberIsTheWholePartSoItNeverShowsTheNextBandsEdge) {
    struct Case {
        float index;
        const char* text;
    };
    // 79.6 must give 79, since rounding would show 80. The part is cut towards zero, not floored:
    // -9.1 gives -9, not -10.
    for (const Case& c : {Case{79.6f, "79"}, Case{84.5f, "84"}, Case{80.0f, "80"}, Case{46.3f, "46"}, Case{-9.1f, "-9"},
                          Case{104.0f, "104"}})
        EXPECT_EQ(TTrayModel::IndexText(c.index), QString::fromLatin1(c.text)) << c.index;
}

TEST(TrayModel, TheIconAndToolTipNameThePointHourIndexFeelingAndYesterday) {
    TDayHours today, yesterday;
    for (int hour = 1; hour <= 24; ++hour) {
        // Hours 15 to 24 carry a humidity but no temperature, so 14 o'clock stays the latest hour
        // with an index.
        today.AddReading(hour, hour <= 14 ? std::optional<float>(31.5f) : std::nullopt, 70.0f);
        yesterday.AddReading(hour, 30.0f, 70.0f);
    }
    TTrayModel tray;
    EXPECT_FALSE(tray.Index());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("不快指数表示システム"));
    // 31.5 °C and 70 % give 83.6; yesterday 30.0 °C and 70 % give 81.4.
    tray.Refreshed(QStringLiteral("高松"), today, &yesterday, QStringLiteral("14:50"));
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("高松 14時 不快指数 83.6 暑くて汗が出る（前日 81.4）\n14:50現在"));
    ASSERT_TRUE(tray.Index());
    // Items counts from zero while readings are added by hour from 1, so Items(13) is 14 o'clock.
    EXPECT_FLOAT_EQ(*tray.Index(), today.Items(13)->GetDiscomfortIndex());
    EXPECT_EQ(tray.Color(), TDisComf::BandColors[6]);
    // Without yesterday the bracketed comparison goes, and with an empty time the second line goes
    // too.
    tray.Refreshed(QStringLiteral("高松"), today, nullptr, QString());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("高松 14時 不快指数 83.6 暑くて汗が出る"));
    // Yesterday read, but not its 14 o'clock.
    TDayHours gap;
    for (int hour = 1; hour <= 24; ++hour)
        gap.AddReading(hour, hour == 14 ? std::nullopt : std::optional<float>(30.0f), 70.0f);
    // The comparison is with the same hour only: yesterday's 13 and 15 o'clock are there but do
    // not stand in for 14.
    tray.Refreshed(QStringLiteral("高松"), today, &gap, QString());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("高松 14時 不快指数 83.6 暑くて汗が出る"));
    // No hour of today yet: the program's own icon.
    TDayHours empty;
    empty.AddReading(1, std::nullopt, std::nullopt);
    tray.Refreshed(QStringLiteral("高松"), empty, &yesterday, QString());
    EXPECT_FALSE(tray.Index());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("高松 本日の観測はまだありません"));
}

// A failed refresh in between shows the neutral icon and keeps the rule's state.
TEST(TrayModel, AFailedRefreshShowsTheNeutralIconAndKeepsTheAlertState) {
    TDayHours mild, hot;
    for (int hour = 1; hour <= 24; ++hour) {
        mild.AddReading(hour, 25.0f, 60.0f); // 73.1, band 4
        hot.AddReading(hour, 32.0f, 75.0f);  // 85.3, band 7
    }
    TTrayModel tray;
    // The first answer is mild, so it brings no news but gives the later rise something to rise
    // from.
    EXPECT_TRUE(tray.Refreshed(QStringLiteral("高松"), mild, nullptr, QString()).isEmpty());
    tray.RefreshFailed();
    EXPECT_TRUE(tray.ShowsFailure());
    EXPECT_FALSE(tray.Index());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("不快指数表示システム（更新できませんでした）"));
    // Primed and below the band: the next hot hour is a rise, announced once.
    const QList<TNotification> rise = tray.Refreshed(QStringLiteral("高松"), hot, nullptr, QString());
    EXPECT_FALSE(tray.ShowsFailure());
    ASSERT_EQ(rise.size(), 1);
    EXPECT_EQ(rise[0].title, QStringLiteral("不快指数"));
    // All 24 hours are filled, so the latest hour named is 24.
    EXPECT_EQ(rise[0].body, QStringLiteral("高松 24時 不快指数 85.3 暑くてたまらない"));
    EXPECT_TRUE(tray.Refreshed(QStringLiteral("高松"), hot, nullptr, QString()).isEmpty());
}

TEST(TrayModel, TheHeatStressIndexJoinsTheToolTipAndItsRisesAndAlertsAreNews) {
    TTrayModel tray;
    TWbgtReadings wbgt;
    wbgt.state = TWbgtReadings::State::Read;
    wbgt.day = QDate(2026, 7, 20);
    wbgt.latest = TWbgtValue{wbgt.day, 14, 27.5f};
    wbgt.comingHours = TWbgtValue{wbgt.day, 15, 28.4f};
    wbgt.alertToday = TWbgtAlertArea::SpecialIssued;
    wbgt.alertTodayIssuedAt = QDateTime(wbgt.day, QTime(5, 0), Qt::OffsetFromUTC, 9 * 3600);
    wbgt.areaName = QStringLiteral("香川県");
    const QList<TNotification> first = tray.WbgtRefreshed(QStringLiteral("高松"), wbgt);
    EXPECT_TRUE(tray.ToolTip().endsWith(QStringLiteral("\n暑さ指数 27.5（警戒）　14時")))
        << tray.ToolTip().toStdString();
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].title, QStringLiteral("暑さ指数"));
    // The tooltip shows the latest value, 27.5 at 14 o'clock, but the news names the higher coming
    // one, 28.4 at 15 o'clock.
    EXPECT_EQ(first[0].body, QStringLiteral("高松 15時（予報） 暑さ指数 28.4（厳重警戒）"));
    EXPECT_EQ(first[1].title, QStringLiteral("熱中症警戒アラート"));
    EXPECT_EQ(first[1].body, QStringLiteral("熱中症特別警戒アラート 発表中（本日）香川県"));
    // The same answer again is no news; nor is today's flag when the evening
    // issue brings tomorrow's (none here).
    EXPECT_TRUE(tray.WbgtRefreshed(QStringLiteral("高松"), wbgt).isEmpty());
    // Only the issue time moves, to 17:00; tomorrow's flag itself is left unset.
    wbgt.alertTomorrowIssuedAt = wbgt.alertTodayIssuedAt.addSecs(12 * 3600);
    EXPECT_TRUE(tray.WbgtRefreshed(QStringLiteral("高松"), wbgt).isEmpty());
    // A forecast reaching the alert value three hours ahead is news on its own.
    TTrayModel ahead;
    wbgt.latest = TWbgtValue{wbgt.day, 14, 26.0f};
    wbgt.comingHours = TWbgtValue{wbgt.day, 17, 29.0f};
    wbgt.alertToday = TWbgtAlertArea::None;
    // A new model is used because the first has already announced 28.4 in the same band as 29.0.
    const QList<TNotification> forecast = ahead.WbgtRefreshed(QStringLiteral("高松"), wbgt);
    ASSERT_EQ(forecast.size(), 1);
    EXPECT_EQ(forecast[0].body, QStringLiteral("高松 17時（予報） 暑さ指数 29.0（厳重警戒）"));
    // Out of season the line goes.
    wbgt.state = TWbgtReadings::State::OutOfSeason;
    // The values are still filled in, so it is the state alone that removes the line this model
    // showed before.
    tray.WbgtRefreshed(QStringLiteral("高松"), wbgt);
    EXPECT_FALSE(tray.ToolTip().contains(QStringLiteral("暑さ指数")));
}

} // namespace
