#include "core/TrayModel.h"

#include "core/ActivityRules.h"

#include "SummerReadings.h"
#include "core/WatchModel.h"
#include "core/WindowModel.h"
#include "observation/DayHours.h"
#include "observation/WbgtReadings.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(TrayModel, TheNumberIsTheWholePartSoItNeverShowsTheNextBandsEdge) {
    struct Case {
        float index;
        const char* text;
    };
    for (const Case& c : {Case{79.6f, "79"}, Case{84.5f, "84"}, Case{80.0f, "80"}, Case{46.3f, "46"}, Case{-9.1f, "-9"},
                          Case{104.0f, "104"}})
        EXPECT_EQ(TTrayModel::IndexText(c.index), QString::fromLatin1(c.text)) << c.index;
}

TEST(TrayModel, TheIconAndToolTipNameThePointHourIndexFeelingAndYesterday) {
    TDayHours today, yesterday;
    for (int hour = 1; hour <= 24; ++hour) {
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
    EXPECT_FLOAT_EQ(*tray.Index(), today.Items(13)->GetDiscomfortIndex());
    EXPECT_EQ(tray.Color(), TDisComf::BandColors[6]);
    tray.Refreshed(QStringLiteral("高松"), today, nullptr, QString());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("高松 14時 不快指数 83.6 暑くて汗が出る"));
    // Yesterday read, but not its 14 o'clock.
    TDayHours gap;
    for (int hour = 1; hour <= 24; ++hour)
        gap.AddReading(hour, hour == 14 ? std::nullopt : std::optional<float>(30.0f), 70.0f);
    tray.Refreshed(QStringLiteral("高松"), today, &gap, QString());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("高松 14時 不快指数 83.6 暑くて汗が出る"));
    // No hour of today yet, nor yesterday's 24時: the program's own icon.
    TDayHours empty;
    empty.AddReading(1, std::nullopt, std::nullopt);
    tray.Refreshed(QStringLiteral("高松"), empty, nullptr, QString());
    EXPECT_FALSE(tray.Index());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("高松 本日はまだ不快指数を計算できる観測（気温と湿度）がありません"));
    // A station whose temperatures come without humidity is not said to have observed nothing.
    TDayHours noHumidity;
    for (int hour = 1; hour <= 14; ++hour)
        noHumidity.AddReading(hour, 30.0f, std::nullopt);
    tray.Refreshed(QStringLiteral("高松"), noHumidity, nullptr, QString());
    EXPECT_FALSE(tray.Index());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("高松 本日はまだ不快指数を計算できる観測（気温と湿度）がありません"));
}

// A failed refresh in between shows the neutral icon and keeps the rule's state.
TEST(TrayModel, AFailedRefreshShowsTheNeutralIconAndKeepsTheAlertState) {
    TDayHours mild, hot;
    for (int hour = 1; hour <= 24; ++hour) {
        mild.AddReading(hour, 25.0f, 60.0f); // 73.1, band 4
        hot.AddReading(hour, 32.0f, 75.0f);  // 85.3, band 7
    }
    TTrayModel tray;
    EXPECT_TRUE(tray.Refreshed(QStringLiteral("高松"), mild, nullptr, QString()).isEmpty());
    tray.RefreshFailed();
    EXPECT_TRUE(tray.ShowsFailure());
    EXPECT_FALSE(tray.Index());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("不快指数表示システム（更新できませんでした）"));
    // Primed and below the band: the next hot hour is a rise, announced once.
    const QList<TNotification> rise = tray.Refreshed(QStringLiteral("高松"), hot, nullptr, QString());
    EXPECT_FALSE(tray.ShowsFailure());
    ASSERT_EQ(rise.size(), 1);
    // What and where in the title; the log's line keeps its words.
    EXPECT_EQ(rise[0].title, QStringLiteral("不快指数 85.3 暑くてたまらない 高松"));
    EXPECT_EQ(rise[0].body, QStringLiteral("24時の値。"));
    EXPECT_EQ(rise[0].Line(), QStringLiteral("高松 24時 不快指数 85.3 暑くてたまらない"));
    EXPECT_TRUE(tray.Refreshed(QStringLiteral("高松"), hot, nullptr, QString()).isEmpty());
}

// In season the icon shows the heat-stress index on its level's colour from
// 警戒 up, and the tooltip leads with it and any alert.
TEST(TrayModel, InSeasonTheIconLeadsWithTheHeatStressLevelFromWarningUp) {
    struct Case {
        const char* name;
        float latest;
        bool leads;
    };
    for (const Case& c : {Case{"注意 stays with the discomfort index", 24.9f, false}, Case{"警戒 leads", 25.0f, true},
                          Case{"危険 leads", 31.2f, true}}) {
        TTrayModel tray;
        TDayHours today;
        today.AddReading(14, 31.5f, 70.0f);
        tray.Refreshed(QStringLiteral("高松"), today, nullptr, QString());
        TWbgtReadings wbgt = SummerAfternoon();
        wbgt.latest->wbgt = c.latest;
        wbgt.alertToday = TWbgtAlertArea::Issued;
        tray.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(wbgt.day, 14, 50));
        ASSERT_TRUE(tray.Index()) << c.name;
        EXPECT_FLOAT_EQ(*tray.Index(), c.leads ? c.latest : today.Items(0)->GetDiscomfortIndex()) << c.name;
        EXPECT_EQ(tray.Color(), c.leads ? WbgtLevelColor(WbgtLevel(c.latest)) : today.Items(0)->GetColor()) << c.name;
        const QString alert = QStringLiteral("熱中症警戒アラート（本日）香川県");
        EXPECT_TRUE(tray.ToolTip().contains(alert)) << tray.ToolTip().toStdString();
        EXPECT_EQ(tray.ToolTip().startsWith(QStringLiteral("暑さ指数 ")), c.leads) << tray.ToolTip().toStdString();
        EXPECT_TRUE(tray.ToolTip().contains(QStringLiteral("高松 14時 不快指数"))) << c.name;
    }
    // Out of season the heat-stress lines go and the discomfort index leads.
    TTrayModel tray;
    TWbgtReadings wbgt = SummerAfternoon();
    tray.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(wbgt.day, 14, 50));
    wbgt.state = TWbgtReadings::State::OutOfSeason;
    tray.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(wbgt.day, 14, 50));
    EXPECT_FALSE(tray.ToolTip().contains(QStringLiteral("暑さ指数")));
    EXPECT_FALSE(tray.Index());

    // Set to show the discomfort index always: 危険 is in the tooltip, not on the icon.
    TTrayModel discomfort;
    discomfort.HeatStressLeads = false;
    TDayHours today;
    today.AddReading(14, 31.5f, 70.0f);
    discomfort.Refreshed(QStringLiteral("高松"), today, nullptr, QString());
    wbgt = SummerAfternoon();
    wbgt.latest->wbgt = 31.2f;
    discomfort.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(wbgt.day, 14, 50));
    ASSERT_TRUE(discomfort.Index());
    EXPECT_FLOAT_EQ(*discomfort.Index(), today.Items(0)->GetDiscomfortIndex());
    EXPECT_TRUE(discomfort.ToolTip().startsWith(QStringLiteral("高松 14時")));
    EXPECT_TRUE(discomfort.ToolTip().contains(QStringLiteral("暑さ指数 31.2")));
}

// One notification per piece of news: what and where in the title, when and
// what to do in the body; the day and the next in one; alerts critical.
TEST(TrayModel, NotificationsSayWhatAndWhereThenWhenAndWhatToDo) {
    struct Case {
        const char* name;
        int today;
        int tomorrow;
        int startHour;
        std::vector<TNotification> expected;
    };
    const QString advice = SummerAfternoon().alertTodayAdvice;
    const TNotification rise{QStringLiteral("暑さ指数 厳重警戒 高松"),
                             QStringLiteral("15時（予報） 28.4。") + ActivityGuidance({}, 3), true};
    const Case cases[] = {
        {"a rise ahead, no alert", TWbgtAlertArea::None, TWbgtAlertArea::None, 14, {rise}},
        {"today's alert",
         TWbgtAlertArea::Issued,
         TWbgtAlertArea::None,
         14,
         {rise, {QStringLiteral("熱中症警戒アラート 香川県"), QStringLiteral("本日 発表中。\n") + advice, true}}},
        {"today and tomorrow in one",
         TWbgtAlertArea::Issued,
         TWbgtAlertArea::Issued,
         14,
         {rise, {QStringLiteral("熱中症警戒アラート 香川県"), QStringLiteral("本日・明日 発表中。\n") + advice, true}}},
        {"a special alert names itself, and each day its own kind",
         TWbgtAlertArea::Issued,
         TWbgtAlertArea::SpecialIssued,
         14,
         {rise,
          {QStringLiteral("熱中症特別警戒アラート 香川県"),
           QStringLiteral("本日の熱中症警戒アラート・明日の熱中症特別警戒アラート 発表中。\n") + advice, true}}},
        {"a start at 23:30 says only tomorrow's",
         TWbgtAlertArea::Issued,
         TWbgtAlertArea::Issued,
         23,
         {rise, {QStringLiteral("熱中症警戒アラート 香川県"), QStringLiteral("明日 発表中。\n") + advice, true}}},
        {"a start at 23:30 with today's alone says nothing of it",
         TWbgtAlertArea::Issued,
         TWbgtAlertArea::None,
         23,
         {rise}},
    };
    for (const Case& c : cases) {
        TTrayModel tray;
        TWbgtReadings wbgt = SummerAfternoon();
        wbgt.alertToday = c.today;
        wbgt.alertTomorrow = c.tomorrow;
        wbgt.alertTodayIssuedAt = JstAt(wbgt.day, 5, 0);
        wbgt.alertTomorrowIssuedAt = JstAt(wbgt.day, 17, 0);
        const QList<TNotification> said =
            tray.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(wbgt.day, c.startHour, 30));
        ASSERT_EQ(size_t(said.size()), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(said[qsizetype(i)].title, c.expected[i].title) << c.name;
            EXPECT_EQ(said[qsizetype(i)].body, c.expected[i].body) << c.name;
            EXPECT_EQ(said[qsizetype(i)].critical, c.expected[i].critical) << c.name;
        }
        // The same answer again is no news.
        EXPECT_TRUE(tray.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(wbgt.day, c.startHour, 31)).isEmpty())
            << c.name;
    }

    // Area alerts switched off: the rise alone; switched on again later, the
    // alert already out is no news.
    TTrayModel tray;
    tray.AreaAlertsNotified = false;
    TWbgtReadings wbgt = SummerAfternoon();
    wbgt.alertToday = TWbgtAlertArea::Issued;
    wbgt.alertTodayIssuedAt = JstAt(wbgt.day, 5, 0);
    const QList<TNotification> said = tray.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(wbgt.day, 14, 30));
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, rise.title);
    tray.AreaAlertsNotified = true;
    EXPECT_TRUE(tray.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(wbgt.day, 14, 31)).isEmpty());
}

// From midnight to one o'clock the newest observation is yesterday's 24時:
// the tray shows it, marked as such.
TEST(TrayModel, AtMidnightTheTrayShowsYesterdays24OClock) {
    TDayHours today, yesterday;
    for (int hour = 1; hour <= 24; ++hour) {
        today.AddReading(hour, std::nullopt, std::nullopt);
        // Each hour its own index: 23時 is not taken for 24時.
        yesterday.AddReading(hour, 20.0f + float(hour) * 0.5f, 70.0f);
    }
    ASSERT_NE(yesterday.Items(22)->GetIndexText(), yesterday.Items(23)->GetIndexText());
    TTrayModel tray;
    tray.Refreshed(QStringLiteral("高松"), today, &yesterday, QStringLiteral("00:30"));
    ASSERT_TRUE(tray.Index());
    EXPECT_FLOAT_EQ(*tray.Index(), yesterday.Items(23)->GetDiscomfortIndex());
    EXPECT_TRUE(
        tray.ToolTip().startsWith(QStringLiteral("高松 前日24時 不快指数 ") + yesterday.Items(23)->GetIndexText()))
        << tray.ToolTip().toStdString();
}

} // namespace

// A threshold changed in the settings judges the latest hour again at once:
// lowered below what is there, it speaks once; raised, it says nothing; and
// a watched place's news says the same, naming the place.
TEST(TrayModel, AChangedThresholdIsJudgedAtOnce) {
    TDayHours warm;
    for (int hour = 1; hour <= 14; ++hour)
        warm.AddReading(hour, 29.0f, 60.0f); // 78.4, band 5
    TTrayModel tray;
    EXPECT_TRUE(tray.Refreshed(QStringLiteral("高松"), warm, nullptr, QString()).isEmpty()); // band 6 by default
    tray.WbgtAlert.AlertValue = 35;                                                          // above the 28.4 ahead
    EXPECT_TRUE(
        tray.WbgtRefreshed(QStringLiteral("高松"), SummerAfternoon(), JstAt(QDate(2026, 7, 20), 14, 10)).isEmpty());
    tray.Alert.AlertBand = 5;
    const QList<TNotification> news = tray.RulesChanged();
    ASSERT_EQ(news.size(), 1);
    EXPECT_EQ(news[0].title, QStringLiteral("不快指数 78.4 やや暑い 高松"));
    EXPECT_TRUE(tray.RulesChanged().isEmpty());
    // The same hour read again after the change is no news either.
    EXPECT_TRUE(tray.Refreshed(QStringLiteral("高松"), warm, nullptr, QString()).isEmpty());
    tray.WbgtAlert.AlertValue = 25;
    const QList<TNotification> heat = tray.RulesChanged();
    ASSERT_EQ(heat.size(), 1);
    EXPECT_EQ(heat[0].title, QStringLiteral("暑さ指数 厳重警戒 高松"));

    TWatchHarness watch;
    const QDateTime now = JstAt(QDate(2026, 7, 20), 14, 10);
    EXPECT_TRUE(watch.Refreshed({Place("62078", "大阪", 29, 24)}, now).isEmpty());
    watch.AlertBand = 5;
    watch.RulesChanged();
    const QList<TNotification> watched = watch.TakeNews();
    ASSERT_EQ(watched.size(), 1);
    EXPECT_TRUE(watched[0].title.startsWith(QStringLiteral("不快指数 "))) << watched[0].title.toStdString();
    EXPECT_TRUE(watched[0].title.endsWith(QStringLiteral(" 大阪"))) << watched[0].title.toStdString();
}

namespace {

// After a failure the program's own icon and the failure first, even while a
// watched place is dangerous; the icon says which scale its number is on and
// carries the area's alert, a special one too.
TEST(TrayModel, TheIconSaysItsScaleCarriesTheAlertAndGivesWayToAFailure) {
    TDayHours today;
    today.AddReading(14, 32.0f, 75.0f);
    TTrayModel tray;
    tray.Refreshed(QStringLiteral("高松"), today, nullptr, QString());
    EXPECT_FALSE(tray.IconIsHeatStress());
    TWbgtReadings wbgt = SummerAfternoon();
    wbgt.alertTomorrow = TWbgtAlertArea::SpecialIssued;
    wbgt.alertTomorrowIssuedAt = JstAt(QDate(2026, 7, 20), 14, 0);
    tray.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(QDate(2026, 7, 20), 14, 50));
    EXPECT_TRUE(tray.IconIsHeatStress());
    EXPECT_EQ(tray.Index(), 27.5f);
    EXPECT_EQ(tray.IconAlert(), TWbgtAlertArea::SpecialIssued);

    // A hotter watched place without a special alert leaves the shown
    // place's special alert on the icon.
    tray.Watched(QStringLiteral("大阪 14時 不快指数 88.0"), TWatchDanger{QStringLiteral("大阪"), 31.5f, 0x2828FF, 0});
    EXPECT_EQ(tray.Index(), 27.5f);
    EXPECT_EQ(tray.IconAlert(), TWbgtAlertArea::SpecialIssued);
    EXPECT_FALSE(tray.ToolTip().startsWith(QStringLiteral("最も危険")));
    // Only an ordinary alert here: the hotter place takes the icon with its own area's alert.
    wbgt.alertTomorrow = TWbgtAlertArea::Issued;
    tray.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(QDate(2026, 7, 20), 14, 50));
    EXPECT_EQ(tray.Index(), 31.5f);
    EXPECT_EQ(tray.IconAlert(), 0);
    tray.Watched(QStringLiteral("大阪 14時 不快指数 88.0"),
                 TWatchDanger{QStringLiteral("大阪"), 31.5f, 0x2828FF, TWbgtAlertArea::Issued});
    EXPECT_EQ(tray.IconAlert(), TWbgtAlertArea::Issued);
    // A special alert watched outranks a hotter value here without one.
    wbgt.latest->wbgt = 32.0f;
    tray.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(QDate(2026, 7, 20), 14, 50));
    EXPECT_EQ(tray.Index(), 32.0f);
    tray.Watched(QStringLiteral("大阪 14時 不快指数 88.0"),
                 TWatchDanger{QStringLiteral("大阪"), 28.5f, 0x2828FF, TWbgtAlertArea::SpecialIssued});
    EXPECT_EQ(tray.Index(), 28.5f);
    EXPECT_EQ(tray.IconAlert(), TWbgtAlertArea::SpecialIssued);
    // The alerts gone from the issues, the frame goes with them.
    tray.Watched(QStringLiteral("大阪 14時 不快指数 88.0"), TWatchDanger{QStringLiteral("大阪"), 28.5f, 0x2828FF, 0});
    wbgt.alertTomorrow = TWbgtAlertArea::None;
    tray.WbgtRefreshed(QStringLiteral("高松"), wbgt, JstAt(QDate(2026, 7, 20), 14, 50));
    EXPECT_EQ(tray.Index(), 32.0f);
    EXPECT_EQ(tray.IconAlert(), 0);
    tray.RefreshFailed();
    EXPECT_FALSE(tray.Index());
    EXPECT_FALSE(tray.IconIsHeatStress());
    EXPECT_EQ(tray.IconAlert(), 0);
    EXPECT_TRUE(tray.ToolTip().startsWith(QStringLiteral("不快指数表示システム（更新できませんでした）")))
        << tray.ToolTip().toStdString();
    EXPECT_TRUE(tray.ToolTip().contains(QStringLiteral("見守り地点\n大阪")));
}

} // namespace
