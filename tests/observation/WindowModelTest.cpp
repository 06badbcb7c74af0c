/*
 * Checks how WBGT readings become one status line with a text, a kind and a tooltip. Each table
 * row builds its readings by hand and passes them to WbgtStatusLine with a fixed present time, so
 * neither the clock nor a data file affects the outcome. The source note, a separate output for
 * the same readings, is checked after the table.
 */
#include "observation/WindowModel.h"

#include "platform/JstClock.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

QDateTime Jst(int year, int month, int day, int hour, int minute) {
    return JstDateTime(QDate(year, month, day), QTime(hour, minute));
}

const QDate kDay(2026, 7, 20);
// The day counts as well as the time: an issue time on 7/20 is expected as "14:25", one on 7/19 as
// "7/19 14:00".
const QDateTime kNow = Jst(2026, 7, 20, 14, 50);

// Sets only the state and day, then lets the row's lambda fill in what it is about; the rest stays
// at its defaults, so the expected text comes from those fields alone.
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
        // Just a fragment to be found in the tooltip, whereas text and kind must match exactly.
        const char* toolTipPart;
    };
    const Case cases[] = {
        {"not asked", TWbgtReadings{}, "", TStatusLine::Kind::Information, ""},
        {"out of season",
         [] {
             TWbgtReadings wbgt;
             wbgt.state = TWbgtReadings::State::OutOfSeason;
             wbgt.note = QStringLiteral("暑さ指数は4月下旬から10月下旬まで提供されます");
             return wbgt;
         }(),
         "暑さ指数は4月下旬から10月下旬まで提供されます", TStatusLine::Kind::Information, ""},
        {"highest today and tomorrow", Read([](TWbgtReadings& w) {
             // 28.4 must be rated 厳重警戒 and 26.6 警戒; the hours 15 and 12 do not show in the text.
             w.highestToday = TWbgtValue{kDay, 15, 28.4f};
             w.highestTomorrow = TWbgtValue{kDay.addDays(1), 12, 26.6f};
             w.forecastMadeAt = Jst(2026, 7, 20, 14, 25);
         }),
         "暑さ指数 本日最高 28.4（厳重警戒）　明日最高 26.6（警戒）", TStatusLine::Kind::Information,
         "予報：14:25 発表"},
        {"only the latest", Read([](TWbgtReadings& w) {
             // With no highest value set, the line falls back to the latest one, without 本日最高.
             w.latest = TWbgtValue{kDay, 3, 20.9f};
         }),
         "暑さ指数 20.9（ほぼ安全）", TStatusLine::Kind::Information, "加工して作成"},
        {"the same alert both days, said once with the area", Read([](TWbgtReadings& w) {
             // Equal alerts merge into one phrase, （本日・明日）. The tooltip must give the 14:00 issue,
             // not only that of 17:00 the day before.
             w.alertToday = w.alertTomorrow = TWbgtAlertArea::Issued;
             w.alertTodayIssuedAt = Jst(2026, 7, 19, 17, 0);
             w.alertTomorrowIssuedAt = Jst(2026, 7, 20, 14, 0);
             w.areaName = QStringLiteral("東京都");
         }),
         "熱中症警戒アラート 発表中（本日・明日）東京都", TStatusLine::Kind::Alert,
         "熱中症警戒アラート：東京都（14:00 発表）"},
        {"a special alert tomorrow only", Read([](TWbgtReadings& w) {
             w.alertTomorrow = TWbgtAlertArea::SpecialIssued;
             w.alertTomorrowIssuedAt = Jst(2026, 7, 19, 14, 0);
             w.areaName = QStringLiteral("奄美地方");
         }),
         "熱中症特別警戒アラート 発表中（明日）奄美地方", TStatusLine::Kind::Alert, "（7/19 14:00 発表）"},
        {"a file failed", Read([](TWbgtReadings& w) {
             w.errors = QStringList{QStringLiteral("wbgt_72086_202607.csv: the header is not \"Date,Time,point\"")};
         }),
         "暑さ指数を一部読めませんでした", TStatusLine::Kind::Failure, "wbgt_72086_202607.csv: the header is not"},
        {"an old forecast said in the tooltip", Read([](TWbgtReadings& w) {
             // An outdated forecast is no failure: the line stays empty and its kind stays
             // Information.
             w.staleNotes =
                 QStringList{QStringLiteral("予報は2019/07/20 05:00 発表の古いものしかないため表示していません")};
         }),
         "", TStatusLine::Kind::Information, "2019/07/20 05:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TStatusLine line = WbgtStatusLine(c.wbgt, kNow);
        EXPECT_EQ(line.text, QString::fromUtf8(c.text));
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_TRUE(line.toolTip.contains(QString::fromUtf8(c.toolTipPart))) << line.toolTip.toStdString();
    }
    // Unlike the out-of-season note, which becomes the line's text, this one is given by
    // WbgtSourceNote and leaves the line empty.
    TWbgtReadings notAPoint;
    notAPoint.state = TWbgtReadings::State::NotAPoint;
    notAPoint.note = QStringLiteral("この地点の暑さ指数は提供されていません");
    EXPECT_EQ(WbgtSourceNote(notAPoint), notAPoint.note);
    EXPECT_TRUE(WbgtStatusLine(notAPoint, kNow).text.isEmpty());
    EXPECT_TRUE(WbgtSourceNote(Read([](TWbgtReadings&) {})).isEmpty());
}

} // namespace
