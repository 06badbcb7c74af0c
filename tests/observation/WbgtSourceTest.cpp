#include "observation/WbgtSource.h"

#include "SampleWbgt.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/ScopeGuard.h"
#include "points/StationAlertArea.h"
#include "support/AmedasService.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class WbgtSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        TClock::SetForTesting([this] { return clock; });
        source.AlertAreaOf = [](const QString& station) {
            return station == QStringLiteral("44132") ? QStringLiteral("44/0") : QStringLiteral("72/0");
        };
    }
    void TearDown() override { TClock::SetForTesting({}); }

    // Reads the station as the window shows the given time (the clock too,
    // unless set), and gives the files asked for, sorted.
    std::vector<std::string> Read(const QDateTime& shownAt, const QString& station = QStringLiteral("72086")) {
        if (!clockSet)
            clock = shownAt;
        service.SetLatest(shownAt);
        const size_t before = service.WbgtRequests().size();
        QSignalSpy finished(&source, &TWbgtSource::Finished);
        // A read that asks for nothing answers at once, without the signal.
        if (source.Start(service.WbgtBase(), station, shownAt)) {
            EXPECT_TRUE(finished.isEmpty());
        } else {
            EXPECT_TRUE(source.Running());
            EXPECT_TRUE(finished.wait(5000));
            EXPECT_EQ(finished.size(), 1);
        }
        EXPECT_FALSE(source.Running());
        std::vector<std::string> all = service.WbgtRequests();
        std::vector<std::string> asked(all.begin() + std::ptrdiff_t(before), all.end());
        std::sort(asked.begin(), asked.end());
        EXPECT_EQ(finished.isEmpty(), asked.empty());
        return asked;
    }

    // The hourly files and every alert issue are answered from the sample; an
    // issue given here replaces the sample's.
    void ServeIssue(const QDateTime& issuedAt, const std::string& areaLines, const char* status = "通常") {
        const QDate first = issuedAt.date();
        const std::string csv =
            "ReportDate," + issuedAt.toString(QStringLiteral("yyyy/MM/dd")).toStdString() + ",,,,,,,,,\nReportTime," +
            issuedAt.toString(QStringLiteral("HH:mm:ss")).toStdString() + ",,,,,,,,,\nTargetDate1," +
            first.toString(QStringLiteral("yyyy/MM/dd")).toStdString() + ",,,,,,,,,\nTargetDate2," +
            first.addDays(1).toString(QStringLiteral("yyyy/MM/dd")).toStdString() + ",,,,,,,,,\nKeyMessage1,命を守る " +
            issuedAt.toString(QStringLiteral("d日H時")).toStdString() + ",,,,,,,,,\nKeyMessage2,涼しい室内へ " +
            issuedAt.toString(QStringLiteral("d日H時")).toStdString() + ",,,,,,,,,\nStatus," + status +
            ",,,,,,,,,\n府県予報区,番号,サブ,コード,都道府県名,コード,1,2,m1,m2,m3\n" + areaLines;
        service.ReplaceWbgt(IssueFile(issuedAt), 200, csv);
    }

    // What a source that has read nothing before reads at a time.
    TWbgtReadings ReadAfresh(const QDateTime& shownAt) {
        // A client of its own: the issues served change from case to case,
        // which the ministry's never do.
        HttpClient ownHttp;
        TWbgtSource fresh{ownHttp};
        TClock::SetForTesting([&] { return shownAt; });
        const ScopeGuard backToTheFixturesClock([this] { TClock::SetForTesting([this] { return clock; }); });
        fresh.AlertAreaOf = source.AlertAreaOf;
        service.SetLatest(shownAt);
        QSignalSpy finished(&fresh, &TWbgtSource::Finished);
        EXPECT_FALSE(fresh.Start(service.WbgtBase(), QStringLiteral("72086"), shownAt));
        EXPECT_TRUE(finished.wait(5000));
        return fresh.Result();
    }

    static std::string IssueFile(const QDateTime& issuedAt) {
        return issuedAt.toString(QStringLiteral("'alert/dl/'yyyy'/alert_'yyyyMMdd_HH'.csv'")).toStdString();
    }

    AmedasService service;
    HttpClient http;
    TWbgtSource source{http};
    QDateTime clock;
    bool clockSet = false;
    RecordingTraceSink trace;
};

using Files = std::vector<std::string>;

const std::string kForecast = "prev15WG/dl/yohou_72086.csv";
const std::string kJuly = "est15WG/dl/wbgt_72086_202607.csv";

Files Sorted(Files files) {
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(WbgtSourceTest, ReadsTheShownDaysEstimatesForecastAndAlerts) {
    const QDateTime shownAt = Jst(2026, 7, 20, 14, 50);
    EXPECT_EQ(Read(shownAt), Sorted({"alert/dl/2026/alert_20260719_14.csv", "alert/dl/2026/alert_20260719_17.csv",
                                     "alert/dl/2026/alert_20260720_05.csv", "alert/dl/2026/alert_20260720_10.csv",
                                     "alert/dl/2026/alert_20260720_14.csv", kJuly, kForecast}));
    const TWbgtReadings wbgt = source.Result();
    ASSERT_EQ(wbgt.state, TWbgtReadings::State::Read);
    EXPECT_TRUE(wbgt.errors.isEmpty()) << wbgt.errors.join(u'\n').toStdString();
    EXPECT_TRUE(wbgt.staleNotes.isEmpty()) << wbgt.staleNotes.join(u'\n').toStdString();
    const QDate day(2026, 7, 20);
    EXPECT_EQ(wbgt.day, day);
    for (int hour = 1; hour <= 24; ++hour) {
        SCOPED_TRACE(hour);
        ASSERT_TRUE(wbgt.yesterday[size_t(hour - 1)]);
        EXPECT_FLOAT_EQ(*wbgt.yesterday[size_t(hour - 1)], float(SampleWbgt("72086", day.addDays(-1), hour)));
        EXPECT_EQ(wbgt.today[size_t(hour - 1)].has_value(), hour <= 14);
        if (hour <= 14) {
            EXPECT_FLOAT_EQ(*wbgt.today[size_t(hour - 1)], float(SampleWbgt("72086", day, hour)));
        }
        // The forecast fills the coming hours, every three hours.
        EXPECT_EQ(wbgt.forecast[size_t(hour - 1)].has_value(), hour > 14 && hour % 3 == 0);
    }
    ASSERT_TRUE(wbgt.latest);
    EXPECT_EQ(wbgt.latest->hour, 14);
    EXPECT_EQ(wbgt.forecastMadeAt, Jst(2026, 7, 20, 14, 0));
    // The day's highest is of its estimates and its forecast; tomorrow's of the forecast.
    const TWbgtForecast forecast = ValueOf(ReadWbgtForecast(SampleWbgtForecast("72086", shownAt), QStringLiteral("f")));
    float highestToday = -100;
    for (int hour = 1; hour <= 14; ++hour)
        highestToday = std::max(highestToday, float(SampleWbgt("72086", day, hour)));
    float highestTomorrow = -100;
    std::vector<TWbgtValue> laterDays;
    for (const TWbgtValue& value : forecast.values) {
        if (value.day == day)
            highestToday = std::max(highestToday, value.wbgt);
        else if (value.day == day.addDays(1))
            highestTomorrow = std::max(highestTomorrow, value.wbgt);
        if (value.day > day)
            laterDays.push_back(value);
    }
    // The next days' forecast as the file gives it, every three hours.
    ASSERT_FALSE(laterDays.empty());
    ASSERT_EQ(wbgt.laterDays.size(), laterDays.size());
    for (size_t i = 0; i < laterDays.size(); ++i) {
        EXPECT_EQ(wbgt.laterDays[i].day, laterDays[i].day) << i;
        EXPECT_EQ(wbgt.laterDays[i].hour, laterDays[i].hour) << i;
        EXPECT_FLOAT_EQ(wbgt.laterDays[i].wbgt, laterDays[i].wbgt) << i;
    }
    ASSERT_TRUE(wbgt.highestToday && wbgt.highestTomorrow);
    EXPECT_FLOAT_EQ(wbgt.highestToday->wbgt, highestToday);
    EXPECT_FLOAT_EQ(wbgt.highestTomorrow->wbgt, highestTomorrow);
    ASSERT_TRUE(wbgt.comingHours);
    EXPECT_EQ(wbgt.comingHours->hour, 15);
    EXPECT_EQ(wbgt.areaName, QStringLiteral("香川県"));
}

// Reads through a day: what each read asks for at each clock time. The
// hourly files after the ministry's update (:25-:30), never at it.
TEST_F(WbgtSourceTest, AsksForAFileOnlyAfterTheMinistryCanHaveUpdatedIt) {
    struct Step {
        QDateTime clock;
        Files files;
    };
    const std::string july44 = "est15WG/dl/wbgt_44132_202607.csv";
    const Step steps[] = {
        {Jst(2026, 7, 20, 14, 20),
         {"alert/dl/2026/alert_20260719_14.csv", "alert/dl/2026/alert_20260719_17.csv",
          "alert/dl/2026/alert_20260720_05.csv", "alert/dl/2026/alert_20260720_10.csv",
          "alert/dl/2026/alert_20260720_14.csv", kJuly, kForecast}},
        {Jst(2026, 7, 20, 14, 30), {}},
        // The hour's update is out at :35; the sample has the 14:00 estimate, so no second read at :50.
        {Jst(2026, 7, 20, 14, 35), {kJuly, kForecast}},
        {Jst(2026, 7, 20, 14, 50), {}},
        {Jst(2026, 7, 20, 15, 34), {}},
        {Jst(2026, 7, 20, 15, 40), {kJuly, kForecast}},
        {Jst(2026, 7, 20, 16, 59), {kJuly, kForecast}},
        // The evening issue once it is out; not the hourly files before :35.
        {Jst(2026, 7, 20, 17, 1), {"alert/dl/2026/alert_20260720_17.csv"}},
        {Jst(2026, 7, 20, 17, 10), {}},
        // Past midnight the day before's issues are already held.
        {Jst(2026, 7, 21, 0, 40), {kJuly, kForecast}},
        {Jst(2026, 7, 21, 5, 10), {"alert/dl/2026/alert_20260721_05.csv", kJuly, kForecast}},
    };
    clockSet = true;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clock.toString(Qt::ISODate).toStdString());
        clock = step.clock;
        EXPECT_EQ(Read(step.clock), Sorted(step.files));
        EXPECT_EQ(source.Result().state, TWbgtReadings::State::Read);
    }
    // Another station starts afresh, but the nationwide issues just read
    // serve it without asking again.
    clock = Jst(2026, 7, 21, 5, 12);
    const Files asked = Read(Jst(2026, 7, 21, 5, 10), QStringLiteral("44132"));
    EXPECT_EQ(asked, Sorted({july44, "prev15WG/dl/yohou_44132.csv"}));
    EXPECT_EQ(source.Result().areaName, QStringLiteral("東京都"));
}

TEST_F(WbgtSourceTest, EstimatesStillMissingTheHourAreAskedAgainAtFifty) {
    clockSet = true;
    // The sample's 15:00 estimate is out only once its latest time reaches 15:00.
    clock = Jst(2026, 7, 20, 15, 36);
    Read(Jst(2026, 7, 20, 14, 50));
    ASSERT_FALSE(source.Result().today[14]);
    const struct {
        QDateTime clock;
        Files files;
    } steps[] = {
        {Jst(2026, 7, 20, 15, 49), {}},
        {Jst(2026, 7, 20, 15, 50), {kJuly}},
        // At most twice an hour.
        {Jst(2026, 7, 20, 16, 5), {}},
        {Jst(2026, 7, 20, 16, 35), {kJuly, kForecast}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.clock.toString(Qt::ISODate).toStdString());
        clock = step.clock;
        EXPECT_EQ(Read(Jst(2026, 7, 20, 15, 0)), Sorted(step.files));
    }
    EXPECT_TRUE(source.Result().today[14]);
}

TEST_F(WbgtSourceTest, OnTheFirstOfAMonthYesterdayComesFromTheMonthBefore) {
    const Files asked = Read(Jst(2026, 8, 1, 3, 0));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), kJuly), 1);
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "est15WG/dl/wbgt_72086_202608.csv"), 1);
    const TWbgtReadings wbgt = source.Result();
    EXPECT_TRUE(std::all_of(wbgt.yesterday.begin(), wbgt.yesterday.end(), [](const auto& v) { return v.has_value(); }));
    EXPECT_TRUE(wbgt.today[2].has_value());
    EXPECT_FALSE(wbgt.today[3].has_value());
}

// Each day's highest estimate, for the rules that look back a week: across
// the 1st from both months' files, the month before's the real file's tail
// (8/31 19時 22.4, 20時 22.4, 21時 22.1, then empty: read by hand).
TEST_F(WbgtSourceTest, EachDaysHighestEstimateComesFromTheFilesReadAcrossTheFirst) {
    service.ReplaceWbgt("est15WG/dl/wbgt_44132_202608.csv", 200,
                        ReadFixture(QStringLiteral("real/wbgt_44132_202608_tail.csv")).toStdString());
    service.ReplaceWbgt("est15WG/dl/wbgt_44132_202609.csv", 200,
                        "Date,Time,44132\r\n2026/9/1,1:00,21.9\r\n2026/9/1,2:00,22.6\r\n2026/9/1,3:00,\r\n");
    Read(Jst(2026, 9, 1, 3, 0), QStringLiteral("44132"));
    const std::map<QDate, float> highs = source.Result().dayHighs;
    EXPECT_EQ(highs, (std::map<QDate, float>{{QDate(2026, 8, 31), 22.4f}, {QDate(2026, 9, 1), 22.6f}}));
}

// Between midnight and the day's first estimate, the latest value is the day before's 24時.
TEST_F(WbgtSourceTest, UntilTheFirstEstimateOfTheDayMidnightsIsTheLatest) {
    service.ReplaceWbgt(kJuly, 200, "Date,Time,72086\n2026/7/19,23:00,26.1\n2026/7/19,24:00,25.4\n2026/7/20,1:00,\n");
    Read(Jst(2026, 7, 20, 0, 40));
    const TWbgtReadings wbgt = source.Result();
    ASSERT_TRUE(wbgt.latest);
    EXPECT_EQ(wbgt.latest->day, QDate(2026, 7, 19));
    EXPECT_EQ(wbgt.latest->hour, 24);
    EXPECT_FLOAT_EQ(wbgt.latest->wbgt, 25.4f);

    // Once the day has an estimate, that is the latest; an older hour of the day before never is.
    service.ReplaceWbgt(kJuly, 200, "Date,Time,72086\n2026/7/19,24:00,25.4\n2026/7/20,1:00,25.0\n");
    EXPECT_EQ(ReadAfresh(Jst(2026, 7, 20, 1, 40)).latest->hour, 1);
    service.ReplaceWbgt(kJuly, 200, "Date,Time,72086\n2026/7/19,23:00,26.1\n2026/7/19,24:00,\n");
    EXPECT_FALSE(ReadAfresh(Jst(2026, 7, 20, 0, 40)).latest);
}

TEST_F(WbgtSourceTest, OutOfSeasonNothingIsAskedAndTheNoteSaysWhenItIsPublished) {
    for (const QDateTime& shownAt : {Jst(2026, 12, 16, 11, 40), Jst(2026, 4, 21, 23, 50), Jst(2026, 10, 21, 0, 0)}) {
        SCOPED_TRACE(shownAt.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Read(shownAt), Files());
        EXPECT_EQ(source.Result().state, TWbgtReadings::State::OutOfSeason);
        EXPECT_EQ(source.Result().note, QStringLiteral("暑さ指数は4月下旬から10月下旬まで提供されます"));
    }
}

TEST_F(WbgtSourceTest, AStationThatNeverHadAForecastIsNoPointAndIsAskedAgainHourly) {
    service.ReplaceWbgt(kForecast, 404, "Not Found");
    // Not a point, but in an area under alert: the alert is still its own.
    ServeIssue(Jst(2026, 7, 20, 14, 0), "香川県,72,0,370000,香川,37,0,1,,,\n");
    clockSet = true;
    clock = Jst(2026, 7, 20, 14, 55);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 14, 50)).size(), 7u);
    EXPECT_EQ(source.Result().state, TWbgtReadings::State::NotAPoint);
    EXPECT_EQ(source.Result().note, QStringLiteral("この地点の暑さ指数は提供されていません"));
    EXPECT_TRUE(source.Result().errors.isEmpty());
    EXPECT_EQ(source.Result().alertTomorrow, TWbgtAlertArea::Issued);
    EXPECT_EQ(source.Result().areaName, QStringLiteral("香川県"));
    EXPECT_FALSE(source.Result().latest);
    // Only the forecast is asked again, after the next update.
    clock = Jst(2026, 7, 20, 15, 20);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 15, 10)), Files());
    clock = Jst(2026, 7, 20, 15, 40);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 15, 30)), Files({kForecast}));
    EXPECT_EQ(source.Result().state, TWbgtReadings::State::NotAPoint);
}

// A forecast that goes missing after a good read is a failure: what was read
// stays, and it is asked again soon.
TEST_F(WbgtSourceTest, AForecastMissingAfterAGoodReadKeepsTheColumnAndIsRetriedSoon) {
    clockSet = true;
    clock = Jst(2026, 7, 20, 14, 40);
    Read(Jst(2026, 7, 20, 14, 30));
    const TWbgtReadings before = source.Result();
    ASSERT_TRUE(before.highestTomorrow);
    service.ReplaceWbgt(kForecast, 404, "Not Found");
    clock = Jst(2026, 7, 20, 15, 40);
    Read(Jst(2026, 7, 20, 15, 30));
    TWbgtReadings wbgt = source.Result();
    EXPECT_EQ(wbgt.state, TWbgtReadings::State::Read);
    EXPECT_TRUE(wbgt.note.isEmpty());
    EXPECT_TRUE(wbgt.today[14]);
    ASSERT_TRUE(wbgt.highestTomorrow);
    EXPECT_FLOAT_EQ(wbgt.highestTomorrow->wbgt, before.highestTomorrow->wbgt);
    EXPECT_EQ(wbgt.areaName, QStringLiteral("香川県"));
    ASSERT_EQ(wbgt.errors.size(), 1);
    EXPECT_TRUE(wbgt.errors[0].contains(QStringLiteral("yohou_72086.csv: HTTP/1.1 404")))
        << wbgt.errors[0].toStdString();
    // The error stays said while the file is not read, also past the next hour.
    clock = Jst(2026, 7, 20, 15, 45);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 16, 0)), Files());
    EXPECT_EQ(source.Result().errors.size(), 1);
    service.ClearReplacements();
    clock = Jst(2026, 7, 20, 15, 50);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 16, 0)), Files({kForecast}));
    EXPECT_TRUE(source.Result().errors.isEmpty());
}

TEST_F(WbgtSourceTest, AFileThatFailsIsNamedKeepsWhatWasReadAndIsAskedAgainAfterTheRetryTime) {
    clockSet = true;
    clock = Jst(2026, 7, 20, 14, 55);
    Read(Jst(2026, 7, 20, 14, 50));
    const TWbgtReadings before = source.Result();
    ASSERT_TRUE(before.today[13]);

    struct Case {
        std::string body;
        int status;
        const char* error;
    };
    const Case cases[] = {
        {"<html>maintenance</html>\n", 200, "wbgt_72086_202607.csv: the header is not"},
        {"Date,Time,44132\n2026/7/20,1:00,20.0\n", 200, "wbgt_72086_202607.csv: the estimates are of point 44132"},
        {"oops", 500, "wbgt_72086_202607.csv: HTTP/1.1 500 Internal Server Error"},
        {"Date,Time,72086\n2026/7/20,16:00,27.9\n2026/7/20,17:00,2", 200, "ends in the middle of a line"},
        {"Date,Time,72086\n2026/7/20,14:00,27.9\n2026/7/20,14:00,35.0\n", 200, "gives the hour again"},
    };
    clock = Jst(2026, 7, 20, 14, 35);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        service.ReplaceWbgt(kJuly, c.status, c.body);
        // After the next hour's update, so that the estimates are due.
        clock = clock.addSecs(3600);
        const Files asked = Read(Jst(2026, 7, 20, 15, 50));
        EXPECT_EQ(std::count(asked.begin(), asked.end(), kJuly), 1);
        const TWbgtReadings wbgt = source.Result();
        ASSERT_EQ(wbgt.errors.size(), 1);
        EXPECT_TRUE(wbgt.errors[0].contains(QString::fromUtf8(c.error))) << wbgt.errors[0].toStdString();
        EXPECT_EQ(wbgt.state, TWbgtReadings::State::Read);
        EXPECT_EQ(wbgt.today, before.today);
        EXPECT_EQ(trace.lines.filter(QString::fromUtf8(c.error)).size(), 1);
    }
    // Asked again after the retry interval, not before.
    service.ClearReplacements();
    clock = clock.addSecs(TWbgtSource::RetrySeconds - 60);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 16, 0)), Files());
    clock = clock.addSecs(60);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 16, 0)), Files({kJuly}));
    EXPECT_TRUE(source.Result().errors.isEmpty());
    EXPECT_TRUE(source.Result().today[15]);
}

// A month's file not begun yet and an issue not out yet are asked for again
// every ten minutes; the issue only until two hours past its time.
TEST_F(WbgtSourceTest, AMissingIssueOrMonthIsAskedEveryTenMinutes) {
    // The test's ten minutes pass at once: the first answer is not taken again.
    source.SharedIssueFreshMs = 0;
    clockSet = true;
    const std::string special = "alert/dl/2026/alert_20260720_10.csv";
    service.ReplaceWbgt(special, 404, "Not Found");
    service.ReplaceWbgt(kJuly, 404, "Not Found");
    clock = Jst(2026, 7, 20, 10, 5);
    Read(clock);
    const struct {
        QDateTime clock;
        bool issue;
        bool month;
    } steps[] = {
        {Jst(2026, 7, 20, 10, 14), false, false}, {Jst(2026, 7, 20, 10, 15), true, true},
        {Jst(2026, 7, 20, 10, 24), false, false}, {Jst(2026, 7, 20, 10, 25), true, true},
        {Jst(2026, 7, 20, 12, 0), true, true},    {Jst(2026, 7, 20, 12, 10), false, true},
        {Jst(2026, 7, 20, 13, 0), false, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.clock.toString(Qt::ISODate).toStdString());
        clock = step.clock;
        const Files asked = Read(clock);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), special), step.issue ? 1 : 0);
        EXPECT_EQ(std::count(asked.begin(), asked.end(), kJuly), step.month ? 1 : 0);
    }
}

// What each issue's flag for the area makes of the day and the next.
TEST_F(WbgtSourceTest, TheAreasFlagsFollowTheMinistrysRules) {
    const std::string other = "東京都,44,0,130000,東京,13,1,1,東京:33,,\n";
    struct Issue {
        int day; // of July
        int hour;
        const char* kagawa; // the two flags
    };
    struct Case {
        const char* name;
        std::vector<Issue> issues;
        QDateTime shownAt;
        int today;
        int tomorrow;
        // Each day's advice: its own kind's words, from the issue that gave its flag.
        const char* todayAdvice;
        const char* tomorrowAdvice;
    };
    const Case cases[] = {
        {"the evening issue gives tomorrow's; the morning's today's",
         {{19, 17, "0,1"}, {20, 5, "1,0"}, {20, 17, "0,3"}},
         Jst(2026, 7, 20, 18, 0),
         1,
         3,
         "涼しい室内へ 20日5時",
         "命を守る 20日17時"},
        {"tomorrow's flag becomes today's at midnight",
         {{19, 17, "0,3"}},
         Jst(2026, 7, 20, 0, 40),
         3,
         0,
         "命を守る 19日17時",
         ""},
        {"a later 9 leaves the day's 1",
         {{19, 17, "0,1"}, {20, 5, "9,9"}},
         Jst(2026, 7, 20, 6, 0),
         1,
         0,
         "涼しい室内へ 19日17時",
         ""},
        {"a later 0 leaves the day's 1",
         {{19, 17, "0,1"}, {20, 5, "0,0"}},
         Jst(2026, 7, 20, 6, 0),
         1,
         0,
         "涼しい室内へ 19日17時",
         ""},
        {"a 3 never becomes 1, nor do its words",
         {{19, 14, "0,3"}, {19, 17, "0,1"}, {20, 5, "1,0"}},
         Jst(2026, 7, 20, 6, 0),
         3,
         0,
         "命を守る 19日14時",
         ""},
        {"the special issue of 10:00 raises today's",
         {{20, 5, "1,0"}, {20, 10, "3,0"}},
         Jst(2026, 7, 20, 11, 0),
         3,
         0,
         "命を守る 20日10時",
         ""},
        {"a special alert today and an ordinary one tomorrow, each with its words",
         {{20, 5, "3,0"}, {20, 17, "3,1"}},
         Jst(2026, 7, 20, 18, 0),
         3,
         1,
         "命を守る 20日5時",
         "涼しい室内へ 20日17時"},
        {"a morning issue's tomorrow flag is not yet tomorrow's alert",
         {{20, 5, "0,1"}},
         Jst(2026, 7, 20, 6, 0),
         0,
         0,
         "",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.ClearReplacements();
        for (const int day : {19, 20})
            for (const int hour : {5, 10, 14, 17})
                ServeIssue(Jst(2026, 7, day, hour, 0), "香川県,72,0,370000,香川,37,0,0,,,\n" + other);
        for (const Issue& issue : c.issues)
            ServeIssue(Jst(2026, 7, issue.day, issue.hour, 0),
                       std::string("香川県,72,0,370000,香川,37,") + issue.kagawa + ",,,\n" + other);
        const TWbgtReadings wbgt = ReadAfresh(c.shownAt);
        EXPECT_EQ(wbgt.alertToday, c.today);
        EXPECT_EQ(wbgt.alertTomorrow, c.tomorrow);
        EXPECT_EQ(wbgt.alertTodayAdvice, QString::fromUtf8(c.todayAdvice));
        EXPECT_EQ(wbgt.alertTomorrowAdvice, QString::fromUtf8(c.tomorrowAdvice));
        EXPECT_EQ(wbgt.areaName, QStringLiteral("香川県"));
        EXPECT_TRUE(wbgt.errors.isEmpty()) << wbgt.errors.join(u'\n').toStdString();
    }
}

TEST_F(WbgtSourceTest, ADrillOrTestIssueShowsNoAlertAndIsLogged) {
    for (const int hour : {14, 17})
        ServeIssue(Jst(2026, 7, 19, hour, 0), "香川県,72,0,370000,香川,37,3,3,,,\n", "訓練");
    ServeIssue(Jst(2026, 7, 20, 5, 0), "香川県,72,0,370000,香川,37,1,1,,,\n", "試験");
    Read(Jst(2026, 7, 20, 6, 0));
    EXPECT_EQ(source.Result().alertToday, TWbgtAlertArea::None);
    EXPECT_EQ(source.Result().alertTomorrow, TWbgtAlertArea::None);
    EXPECT_EQ(trace.lines.filter(QStringLiteral("Status 訓練, not an alert")).size(), 2);
    EXPECT_EQ(trace.lines.filter(QStringLiteral("Status 試験, not an alert")).size(), 1);
}

TEST_F(WbgtSourceTest, AnIssueWithTwoLinesForTheAreaIsRefusedAndSaid) {
    for (const int hour : {14, 17})
        ServeIssue(Jst(2026, 7, 19, hour, 0), "香川県,72,0,370000,香川,37,0,0,,,\n");
    ServeIssue(Jst(2026, 7, 20, 5, 0), "偽,72,0,370000,香川,37,0,0,,,\n香川県,72,0,370000,香川,37,1,1,,,\n");
    Read(Jst(2026, 7, 20, 6, 0));
    EXPECT_EQ(source.Result().alertToday, TWbgtAlertArea::None);
    ASSERT_EQ(source.Result().errors.size(), 1);
    EXPECT_TRUE(source.Result().errors[0].contains(QStringLiteral("are both area 72/0")));
}

// An issue cut off before the station's area, or without it, is no word on
// the area: it is asked again, and a complete one later shows its alert.
TEST_F(WbgtSourceTest, AnIssueWithoutTheAreaIsLoggedAndAskedAgain) {
    // The test's ten minutes pass at once: the first answer is not taken again.
    source.SharedIssueFreshMs = 0;
    for (const int hour : {14, 17})
        ServeIssue(Jst(2026, 7, 19, hour, 0), "香川県,72,0,370000,香川,37,0,0,,,\n");
    ServeIssue(Jst(2026, 7, 20, 5, 0), "徳島県,71,0,360000,徳島,36,1,1,,,\n");
    Read(Jst(2026, 7, 20, 5, 10));
    EXPECT_EQ(source.Result().alertToday, TWbgtAlertArea::None);
    EXPECT_EQ(
        trace.lines.filter(QStringLiteral("alert_20260720_05.csv: no line for area 72/0, asked again later")).size(),
        1);
    ServeIssue(Jst(2026, 7, 20, 5, 0), "香川県,72,0,370000,香川,37,1,1,,,\n");
    const Files asked = Read(Jst(2026, 7, 20, 5, 25));
    EXPECT_NE(std::find(asked.begin(), asked.end(), "alert/dl/2026/alert_20260720_05.csv"), asked.end());
    EXPECT_EQ(source.Result().alertToday, TWbgtAlertArea::Issued);
}

// Read first long after its time, an issue without the area is final, and the log says so.
TEST_F(WbgtSourceTest, AnIncompleteIssueReadLongAfterItsTimeIsNotAskedAgain) {
    source.SharedIssueFreshMs = 0;
    ServeIssue(Jst(2026, 7, 20, 5, 0), "徳島県,71,0,360000,徳島,36,1,1,,,\n");
    Read(Jst(2026, 7, 20, 14, 25));
    EXPECT_EQ(
        trace.lines.filter(QStringLiteral("alert_20260720_05.csv: no line for area 72/0, not asked again")).size(), 1);
    EXPECT_TRUE(trace.lines.filter(QStringLiteral("asked again later")).isEmpty());
    const Files asked = Read(Jst(2026, 7, 20, 14, 45));
    EXPECT_EQ(std::find(asked.begin(), asked.end(), "alert/dl/2026/alert_20260720_05.csv"), asked.end());
}

// A 9 says the issue is outside its hours for that day: it neither sets the
// day's alert nor the time it was issued.
TEST_F(WbgtSourceTest, AFlagOutsideTheIssuesHoursSaysNothingOfTheDay) {
    ServeIssue(Jst(2026, 7, 19, 14, 0), "香川県,72,0,370000,香川,37,0,0,,,\n");
    ServeIssue(Jst(2026, 7, 19, 17, 0), "香川県,72,0,370000,香川,37,0,1,,,\n");
    ServeIssue(Jst(2026, 7, 20, 5, 0), "香川県,72,0,370000,香川,37,9,9,,,\n");
    Read(Jst(2026, 7, 20, 6, 0));
    EXPECT_EQ(source.Result().alertToday, TWbgtAlertArea::Issued);
    EXPECT_EQ(source.Result().alertTodayIssuedAt, Jst(2026, 7, 19, 17, 0));
}

// A catalogue that gives the station no area (missing, or a broken AlertArea)
// asks for no issue, and says that its alerts are not read.
TEST_F(WbgtSourceTest, WithoutAnAlertAreaNoIssueIsAskedAndThatIsSaid) {
    source.AlertAreaOf = [](const QString&) { return QStringLiteral("72"); };
    const Files asked = Read(Jst(2026, 7, 20, 14, 50));
    EXPECT_EQ(asked, Sorted({kJuly, kForecast}));
    ASSERT_EQ(source.Result().errors.size(), 1);
    EXPECT_TRUE(source.Result().errors[0].contains(QStringLiteral("no alert area (\"72\")")));
    EXPECT_EQ(trace.Errors().size(), 1);
}

TEST_F(WbgtSourceTest, OldOrFutureFilesAreNotShownAsCurrent) {
    const QDateTime shownAt = Jst(2026, 7, 20, 14, 50);
    // A forecast made hours before the time shown: kept out of the column and the day's highest.
    service.ReplaceWbgt(kForecast, 200, ",,2026072015,2026072018\n72086,2019/07/20 05:00,355,340\n");
    Read(shownAt);
    TWbgtReadings wbgt = source.Result();
    EXPECT_FALSE(wbgt.forecast[14]);
    EXPECT_FALSE(wbgt.forecastMadeAt.isValid());
    ASSERT_TRUE(wbgt.highestToday);
    EXPECT_LT(wbgt.highestToday->wbgt, 35.5f);
    ASSERT_EQ(wbgt.staleNotes.size(), 1);
    EXPECT_TRUE(wbgt.staleNotes[0].contains(QStringLiteral("2019/07/20 05:00"))) << wbgt.staleNotes[0].toStdString();

    // A forecast "made" in the future is no forecast.
    service.ReplaceWbgt(kForecast, 200, ",,2026072015,2026072018\n72086,2099/07/20 05:00,355,340\n");
    wbgt = ReadAfresh(shownAt);
    EXPECT_FALSE(wbgt.forecast[14]);
    ASSERT_EQ(wbgt.errors.size(), 1);
    EXPECT_TRUE(wbgt.errors[0].contains(QStringLiteral("2099/07/20 05:00, after now"))) << wbgt.errors[0].toStdString();

    // Estimates that stopped at 10:00 are not today's at 14:50.
    service.ClearReplacements();
    service.ReplaceWbgt(kJuly, 200, "Date,Time,72086\n2026/7/20,9:00,27.0\n2026/7/20,10:00,27.5\n2026/7/20,11:00,\n");
    wbgt = ReadAfresh(shownAt);
    EXPECT_FALSE(wbgt.today[9]);
    EXPECT_FALSE(wbgt.latest);
    ASSERT_EQ(wbgt.staleNotes.size(), 1);
    EXPECT_TRUE(wbgt.staleNotes[0].contains(QStringLiteral("2026/07/20 10:00"))) << wbgt.staleNotes[0].toStdString();
}

// The alert looks three hours past the latest estimate: a forecast beyond that is not "coming".
TEST_F(WbgtSourceTest, TheComingHoursAreTheThreeAfterTheLatestEstimate) {
    service.ReplaceWbgt(kForecast, 200, ",,2026072015,2026072018\n72086,2026/07/20 14:25, 250, 300\n");
    const std::tuple<QDateTime, int, float> cases[] = {
        {Jst(2026, 7, 20, 14, 50), 15, 25.0f}, // estimates to 14: 15 is in, 18 is not
        {Jst(2026, 7, 20, 15, 50), 18, 30.0f}, // estimates to 15: 18 is the third hour after
    };
    for (const auto& [shownAt, hour, wbgt] : cases) {
        SCOPED_TRACE(hour);
        const TWbgtReadings readings = ReadAfresh(shownAt);
        ASSERT_TRUE(readings.comingHours);
        EXPECT_EQ(readings.comingHours->hour, hour);
        EXPECT_FLOAT_EQ(readings.comingHours->wbgt, wbgt);
    }
}

// The ministry's real issue of 31 August with 東京都's flag set to 1, read for
// 八丈島, a station its lists never name, whose area comes from the catalogue.
TEST_F(WbgtSourceTest, TheRealIssueAlertsAStationItsListsDoNotName) {
    QByteArray csv = ReadFixture(QStringLiteral("real/alert_20260831_05_shortened.csv"));
    ASSERT_TRUE(csv.contains("東京都,44,0,130000,東京,13,0,9,"));
    csv.replace("東京都,44,0,130000,東京,13,0,9,", "東京都,44,0,130000,東京,13,1,9,");
    service.ReplaceWbgt("alert/dl/2026/alert_20260831_05.csv", 200, csv.toStdString());
    source.AlertAreaOf = [](const QString& station) {
        return StationAlertArea(QStringLiteral(SULTRIX_DATA_DIR "/tblPointMst.xml"), station);
    };
    Read(Jst(2026, 8, 31, 9, 10), QStringLiteral("44263"));
    EXPECT_EQ(source.Result().alertToday, TWbgtAlertArea::Issued);
    EXPECT_EQ(source.Result().areaName, QStringLiteral("東京都"));
    EXPECT_EQ(source.Result().alertTodayIssuedAt, Jst(2026, 8, 31, 5, 0));
    // The words to the alert's areas, not those to the special alert's.
    EXPECT_TRUE(source.Result().alertTodayAdvice.contains(QStringLiteral("熱中症警戒情報対象地域の皆様へ")));
    EXPECT_FALSE(source.Result().alertTodayAdvice.contains(QStringLiteral("特別警戒")));
}

} // namespace
