#include "core/WeekModel.h"

#include "observation/AmedasSource.h"
#include "observation/DayHours.h"
#include "observation/WeekSource.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/JstClock.h"
#include "platform/KeptFiles.h"
#include "platform/ScopeGuard.h"
#include "support/AmedasService.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// 高松 on 3 August 2026 at 14:55, from the sample service: the week before
// runs from 27 July across the 1st.
class WeekTest : public ::testing::Test {
protected:
    WeekTest() {
        TClock::SetForTesting([] { return Jst(2026, 8, 3, 14, 55).toUTC(); });
        service.SetLatest(Jst(2026, 8, 3, 14, 50));
        week.Kept = &kept;
    }
    ~WeekTest() override { TClock::SetForTesting({}); }

    const TWeekReadings& ReadWeek(TWeekSource& source) {
        QSignalSpy finished(&source, &TWeekSource::Finished);
        source.Start(service.Base(), service.WbgtBase(), QStringLiteral("72086"), QDate(2026, 8, 3));
        EXPECT_TRUE(finished.wait(10'000));
        return source.Result();
    }
    TDayReadings ReadToday() {
        TAmedasSource today(http);
        QSignalSpy finished(&today, &TAmedasSource::Finished);
        today.Start(service.Base(), QStringLiteral("72086"));
        EXPECT_TRUE(finished.wait(10'000));
        return today.Result();
    }
    // The estimates files asked for since the last call, in name order: two
    // asked at once reach the server in either order.
    std::vector<std::string> Estimates() {
        const std::vector<std::string> all = service.WbgtRequests();
        std::vector<std::string> estimates;
        for (size_t i = wbgtSeen_; i < all.size(); ++i)
            if (all[i].starts_with("est15WG/"))
                estimates.push_back(all[i]);
        wbgtSeen_ = all.size();
        std::sort(estimates.begin(), estimates.end());
        return estimates;
    }
    size_t wbgtSeen_ = 0;

    AmedasService service;
    HttpClient http;
    QTemporaryDir dir;
    TKeptFiles kept{dir.path() + u'/'};
    TWeekSource week{http};
};

// The expected values were worked out from the sample service's files with
// a short script: each hour's index by the formula in decimal arithmetic,
// rounded half up, then the day's highest; the estimates' highest per date;
// the lowest temperature from 18時 to the next day's 6時.
TEST_F(WeekTest, EachPastDaysHighestAndItsNightMatchTheFilesAcrossTheFirstOfTheMonth) {
    const TWeekReadings& read = ReadWeek(week);
    EXPECT_TRUE(read.errors.isEmpty()) << read.errors.join(u'\n').toStdString();
    EXPECT_TRUE(read.daysNotHad.isEmpty());
    // Both months' estimates were asked for.
    EXPECT_EQ(Estimates(),
              (std::vector<std::string>{"est15WG/dl/wbgt_72086_202607.csv", "est15WG/dl/wbgt_72086_202608.csv"}));

    const TWeekModel model =
        BuildWeekModel(QStringLiteral("72086"), QStringLiteral("高松"), &read, false, ReadToday(), {}, JstNow());
    struct Row {
        const char* date;
        const char* discomfort;
        const char* wbgt;
        const char* night;
    };
    const Row expected[] = {
        {"7/27（月）", "76.1 やや暑い", "26.0 警戒", "17.2 ℃"}, {"7/28（火）", "78.4 やや暑い", "27.5 警戒", "16.7 ℃"},
        {"7/29（水）", "77.5 やや暑い", "26.8 警戒", "16.5 ℃"}, {"7/30（木）", "76.9 やや暑い", "26.3 警戒", "17.4 ℃"},
        {"7/31（金）", "78.7 やや暑い", "27.7 警戒", "15.1 ℃"}, {"8/1（土）", "75.2 やや暑い", "25.5 警戒", "15.7 ℃"},
        {"8/2（日）", "76.2 やや暑い", "26.1 警戒", "16.2 ℃"},
    };
    ASSERT_EQ(model.rows.size(), 10u);
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].date);
        EXPECT_EQ(model.rows[i].date, QString::fromUtf8(expected[i].date));
        EXPECT_EQ(model.rows[i].discomfort, QString::fromUtf8(expected[i].discomfort));
        EXPECT_EQ(model.rows[i].wbgt, QString::fromUtf8(expected[i].wbgt));
        EXPECT_EQ(model.rows[i].night, QString::fromUtf8(expected[i].night));
        EXPECT_FALSE(model.rows[i].tropicalNight);
    }
    // Today from the live read, up to 14時; its night has not begun.
    EXPECT_EQ(model.rows[7].date, QStringLiteral("今日 8/3（月）"));
    EXPECT_EQ(model.rows[7].discomfort, QStringLiteral("77.0 やや暑い"));
    EXPECT_EQ(model.rows[7].night, QStringLiteral("—"));
    EXPECT_EQ(model.rows[8].date, QStringLiteral("明日 8/4（火）"));
    EXPECT_EQ(model.rows[9].date, QStringLiteral("明後日 8/5（水）"));
    // Every day's hours are in the chart: seven whole days and 14 of today.
    EXPECT_EQ(model.discomfort.size(), 7u * 24 + 14);
    EXPECT_EQ(model.start, Jst(2026, 7, 27, 0, 0));
    EXPECT_EQ(model.end, Jst(2026, 8, 6, 0, 0));
    EXPECT_TRUE(model.note.isEmpty()) << model.note.toStdString();
}

TEST_F(WeekTest, FinishedFilesAreAskedOnceAndAStartWithThemKeptAsksOnlyForThisMonthsEstimates) {
    ReadWeek(week);
    EXPECT_EQ(service.TakeRequests().size(), 7u * 8 + 1);
    Estimates();

    // Opened again in the same run: only this month's estimates can have changed.
    ReadWeek(week);
    EXPECT_TRUE(service.TakeRequests().empty());
    EXPECT_EQ(Estimates(), (std::vector<std::string>{"est15WG/dl/wbgt_72086_202608.csv"}));

    // The next run, with the same kept files.
    TWeekSource nextRun(http);
    nextRun.Kept = &kept;
    const TWeekReadings& read = ReadWeek(nextRun);
    EXPECT_TRUE(service.TakeRequests().empty());
    EXPECT_EQ(Estimates(), (std::vector<std::string>{"est15WG/dl/wbgt_72086_202608.csv"}));
    EXPECT_TRUE(read.daysNotHad.isEmpty());
    EXPECT_EQ(read.days[4].wbgt[23], 19.5f); // 7/31 24時, from the kept July file
}

TEST_F(WeekTest, ADayTheServiceDoesNotHaveIsSaidAndLeavesItsNeighboursWhole) {
    for (const char* hour : {"00", "03", "06", "09", "12", "15", "18", "21"})
        service.Replace(std::string("point/72086/20260729_") + hour + ".json", 404, "");
    service.Replace("point/72086/20260730_00.json", 503, "");
    const TWeekReadings& read = ReadWeek(week);
    EXPECT_EQ(read.daysNotHad, (QList<QDate>{QDate(2026, 7, 29)}));
    EXPECT_EQ(read.errors.size(), 9);

    const TWeekModel model =
        BuildWeekModel(QStringLiteral("72086"), QStringLiteral("高松"), &read, false, {}, {}, JstNow());
    EXPECT_EQ(model.rows[2].discomfort, QStringLiteral("—"));
    // The heat-stress estimates are another service's: that day still has them.
    EXPECT_EQ(model.rows[2].wbgt, QStringLiteral("26.8 警戒"));
    // 7/28's night lacks 7/29's morning, its coolest part (16.7): said as incomplete.
    EXPECT_EQ(model.rows[1].night, QStringLiteral("21.5 ℃（欠測あり）"));
    EXPECT_EQ(model.rows[3].discomfort, QStringLiteral("76.9 やや暑い"));
    EXPECT_EQ(model.note, QStringLiteral("取得できなかった日：7/29"));
    EXPECT_TRUE(model.noteDetail.contains(QStringLiteral("20260730_00.json"))) << model.noteDetail.toStdString();

    // What failed is asked again at the next opening, and then the day is there.
    service.ClearReplacements();
    const TWeekReadings& again = ReadWeek(week);
    EXPECT_TRUE(again.daysNotHad.isEmpty());
}

// Nights built by hand: 18時 to 24時 of a day and 1時 to 6時 of the next.
TEST(WeekNights, TheNightsLowestRunsAcrossMidnightAndTropicalIsFrom25Degrees) {
    TClock::SetForTesting([] { return Jst(2026, 8, 3, 14, 55).toUTC(); });
    const ScopeGuard machineClock([] { TClock::SetForTesting({}); });
    // Each day's temperature by hour; humidity 60 %.
    const auto day = [](const std::function<std::optional<double>(int hour)>& temperature) {
        auto hours = std::make_shared<TDayHours>();
        for (int hour = 1; hour <= 24; ++hour)
            hours->AddReading(hour, temperature(hour), temperature(hour) ? std::optional<double>(60) : std::nullopt);
        return hours;
    };
    TWeekReadings week;
    week.today = QDate(2026, 8, 3);
    const std::vector<std::shared_ptr<TDayHours>> hours = {
        day([](int) { return 30.0; }),                              // 7/27
        day([](int h) { return h == 24 ? 25.0 : 30.0; }),           // 7/28: 25.0 at midnight
        day([](int h) { return h == 5 ? 24.9 : 29.0; }),            // 7/29: 24.9 at 5時 ends 7/28's night
        day([](int h) { return h == 18 ? 24.9 : 28.0; }),           // 7/30: 24.9 at 18時, its first night hour
        day([](int h) { return h == 17 || h == 7 ? 20.0 : 26.0; }), // 7/31: 17時 and 7時 are not night
        day([](int h) { return h >= 19 ? std::nullopt : std::optional(27.0); }), // 8/1: its night mostly missing
        day([](int) { return 26.0; }),                                           // 8/2
    };
    for (int i = 0; i < 7; ++i)
        week.days.push_back({week.today.addDays(i - 7), hours[size_t(i)], {}});
    const TWeekModel model =
        BuildWeekModel(QStringLiteral("72086"), QStringLiteral("高松"), &week, false, {}, {}, JstNow());
    const std::pair<const char*, bool> expected[] = {
        {"30.0 ℃ 熱帯夜", true},       // 7/27 with 7/28's morning
        {"24.9 ℃", false},             // 7/28: 25.0 at 24時, 24.9 at 5時 the next morning
        {"28.0 ℃ 熱帯夜", true},       // 7/29: 7/30's morning is 28.0
        {"24.9 ℃", false},             // 7/30
        {"26.0 ℃ 熱帯夜", true},       // 7/31: its 17時 and 8/1's 7時 do not count
        {"26.0 ℃（欠測あり）", false}, // 8/1: 18時 and 8/2's six hours only
        {"26.0 ℃（欠測あり）", false}, // 8/2: today's morning is not given
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(model.rows[i].night, QString::fromUtf8(expected[i].first));
        EXPECT_EQ(model.rows[i].tropicalNight, expected[i].second);
    }
}

} // namespace
