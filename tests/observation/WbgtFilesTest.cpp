#include "observation/WbgtFiles.h"

#include "observation/WbgtSource.h"

#include <gtest/gtest.h>

namespace {

QDateTime Jst(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::OffsetFromUTC, 9 * 3600);
}

struct Hour {
    QDate day;
    int hour;
    float wbgt;
};

std::vector<Hour> Hours(const std::vector<TWbgtValue>& values) {
    std::vector<Hour> hours;
    for (const TWbgtValue& value : values)
        hours.push_back({value.day, value.hour, value.wbgt});
    return hours;
}

void ExpectHours(const std::vector<TWbgtValue>& values, const std::vector<Hour>& expected) {
    const std::vector<Hour> hours = Hours(values);
    ASSERT_EQ(hours.size(), expected.size());
    for (size_t i = 0; i < hours.size(); ++i) {
        EXPECT_EQ(hours[i].day, expected[i].day) << i;
        EXPECT_EQ(hours[i].hour, expected[i].hour) << i;
        EXPECT_FLOAT_EQ(hours[i].wbgt, expected[i].wbgt) << i;
    }
}

// Each failure names the file and says what is wrong.
void ExpectFailure(const std::function<void()>& read, const char* what) {
    try {
        read();
        ADD_FAILURE() << "no failure; expected " << what;
    } catch (const EWbgtFormatError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("f.csv: "))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QString::fromUtf8(what))) << e.Message().toStdString();
    }
}

TEST(WbgtLevels, FollowTheMinistrysBoundariesAndColours) {
    const std::pair<float, int> cases[] = {{-3.0f, 0}, {20.9f, 0}, {21.0f, 1}, {24.9f, 1}, {25.0f, 2},
                                           {27.9f, 2}, {28.0f, 3}, {30.9f, 3}, {31.0f, 4}, {35.2f, 4}};
    for (const auto& [wbgt, level] : cases)
        EXPECT_EQ(WbgtLevel(wbgt), level) << wbgt;
    EXPECT_EQ(WbgtLevelName(0), QStringLiteral("ほぼ安全"));
    EXPECT_EQ(WbgtLevelName(3), QStringLiteral("厳重警戒"));
    EXPECT_EQ(WbgtLevelRgb(0), 0x218cffu);
    EXPECT_EQ(WbgtLevelRgb(4), 0xff2800u);
}

TEST(WbgtForecastFile, ReadsLeadingSpacesEmptyValuesAndHour24AsTheNextMidnight) {
    const QByteArray csv = ",,2026072003,2026072006,2026072024,2026072103\r\n"
                           "72086,2026/07/20 05:00,, 265,301,  -5\r\n";
    const TWbgtForecast forecast = ReadWbgtForecast(csv, QStringLiteral("f.csv"));
    EXPECT_EQ(forecast.point, QStringLiteral("72086"));
    EXPECT_EQ(forecast.madeAt, Jst(2026, 7, 20, 5));
    const QDate day(2026, 7, 20);
    ExpectHours(forecast.values, {{day, 6, 26.5f}, {day, 24, 30.1f}, {day.addDays(1), 3, -0.5f}});
}

TEST(WbgtForecastFile, AFileOfAnotherShapeFailsNamingIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "no forecast line"},
        {",,2026072003\n", "no forecast line"},
        {"a,b,2026072003\n72086,2026/07/20 05:00,265\n", "no forecast times"},
        {",,2026072003\nTokyo,2026/07/20 05:00,265\n", "names no point"},
        {",,2026072003\n72086,yesterday,265\n", "not the time the forecast was made"},
        {",,2026072025\n72086,2026/07/20 05:00,265\n", "not a forecast time"},
        {",,2026072003\n72086,2026/07/20 05:00,hot\n", "not a heat-stress index"},
        {",,2026072003\n72086,2026/07/20 05:00,9999\n", "no heat-stress index"},
        {",,2026072003\n72086,2026/07/20 05:00,265,270\n", "more values than forecast times"},
    };
    for (const auto& [csv, what] : cases) {
        SCOPED_TRACE(csv);
        ExpectFailure([&] { ReadWbgtForecast(csv, QStringLiteral("f.csv")); }, what);
    }
}

TEST(WbgtEstimatesFile, ReadsTheHoursWithValuesWhicheverWayMidnightIsWritten) {
    const QDate day(2026, 8, 31);
    // The day's last hour as 24:00 of the day, or as 0:00 of the next: the same hour.
    for (const char* midnight : {"2026/8/31,24:00", "2026/9/1,0:00"}) {
        SCOPED_TRACE(midnight);
        const QByteArray csv = QByteArray("\xEF\xBB\xBF"
                                          "Date,Time,44132\r\n"
                                          "2026/8/31,1:00,25.3\r\n"
                                          "2026/8/31,21:00, 22.1\r\n"
                                          "2026/8/31,22:00,\r\n") +
                               midnight + ",21.0\r\n\r\n";
        const TWbgtEstimates estimates = ReadWbgtEstimates(csv, QStringLiteral("f.csv"));
        EXPECT_EQ(estimates.point, QStringLiteral("44132"));
        ExpectHours(estimates.values, {{day, 1, 25.3f}, {day, 21, 22.1f}, {day, 24, 21.0f}});
    }
}

TEST(WbgtEstimatesFile, AFileOfAnotherShapeFailsNamingIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "the file is empty"},
        {"<html>Not here</html>\n", "the header is not"},
        {"Date,Time,44132\n2026/8/31,21:30,22.1\n", "line 2 is not"},
        {"Date,Time,44132\n2026/8/32,21:00,22.1\n", "line 2 is not"},
        {"Date,Time,44132\n2026/8/31,21:00,22.1\n2026/8/31,25:00,22.1\n", "line 3 is not"},
        {"Date,Time,44132\n2026/8/31,21:00,warm\n", "not a heat-stress index"},
    };
    for (const auto& [csv, what] : cases) {
        SCOPED_TRACE(csv);
        ExpectFailure([&] { ReadWbgtEstimates(csv, QStringLiteral("f.csv")); }, what);
    }
}

const QByteArray kAlertIssue = "ReportDate,2026/07/20\n"
                               "ReportTime,05:00\n"
                               "TargetDate1,2026/07/20\n"
                               "TargetDate2,2026/07/21\n"
                               "Title,熱中症警戒アラート\n"
                               "府県予報区,府県予報区(英),地方,コード,発表日,発表時刻,1,2,最高1,最高2,最高3\n"
                               "東京都,Tokyo,,130000,2026/07/20,05:00,1,0,44132:33.1/44116:32.0,44132:30.0,\n"
                               "香川県,Kagawa,,370000,2026/07/20,05:00,3,,72086:35.0,,\n"
                               "宗谷地方,Soya,,011000,2026/07/20,05:00,9,9,,,\n";

TEST(WbgtAlertsFile, ReadsEachAreasFlagsAndFindsAStationsArea) {
    const TWbgtAlerts alerts = ReadWbgtAlerts(kAlertIssue, QStringLiteral("f.csv"), Jst(2026, 7, 20, 5));
    EXPECT_EQ(alerts.issuedAt, Jst(2026, 7, 20, 5));
    EXPECT_EQ(alerts.targetDates[0], QDate(2026, 7, 20));
    EXPECT_EQ(alerts.targetDates[1], QDate(2026, 7, 21));
    ASSERT_EQ(alerts.areas.size(), 3u);
    const TWbgtAlertArea* tokyo = alerts.AreaOfStation(QStringLiteral("44116"));
    ASSERT_NE(tokyo, nullptr);
    EXPECT_EQ(tokyo->code, QStringLiteral("130000"));
    EXPECT_EQ(tokyo->flags[0], TWbgtAlertArea::Issued);
    EXPECT_EQ(tokyo->flags[1], TWbgtAlertArea::None);
    const TWbgtAlertArea* kagawa = alerts.AreaOfStation(QStringLiteral("72086"));
    ASSERT_NE(kagawa, nullptr);
    EXPECT_EQ(kagawa->name, QStringLiteral("香川県"));
    EXPECT_EQ(kagawa->flags[0], TWbgtAlertArea::SpecialIssued);
    EXPECT_EQ(kagawa->flags[1], TWbgtAlertArea::OutsideHours); // empty
    EXPECT_EQ(alerts.AreaOfStation(QStringLiteral("33.1")), nullptr);
    EXPECT_EQ(alerts.AreaByCode(QStringLiteral("011000"))->name, QStringLiteral("宗谷地方"));
    EXPECT_EQ(WbgtAlertText(TWbgtAlertArea::Issued), QStringLiteral("熱中症警戒アラート 発表中"));
    EXPECT_EQ(WbgtAlertText(TWbgtAlertArea::SpecialIssued), QStringLiteral("熱中症特別警戒アラート 発表中"));
    EXPECT_EQ(WbgtAlertText(TWbgtAlertArea::SpecialJudged), QString());
}

TEST(WbgtAlertsFile, WithoutMetaLinesTheIssueTimeGivesTheTargetDays) {
    const QByteArray areas = kAlertIssue.mid(kAlertIssue.indexOf("府県予報区"));
    const std::tuple<QDateTime, QDate> cases[] = {{Jst(2026, 7, 20, 5), QDate(2026, 7, 20)},
                                                  {Jst(2026, 7, 20, 17), QDate(2026, 7, 21)}};
    for (const auto& [issue, first] : cases) {
        const TWbgtAlerts alerts = ReadWbgtAlerts(areas, QStringLiteral("f.csv"), issue);
        EXPECT_EQ(alerts.issuedAt, issue);
        EXPECT_EQ(alerts.targetDates[0], first);
        EXPECT_EQ(alerts.targetDates[1], first.addDays(1));
    }
}

TEST(WbgtAlertsFile, AFileOfAnotherShapeFailsNamingIt) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"ReportDate,2026/07/20\n", "no header line starting with 府県予報区"},
        {"TargetDate1,someday\n府県予報区\n", "TargetDate1 \"someday\" is not a date"},
        {"ReportTime,noon\n府県予報区\n", "ReportTime \"noon\" is not a time"},
        {"府県予報区\n東京都,Tokyo,,130000,x,y,1\n", "area line 2 has 7 cells"},
        {"府県予報区\n東京都,Tokyo,,130000,x,y,4,0\n", "\"4\" is no alert flag"},
    };
    for (const auto& [csv, what] : cases) {
        SCOPED_TRACE(csv.toStdString());
        ExpectFailure([&] { ReadWbgtAlerts(csv, QStringLiteral("f.csv"), Jst(2026, 7, 20, 5)); }, what);
    }
}

TEST(WbgtSeason, RunsFromTheFourthWednesdayOfAprilFor26Weeks) {
    EXPECT_EQ(TWbgtSource::SeasonStart(2026), QDate(2026, 4, 22));
    EXPECT_EQ(TWbgtSource::SeasonEnd(2026), QDate(2026, 10, 20));
    EXPECT_EQ(TWbgtSource::SeasonStart(2025), QDate(2025, 4, 23));
    const std::pair<QDate, bool> days[] = {{QDate(2026, 4, 21), false},  {QDate(2026, 4, 22), true},
                                           {QDate(2026, 7, 20), true},   {QDate(2026, 10, 20), true},
                                           {QDate(2026, 10, 21), false}, {QDate(2026, 12, 16), false}};
    for (const auto& [day, inSeason] : days)
        EXPECT_EQ(TWbgtSource::InSeason(day), inSeason) << day.toString(Qt::ISODate).toStdString();
}

TEST(WbgtAlertIssue, IsTheLatestOfFiveAndSeventeenOClockAtOrBeforeTheTime) {
    const std::pair<QDateTime, QDateTime> cases[] = {
        {Jst(2026, 7, 20, 0, 10), Jst(2026, 7, 19, 17)},
        {Jst(2026, 7, 20, 4, 50), Jst(2026, 7, 19, 17)},
        {Jst(2026, 7, 20, 5, 0), Jst(2026, 7, 20, 5)},
        {Jst(2026, 7, 20, 16, 50), Jst(2026, 7, 20, 5)},
        {Jst(2026, 7, 20, 17, 0), Jst(2026, 7, 20, 17)},
        {Jst(2026, 7, 20, 23, 50), Jst(2026, 7, 20, 17)},
        // The same moment given in UTC.
        {QDateTime(QDate(2026, 7, 19), QTime(21, 0), Qt::UTC), Jst(2026, 7, 20, 5)},
    };
    for (const auto& [at, issue] : cases)
        EXPECT_EQ(TWbgtSource::AlertIssueAt(at), issue) << at.toString(Qt::ISODate).toStdString();
    // After the evening issue, the morning's still holds the day's own flags.
    const std::pair<QDateTime, QList<QDateTime>> read[] = {
        {Jst(2026, 7, 20, 4, 50), {Jst(2026, 7, 19, 17)}},
        {Jst(2026, 7, 20, 16, 50), {Jst(2026, 7, 20, 5)}},
        {Jst(2026, 7, 20, 17, 0), {Jst(2026, 7, 20, 5), Jst(2026, 7, 20, 17)}},
    };
    for (const auto& [at, issues] : read)
        EXPECT_EQ(TWbgtSource::AlertIssuesFor(at), issues) << at.toString(Qt::ISODate).toStdString();
}

} // namespace
