#include "mainwindow/TrayIcon.h"
#include "widgets/BgrColor.h"

#include "observation/PageReader.h"
#include "observation/WbgtReadings.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TEST(TrayIcon, TheIndexIsDrawnOnItsBandColourAtEverySize) {
    struct Case {
        float index;
        int band;
    };
    for (const Case& c : {Case{86.4f, 7}, Case{46.3f, 0}, Case{57.0f, 1}, Case{62.0f, 2}, Case{67.0f, 3},
                          Case{72.0f, 4}, Case{77.0f, 5}, Case{82.0f, 6}}) {
        const QColor fill = ColorOf(TDisComf::BandColors[c.band]);
        const QIcon icon = TTrayIcon::IndexIcon(c.index, TDisComf::BandColors[c.band]);
        for (int size : {16, 22, 24, 32}) {
            const QImage image = icon.pixmap(size, size).toImage();
            ASSERT_EQ(image.size(), QSize(size, size));
            EXPECT_EQ(image.pixelColor(0, 0), fill) << c.band << " at " << size;
            EXPECT_EQ(image.pixelColor(size - 1, size - 1), fill) << c.band << " at " << size;
            // The number's pixels: clearly darker or lighter than the fill, in the middle.
            int ink = 0;
            for (int y = size / 4; y < size * 3 / 4; ++y)
                for (int x = 0; x < size; ++x)
                    ink += std::abs(image.pixelColor(x, y).lightness() - fill.lightness()) > 80;
            EXPECT_GE(ink, size / 2) << c.band << " at " << size;
        }
    }
}

TEST(TrayIcon, TheNumberIsTheWholePartSoItNeverShowsTheNextBandsEdge) {
    struct Case {
        float index;
        const char* text;
    };
    for (const Case& c : {Case{79.6f, "79"}, Case{84.5f, "84"}, Case{80.0f, "80"}, Case{46.3f, "46"}, Case{-9.1f, "-9"},
                          Case{104.0f, "104"}})
        EXPECT_EQ(TTrayIcon::IndexIconText(c.index), QString::fromLatin1(c.text)) << c.index;
}

// A panel started after the program still gets the icon, with what it says now.
TEST(TrayIcon, ATrayThatAppearsLaterGetsTheIconAndOneThatGoesLosesIt) {
    RecordingTraceSink trace;
    TTrayIcon tray({});
    ASSERT_FALSE(tray.Available()); // offscreen: no tray at start
    TDisComfs today;
    today.AddReading(1, 31.5f, 70.0f);
    tray.Refreshed(QStringLiteral("高松"), today, nullptr, QString());
    tray.TrayAvailable(true);
    ASSERT_TRUE(tray.Available());
    const auto* icon = tray.findChild<QSystemTrayIcon*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->toolTip(), tray.ToolTip());
    tray.TrayAvailable(false);
    EXPECT_FALSE(tray.Available());
    EXPECT_EQ(tray.findChild<QSystemTrayIcon*>(), nullptr);
    EXPECT_EQ(trace.lines.filter(QStringLiteral("the system tray went away")).size(), 1);
}

// What a tooltip shows: Qt reads a text that looks like markup as rich text.
QString ShownText(const QString& toolTip) {
    QTextDocument document;
    if (Qt::mightBeRichText(toolTip))
        document.setHtml(toolTip);
    else
        document.setPlainText(toolTip);
    return document.toPlainText();
}

// A point name or an area name that looks like markup is shown as written, never rendered.
TEST(TrayIcon, TheToolTipShowsNamesAsTheyAreWritten) {
    RecordingTraceSink trace;
    TTrayIcon tray({});
    tray.TrayAvailable(true);
    TDisComfs today;
    today.AddReading(1, 31.5f, 70.0f);
    const QString name = QStringLiteral("<img src=\"/tmp/x.png\"><b>高松</b> & 香川");
    tray.Refreshed(name, today, nullptr, QString());
    const auto* icon = tray.findChild<QSystemTrayIcon*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(ShownText(icon->toolTip()), tray.ToolTip());
    EXPECT_TRUE(tray.ToolTip().startsWith(name));
    // An ordinary tooltip stays as it is.
    tray.Refreshed(QStringLiteral("高松"), today, nullptr, QString());
    EXPECT_EQ(icon->toolTip(), tray.ToolTip());
}

TEST(TrayIcon, TheNeutralIconIsTheProgramsOwn) {
    const QImage image = TTrayIcon::NeutralIcon().pixmap(32, 32).toImage();
    // The icon's pale yellow face.
    EXPECT_EQ(image.pixelColor(16, 4), QColor(0xf0, 0xe6, 0x9b));
}

TEST(TrayIcon, TheToolTipNamesThePointHourIndexFeelingAndYesterday) {
    TDisComfs today, yesterday;
    for (int hour = 1; hour <= 24; ++hour) {
        today.AddReading(hour, hour <= 14 ? std::optional<float>(31.5f) : std::nullopt, 70.0f);
        yesterday.AddReading(hour, 30.0f, 70.0f);
    }
    RecordingTraceSink trace;
    TTrayIcon tray({});
    // 31.5 °C and 70 % give 83.6; yesterday 30.0 °C and 70 % give 81.4.
    tray.Refreshed(QStringLiteral("高松"), today, &yesterday, QStringLiteral("14:50"));
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("高松 14時 不快指数 83.6 暑くて汗が出る（前日 81.4）\n14:50現在"));
    tray.Refreshed(QStringLiteral("高松"), today, nullptr, QString());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("高松 14時 不快指数 83.6 暑くて汗が出る"));
    // Yesterday read, but not its 14 o'clock.
    TDisComfs gap;
    for (int hour = 1; hour <= 24; ++hour)
        gap.AddReading(hour, hour == 14 ? std::nullopt : std::optional<float>(30.0f), 70.0f);
    tray.Refreshed(QStringLiteral("高松"), today, &gap, QString());
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("高松 14時 不快指数 83.6 暑くて汗が出る"));
}

// The window feeds the rule through the tray: a failed refresh in between keeps its state.
TEST(TrayIcon, AFailedRefreshKeepsTheAlertState) {
    TDisComfs mild, hot;
    for (int hour = 1; hour <= 24; ++hour) {
        mild.AddReading(hour, 25.0f, 60.0f); // 73.1, band 4
        hot.AddReading(hour, 32.0f, 75.0f);  // 85.4, band 7
    }
    RecordingTraceSink trace;
    TTrayIcon tray({});
    tray.Refreshed(QStringLiteral("高松"), mild, nullptr, QString());
    tray.RefreshFailed();
    EXPECT_EQ(tray.ToolTip(), QStringLiteral("不快指数表示システム（更新できませんでした）"));
    // Primed and below the band: the next hot hour is a rise.
    EXPECT_TRUE(tray.Alert.Update(TDisComf::Band(hot.Items(0)->GetDiscomfortIndex()), 2));
}

} // namespace

namespace {

// What the tray says of the index and the lines notifications leave in the log.
TEST(TrayIcon, TheToolTipGivesTheLatestIndexAndEachNotificationIsLogged) {
    RecordingTraceSink trace;
    TTrayIcon tray({});
    QSignalSpy alerted(&tray, &TTrayIcon::Alerted);
    TWbgtReadings wbgt;
    wbgt.state = TWbgtReadings::State::Read;
    wbgt.day = QDate(2026, 7, 20);
    wbgt.latest = TWbgtValue{wbgt.day, 14, 27.5f};
    wbgt.comingHours = TWbgtValue{wbgt.day, 15, 28.4f};
    wbgt.alertToday = TWbgtAlertArea::SpecialIssued;
    wbgt.alertTodayIssuedAt = QDateTime(wbgt.day, QTime(5, 0), Qt::OffsetFromUTC, 9 * 3600);
    wbgt.areaName = QStringLiteral("香川県");
    tray.WbgtRefreshed(QStringLiteral("高松"), wbgt);
    EXPECT_TRUE(tray.ToolTip().endsWith(QStringLiteral("\n暑さ指数 27.5（警戒）　14時")))
        << tray.ToolTip().toStdString();
    EXPECT_EQ(
        trace.lines.filter(QStringLiteral("TTrayIcon: 通知 ")),
        QStringList({QStringLiteral("情報　　|TTrayIcon: 通知 暑さ指数：高松 15時（予報） 暑さ指数 28.4（厳重警戒）"),
                     QStringLiteral(
                         "情報　　|TTrayIcon: 通知 熱中症警戒アラート：熱中症特別警戒アラート 発表中（本日）香川県")}));
    EXPECT_EQ(alerted.size(), 2);
    // The same answer again is no news; nor is today's flag when the evening
    // issue brings tomorrow's (none here).
    tray.WbgtRefreshed(QStringLiteral("高松"), wbgt);
    wbgt.alertTomorrowIssuedAt = wbgt.alertTodayIssuedAt.addSecs(12 * 3600);
    tray.WbgtRefreshed(QStringLiteral("高松"), wbgt);
    EXPECT_EQ(alerted.size(), 2);
    // A forecast reaching the alert value three hours ahead is news on its own.
    TTrayIcon ahead({});
    QSignalSpy aheadAlerted(&ahead, &TTrayIcon::Alerted);
    wbgt.latest = TWbgtValue{wbgt.day, 14, 26.0f};
    wbgt.comingHours = TWbgtValue{wbgt.day, 17, 29.0f};
    wbgt.alertToday = TWbgtAlertArea::None;
    ahead.WbgtRefreshed(QStringLiteral("高松"), wbgt);
    ASSERT_EQ(aheadAlerted.size(), 1);
    EXPECT_EQ(aheadAlerted[0][0].toString(), QStringLiteral("高松 17時（予報） 暑さ指数 29.0（厳重警戒）"));
    // Out of season the line goes.
    wbgt.state = TWbgtReadings::State::OutOfSeason;
    tray.WbgtRefreshed(QStringLiteral("高松"), wbgt);
    EXPECT_FALSE(tray.ToolTip().contains(QStringLiteral("暑さ指数")));
}

} // namespace
