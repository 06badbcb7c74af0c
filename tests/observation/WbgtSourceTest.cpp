#include "observation/WbgtSource.h"

#include "SampleWbgt.h"
#include "platform/HttpClient.h"
#include "support/AmedasService.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class WbgtSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        source.Now = [this] { return clock; };
    }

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

    AmedasService service;
    HttpClient http;
    TWbgtSource source{http};
    QDateTime clock;
    bool clockSet = false;
    RecordingTraceSink trace;
};

using Files = std::vector<std::string>;

TEST_F(WbgtSourceTest, ReadsTheShownDaysEstimatesForecastAndAlerts) {
    const QDateTime shownAt = Jst(2026, 7, 20, 14, 50);
    EXPECT_EQ(Read(shownAt), Files({"alert/dl/2026/alert_20260720_05.csv", "est15WG/dl/wbgt_72086_202607.csv",
                                    "prev15WG/dl/yohou_72086.csv"}));
    const TWbgtReadings wbgt = source.Result();
    ASSERT_EQ(wbgt.state, TWbgtReadings::State::Read);
    EXPECT_TRUE(wbgt.errors.isEmpty()) << wbgt.errors.join(u'\n').toStdString();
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
    const TWbgtForecast forecast = ReadWbgtForecast(SampleWbgtForecast("72086", shownAt), QStringLiteral("f"));
    float highestToday = -100;
    for (int hour = 1; hour <= 14; ++hour)
        highestToday = std::max(highestToday, float(SampleWbgt("72086", day, hour)));
    float highestTomorrow = -100;
    for (const TWbgtValue& value : forecast.values) {
        if (value.day == day)
            highestToday = std::max(highestToday, value.wbgt);
        else if (value.day == day.addDays(1))
            highestTomorrow = std::max(highestTomorrow, value.wbgt);
    }
    ASSERT_TRUE(wbgt.highestToday && wbgt.highestTomorrow);
    EXPECT_FLOAT_EQ(wbgt.highestToday->wbgt, highestToday);
    EXPECT_FLOAT_EQ(wbgt.highestTomorrow->wbgt, highestTomorrow);
    ASSERT_TRUE(wbgt.comingHours);
    EXPECT_EQ(wbgt.comingHours->hour, 15);
    // The flags are those of the station's area in the morning issue.
    const TWbgtAlerts issue = ReadWbgtAlerts(*SampleWbgtAlerts(day, 5, shownAt, {"44132", "72086", "72131"}),
                                             QStringLiteral("f"), Jst(2026, 7, 20, 5, 0));
    const TWbgtAlertArea* kagawa = issue.AreaOfStation(QStringLiteral("72086"));
    ASSERT_NE(kagawa, nullptr);
    EXPECT_EQ(wbgt.areaName, QStringLiteral("香川県"));
    EXPECT_EQ(wbgt.alertToday, kagawa->flags[0]);
    EXPECT_EQ(wbgt.alertTomorrow, kagawa->flags[1]);
    EXPECT_EQ(wbgt.alertTodayIssuedAt, Jst(2026, 7, 20, 5, 0));
    EXPECT_EQ(wbgt.alertTomorrowIssuedAt, Jst(2026, 7, 20, 5, 0));
}

// A day of use, read every ten minutes: what each read asks for.
TEST_F(WbgtSourceTest, AsksForAFileOnlyOnceItCanHaveChanged) {
    struct Step {
        QDateTime shownAt;
        QDateTime clock;
        Files files;
    };
    const std::string forecast = "prev15WG/dl/yohou_72086.csv";
    const std::string july = "est15WG/dl/wbgt_72086_202607.csv";
    const Step steps[] = {
        {Jst(2026, 7, 20, 14, 50), Jst(2026, 7, 20, 15, 2), {"alert/dl/2026/alert_20260720_05.csv", july, forecast}},
        // Before the next hour's update nothing has changed.
        {Jst(2026, 7, 20, 15, 0), Jst(2026, 7, 20, 15, 12), {}},
        // After it, the hourly files once.
        {Jst(2026, 7, 20, 15, 10), Jst(2026, 7, 20, 15, 15), {july, forecast}},
        {Jst(2026, 7, 20, 15, 20), Jst(2026, 7, 20, 15, 25), {}},
        {Jst(2026, 7, 20, 16, 50), Jst(2026, 7, 20, 16, 59), {july, forecast}},
        // The evening issue once it is out.
        {Jst(2026, 7, 20, 17, 0), Jst(2026, 7, 20, 17, 5), {"alert/dl/2026/alert_20260720_17.csv"}},
        {Jst(2026, 7, 20, 17, 10), Jst(2026, 7, 20, 17, 14), {}},
        // Past midnight: the last issue is still the evening's.
        {Jst(2026, 7, 21, 0, 10), Jst(2026, 7, 21, 0, 20), {july, forecast}},
        {Jst(2026, 7, 21, 4, 50), Jst(2026, 7, 21, 5, 1), {july, forecast}},
        {Jst(2026, 7, 21, 5, 0), Jst(2026, 7, 21, 5, 10), {"alert/dl/2026/alert_20260721_05.csv"}},
    };
    clockSet = true;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.shownAt.toString(Qt::ISODate).toStdString());
        clock = step.clock;
        Files expected = step.files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Read(step.shownAt), expected);
        EXPECT_EQ(source.Result().state, TWbgtReadings::State::Read);
    }
    // Another station starts afresh.
    clock = Jst(2026, 7, 21, 5, 12);
    EXPECT_EQ(Read(Jst(2026, 7, 21, 5, 10), QStringLiteral("44132")),
              Files({"alert/dl/2026/alert_20260721_05.csv", "est15WG/dl/wbgt_44132_202607.csv",
                     "prev15WG/dl/yohou_44132.csv"}));
}

TEST_F(WbgtSourceTest, OnTheFirstOfAMonthYesterdayComesFromTheMonthBefore) {
    EXPECT_EQ(Read(Jst(2026, 8, 1, 3, 0)),
              Files({"alert/dl/2026/alert_20260731_17.csv", "est15WG/dl/wbgt_72086_202607.csv",
                     "est15WG/dl/wbgt_72086_202608.csv", "prev15WG/dl/yohou_72086.csv"}));
    const TWbgtReadings wbgt = source.Result();
    EXPECT_TRUE(std::all_of(wbgt.yesterday.begin(), wbgt.yesterday.end(), [](const auto& v) { return v.has_value(); }));
    EXPECT_TRUE(wbgt.today[2].has_value());
    EXPECT_FALSE(wbgt.today[3].has_value());
}

TEST_F(WbgtSourceTest, OutOfSeasonNothingIsAskedAndTheNoteSaysWhenItIsPublished) {
    for (const QDateTime& shownAt : {Jst(2026, 12, 16, 11, 40), Jst(2026, 4, 21, 23, 50), Jst(2026, 10, 21, 0, 0)}) {
        SCOPED_TRACE(shownAt.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(Read(shownAt), Files());
        EXPECT_EQ(source.Result().state, TWbgtReadings::State::OutOfSeason);
        EXPECT_EQ(source.Result().note, QStringLiteral("暑さ指数は4月下旬から10月下旬まで提供されます"));
    }
}

TEST_F(WbgtSourceTest, AStationWithoutAForecastIsNoPointAndIsAskedAgainHourly) {
    service.ReplaceWbgt("prev15WG/dl/yohou_72086.csv", 404, "Not Found");
    clockSet = true;
    clock = Jst(2026, 7, 20, 14, 55);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 14, 50)).size(), 3u);
    EXPECT_EQ(source.Result().state, TWbgtReadings::State::NotAPoint);
    EXPECT_EQ(source.Result().note, QStringLiteral("この地点の暑さ指数は提供されていません"));
    EXPECT_TRUE(source.Result().errors.isEmpty());
    // Only the forecast is asked again, an hour later.
    EXPECT_EQ(Read(Jst(2026, 7, 20, 15, 0)), Files());
    clock = Jst(2026, 7, 20, 15, 20);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 15, 10)), Files({"prev15WG/dl/yohou_72086.csv"}));
    EXPECT_EQ(source.Result().state, TWbgtReadings::State::NotAPoint);
}

TEST_F(WbgtSourceTest, AFileThatFailsIsNamedKeepsWhatWasReadAndIsAskedAgainLater) {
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
        {"<html>maintenance</html>", 200, "wbgt_72086_202607.csv: the header is not"},
        {"Date,Time,44132\n2026/7/20,1:00,20.0\n", 200, "wbgt_72086_202607.csv: the estimates are of point 44132"},
        {"oops", 500, "wbgt_72086_202607.csv: HTTP/1.1 500 Internal Server Error"},
    };
    int minutes = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        service.ReplaceWbgt("est15WG/dl/wbgt_72086_202607.csv", c.status, c.body);
        // Past an hour's update, so that the estimates are due.
        clock = Jst(2026, 7, 20, 16, minutes);
        minutes += 11;
        const Files asked = Read(Jst(2026, 7, 20, 15, 50));
        EXPECT_TRUE(std::count(asked.begin(), asked.end(), "est15WG/dl/wbgt_72086_202607.csv") == 1);
        const TWbgtReadings wbgt = source.Result();
        ASSERT_EQ(wbgt.errors.size(), 1);
        EXPECT_TRUE(wbgt.errors[0].contains(QString::fromUtf8(c.error))) << wbgt.errors[0].toStdString();
        EXPECT_EQ(wbgt.state, TWbgtReadings::State::Read);
        EXPECT_EQ(wbgt.today, before.today);
        EXPECT_EQ(trace.lines.filter(QString::fromUtf8(c.error)).size(), 1);
    }
    // Asked again after the retry interval, not at the next read.
    service.ClearReplacements();
    EXPECT_EQ(Read(Jst(2026, 7, 20, 16, 0)), Files());
    clock = clock.addSecs(TWbgtSource::RetrySeconds);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 16, 0)), Files({"est15WG/dl/wbgt_72086_202607.csv"}));
    EXPECT_TRUE(source.Result().errors.isEmpty());
    EXPECT_TRUE(source.Result().today[15]);
}

// The morning issue may come out late; once the station's area is known it is
// found by its code also in an issue whose lists are empty.
TEST_F(WbgtSourceTest, AnAlertIssueNotOutYetIsAskedAgainAndTheAreaIsRemembered) {
    clockSet = true;
    clock = Jst(2026, 7, 20, 4, 55);
    Read(Jst(2026, 7, 20, 4, 50));
    ASSERT_EQ(source.Result().areaName, QStringLiteral("香川県"));

    const std::string morning = "alert/dl/2026/alert_20260720_05.csv";
    service.ReplaceWbgt(morning, 404, "Not Found");
    clock = Jst(2026, 7, 20, 5, 5);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 5, 0)), Files({morning}));
    clock = Jst(2026, 7, 20, 5, 10);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 5, 0)), Files());
    service.ReplaceWbgt(morning, 200,
                        "ReportDate,2026/07/20\nReportTime,05:00\nTargetDate1,2026/07/20\nTargetDate2,2026/07/21\n"
                        "府県予報区,a,b,コード,d,e,1,2,m1,m2,m3\n"
                        "香川県,Kagawa,,720000,2026/07/20,05:00,3,1,,,\n");
    clock = Jst(2026, 7, 20, 5, 15);
    EXPECT_EQ(Read(Jst(2026, 7, 20, 5, 10)),
              Files({morning, "est15WG/dl/wbgt_72086_202607.csv", "prev15WG/dl/yohou_72086.csv"}));
    EXPECT_EQ(source.Result().alertToday, TWbgtAlertArea::SpecialIssued);
    EXPECT_EQ(source.Result().alertTomorrow, TWbgtAlertArea::Issued);
    EXPECT_EQ(source.Result().alertTodayIssuedAt, Jst(2026, 7, 20, 5, 0));
}

TEST_F(WbgtSourceTest, StartedInTheEveningTheMorningIssueGivesTodayAndTheEveningsTomorrow) {
    const std::string header = "府県予報区,a,b,コード,d,e,1,2,m1,m2,m3\n";
    service.ReplaceWbgt("alert/dl/2026/alert_20260720_05.csv", 200,
                        "TargetDate1,2026/07/20\nTargetDate2,2026/07/21\n" + header +
                            "香川県,K,,370000,x,y,1,0,72086:31.0,,\n");
    service.ReplaceWbgt("alert/dl/2026/alert_20260720_17.csv", 200,
                        "TargetDate1,2026/07/21\nTargetDate2,2026/07/22\n" + header +
                            "香川県,K,,370000,x,y,3,0,72086:35.0,,\n");
    EXPECT_EQ(Read(Jst(2026, 7, 20, 21, 40)),
              Files({"alert/dl/2026/alert_20260720_05.csv", "alert/dl/2026/alert_20260720_17.csv",
                     "est15WG/dl/wbgt_72086_202607.csv", "prev15WG/dl/yohou_72086.csv"}));
    EXPECT_EQ(source.Result().alertToday, TWbgtAlertArea::Issued);
    EXPECT_EQ(source.Result().alertTomorrow, TWbgtAlertArea::SpecialIssued);
    EXPECT_EQ(source.Result().alertTodayIssuedAt, Jst(2026, 7, 20, 5, 0));
    EXPECT_EQ(source.Result().alertTomorrowIssuedAt, Jst(2026, 7, 20, 17, 0));
}

} // namespace
