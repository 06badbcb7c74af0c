/*
 * Checks the readers of three kinds of heat-stress CSV (a point's forecast, its hourly estimates
 * and the alert issues) by feeding them bytes written here or real fixtures. A read takes the
 * content and a file name and gives an Expected, which ValueOf opens for a good file and
 * ExpectFailure examines for a bad one. Alert reads also take the issue's time, against which the
 * dates inside the file are held. The last tests read no file: they check the season and the
 * timetable of issues that TWbgtSource works out from dates. One test switches the language for
 * the whole process and has to put Japanese back.
 */
#include "observation/WbgtFiles.h"

#include "observation/WbgtSource.h"
#include "platform/Language.h"
#include "support/TestSupport.h"

#include "SampleWbgt.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <gtest/gtest.h>

namespace {

// The offset is fixed at 9 * 3600 = 32400 seconds, so the expected times don't depend on the time
// zone of the machine. QDateTime compares moments: 5:00 here equals 20:00 UTC of the day before.
QDateTime Jst(int year, int month, int day, int hour, int minute = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::OffsetFromUTC, 9 * 3600);
}

// Day and hour stay apart because the hour may be 24: hour 24 of the 20th is the midnight that a
// QDateTime would give to the 21st.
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

// Compares position by position, so the order of the values and any repeated hour count too.
// EXPECT_FLOAT_EQ allows for the rounding of decimals such as 30.1.
void ExpectHours(const std::vector<TWbgtValue>& values, const std::vector<Hour>& expected) {
    const std::vector<Hour> hours = Hours(values);
    // Keeps the loop from indexing past the shorter list. An ASSERT in a helper leaves only the
    // helper; the calling test goes on.
    ASSERT_EQ(hours.size(), expected.size());
    for (size_t i = 0; i < hours.size(); ++i) {
        EXPECT_EQ(hours[i].day, expected[i].day) << i;
        EXPECT_EQ(hours[i].hour, expected[i].hour) << i;
        EXPECT_FLOAT_EQ(hours[i].wbgt, expected[i].wbgt) << i;
    }
}

// Each failure names the file and says what is wrong.
template <class T> void ExpectFailure(const Expected<T>& read, const char* what) {
    // Has to come first and stop here, since the lines below ask for an error that a successful
    // read doesn't have.
    ASSERT_FALSE(read.Ok()) << "no failure; expected " << what;
    // The prefix is fixed, so whoever calls this must have given the reader the name "f.csv".
    EXPECT_TRUE(read.Error().startsWith(QStringLiteral("f.csv: "))) << read.Error().toStdString();
    // A part of the message is enough. The text is decoded as UTF-8 because some expected messages
    // hold Japanese.
    EXPECT_TRUE(read.Error().contains(QString::fromUtf8(what))) << read.Error().toStdString();
}

// The cases sit on both sides of each boundary, 21, 25, 28 and 31, and the boundary itself belongs
// to the higher level: 20.9 gives 0 and 21.0 gives 1. Values below zero stay at level 0.
TEST(WbgtLevels, FollowTheMinistrysBoundariesAndColours) {
    const std::pair<float, int> cases[] = {{-3.0f, 0}, {20.9f, 0}, {21.0f, 1}, {24.9f, 1}, {25.0f, 2},
                                           {27.9f, 2}, {28.0f, 3}, {30.9f, 3}, {31.0f, 4}, {35.2f, 4}};
    for (const auto& [wbgt, level] : cases)
        EXPECT_EQ(WbgtLevel(wbgt), level) << wbgt;
    EXPECT_EQ(WbgtLevelName(0), QStringLiteral("ほぼ安全"));
    EXPECT_EQ(WbgtLevelName(3), QStringLiteral("厳重警戒"));
    // The ministry's #218cff and #ff2800, red in the low byte.
    EXPECT_EQ(WbgtLevelColor(0), 0x00ff8c21u);
    // #ff2800 is red ff, green 28, blue 00; with red lowest and blue highest that makes 0x0028ff.
    EXPECT_EQ(WbgtLevelColor(4), 0x000028ffu);
}

// The header's first two cells are empty and its times start at the third, above the values of the
// second line. Values are whole tenths of a degree: 265 is 26.5 and -5 is -0.5.
TEST(WbgtForecastFile, ReadsLeadingSpacesEmptyValuesAndHour24AsTheNextMidnight) {
    const QByteArray csv = ",,2026072003,2026072006,2026072024,2026072103\r\n"
                           "72086,2026/07/20 05:00,, 265,301,  -5\r\n";
    const TWbgtForecast forecast = ValueOf(ReadWbgtForecast(csv, QStringLiteral("f.csv")));
    EXPECT_EQ(forecast.point, QStringLiteral("72086"));
    EXPECT_EQ(forecast.madeAt, Jst(2026, 7, 20, 5));
    const QDate day(2026, 7, 20);
    // The empty cell under 2026072003 gives no entry at all, so the list starts at 6. Despite the
    // test's name, 2026072024 stays hour 24 of the 20th and isn't turned into hour 0 of the 21st.
    ExpectHours(forecast.values, {{day, 6, 26.5f}, {day, 24, 30.1f}, {day.addDays(1), 3, -0.5f}});
}

// Each row spoils one thing in an otherwise readable file. Hour 25 is refused where 24 is read,
// and a number out of range (9999) gets other words than a cell that is no number (hot). The last
// row lacks its final line break, so its "2" could be the start of a longer value.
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
        {",,2026072003,2026072006\n72086,2026/07/20 05:00,265,2", "ends in the middle of a line"},
    };
    for (const auto& [csv, what] : cases) {
        // Puts the failing row's content into the report; without it each row would fail at the
        // same lines of ExpectFailure.
        SCOPED_TRACE(csv);
        ExpectFailure(ReadWbgtForecast(csv, QStringLiteral("f.csv")), what);
    }
}

// Estimates are written in degrees with a decimal, unlike the forecast's tenths. The content also
// carries a byte order mark, CRLF line ends and an empty last line, none of which may disturb the
// read.
TEST(WbgtEstimatesFile, ReadsTheHoursWithValuesWhicheverWayMidnightIsWritten) {
    const QDate day(2026, 8, 31);
    // The day's last hour as 24:00 of the day, or as 0:00 of the next: the same hour.
    for (const char* midnight : {"2026/8/31,24:00", "2026/9/1,0:00"}) {
        SCOPED_TRACE(midnight);
        // The byte order mark is a literal of its own because a hex escape takes in every hex
        // digit after it: joined to "Date", \xBF would swallow the D and the a.
        const QByteArray csv = QByteArray("\xEF\xBB\xBF"
                                          "Date,Time,44132\r\n"
                                          "2026/8/31,1:00,25.3\r\n"
                                          "2026/8/31,21:00, 22.1\r\n"
                                          "2026/8/31,22:00,\r\n") +
                               midnight + ",21.0\r\n\r\n";
        const TWbgtEstimates estimates = ValueOf(ReadWbgtEstimates(csv, QStringLiteral("f.csv")));
        EXPECT_EQ(estimates.point, QStringLiteral("44132"));
        // Both spellings must end as hour 24 of the 31st, so 2026/9/1,0:00 moves back a day. The
        // empty 22:00 is left out, not read as zero.
        ExpectHours(estimates.values, {{day, 1, 25.3f}, {day, 21, 22.1f}, {day, 24, 21.0f}});
    }
}

// 12.0 to 26.9 is a step of 14.9 within an hour, and 15 is the first one refused. The fall from
// 30.1 to 12.0 is larger, 18.1, but lies across four hours and passes.
TEST(WbgtEstimatesFile, ASameValueGivenTwiceAndAStepAcrossALongGapAreRead) {
    const QByteArray csv = "Date,Time,44132\n"
                           "2026/8/31,14:00,30.1\n"
                           "2026/8/31,14:00,30.1\n"
                           "2026/8/31,15:00,\n"
                           "2026/8/31,16:00,\n"
                           "2026/8/31,17:00,\n"
                           "2026/8/31,18:00,12.0\n"
                           // Just under the step no hour takes: believed.
                           "2026/8/31,19:00,26.9\n";
    const QDate day(2026, 8, 31);
    // The repeated 14:00 line is kept as a second entry, not merged, so users of the values must
    // cope with the same hour twice.
    ExpectHours(ValueOf(ReadWbgtEstimates(csv, QStringLiteral("f.csv"))).values,
                {{day, 14, 30.1f}, {day, 14, 30.1f}, {day, 18, 12.0f}, {day, 19, 26.9f}});
}

TEST(WbgtEstimatesFile, AFileOfAnotherShapeFailsNamingIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "the file is empty"},
        {"<html>Not here</html>\n", "the header is not"},
        {"Date,Time,44132\n2026/8/31,21:30,22.1\n", "line 2 is not"},
        {"Date,Time,44132\n2026/8/32,21:00,22.1\n", "line 2 is not"},
        {"Date,Time,44132\n2026/8/31,21:00,22.1\n2026/8/31,25:00,22.1\n", "line 3 is not"},
        {"Date,Time,44132\n2026/8/31,21:00,warm\n", "not a heat-stress index"},
        // Cut off in transfer: "2" may be the start of "27.4".
        {"Date,Time,44132\n2026/8/31,16:00,27.9\n2026/8/31,17:00,2", "ends in the middle of a line"},
        {"Date,Time,44132\n2026/8/31,14:00,30.1\n2026/8/31,14:00,35.0\n",
         "line 3 (2026-08-31 14:00) gives the hour again"},
        // Further down too: the later value would win unseen.
        {"Date,Time,44132\n2026/8/31,13:00,30.0\n2026/8/31,14:00,30.1\n2026/8/31,13:00,20.0\n"
         "2026/8/31,14:00,20.0\n",
         "line 4 (2026-08-31 13:00) gives the hour again with another value (line 2)"},
        {"Date,Time,44132\n2026/8/31,13:00,30\x82\xa0\n", "not UTF-8"},
        {"Date,Time,44132\n2026/8/31,16:00,27.9\n2026/8/31,17:00,7.9\n", "line 3 (2026-08-31 17:00) is 7.9 after 27.9"},
        // Exactly the step no hour takes, up or down.
        {"Date,Time,44132\n2026/8/31,16:00,12.0\n2026/8/31,17:00,27.0\n", "line 3 (2026-08-31 17:00) is 27 after 12"},
        {"Date,Time,44132\n2026/8/31,16:00,27.0\n2026/8/31,17:00,12.0\n", "line 3 (2026-08-31 17:00) is 12 after 27"},
        // By time, not by line: a spike moved up the file, after an empty
        // hour, or given before the hour it follows.
        {"Date,Time,44132\n2026/8/31,12:00,26.5\n2026/8/31,14:00,45.0\n2026/8/31,13:00,26.8\n",
         "line 3 (2026-08-31 14:00) is 45 after 26.5 at 2026-08-31 12:00 (line 2)"},
        {"Date,Time,44132\n2026/8/31,12:00,26.5\n2026/8/31,13:00,\n2026/8/31,14:00,45.0\n",
         "line 4 (2026-08-31 14:00) is 45 after 26.5 at 2026-08-31 12:00 (line 2)"},
        {"Date,Time,44132\n2026/8/31,14:00,45.0\n2026/8/31,13:00,26.8\n",
         "line 3 (2026-08-31 13:00) is 26.8 before 45 at 2026-08-31 14:00 (line 2)"},
        // Across midnight, written as 24:00 of the day before.
        {"Date,Time,44132\n2026/8/31,24:00,25.0\n2026/9/1,1:00,9.0\n",
         "line 3 (2026-09-01 1:00) is 9 after 25 at 2026-08-31 24:00 (line 2)"},
    };
    for (const auto& [csv, what] : cases) {
        SCOPED_TRACE(csv);
        ExpectFailure(ReadWbgtEstimates(csv, QStringLiteral("f.csv")), what);
    }
}

// The base for most alert tests: lines of a key and its value, then the header starting with
// 府県予報区, then one line for each area. Other tests make their variants by searching it for
// "Status,通常", "KeyMessage1,", "東京都," and "府県予報区". If that wording changes here, their
// replacements find nothing and they test the unchanged issue.
const QByteArray kAlertIssue = "ReportDate,2026/07/20,,,,,,,,,\n"
                               "ReportTime,05:00:00,,,,,,,,,\n"
                               "TargetDate1,2026/07/20,,,,,,,,,\n"
                               "TargetDate2,2026/07/21,,,,,,,,,\n"
                               "BriefComment2,熱中症の危険性が極めて高くなると予測されます。,,,,,,,,,\n"
                               "KeyMessage1,\"外出はなるべく避け, 涼しい室内へ\",,,,,,,,,\n"
                               "Status,通常,,,,,,,,,\n"
                               "府県予報区,都府県・振興局表示番号,都府県・振興局表示番号サブ,府県予報区等コード,"
                               "都道府県名,都道府県コード,TargetDate1フラグ,TargetDate2フラグ,日最高WBGT（10:00）,"
                               "日最高WBGT（17:00）,日最高WBGT（5:00）\n"
                               "東京都,44,0,130000,東京,13,1,0,東京:33,東京:30,東京:31\n"
                               "鹿児島県（奄美地方除く）,88,1,460040,鹿児島,46,0,0,鹿児島:30,鹿児島:30,鹿児島:30\n"
                               "\"奄美地方\",\"88\",\"2\",\"460100\",鹿児島,46,3,,名瀬:33,,\n";

// Two areas share the display number 88, so only the number and the sub together pick one out. The
// flags come from digits, 3 being a special alert; an empty cell counts as outside the issue's
// hours, not as no alert.
TEST(WbgtAlertsFile, ReadsEachAreaByItsNumbersWithQuotedCellsAndTheIssuesWords) {
    const TWbgtAlerts alerts = ValueOf(ReadWbgtAlerts(kAlertIssue, QStringLiteral("f.csv"), Jst(2026, 7, 20, 5)));
    EXPECT_EQ(alerts.issuedAt, Jst(2026, 7, 20, 5));
    EXPECT_EQ(alerts.targetDates[0], QDate(2026, 7, 20));
    EXPECT_EQ(alerts.targetDates[1], QDate(2026, 7, 21));
    EXPECT_TRUE(alerts.IsReal());
    // A quoted cell keeps its comma.
    EXPECT_EQ(alerts.keyMessages[0], QStringLiteral("外出はなるべく避け, 涼しい室内へ"));
    ASSERT_EQ(alerts.areas.size(), 3u);
    const TWbgtAlertArea* tokyo = ValueOf(alerts.AreaOf({44, 0}, QStringLiteral("f.csv")));
    ASSERT_NE(tokyo, nullptr);
    EXPECT_EQ(tokyo->name, QStringLiteral("東京都"));
    EXPECT_EQ(tokyo->flags[0], TWbgtAlertArea::Issued);
    EXPECT_EQ(tokyo->flags[1], TWbgtAlertArea::None);
    const TWbgtAlertArea* amami =
        ValueOf(alerts.AreaOf(TWbgtAreaKey::FromText(QStringLiteral("88/2")), QStringLiteral("f.csv")));
    ASSERT_NE(amami, nullptr);
    EXPECT_EQ(amami->name, QStringLiteral("奄美地方"));
    EXPECT_EQ(amami->flags[0], TWbgtAlertArea::SpecialIssued);
    EXPECT_EQ(amami->flags[1], TWbgtAlertArea::OutsideHours); // empty
    EXPECT_EQ(ValueOf(alerts.AreaOf({88, 1}, QStringLiteral("f.csv")))->flags[0], TWbgtAlertArea::None);
    // An area the issue doesn't list is a successful lookup with a null pointer, not an error.
    // Callers have to check for both.
    EXPECT_EQ(ValueOf(alerts.AreaOf({72, 0}, QStringLiteral("f.csv"))), nullptr);
    EXPECT_EQ(WbgtAlertName(TWbgtAlertArea::Issued), QStringLiteral("熱中症警戒アラート"));
    EXPECT_EQ(WbgtAlertName(TWbgtAlertArea::SpecialIssued), QStringLiteral("熱中症特別警戒アラート"));
    EXPECT_EQ(WbgtAlertName(TWbgtAlertArea::SpecialJudged), QString());
}

// Cells are trimmed of every space, the ideographic one too, unless quoted.
TEST(WbgtAlertsFile, CellsLoseTheirSpacesUnlessQuoted) {
    // These area lines have eight cells, the fewest the reader takes, and the first leaves its sub
    // empty. The literal is split before 88 because the digits would otherwise become part of the
    // \x80 escape.
    const QByteArray csv = "府県予報区,番号,サブ,コード,名,県,1,2\n"
                           "\xE3\x80\x80東京都 \xE3\x80\x80, 44 ,,130000,東京,13,1,0\n"
                           // Around digits as well.
                           "\" \xE3\x80\x80奄美地方\",\xE3\x80\x80"
                           "88,2,460100,鹿児島,46,3\xE3\x80\x80,\n";
    const TWbgtAlerts alerts = ValueOf(ReadWbgtAlerts(csv, QStringLiteral("f.csv"), Jst(2026, 7, 20, 5)));
    ASSERT_EQ(alerts.areas.size(), 2u);
    EXPECT_EQ(alerts.areas[0].name, QStringLiteral("東京都"));
    EXPECT_EQ(alerts.areas[0].number, 44);
    // The quotes keep both leading spaces in the name, while the same wide space before the
    // unquoted 88 is dropped and the number still reads.
    EXPECT_EQ(alerts.areas[1].name, QStringLiteral(" \u3000奄美地方"));
    EXPECT_EQ(alerts.areas[1].number, 88);
    EXPECT_EQ(alerts.areas[1].flags[0], TWbgtAlertArea::SpecialIssued);
}

// In English every forecast area an issue names goes by an English name:
// the six of the real issue of 31 August, the 58 of a whole issue of the
// sample service, and a name the file pads with spaces.
TEST(WbgtAlertsFile, EveryAreaOfAnIssueHasAnEnglishName) {
    const TWbgtAlerts real = ValueOf(ReadWbgtAlerts(ReadFixture(QStringLiteral("real/alert_20260831_05_shortened.csv")),
                                                    QStringLiteral("f.csv"), Jst(2026, 8, 31, 5)));
    const std::optional<QByteArray> sample = SampleWbgtAlerts(QDate(2026, 7, 20), 5, Jst(2026, 7, 20, 14, 50), {});
    // Stops before the optional is dereferenced below.
    ASSERT_TRUE(sample);
    const TWbgtAlerts whole =
        ValueOf(ReadWbgtAlerts(*sample, QStringLiteral("alert_20260720_05.csv"), Jst(2026, 7, 20, 5)));
    // The counts make sure that the loop over the names really covers both issues; with empty
    // lists it would pass without checking anything.
    ASSERT_EQ(real.areas.size(), 6u);
    ASSERT_EQ(whole.areas.size(), 58u);
    // The language holds for the whole process, and other tests expect Japanese names. The guard
    // is set before the switch, so Japanese comes back however the test ends.
    const auto backToJapanese = qScopeGuard([] { InstallLanguage(TLanguage::Japanese); });
    InstallLanguage(TLanguage::English);
    // The whole name must be Latin letters, spaces and brackets, starting with a letter. An area
    // without a translation, shown in Japanese or as an empty text, fails here.
    static const QRegularExpression latin(QStringLiteral("^[A-Za-z][A-Za-z ()]*$"));
    QStringList names;
    for (const std::vector<TWbgtAlertArea>* areas : {&real.areas, &whole.areas})
        for (const TWbgtAlertArea& area : *areas)
            names.append(area.name);
    // The reader keeps the spaces of a quoted name, so the lookup of the English name has to see
    // past them itself.
    names.append(QStringLiteral(" \u3000奄美地方"));
    for (const QString& name : names)
        EXPECT_TRUE(latin.match(WbgtAreaShownName(name)).hasMatch())
            << name.toStdString() << " → " << WbgtAreaShownName(name).toStdString();
    EXPECT_EQ(WbgtAreaShownName(QStringLiteral("上川・留萌地方")), QStringLiteral("Kamikawa Rumoi"));
    InstallLanguage(TLanguage::Japanese);
    EXPECT_EQ(WbgtAreaShownName(QStringLiteral("香川県")), QStringLiteral("香川県"));
}

TEST(WbgtAlertsFile, TheMinistrysRealIssueOf31August) {
    const QByteArray csv = ReadFixture(QStringLiteral("real/alert_20260831_05_shortened.csv"));
    ASSERT_FALSE(csv.isEmpty());
    const TWbgtAlerts alerts = ValueOf(ReadWbgtAlerts(csv, QStringLiteral("f.csv"), Jst(2026, 8, 31, 5)));
    EXPECT_EQ(alerts.issuedAt, Jst(2026, 8, 31, 5));
    EXPECT_EQ(alerts.targetDates[0], QDate(2026, 8, 31));
    EXPECT_EQ(alerts.targetDates[1], QDate(2026, 9, 1));
    EXPECT_EQ(alerts.status, QStringLiteral("通常"));
    EXPECT_TRUE(alerts.IsReal());
    // Each kind of alert is spoken to in its own words, read by hand.
    EXPECT_EQ(
        alerts.AdviceFor(TWbgtAlertArea::SpecialIssued),
        QStringLiteral("自分と自分の周りの人の命を守ってください\n熱中症特別警戒情報発表対象地域の皆様へ：○広域的に…"));
    // The advice is two texts joined by a line break, and the ordinary alert has a different pair
    // from the special one above.
    EXPECT_EQ(
        alerts.AdviceFor(TWbgtAlertArea::Issued),
        QStringLiteral("暑さから、自分の身を守りましょう\n熱中症警戒情報対象地域の皆様へ：○熱中症警戒アラートが…"));
    EXPECT_EQ(alerts.AdviceFor(TWbgtAlertArea::SpecialJudged), QString());
    // Read by hand from the file: name, display number, sub, code, and the two flags.
    struct Line {
        const char* name;
        int number;
        // Kept as text, since a number would lose the leading zero of "011000".
        const char* code;
        int flags[2];
    };
    const Line expected[] = {
        {"宗谷地方", 11, "011000", {0, 0}},
        {"上川・留萌地方", 12, "012000", {1, 0}},
        {"石狩・空知・後志地方", 14, "016000", {0, 1}},
        {"東京都", 44, "130000", {0, 9}},
        {"大阪府", 62, "270000", {1, 1}},
        {"沖縄本島地方", 91, "471000", {3, 2}},
    };
    // Must hold before the loop, which uses the same index for both lists.
    ASSERT_EQ(alerts.areas.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TWbgtAlertArea& area = alerts.areas[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(area.name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(area.number, expected[i].number);
        EXPECT_EQ(area.sub, 0);
        EXPECT_EQ(area.code, QString::fromLatin1(expected[i].code));
        EXPECT_EQ(area.flags[0], expected[i].flags[0]);
        EXPECT_EQ(area.flags[1], expected[i].flags[1]);
    }
}

TEST(WbgtAlertsFile, ADrillOrTestIsNotReal) {
    for (const char* status : {"訓練", "試験"}) {
        QByteArray csv = kAlertIssue;
        // Only the status changes, and the read must still succeed: a drill is a valid file, and
        // it is up to the caller to ask IsReal before showing an alert.
        csv.replace("Status,通常", QByteArray("Status,") + status);
        EXPECT_FALSE(ValueOf(ReadWbgtAlerts(csv, QStringLiteral("f.csv"), Jst(2026, 7, 20, 5))).IsReal()) << status;
    }
}

// Every issue's first target day is its own day: the morning issues flag it,
// the afternoon ones the second, tomorrow.
TEST(WbgtAlertsFile, WithoutMetaLinesTheIssueTimeGivesTheTargetDays) {
    // Cuts everything before the header line, so no report date, target date or status is left and
    // the reader has only the issue time it is given.
    const QByteArray areas = kAlertIssue.mid(kAlertIssue.indexOf("府県予報区"));
    const std::tuple<QDateTime, QDate> cases[] = {{Jst(2026, 7, 20, 5), QDate(2026, 7, 20)},
                                                  {Jst(2026, 7, 20, 17), QDate(2026, 7, 20)}};
    for (const auto& [issue, first] : cases) {
        const TWbgtAlerts alerts = ValueOf(ReadWbgtAlerts(areas, QStringLiteral("f.csv"), issue));
        EXPECT_EQ(alerts.issuedAt, issue);
        EXPECT_EQ(alerts.targetDates[0], first);
        EXPECT_EQ(alerts.targetDates[1], first.addDays(1));
    }
}

// Area lines need eight cells, up to the second flag, so seven are refused. The dates must fit the
// issue time exactly: ReportDate and TargetDate1 its day, TargetDate2 the day after; one day off
// either way fails. The limit is 200 area lines, hence 201 in the last row.
TEST(WbgtAlertsFile, AFileOfAnotherShapeFailsNamingIt) {
    const std::pair<QByteArray, const char*> cases[] = {
        {"ReportDate,2026/07/20\n", "no header line starting with 府県予報区"},
        {"TargetDate1,someday\n府県予報区\n", "TargetDate1 \"someday\" is not a date"},
        {"ReportTime,noon\n府県予報区\n", "ReportTime \"noon\" is not a time"},
        {"府県予報区\n東京都,44,0,130000,x,y,1\n", "area line 2 has 7 cells"},
        {"府県予報区\n東京都,44,0,130000,x,y,4,0\n", "\"4\" is no alert flag"},
        {"府県予報区\n東京都,Tokyo,,130000,x,y,1,0\n", "area line 2 has no display number"},
        // An area name in Shift-JIS bytes (東京都) would show as 「���」.
        {"府県予報区\n\x93\x8c\x8b\x9e\x93\x73,44,0,130000,x,y,1,0\n", "not UTF-8"},
        // The file's name says 2026/07/20 05:00.
        {"ReportDate,2099/07/20\n府県予報区\n", "ReportDate 2099-07-20 is not the issue of 2026-07-20"},
        {"ReportDate,2026/07/19\n府県予報区\n", "ReportDate 2026-07-19 is not the issue of 2026-07-20"},
        {"ReportDate,2026/07/21\n府県予報区\n", "ReportDate 2026-07-21 is not the issue of 2026-07-20"},
        {"TargetDate1,2026/07/21\n府県予報区\n", "TargetDate1 2026-07-21 is not the issue's day 2026-07-20"},
        {"TargetDate2,2026/07/20\n府県予報区\n", "TargetDate2 2026-07-20 is not the issue's day 2026-07-21"},
        {"府県予報区\n" + QByteArray("東京都,44,0,130000,x,y,1,0\n").repeated(201), "more than 200 area lines"},
    };
    for (const auto& [csv, what] : cases) {
        SCOPED_TRACE(csv.toStdString());
        ExpectFailure(ReadWbgtAlerts(csv, QStringLiteral("f.csv"), Jst(2026, 7, 20, 5)), what);
    }
}

// 3,100 lines of 300 characters once made a 930,051-character advice.
TEST(WbgtAlertsFile, OnlyTheThreeKeyMessagesAreReadEachCut) {
    QByteArray flood = kAlertIssue;
    QByteArray extra;
    // The added keys run from KeyMessage4 to KeyMessage3103, none of them among the three that are
    // read, so no x may reach the advice.
    for (int i = 0; i < 3100; ++i)
        extra += "KeyMessage" + QByteArray::number(i + 4) + "," + QByteArray(300, 'x') + ",,,,,,,,,\n";
    flood.replace("Status,", "KeyMessage2," + QByteArray(100000, 'y') + ",,,,,,,,,\n" + extra + "Status,");
    const TWbgtAlerts alerts = ValueOf(ReadWbgtAlerts(flood, QStringLiteral("f.csv"), Jst(2026, 7, 20, 5)));
    const QString advice = alerts.AdviceFor(TWbgtAlertArea::Issued);
    EXPECT_FALSE(advice.contains(u'x'));
    EXPECT_TRUE(advice.contains(QStringLiteral("熱中症の危険性が極めて高くなると予測されます。")));
    // Two texts of at most 300 characters, each with one more for the "…" of a cut, and the line
    // break between them: 2 * 301 + 1 = 603.
    EXPECT_LE(advice.size(), 2 * 301 + 1);
}

// The ministry's messages run to a few hundred characters: 300 are kept whole.
TEST(WbgtAlertsFile, AMessageIsKeptWholeUpTo300Characters) {
    // This character takes three bytes in UTF-8, so the text is 900 bytes long: the limit has to
    // count characters, not bytes.
    const QString whole(300, u'暑');
    QByteArray csv = kAlertIssue;
    // The replacement ends with "KeyMessage1," again, which leaves the original line whole below
    // the two new ones.
    csv.replace("KeyMessage1,", "KeyMessage2," + whole.toUtf8() + ",,,,,,,,,\nKeyMessage3," + whole.toUtf8() +
                                    "!,,,,,,,,,\nKeyMessage1,");
    const TWbgtAlerts alerts = ValueOf(ReadWbgtAlerts(csv, QStringLiteral("f.csv"), Jst(2026, 7, 20, 5)));
    EXPECT_EQ(alerts.keyMessages[1], whole);
    // The "!" is the 301st character and is cut. The "…" comes on top of the 300 kept, so a cut
    // message is 301 characters long.
    EXPECT_EQ(alerts.keyMessages[2], whole + QStringLiteral("…"));
}

TEST(WbgtAlertsFile, TwoLinesClaimingOneAreaAreRefusedAndLongNamesCut) {
    // The added line repeats the number and sub of 東京都 under another name. The file still reads;
    // the clash shows only when that area is looked up.
    const QByteArray csv = kAlertIssue + "東京都の写し,44,0,130000,東京,13,0,0,,,\n";
    const TWbgtAlerts alerts = ValueOf(ReadWbgtAlerts(csv, QStringLiteral("f.csv"), Jst(2026, 7, 20, 5)));
    // AreaOf takes the file's name so that its own failure can start with it, as the readers'
    // failures do.
    ExpectFailure(alerts.AreaOf({44, 0}, QStringLiteral("f.csv")), "are both area 44/0");
    QByteArray longName = kAlertIssue;
    longName.replace("東京都,", QByteArray(300000, 'A') + ",");
    const TWbgtAlerts cut = ValueOf(ReadWbgtAlerts(longName, QStringLiteral("f.csv"), Jst(2026, 7, 20, 5)));
    // The lookup goes by number, so the area is still found although its name was replaced by
    // 300,000 letters.
    EXPECT_LE(ValueOf(cut.AreaOf({44, 0}, QStringLiteral("f.csv")))->name.size(), 41);
}

TEST(WbgtRealFiles, TheForecastOfTokyoMadeAt2125) {
    const QByteArray csv = ReadFixture(QStringLiteral("real/yohou_44132_20260831-2125.csv"));
    ASSERT_FALSE(csv.isEmpty());
    const TWbgtForecast forecast = ValueOf(ReadWbgtForecast(csv, QStringLiteral("f.csv")));
    EXPECT_EQ(forecast.point, QStringLiteral("44132"));
    EXPECT_EQ(forecast.madeAt, Jst(2026, 8, 31, 21, 25));
    // 17 values, 2026083124 (= 31st hour 24) to 2026090224, read by hand.
    const QDate d31(2026, 8, 31), d1(2026, 9, 1), d2(2026, 9, 2);
    // One value closes the 31st, then come eight three-hour steps for each of the next two days: 1
    // + 8 + 8 = 17. Each midnight stays with the day it ends.
    ExpectHours(forecast.values, {{d31, 24, 22.0f},
                                  {d1, 3, 22.0f},
                                  {d1, 6, 23.0f},
                                  {d1, 9, 26.0f},
                                  {d1, 12, 29.0f},
                                  {d1, 15, 27.0f},
                                  {d1, 18, 24.0f},
                                  {d1, 21, 24.0f},
                                  {d1, 24, 24.0f},
                                  {d2, 3, 24.0f},
                                  {d2, 6, 24.0f},
                                  {d2, 9, 28.0f},
                                  {d2, 12, 30.0f},
                                  {d2, 15, 29.0f},
                                  {d2, 18, 25.0f},
                                  {d2, 21, 26.0f},
                                  {d2, 24, 26.0f}});
}

TEST(WbgtRealFiles, TheEstimatesOfTokyoWithTheHoursToComeEmpty) {
    const QByteArray csv = ReadFixture(QStringLiteral("real/wbgt_44132_202608_tail.csv"));
    ASSERT_FALSE(csv.isEmpty());
    const TWbgtEstimates estimates = ValueOf(ReadWbgtEstimates(csv, QStringLiteral("f.csv")));
    EXPECT_EQ(estimates.point, QStringLiteral("44132"));
    // 19:00-21:00 read; 22:00-24:00 empty.
    const QDate day(2026, 8, 31);
    ExpectHours(estimates.values, {{day, 19, 22.4f}, {day, 20, 22.4f}, {day, 21, 22.1f}});
}

// 1 April 2026 is a Wednesday, so the fourth one is the 22nd; in 2025 the first falls on the 2nd
// and the fourth on the 23rd. 26 weeks are 182 days with the first included, which makes 20
// October the last day.
TEST(WbgtSeason, RunsFromTheFourthWednesdayOfAprilFor26Weeks) {
    EXPECT_EQ(TWbgtSource::SeasonStart(2026), QDate(2026, 4, 22));
    EXPECT_EQ(TWbgtSource::SeasonEnd(2026), QDate(2026, 10, 20));
    EXPECT_EQ(TWbgtSource::SeasonStart(2025), QDate(2025, 4, 23));
    // Both ends belong to the season, so the days just outside them are checked as well.
    const std::pair<QDate, bool> days[] = {{QDate(2026, 4, 21), false},  {QDate(2026, 4, 22), true},
                                           {QDate(2026, 7, 20), true},   {QDate(2026, 10, 20), true},
                                           {QDate(2026, 10, 21), false}, {QDate(2026, 12, 16), false}};
    for (const auto& [day, inSeason] : days)
        EXPECT_EQ(TWbgtSource::InSeason(day), inSeason) << day.toString(Qt::ISODate).toStdString();
}

TEST(WbgtAlertIssue, TheIssuesOutAtATimeAndTheDayEachIsFor) {
    // The day before's 14:00 and 17:00 (for the day), then the day's own as they come out.
    const std::pair<QDateTime, QList<QDateTime>> cases[] = {
        {Jst(2026, 7, 20, 0, 10), {Jst(2026, 7, 19, 14), Jst(2026, 7, 19, 17)}},
        {Jst(2026, 7, 20, 4, 59), {Jst(2026, 7, 19, 14), Jst(2026, 7, 19, 17)}},
        {Jst(2026, 7, 20, 5, 0), {Jst(2026, 7, 19, 14), Jst(2026, 7, 19, 17), Jst(2026, 7, 20, 5)}},
        {Jst(2026, 7, 20, 13, 50),
         {Jst(2026, 7, 19, 14), Jst(2026, 7, 19, 17), Jst(2026, 7, 20, 5), Jst(2026, 7, 20, 10)}},
        {Jst(2026, 7, 20, 17, 0),
         {Jst(2026, 7, 19, 14), Jst(2026, 7, 19, 17), Jst(2026, 7, 20, 5), Jst(2026, 7, 20, 10), Jst(2026, 7, 20, 14),
          Jst(2026, 7, 20, 17)}},
        // The same moment given in UTC.
        {QDateTime(QDate(2026, 7, 19), QTime(21, 0), Qt::UTC),
         {Jst(2026, 7, 19, 14), Jst(2026, 7, 19, 17), Jst(2026, 7, 20, 5)}},
    };
    for (const auto& [at, issues] : cases)
        EXPECT_EQ(TWbgtSource::AlertIssuesFor(at), issues) << at.toString(Qt::ISODate).toStdString();
    // The result is the place of the target day an issue speaks for: 0, its own day, for 5:00 and
    // 10:00, and 1, the next day, for 14:00 and 17:00. That is why the list above starts with the
    // two afternoon issues of the day before.
    const std::pair<int, int> targets[] = {{5, 0}, {10, 0}, {14, 1}, {17, 1}};
    for (const auto& [hour, target] : targets)
        EXPECT_EQ(TWbgtSource::IssuedTarget(Jst(2026, 7, 20, hour)), target) << hour;
}

} // namespace
