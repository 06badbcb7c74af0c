#include "mainwindow/TrayIcon.h"
#include "widgets/BgrColor.h"

#include "core/WindowModel.h"
#include "observation/DayHours.h"
#include "observation/WbgtReadings.h"
#include "support/TestSupport.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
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

// The heat-stress index is a disc, so the two scales are told apart; an area
// alert frames either in its purple, a special alert in the darker one.
TEST(TrayIcon, TheScaleIsItsShapeAndAnAlertItsFrame) {
    const quint32 warning = WbgtLevelColor(2);
    struct Case {
        bool heatStress;
        int alert;
        std::optional<quint32> corner; // none: transparent
    };
    for (const Case& c : {Case{true, 0, std::nullopt}, Case{true, TWbgtAlertArea::Issued, kAlertColor},
                          Case{false, TWbgtAlertArea::SpecialIssued, kSpecialAlertColor}}) {
        const QImage image = TTrayIcon::IndexIcon(26.4f, warning, c.heatStress, c.alert).pixmap(32, 32).toImage();
        if (c.corner)
            EXPECT_EQ(image.pixelColor(0, 0), ColorOf(*c.corner)) << c.alert;
        else
            EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        // The middle of the left edge inside any frame is the level's colour.
        EXPECT_EQ(image.pixelColor(c.alert == TWbgtAlertArea::SpecialIssued ? 6 : 5, 16), ColorOf(warning)) << c.alert;
    }
}

// A panel started after the program still gets the icon, with what it says now.
TEST(TrayIcon, ATrayThatAppearsLaterGetsTheIconAndOneThatGoesLosesIt) {
    RecordingTraceSink trace;
    TTrayIcon tray({});
    ASSERT_FALSE(tray.Available()); // offscreen: no tray at start
    TDayHours today;
    today.AddReading(1, 31.5f, 70.0f);
    TTrayModel model;
    model.Refreshed(QStringLiteral("高松"), today, nullptr, QString());
    tray.Show(model);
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
    TDayHours today;
    today.AddReading(1, 31.5f, 70.0f);
    const QString name = QStringLiteral("<img src=\"/tmp/x.png\"><b>高松</b> & 香川");
    TTrayModel model;
    model.Refreshed(name, today, nullptr, QString());
    tray.Show(model);
    const auto* icon = tray.findChild<QSystemTrayIcon*>();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(ShownText(icon->toolTip()), tray.ToolTip());
    EXPECT_TRUE(tray.ToolTip().startsWith(name));
    // An ordinary tooltip stays as it is.
    model.Refreshed(QStringLiteral("高松"), today, nullptr, QString());
    tray.Show(model);
    EXPECT_EQ(icon->toolTip(), tray.ToolTip());
}

TEST(TrayIcon, TheNeutralIconIsTheProgramsOwn) {
    const QImage image = TTrayIcon::NeutralIcon().pixmap(32, 32).toImage();
    // The icon's pale yellow face.
    EXPECT_EQ(image.pixelColor(16, 4), QColor(0xf0, 0xe6, 0x9b));
}

} // namespace

namespace {

// Each notification leaves its line in the log and is said to listeners.
TEST(TrayIcon, EachNotificationIsLogged) {
    RecordingTraceSink trace;
    TTrayIcon tray({});
    QSignalSpy alerted(&tray, &TTrayIcon::Alerted);
    tray.Notify({QStringLiteral("暑さ指数"), QStringLiteral("高松 15時（予報） 暑さ指数 28.4（厳重警戒）")});
    tray.Notify({QStringLiteral("不快指数 83.6 暑くて汗が出る 高松"), QStringLiteral("14時の値。"), false, QString(),
                 QStringLiteral("高松 14時 不快指数 83.6 暑くて汗が出る")});
    EXPECT_EQ(
        trace.lines.filter(QStringLiteral("TTrayIcon: 通知 ")),
        QStringList({QStringLiteral("情報　　|TTrayIcon: 通知 暑さ指数：高松 15時（予報） 暑さ指数 28.4（厳重警戒）"),
                     QStringLiteral("情報　　|TTrayIcon: 通知 高松 14時 不快指数 83.6 暑くて汗が出る")}));
    EXPECT_EQ(alerted.size(), 2);
}

// The icon shows the model's number on its colour, and the program's own icon without one.
TEST(TrayIcon, TheIconFollowsTheModel) {
    TTrayIcon tray({});
    TTrayModel model;
    TDayHours today;
    today.AddReading(1, 31.5f, 70.0f);
    model.Refreshed(QStringLiteral("高松"), today, nullptr, QString());
    tray.Show(model);
    EXPECT_EQ(tray.Icon().pixmap(16, 16).toImage().pixelColor(0, 0), ColorOf(model.Color()));
    EXPECT_EQ(tray.ToolTip(), model.ToolTip());
    model.RefreshFailed();
    tray.Show(model);
    EXPECT_EQ(tray.Icon().pixmap(32, 32).toImage(), TTrayIcon::NeutralIcon().pixmap(32, 32).toImage());
}

// Without a notification service the tray's balloons take turns: the alert
// that came second is never overwritten by the third.
TEST(TrayIcon, BalloonsWaitTheirTurnInsteadOfOverwritingEachOther) {
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", "/nonexistent-runtime");
    RecordingTraceSink trace;
    TTrayIcon tray({});
    tray.TrayAvailable(true);
    for (const char* title : {"暑さ指数 厳重警戒 高松", "熱中症警戒アラート 香川県", "不快指数"})
        tray.Notify({QString::fromUtf8(title), QStringLiteral("本日 発表中。"), true});
    // The fallbacks run from the event loop: the first is shown, two wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tray.WaitingBalloons() == 2; }, 2000));
}

} // namespace

// The watched places lead the menu, above its own actions; a refresh that
// changes none of them draws nothing again, a change replaces them.
TEST(TrayIcon, TheWatchedPlacesLeadTheMenuAndAreRedrawnOnlyWhenChanged) {
    QAction quit(QStringLiteral("終了"));
    TTrayIcon tray({&quit});
    QList<TWatchEntry> places = {{QStringLiteral("62078"), QStringLiteral("大阪 14時"), 81.2f, 0x0000FF},
                                 {QStringLiteral("44132"), QStringLiteral("東京"), std::nullopt, 0}};
    tray.ShowPlaces(places);
    QList<QAction*> actions = tray.Menu()->actions();
    ASSERT_EQ(actions.size(), 4); // two places, a separator, 終了
    EXPECT_EQ(actions[0]->objectName(), QStringLiteral("Place_62078"));
    EXPECT_FALSE(actions[0]->icon().isNull());
    EXPECT_TRUE(actions[1]->icon().isNull());
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3], &quit);
    QSignalSpy chosen(&tray, &TTrayIcon::PlaceChosen);
    actions[1]->trigger();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen[0][0].toString(), QStringLiteral("44132"));

    const QPointer<QAction> osaka = actions[0];
    tray.ShowPlaces(places);
    EXPECT_FALSE(osaka.isNull()); // not made again
    EXPECT_EQ(tray.Menu()->actions(), actions);
    places[0].text = QStringLiteral("大阪 15時");
    tray.ShowPlaces(places);
    EXPECT_EQ(tray.Menu()->actions()[0]->text(), QStringLiteral("大阪 15時"));
    tray.ShowPlaces({});
    EXPECT_EQ(tray.Menu()->actions(), QList<QAction*>({&quit}));
}
