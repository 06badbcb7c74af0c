#include "core/WatchModel.h"

#include "SummerReadings.h"
#include "core/TrayModel.h"
#include "core/WindowModel.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Each watched place by the same rules as the shown one; the news of one
// refresh in one notification naming every place.
TEST(WatchModel, PlacesRisingTogetherBringOneNotificationNamingEach) {
    TWatchHarness watch;
    watch.AlertBand = 6;
    watch.WbgtAlert = 28;
    const QDateTime now = JstAt(QDate(2026, 7, 20), 14, 50);
    // First refresh: mild everywhere (a danger present at start would be news).
    QList<TWatchedPlace> places = {Place("44132", "東京", 26, 24), Place("62078", "大阪", 26, 24)};
    EXPECT_TRUE(watch.Refreshed(places, now).isEmpty());
    ASSERT_EQ(watch.Entries().size(), 2);
    EXPECT_TRUE(watch.Entries()[0].text.startsWith(QStringLiteral("東京 14時 不快指数 ")));
    EXPECT_FALSE(watch.Danger());

    // Both rise: one notification, both places in its title and a line each.
    places = {Place("44132", "東京", 33, 24), Place("62078", "大阪", 26, 29)};
    places[0].today = [] {
        auto today = std::make_shared<TDayHours>();
        today->AddReading(15, 33, 70);
        return today;
    }();
    places[1].wbgt.latest->hour = 15;
    const QList<TNotification> said = watch.Refreshed(places, now.addSecs(3600));
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, QStringLiteral("暑さの知らせ 東京・大阪"));
    const QStringList lines = said[0].body.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << said[0].body.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("東京 15時 不快指数 85.9 暑くてたまらない"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("暑さ指数 厳重警戒 大阪："))) << lines[1].toStdString();
    EXPECT_TRUE(said[0].critical);
    // The same again is no news.
    EXPECT_TRUE(watch.Refreshed(places, now.addSecs(3660)).isEmpty());

    // One place alone keeps its own notification, the place in its title
    // where the area's name does not hold it already.
    places[0].name = QStringLiteral("八王子");
    places[0].wbgt.alertToday = TWbgtAlertArea::Issued;
    places[0].wbgt.areaName = QStringLiteral("東京都");
    places[0].wbgt.alertTodayIssuedAt = JstAt(QDate(2026, 7, 20), 5, 0);
    const QList<TNotification> alone = watch.Refreshed(places, now.addSecs(3720));
    ASSERT_EQ(alone.size(), 1);
    EXPECT_EQ(alone[0].title, QStringLiteral("熱中症警戒アラート 東京都（八王子）"));
}

// One critical place makes the whole notification critical, wherever it
// stands in the list; none, none.
TEST(WatchModel, AMergedNotificationIsCriticalWhenAnyPlaceIs) {
    const TNotification alert{QStringLiteral("熱中症警戒アラート 東京都"), QStringLiteral("本日"), true};
    const TNotification index{QStringLiteral("不快指数（大阪）"), QStringLiteral("81.5"), false};
    EXPECT_TRUE(TWatchModel::Merged({{QStringLiteral("東京"), alert}, {QStringLiteral("大阪"), index}}).critical);
    EXPECT_TRUE(TWatchModel::Merged({{QStringLiteral("大阪"), index}, {QStringLiteral("東京"), alert}}).critical);
    EXPECT_FALSE(TWatchModel::Merged({{QStringLiteral("大阪"), index}, {QStringLiteral("堺"), index}}).critical);
}

// The tray lists every place; the most dangerous one from 警戒 up takes the
// icon when it is more dangerous than the shown place, and the tooltip says which.
TEST(WatchModel, TheMostDangerousPlaceTakesTheIconAndIsNamed) {
    TWatchHarness watch;
    const QDateTime now = JstAt(QDate(2026, 7, 20), 14, 50);
    TWatchedPlace failed = Place("72086", "高松", 26, 24);
    failed.today.reset();
    failed.error = QStringLiteral("HTTP 500");
    watch.Refreshed({Place("44132", "東京", 26, 26), Place("62078", "大阪", 26, 31.2f), failed}, now);
    ASSERT_TRUE(watch.Danger());
    EXPECT_EQ(watch.Danger()->name, QStringLiteral("大阪"));
    EXPECT_EQ(watch.Entries()[2].text, QStringLiteral("高松（更新できませんでした）"));
    EXPECT_FALSE(watch.Entries()[2].index);
    EXPECT_FLOAT_EQ(*watch.Entries()[1].index, 31.2f);
    // A special alert outranks a hotter place without one.
    TWatchHarness ranked;
    TWatchedPlace special = Place("72111", "多度津", 26, 29);
    special.wbgt.alertToday = TWbgtAlertArea::SpecialIssued;
    special.wbgt.alertTodayIssuedAt = JstAt(QDate(2026, 7, 20), 5, 0);
    ranked.Refreshed({Place("62078", "大阪", 26, 31.2f), special}, now);
    ASSERT_TRUE(ranked.Danger());
    EXPECT_EQ(ranked.Danger()->name, QStringLiteral("多度津"));
    EXPECT_EQ(ranked.Danger()->alert, TWbgtAlertArea::SpecialIssued);

    TTrayModel tray;
    TDayHours today;
    today.AddReading(14, 30, 60);
    tray.Refreshed(QStringLiteral("札幌"), today, nullptr, QString());
    TWbgtReadings shown = SummerAfternoon();
    shown.latest->wbgt = 25.5f;
    shown.comingHours.reset();
    tray.WbgtRefreshed(QStringLiteral("札幌"), shown, now);
    tray.Watched(watch.ToolTipLines(), watch.Danger());
    ASSERT_TRUE(tray.Index());
    EXPECT_FLOAT_EQ(*tray.Index(), 31.2f);
    EXPECT_EQ(tray.Color(), WbgtLevelColor(4));
    const QStringList tip = tray.ToolTip().split(u'\n');
    EXPECT_EQ(tip[0], QStringLiteral("最も危険：大阪 暑さ指数 31.2（危険）"));
    EXPECT_TRUE(tip.contains(QStringLiteral("見守り地点")));
    EXPECT_TRUE(tip.last().startsWith(QStringLiteral("高松"))) << tray.ToolTip().toStdString();

    // The shown place more dangerous: it keeps the icon.
    shown.latest->wbgt = 32;
    tray.WbgtRefreshed(QStringLiteral("札幌"), shown, now);
    EXPECT_FLOAT_EQ(*tray.Index(), 32.0f);
    EXPECT_FALSE(tray.ToolTip().startsWith(QStringLiteral("最も危険")));
    // Nothing watched any more.
    tray.Watched(QString(), std::nullopt);
    EXPECT_FALSE(tray.ToolTip().contains(QStringLiteral("見守り地点")));
}

// Two watched places in one area: its alert once, naming both; a key already
// announced (by the shown place) is not said again.
TEST(WatchModel, OneAreasAlertIsAnnouncedOnceNamingThePlacesItConcerns) {
    const QDateTime now = JstAt(QDate(2026, 7, 20), 14, 50);
    const auto alerted = [](const char* station, const char* name) {
        TWatchedPlace place = Place(station, name, 26, 24);
        place.wbgt.alertToday = TWbgtAlertArea::Issued;
        place.wbgt.alertTodayIssuedAt = JstAt(QDate(2026, 7, 20), 5, 0);
        return place;
    };
    const QList<TWatchedPlace> places = {alerted("72111", "多度津"), alerted("72061", "内海")};
    TWatchHarness watch;
    QSet<QString> announced;
    const QList<TNotification> said = watch.Refreshed(places, now, announced);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, QStringLiteral("熱中症警戒アラート 香川県（多度津・内海）"));
    EXPECT_TRUE(said[0].critical);
    EXPECT_EQ(announced.size(), 1);

    TWatchHarness another;
    EXPECT_TRUE(another.Refreshed(places, now, announced).isEmpty());
}

} // namespace
