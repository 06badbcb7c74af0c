/*
 * Checks the texts, colours and change flags that the window shows by calling the model code
 * directly with hand-made readings. Helpers build those readings around one fixed day and one
 * fixed present time, so the expected Japanese texts do not depend on when the tests run. The
 * status, danger, failure, settings and legend functions are checked by what they return, often
 * over a table of named cases. The grid and window model tests depend on call order: a refresh or
 * a loading place is announced first, then the days are answered or fail, then the heat-stress
 * answer comes, and each step is checked against what the earlier ones left.
 */
#include "core/WindowModel.h"

#include "observation/HourIndex.h"
#include "platform/JstClock.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QDateTime Jst(int year, int month, int day, int hour, int minute) {
    return JstDateTime(QDate(year, month, day), QTime(hour, minute));
}

const QDate kDay(2026, 7, 20);
// Falls on kDay. Texts give a time of this day as 14:00 but one of the day before as 7/19 14:00,
// so moving this constant changes many expected strings.
const QDateTime kNow = Jst(2026, 7, 20, 14, 50);

// Starts from readings already marked as read for kDay and lets the callback fill in what the case
// needs. The callback runs last, so it can also override the state or the day.
TWbgtReadings Read(const std::function<void(TWbgtReadings&)>& with) {
    TWbgtReadings wbgt;
    wbgt.state = TWbgtReadings::State::Read;
    wbgt.day = kDay;
    with(wbgt);
    return wbgt;
}

TEST(WindowModel, TheHeatStressLineSaysTheHighestTheAlertAndWhatFailed) {
    struct Case {
        const char* name;
        TWbgtReadings wbgt;
        const char* text;
        TStatusLine::Kind kind;
        const char* toolTipPart;
        // A control character that the tooltips do not contain, so a case that leaves this field
        // alone passes the absence check. An empty default would fail it, because a QString
        // contains the empty string.
        const char* notInToolTip = "\x01";
    };
    const Case cases[] = {
        {"not asked", TWbgtReadings{}, "", TStatusLine::Kind::Information, ""},
        {"out of season",
         [] {
             // Built by hand rather than with Read, which would set the state to Read. In this
             // state the note itself becomes the line's text.
             TWbgtReadings wbgt;
             wbgt.state = TWbgtReadings::State::OutOfSeason;
             wbgt.note = QStringLiteral("暑さ指数は4月下旬から10月下旬まで提供されます");
             return wbgt;
         }(),
         "暑さ指数は4月下旬から10月下旬まで提供されます", TStatusLine::Kind::Information, ""},
        {"highest today and tomorrow", Read([](TWbgtReadings& w) {
             // Day, hour and value. 28.4 lies from 28 up to 31 and so reads 厳重警戒, while 26.6 is
             // below 28 and reads 警戒.
             w.highestToday = TWbgtValue{kDay, 15, 28.4f};
             w.highestTomorrow = TWbgtValue{kDay.addDays(1), 12, 26.6f};
             w.forecastMadeAt = Jst(2026, 7, 20, 14, 25);
         }),
         "暑さ指数 本日最高 28.4（厳重警戒） 15時　明日最高 26.6（警戒） 12時", TStatusLine::Kind::Information,
         "予報：14:25 発表"},
        {"only the latest", Read([](TWbgtReadings& w) {
             // Without a highest value for either day the line falls back to the latest one, and
             // leaves its hour out. 20.9 is just under 21, so it takes the lowest level.
             w.latest = TWbgtValue{kDay, 3, 20.9f};
         }),
         "暑さ指数 20.9（ほぼ安全）", TStatusLine::Kind::Information, "加工して作成"},
        {"the same alert both days, said once with the area", Read([](TWbgtReadings& w) {
             w.alertToday = w.alertTomorrow = TWbgtAlertArea::Issued;
             // Today's alert was issued the evening before and tomorrow's at 14:00 today. As both
             // days are merged into one alert, the tooltip quotes a single issue, and it must be
             // the later one.
             w.alertTodayIssuedAt = Jst(2026, 7, 19, 17, 0);
             w.alertTomorrowIssuedAt = Jst(2026, 7, 20, 14, 0);
             w.areaName = QStringLiteral("東京都");
         }),
         "熱中症警戒アラート 発表中（本日・明日）東京都", TStatusLine::Kind::Alert,
         "熱中症警戒アラート：東京都（14:00 発表）"},
        {"a special alert tomorrow only", Read([](TWbgtReadings& w) {
             w.alertTomorrow = TWbgtAlertArea::SpecialIssued;
             // Issued on the day before kNow, so the tooltip has to put the date in front of the
             // time.
             w.alertTomorrowIssuedAt = Jst(2026, 7, 19, 14, 0);
             w.areaName = QStringLiteral("奄美地方");
         }),
         "熱中症特別警戒アラート 発表中（明日）奄美地方", TStatusLine::Kind::Alert, "（7/19 14:00 発表）"},
        {"an issue read for a day without an alert names none", Read([](TWbgtReadings& w) {
             // An issue time alone must not raise an alert: alertToday keeps its default, so the
             // kind stays Information and the word アラート must be absent from the tooltip.
             w.alertTodayIssuedAt = Jst(2026, 8, 31, 5, 0);
             w.areaName = QStringLiteral("東京都");
         }),
         "", TStatusLine::Kind::Information, "", "アラート"},
        {"two kinds, each day by its own and its issue", Read([](TWbgtReadings& w) {
             // Different kinds cannot share one phrase as 本日・明日. Each day gets its own phrase with
             // the area repeated, today first, and its own tooltip line with its own issue time.
             w.alertToday = TWbgtAlertArea::Issued;
             w.alertTodayIssuedAt = Jst(2026, 7, 20, 5, 0);
             w.alertTomorrow = TWbgtAlertArea::SpecialIssued;
             w.alertTomorrowIssuedAt = Jst(2026, 7, 20, 14, 0);
             w.areaName = QStringLiteral("香川県");
         }),
         "熱中症警戒アラート 発表中（本日）香川県　熱中症特別警戒アラート 発表中（明日）香川県",
         TStatusLine::Kind::Alert,
         "熱中症警戒アラート：香川県（5:00 発表）\n熱中症特別警戒アラート：香川県（14:00 発表）"},
        {"a file failed", Read([](TWbgtReadings& w) {
             // The line says just that something could not be read; the file's own message goes to
             // the tooltip, and the kind turns to Failure.
             w.errors = QStringList{QStringLiteral("wbgt_72086_202607.csv: the header is not \"Date,Time,point\"")};
         }),
         "暑さ指数を一部読めませんでした", TStatusLine::Kind::Failure, "wbgt_72086_202607.csv: the header is not"},
        {"an old forecast said in the tooltip", Read([](TWbgtReadings& w) {
             // A stale forecast is not a failure: the text stays empty and the kind stays
             // Information, so the tooltip is the one place that explains the gap.
             w.staleNotes =
                 QStringList{QStringLiteral("予報は2019/07/20 05:00 発表の古いものしかないため表示していません")};
         }),
         "", TStatusLine::Kind::Information, "2019/07/20 05:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TStatusLine line = WbgtStatusLine(c.wbgt, kNow);
        // The tables hold plain char literals, so they are decoded as UTF-8 before being compared
        // with a QString.
        EXPECT_EQ(line.text, QString::fromUtf8(c.text));
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_TRUE(line.toolTip.contains(QString::fromUtf8(c.toolTipPart))) << line.toolTip.toStdString();
        EXPECT_FALSE(line.toolTip.contains(QString::fromUtf8(c.notInToolTip))) << line.toolTip.toStdString();
    }
    TWbgtReadings notAPoint;
    notAPoint.state = TWbgtReadings::State::NotAPoint;
    notAPoint.note = QStringLiteral("この地点の暑さ指数は提供されていません");
    // For a station without the index the note belongs to the source note. With no alert to tell,
    // the status line and the danger line both stay empty.
    EXPECT_EQ(WbgtSourceNote(notAPoint), notAPoint.note);
    EXPECT_TRUE(WbgtStatusLine(notAPoint, kNow).text.isEmpty());
    EXPECT_TRUE(DangerLine(notAPoint).text.isEmpty());
    // A station that is no point still shows its area's alert, and says it has no value.
    notAPoint.alertToday = TWbgtAlertArea::Issued;
    notAPoint.areaName = QStringLiteral("静岡県");
    EXPECT_EQ(WbgtStatusLine(notAPoint, kNow).text,
              QStringLiteral("熱中症警戒アラート 発表中（本日）静岡県　この地点の暑さ指数は提供されていません"));
    EXPECT_EQ(WbgtStatusLine(notAPoint, kNow).kind, TStatusLine::Kind::Alert);
    const TDangerLine danger = DangerLine(notAPoint);
    // The danger line has its own wording for the missing value, ending in ありません, where the status
    // line repeats the note. The alert decides the colour.
    EXPECT_EQ(danger.text, QStringLiteral("熱中症警戒アラート（本日）静岡県　この地点の暑さ指数はありません"));
    EXPECT_EQ(danger.color, kAlertColor);
    EXPECT_TRUE(WbgtSourceNote(Read([](TWbgtReadings&) {})).isEmpty());
}

// The strip after a refresh: the credits, how fresh, and which day lacks files.
TEST(WindowModel, TheStatusStripSaysTheSourceFreshnessAndWhatIsMissing) {
    // A complete answer for kDay observed at 14:50, which the callback then spoils in the way a
    // case needs.
    const auto readings = [](const std::function<void(TDayReadings&)>& with) {
        TDayReadings day;
        day.day = kDay;
        day.observedAt = Jst(2026, 7, 20, 14, 50);
        with(day);
        return day;
    };
    const QString yesterdayBlock = QStringLiteral("http://127.0.0.1/data/point/72086/20260719_21.json");
    const QString todayBlock = QStringLiteral("http://127.0.0.1/data/point/72086/20260720_12.json");
    struct Case {
        const char* name;
        TDayReadings readings;
        bool wbgtShown;
        const char* source;
        const char* notice;
        const char* detailPart;
    };
    // The ministry's credit goes between the agency's credit and the time. Without an observation
    // time the whole source text is empty, credits included. A failed yesterday leaves the source
    // and its time as they are, since today's values are current, and is told in the notice.
    const Case cases[] = {
        {"fresh", readings([](TDayReadings&) {}), false, "出典：気象庁ホームページ　14:50現在", "", ""},
        {"with the ministry's values", readings([](TDayReadings&) {}), true,
         "出典：気象庁ホームページ　出典：環境省熱中症予防情報サイト　14:50現在", "", ""},
        {"pages have no latest time", readings([](TDayReadings& d) { d.observedAt = QDateTime(); }), false, "", "", ""},
        {"only yesterday failed", readings([&](TDayReadings& d) {
             d.failed = TDayReadings::Failed::Yesterday;
             d.message = QStringLiteral("Yesterday's page: HTTP/1.1 404 Not Found");
         }),
         true, "出典：気象庁ホームページ　出典：環境省熱中症予防情報サイト　14:50現在",
         "前日のデータを取得できませんでした", "本日の値は最新です。\n\nYesterday's page: HTTP/1.1 404 Not Found"},
        // The block's day decides, not a date found in its address.
        {"a block of each day missing", readings([&](TDayReadings& d) {
             // Each entry pairs a day with an address. The notice names each affected day,
             // yesterday first, joined by 、, and the tooltip lists one address per line with its
             // HTTP error.
             d.missing = {{kDay.addDays(-1), yesterdayBlock}, {kDay, todayBlock}};
         }),
         false, "出典：気象庁ホームページ　14:50現在", "前日のデータがありません、本日の一部のデータがありません",
         "20260719_21.json: HTTP/1.1 404 Not Found\nhttp://127.0.0.1/data/point/72086/20260720_12.json"},
        {"today's first block holds yesterday's hour 24, but is today's", readings([&](TDayReadings& d) {
             d.missing = {{kDay, QStringLiteral("x/20260720_00.json")}};
         }),
         false, "出典：気象庁ホームページ　14:50現在", "本日の一部のデータがありません", "x/20260720_00.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TSourceStrip strip = StripAfterRefresh(c.readings, c.wbgtShown);
        EXPECT_EQ(strip.source, QString::fromUtf8(c.source));
        EXPECT_EQ(strip.notice.text, QString::fromUtf8(c.notice));
        EXPECT_TRUE(strip.notice.toolTip.contains(QString::fromUtf8(c.detailPart)))
            << strip.notice.toolTip.toStdString();
    }
}

TEST(WindowModel, AFailureSaysSinceWhenAndWhatToDo) {
    // An invalid last success means that nothing was ever fetched. The line then says so and adds
    // how to retry, as there are no older values to fall back on.
    const TStatusLine never =
        FailureLine(QStringLiteral("更新できませんでした"), QStringLiteral("refused"), QDateTime(), kNow);
    EXPECT_EQ(never.text,
              QStringLiteral("更新できませんでした（まだ一度も取得できていません）　接続を確かめて F5 で再試行"));
    EXPECT_EQ(never.toolTip, QStringLiteral("更新できませんでした。接続先と通信を確かめてください。\n\nrefused"));
    EXPECT_EQ(never.kind, TStatusLine::Kind::Failure);
    // With an earlier success the line gives its time instead of the retry advice. It fell on the
    // day before kNow, so the date is included.
    const TStatusLine later =
        FailureLine(QStringLiteral("更新できませんでした"), QStringLiteral("refused"), Jst(2026, 7, 19, 23, 0), kNow);
    EXPECT_EQ(later.text, QStringLiteral("更新できませんでした（最終更新 7/19 23:00）"));
    EXPECT_TRUE(
        later.toolTip.startsWith(QStringLiteral("更新できませんでした。表示は最終更新（7/19 23:00）のままです。")));
    // A service time the clock cannot believe: the clock is what to check, said in Japanese.
    const TStatusLine clock = FailureLine(QStringLiteral("気象庁の最新時刻が不自然です"),
                                          QStringLiteral("more than 1 hours ahead"), QDateTime(), kNow, true);
    EXPECT_EQ(
        clock.text,
        QStringLiteral(
            "気象庁の最新時刻が不自然です（まだ一度も取得できていません）　この機械の時計を確かめて F5 で再試行"));
    EXPECT_TRUE(clock.toolTip.startsWith(QStringLiteral(
        "気象庁の最新時刻が不自然です。気象庁の最新時刻がこの機械の時計（2026/7/20 14:50）と合いません。")))
        << clock.toolTip.toStdString();
    // The advice about the connection must be replaced, not added to: the service did answer here,
    // and checking the network would mislead.
    EXPECT_FALSE(clock.toolTip.contains(QStringLiteral("接続先")));
}

// Gives hours 1 to count the same temperature and a humidity of 60. A count of 0 yields an object
// without readings, which is not the same as a null pointer.
std::unique_ptr<TDayHours> Hours(float temperature, int count = 24) {
    auto hours = std::make_unique<TDayHours>();
    for (int hour = 1; hour <= count; ++hour)
        hours->AddReading(hour, temperature, 60.0f);
    return hours;
}

// 前日 keeps what it showed for the same day when yesterday fails, and never
// shows two days ago; a refresh that changes nothing says so.
TEST(DayGrid, YesterdayIsKeptForTheSameDayOnlyAndAnUnchangedDayIsNoChange) {
    TDayGrid grid;
    EXPECT_TRUE(grid.HourToolTip(1, kNow).isEmpty()); // nothing shown yet
    const auto today = Hours(30.0f, 14);
    const auto yesterday = Hours(25.0f);
    // ShowDays returns whether the shown grid changed. Yesterday is passed as a plain pointer
    // because it may be missing; null means that it could not be read.
    EXPECT_TRUE(grid.ShowDays(kDay, *today, yesterday.get()));
    const QString yesterdayIndex = grid.Rows()[0].texts[colYesterday];
    EXPECT_FALSE(yesterdayIndex.isEmpty());
    // Rows and Items count from 0 but hours from 1, so index 13 is hour 14, the last one observed.
    // The next row keeps its hour label and has an empty cell for today.
    EXPECT_EQ(grid.Rows()[13].texts[colToday], today->Items(13)->GetIndexText());
    EXPECT_TRUE(grid.Rows()[14].texts[colToday].isEmpty());
    EXPECT_EQ(grid.Rows()[14].texts[colHour], QStringLiteral("15"));
    EXPECT_FALSE(grid.ShowDays(kDay, *today, yesterday.get()));
    // Yesterday failing on the same day: kept, values and tooltip too.
    EXPECT_FALSE(grid.ShowDays(kDay, *today, nullptr));
    EXPECT_EQ(grid.Rows()[0].texts[colYesterday], yesterdayIndex);
    // ASSERT stops the test here, since the checks that follow make sense only if yesterday's
    // index was kept.
    ASSERT_TRUE(grid.Rows()[0].yesterdayIndex);
    EXPECT_TRUE(grid.HourToolTip(1, kNow).contains(QStringLiteral("前日　気温 25.0℃")))
        << grid.HourToolTip(1, kNow).toStdString();
    EXPECT_EQ(grid.YesterdayShown(), kDay.addDays(-1));
    // The next day without its yesterday: 前日 is empty, not two days ago.
    EXPECT_TRUE(grid.ShowDays(kDay.addDays(1), *today, nullptr));
    EXPECT_TRUE(grid.Rows()[0].texts[colYesterday].isEmpty());
    EXPECT_FALSE(grid.Rows()[0].yesterdayIndex);
    EXPECT_FALSE(grid.YesterdayShown().isValid());
    EXPECT_TRUE(grid.HourToolTip(1, kNow).endsWith(QStringLiteral("前日　観測なし")));
}

TEST(DayGrid, TheHeatStressColumnShowsEstimatesThenMarkedForecasts) {
    TDayGrid grid;
    const auto today = Hours(30.0f, 14);
    grid.ShowDays(kDay, *today, nullptr);
    TWbgtReadings wbgt = Read([](TWbgtReadings& w) {
        // The arrays hold hour 1 at index 0, so 13 is hour 14 and 14 is hour 15. Hour 14 is
        // estimated and hour 15 is still a forecast.
        w.today[13] = 28.4f;
        w.forecast[14] = 30.1f;
        w.yesterday[13] = 27.0f;
        w.forecastMadeAt = Jst(2026, 7, 20, 14, 25);
    });
    EXPECT_TRUE(grid.ShowWbgt(wbgt));
    EXPECT_EQ(grid.Rows()[13].texts[colWbgt], QStringLiteral("28.4"));
    // The leading 予 is what tells a forecast from an estimate within the cell's text.
    EXPECT_EQ(grid.Rows()[14].texts[colWbgt], QStringLiteral("予30.1"));
    // Painted in the level's colour: 28.4 is 厳重警戒's orange, #ff9600 as the ministry writes it.
    EXPECT_EQ(grid.Rows()[13].wbgtColor, 0x000096FFu);
    EXPECT_TRUE(grid.Rows()[14].wbgtForecast);
    // endsWith also proves that no line about yesterday follows, because yesterday's value was set
    // for hour 14 and not for hour 15. A forecast also gives the time it was made.
    EXPECT_TRUE(grid.HourToolTip(15, kNow).endsWith(QStringLiteral("暑さ指数（予報）30.1（厳重警戒）　14:25 発表")));
    EXPECT_TRUE(
        grid.HourToolTip(14, kNow).endsWith(QStringLiteral("暑さ指数 28.4（厳重警戒）\n前日の暑さ指数 27.0（警戒）")));
    EXPECT_FALSE(grid.ShowWbgt(wbgt));
    // The days keep the column; an answer without the index clears it.
    grid.ShowDays(kDay, *today, nullptr);
    EXPECT_EQ(grid.Rows()[13].texts[colWbgt], QStringLiteral("28.4"));
    EXPECT_TRUE(grid.ShowWbgt(TWbgtReadings{}));
    EXPECT_TRUE(grid.Rows()[13].texts[colWbgt].isEmpty());
    EXPECT_FALSE(grid.Rows()[13].wbgt);
}

// 体感 leads with the heat-stress level from 警戒 on, and never puts a word
// that says it is not hot beside it; a forecast hour's level is no feeling.
TEST(DayGrid, TheFeelingNeverContradictsTheHeatStressLevel) {
    struct Case {
        // NaN stands for an hour without an observation; no reading is added for it.
        float temperature;
        std::optional<float> wbgt;
        bool forecast;
        const char16_t* feeling;
    };
    // With humidity at 60, 30 degrees gives 0.81 × 30 + 0.6 × (0.99 × 30 − 14.3) + 46.3 = 79.8,
    // just under 80 and so やや暑い. The level 厳重警戒 for 29.0 goes before it, joined by ・. At 26 and 22
    // degrees the word would deny the heat, so the level stands alone.
    const Case cases[] = {
        {30.0f, 29.0f, false, u"厳重警戒・やや暑い"}, // 79.8
        {26.0f, 25.5f, false, u"警戒"},               // 74.2 暑くない
        {22.0f, 26.0f, false, u"警戒"},               // 68.6 快い
        {26.0f, 22.0f, false, u"暑くない"},           // 注意: the word alone
        {26.0f, std::nullopt, false, u"暑くない"},
        {30.0f, 29.0f, true, u"やや暑い"},
        {std::nan(""), 29.0f, true, u""}, // an hour to come: nothing observed
    };
    for (const Case& c : cases) {
        // A new grid for each case, because a grid keeps what it showed and one case would leak
        // into the next.
        TDayGrid grid;
        auto hours = std::make_unique<TDayHours>();
        if (!std::isnan(c.temperature))
            hours->AddReading(1, c.temperature, 60.0f);
        grid.ShowDays(kDay, *hours, nullptr);
        // Writes hour 1 into either the forecast or the estimates, so the same value can be tried
        // as both.
        grid.ShowWbgt(Read([&](TWbgtReadings& w) { (c.forecast ? w.forecast : w.today)[0] = c.wbgt; }));
        EXPECT_EQ(grid.Rows()[0].texts[colFeeling], QString::fromUtf16(c.feeling))
            << c.temperature << (c.forecast ? " forecast" : "");
    }
}

// A successful answer without yesterday: the failure, the message and the missing blocks keep
// their defaults. The shared pointer takes over what Hours returns.
TDayReadings Answer(const QDate& day, std::shared_ptr<const TDayHours> today) {
    TDayReadings readings;
    readings.day = day;
    readings.today = std::move(today);
    readings.observedAt = JstDateTime(day, QTime(14, 50));
    return readings;
}

// The header names the point asked for when the refresh started, also when
// the very first refresh fails; an answer that does not show the days keeps
// the grid as it is.
TEST(WindowModel, TheHeaderNamesThePointOfTheAnswerAndAFailureKeepsTheGrid) {
    TWindowModel model;
    model.RefreshStarting(QStringLiteral("高松"));
    // No day has been answered yet, so the date in the header has to come from the time passed in
    // here.
    model.Failed(QStringLiteral("更新できませんでした"), QStringLiteral("Today's page: HTTP/1.1 404 Not Found"),
                 QStringLiteral("高松"), kNow);
    EXPECT_EQ(model.Header(), QStringLiteral("2026/7/20 高松 不快指数"));
    EXPECT_EQ(model.Notice().text,
              QStringLiteral("更新できませんでした（まだ一度も取得できていません）　接続を確かめて F5 で再試行"));
    EXPECT_EQ(model.Notice().kind, TStatusLine::Kind::Failure);

    // The second argument says whether this answer shows its days; the result says whether the
    // grid changed. Success also clears the notice that the failure left.
    EXPECT_TRUE(model.Answered(Answer(kDay, Hours(30.0f, 14)), true, kNow));
    EXPECT_EQ(model.Source(), QStringLiteral("出典：気象庁ホームページ　14:50現在"));
    EXPECT_TRUE(model.Notice().text.isEmpty());
    const auto rows = model.Grid().Rows();
    // A new point's refresh: the header says it only with its answer, which
    // here does not show the days (unmoved), so the grid stays.
    model.RefreshStarting(QStringLiteral("多度津"));
    EXPECT_EQ(model.Header(), QStringLiteral("2026/7/20 高松 不快指数"));
    // These hours are cooler and one longer, so they would alter the rows if they were shown. The
    // header takes the new point's name all the same.
    EXPECT_FALSE(model.Answered(Answer(kDay, Hours(20.0f, 15)), false, kNow));
    EXPECT_EQ(model.Header(), QStringLiteral("2026/7/20 多度津 不快指数"));
    EXPECT_EQ(model.Grid().Rows()[0].texts, rows[0].texts);
    // A failed today after a success: since when, and the grid stays.
    TDayReadings failed;
    failed.failed = TDayReadings::Failed::Today;
    failed.message = QStringLiteral("timeout");
    // The failure wins over the true passed here, and the grid stays. The call is made at 15:00,
    // ten minutes after kNow, so the 14:50 in the notice must come from the last success and not
    // from the present.
    EXPECT_FALSE(model.Answered(failed, true, kNow.addSecs(600)));
    EXPECT_EQ(model.Notice().text, QStringLiteral("更新できませんでした（最終更新 14:50）"));
    EXPECT_EQ(model.Grid().Rows()[0].texts, rows[0].texts);
    // A name from a settings file is cut.
    EXPECT_EQ(TWindowModel::ShownPointName(QString(150, u'名')).size(), 101);
}

// Another place shown: 「読み込み中」 until its days, then until its heat-stress
// answer; a failure replaces it with what failed.
TEST(WindowModel, APlaceLoadingSaysSoUntilItsAnswersOrItsFailure) {
    // Each half of the test needs its own model still in the loading state, since an answer and a
    // failure both end that state.
    const auto loading = [] {
        TWindowModel model;
        model.Loading(QStringLiteral("大阪"), kDay, true);
        return model;
    };
    TWindowModel answered = loading();
    EXPECT_EQ(answered.Header(), QStringLiteral("2026/7/20 大阪 不快指数"));
    EXPECT_EQ(answered.Danger().text, QStringLiteral("読み込み中"));
    answered.Answered(Answer(kDay, Hours(30.0f, 14)), true, kNow);
    // The days are in, but the danger line waits for the heat-stress answer, which comes
    // separately. A default answer without values is enough to end the wait.
    EXPECT_EQ(answered.Danger().text, QStringLiteral("読み込み中"));
    EXPECT_EQ(answered.Source(), QStringLiteral("出典：気象庁ホームページ　14:50現在"));
    answered.WbgtAnswered(TWbgtReadings{}, kNow);
    EXPECT_TRUE(answered.Danger().text.isEmpty());

    TWindowModel failed = loading();
    TDayReadings failure;
    failure.failed = TDayReadings::Failed::Today;
    failure.message = QStringLiteral("Timeout: the server sent nothing for 10000 ms");
    failed.Answered(failure, true, kNow);
    // When today fails, both heat-stress lines must drop the loading text at once, without waiting
    // for WbgtAnswered.
    EXPECT_TRUE(failed.Danger().text.isEmpty());
    EXPECT_TRUE(failed.WbgtLine().text.isEmpty());
    EXPECT_TRUE(failed.Source().isEmpty());
    EXPECT_TRUE(failed.Notice().text.startsWith(QStringLiteral("更新できませんでした")))
        << failed.Notice().text.toStdString();
}

TEST(WindowModel, TheLatestRowIsTodaysLatestHourOrTheNextForecastWhenThereIsRoom) {
    struct Case {
        const char* name;
        int todayHours;
        int forecastHour; // 0: none
        int visibleRows;
        // Counts from 1 as hours do, so 14 is the row of hour 14; 0 means that there is nothing to
        // show yet.
        int expected;
    };
    // From hour 14 a forecast for 16 is near enough to lead, and one for 18 is not. With four
    // visible rows even the very next hour gives way to the latest observation.
    const Case cases[] = {
        {"nothing yet", 0, 0, 10, 0},
        {"the latest hour", 14, 0, 10, 14},
        {"a forecast two hours on", 14, 16, 10, 16},
        {"a forecast four hours on is too far", 14, 18, 10, 14},
        {"no room for the forecast", 14, 15, 4, 14},
    };
    for (const Case& c : cases) {
        TWindowModel model;
        model.Answered(Answer(kDay, Hours(30.0f, c.todayHours)), true, kNow);
        // Besides skipping the forecast, this keeps the index valid: 0 − 1 converted to size_t
        // would be a huge number.
        if (c.forecastHour)
            model.WbgtAnswered(Read([&](TWbgtReadings& w) { w.forecast[size_t(c.forecastHour - 1)] = 29.0f; }), kNow);
        EXPECT_EQ(model.LatestRow(c.visibleRows), c.expected) << c.name;
    }
}

TEST(WindowModel, TheSettingsLineSaysWhatCouldNotBeReadBeforeWhatCannotBeUsed) {
    EXPECT_TRUE(SettingsLine({}, {}).text.isEmpty());
    // Both kinds of trouble are given. The unreadable file takes the text and the end of the
    // tooltip, ahead of the unusable value.
    const TStatusLine unreadable =
        SettingsLine({QStringLiteral("Sultrix.INI: too large")}, {QStringLiteral("[Alert] Band=x")});
    EXPECT_EQ(unreadable.text, QStringLiteral("設定ファイルを読めません"));
    EXPECT_TRUE(unreadable.toolTip.endsWith(QStringLiteral("\n\nSultrix.INI: too large")));
    const TStatusLine warned = SettingsLine({}, {QStringLiteral("[Alert] Band=x"), QStringLiteral("[WBGT] Alert=y")});
    EXPECT_EQ(warned.text, QStringLiteral("設定の値を一部使えません"));
    EXPECT_TRUE(warned.toolTip.endsWith(QStringLiteral("[Alert] Band=x\n[WBGT] Alert=y")));
    // A portable folder that cannot be written: where the settings live now.
    const TStatusLine moved = SettingsLine({}, {}, QStringLiteral("/opt/sultrix/Sultrix.ini"),
                                           QStringLiteral("/home/u/.config/Sultrix/Sultrix.ini"));
    EXPECT_EQ(moved.text, QStringLiteral("設定はプログラムのフォルダーに保存できません"));
    EXPECT_TRUE(moved.toolTip.contains(QStringLiteral("/opt/sultrix/Sultrix.ini")));
    EXPECT_TRUE(moved.toolTip.contains(QStringLiteral("/home/u/.config/Sultrix/Sultrix.ini")));
    // An unusable value outranks the notice about the folder, so the text is the one for values.
    EXPECT_EQ(SettingsLine({}, {QStringLiteral("[Alert] Band=x")}, QStringLiteral("/opt/sultrix/Sultrix.ini")).text,
              QStringLiteral("設定の値を一部使えません"));
}

TEST(WindowModel, TheLegendGivesEachBandAndLevelWithItsRangeAndColour) {
    const std::vector<TLegendRow> bands = DiscomfortLegend();
    // ASSERT, because front, back and the indexes that follow are undefined on a shorter list.
    ASSERT_EQ(bands.size(), 8u);
    EXPECT_EQ(bands.front().range, QStringLiteral("55未満"));
    EXPECT_EQ(bands[1].range, QStringLiteral("55以上60未満"));
    EXPECT_EQ(bands.back().range, QStringLiteral("85以上"));
    // Row and band share one index, in rising order. Comparing with the TDisComf tables ties the
    // legend to the colours and words defined there.
    for (size_t band = 0; band < bands.size(); ++band) {
        EXPECT_EQ(bands[band].color, TDisComf::BandColors[band]);
        EXPECT_EQ(bands[band].words, TDisComf::FeelingWords[band]);
    }
    // These rows run the other way, from the highest level down, so row 0 has the colour of level
    // 4.
    const std::vector<TLegendRow> levels = WbgtLegend();
    ASSERT_EQ(levels.size(), 5u);
    EXPECT_EQ(levels.front().range, QStringLiteral("31以上"));
    EXPECT_EQ(levels.front().words, QStringLiteral("危険"));
    EXPECT_EQ(levels.front().color, WbgtLevelColor(4));
    EXPECT_EQ(levels[1].range, QStringLiteral("28以上31未満"));
    EXPECT_EQ(levels.back().range, QStringLiteral("21未満"));
    EXPECT_FALSE(levels.back().advice.isEmpty());
}

// In season the window leads with the danger: an alert on the alert's colour
// (a special one stronger), else the latest level on its own colour.
TEST(WindowModel, TheDangerLineLeadsWithTheAlertThenTheLatestLevel) {
    struct Case {
        const char* name;
        TWbgtReadings wbgt;
        const char* text;
        quint32 color;
        bool strong;
    };
    // Fixes the hour at 14 and the area, so that the cases differ in the value and the two alerts
    // alone. The inner lambda copies the arguments.
    const auto latest = [](float value, int today, int tomorrow) {
        return Read([=](TWbgtReadings& w) {
            w.latest = TWbgtValue{kDay, 14, value};
            w.alertToday = today;
            w.alertTomorrow = tomorrow;
            w.areaName = QStringLiteral("香川県");
        });
    };
    // The level index rises from 0: 24.0 is level 1, 26.0 level 2 and 28.4 level 3. When the two
    // days differ in kind, the special alert comes first although its day is later, the area is
    // named once after it, and its colour and the strong flag apply to the whole line.
    const Case cases[] = {
        {"out of season", TWbgtReadings{}, "", 0, false},
        {"a level", latest(28.4f, TWbgtAlertArea::None, TWbgtAlertArea::None), "暑さ指数 28.4 厳重警戒（14時）",
         WbgtLevelColor(3), false},
        {"an alert today", latest(28.4f, TWbgtAlertArea::Issued, TWbgtAlertArea::None),
         "熱中症警戒アラート（本日）香川県　暑さ指数 28.4 厳重警戒（14時）", kAlertColor, false},
        {"an alert both days", latest(26.0f, TWbgtAlertArea::Issued, TWbgtAlertArea::Issued),
         "熱中症警戒アラート（本日・明日）香川県　暑さ指数 26.0 警戒（14時）", kAlertColor, false},
        {"a special alert tomorrow outranks today's",
         latest(31.5f, TWbgtAlertArea::Issued, TWbgtAlertArea::SpecialIssued),
         "熱中症特別警戒アラート（明日）香川県・熱中症警戒アラート（本日）　暑さ指数 31.5 危険（14時）",
         kSpecialAlertColor, true},
        {"judged but not issued is no alert", latest(24.0f, TWbgtAlertArea::SpecialJudged, TWbgtAlertArea::None),
         "暑さ指数 24.0 注意（14時）", WbgtLevelColor(1), false},
        {"before the day's first estimate, midnight's", Read([](TWbgtReadings& w) {
             w.latest = TWbgtValue{kDay.addDays(-1), 24, 25.4f};
         }),
         "暑さ指数 25.4 警戒（前日24時）", WbgtLevelColor(2), false},
    };
    for (const Case& c : cases) {
        // No present time is passed, so 前日 can be judged only from the readings: the value's day
        // is one before their own day.
        const TDangerLine line = DangerLine(c.wbgt);
        EXPECT_EQ(line.text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(line.color, c.color) << c.name;
        EXPECT_EQ(line.strong, c.strong) << c.name;
    }
}

// From midnight to one o'clock the header gives the newest observation.
TEST(WindowModel, AtMidnightTheHeaderGivesYesterdays24OClock) {
    TWindowModel model;
    model.RefreshStarting(QStringLiteral("高松"));
    // Today exists but has no hours, as just after midnight. kNow still says 14:50, so the header
    // follows the readings and not the clock.
    TDayReadings readings = Answer(kDay, Hours(30.0f, 0));
    readings.yesterday = Hours(25.0f);
    model.Answered(readings, true, kNow);
    EXPECT_EQ(model.Header(), QStringLiteral("2026/7/20 高松 不快指数　最新 前日24時 ") +
                                  readings.yesterday->Items(23)->GetIndexText());
    // Once today's first hour is in, the header is the plain one.
    readings.today = Hours(30.0f, 1);
    model.Answered(readings, true, kNow);
    EXPECT_EQ(model.Header(), QStringLiteral("2026/7/20 高松 不快指数"));
}

// Tomorrow's and the day after's forecast are one step away: in the line's tooltip.
TEST(WindowModel, TheLinesToolTipGivesTheNextDaysForecastEveryThreeHours) {
    const TWbgtReadings wbgt = Read([](TWbgtReadings& w) {
        w.latest = TWbgtValue{kDay, 14, 27.0f};
        // One flat list covers both days. The tooltip starts a line for each new day and labels it
        // 明日 or 明後日; 23.5 reads 注意, and 31.2 is above 31 and reads 危険.
        w.laterDays = {TWbgtValue{kDay.addDays(1), 3, 23.5f}, TWbgtValue{kDay.addDays(1), 6, 25.1f},
                       TWbgtValue{kDay.addDays(2), 15, 31.2f}};
    });
    const QString tip = WbgtStatusLine(wbgt, kNow).toolTip;
    EXPECT_TRUE(tip.contains(QStringLiteral("予報（3時間ごと）\n7/21（明日）　3時 23.5（注意）　6時 25.1（警戒）\n"
                                            "7/22（明後日）　15時 31.2（危険）")))
        << tip.toStdString();
}

} // namespace
