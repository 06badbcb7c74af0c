#include "core/Core.h"

#include "core/ActivityRules.h"

#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/IniFile.h"
#include "platform/ScopeGuard.h"
#include "points/PointCatalogue.h"
#include "support/AmedasService.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

// The core with home 高松 (香川県) and 東京 watched, against a loopback
// service on a July afternoon.
class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        TClock::SetForTesting([] { return Jst(2026, 7, 20, 14, 55); });
        for (const char* table : TDM1::TableFiles)
            QFile::copy(QStringLiteral(SULTRIX_DATA_DIR "/") + QLatin1String(table),
                        folder.filePath(QLatin1String(table)));
        IniFile settings(folder.filePath(QStringLiteral("Sultrix.ini")));
        settings.WriteString("URL", "Source", "amedas");
        settings.WriteString("URL", "AmedasBase", service.Base());
        settings.WriteString("WBGT", "Base", service.WbgtBase());
        settings.WriteString("Watch", "Points", "44132");
        core = std::make_unique<TCore>();
        QObject::connect(core.get(), &TCore::WindowChanged, [this] {
            const TWindowModel& shown = core->WindowModel();
            painted.append({shown.Header(), shown.Danger().text + u'|' + shown.WbgtLine().text});
        });
    }
    void TearDown() override {
        core.reset();
        TClock::SetForTesting(nullptr);
    }

    // The one watched place has answered.
    bool WatchedPlaceRead() {
        return QTest::qWaitFor(
            [this] { return int(core->ListedPlaces().size()) == 1 && core->ListedPlaces()[0]->HasDays(); });
    }
    // Each notification's title, as the core says it.
    void RecordTitles(QStringList& titles) {
        QObject::connect(core.get(), &TCore::Notify,
                         [&titles](const TNotification& notification) { titles.append(notification.title); });
    }

    bool Settled(int ms = 10'000) {
        return QTest::qWaitFor([this] { return !core->RefreshRunning() && !core->Reading(); }, ms);
    }

    TemporaryProgramFolder folder;
    AmedasService service;
    std::unique_ptr<TCore> core;
    // Every window the core asked to paint: the header and the heat danger.
    QList<std::pair<QString, QString>> painted;
};

// Home's alert area is stored beside the point: a start with nothing watched
// shows its alert without reading the catalogue, and one stored wrong is not
// trusted over it.
TEST(CoreHome, HomesAlertAreaComesFromTheSettingsWithoutTheCatalogue) {
    TClock::SetForTesting([] { return Jst(2026, 7, 20, 14, 55); });
    const ScopeGuard restore([] { TClock::SetForTesting(nullptr); });
    TemporaryProgramFolder folder;
    for (const QString& table :
         {QStringLiteral("tblAreaMst.xml"), QStringLiteral("tblPrefMst.xml"), QStringLiteral("tblPointMst.xml")})
        QFile::copy(QStringLiteral(SULTRIX_DATA_DIR "/") + table, folder.filePath(table));
    AmedasService service;
    for (const char* stored : {"72086:72/0", "none"}) {
        SCOPED_TRACE(stored);
        IniFile settings(folder.filePath(QStringLiteral("Sultrix.ini")));
        settings.WriteString("URL", "Source", "amedas");
        settings.WriteString("URL", "AmedasBase", service.Base());
        settings.WriteString("URL", "AlertArea", stored);
        settings.WriteString("WBGT", "Base", service.WbgtBase());
        TCore core;
        core.Start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !core.RefreshRunning(); }, 10'000));
        EXPECT_TRUE(core.WindowModel().Danger().text.contains(QStringLiteral("香川県")))
            << core.WindowModel().Danger().text.toStdString();
        EXPECT_EQ(core.LoadedCatalogue() != nullptr, std::string(stored) == "none");
    }
}

TEST_F(CoreTest, SwitchingPlacesUnderASlowMinistryNeverShowsOnePlacesDangerUnderAnothersName) {
    core->Start();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(WatchedPlaceRead());
    ASSERT_TRUE(core->WindowModel().Danger().text.contains(QStringLiteral("香川県")))
        << core->WindowModel().Danger().text.toStdString();
    service.SetWbgtDelay(1500);
    painted.clear();

    // 東京 is watched: shown at once with its own data, never 香川県's.
    core->ShowPlace(QStringLiteral("44132"));
    ASSERT_FALSE(painted.isEmpty());
    EXPECT_EQ(painted.first().first, QStringLiteral("2026/7/20 東京 不快指数"));
    EXPECT_TRUE(core->WindowModel().Grid().Rows()[13].todayIndex.has_value());
    const QString ownLines = core->TrayModel().ToolTip().section(QStringLiteral("見守り地点"), 0, 0);
    EXPECT_TRUE(ownLines.contains(QStringLiteral("東京 14時 不快指数"))) << ownLines.toStdString();
    EXPECT_FALSE(ownLines.contains(QStringLiteral("高松 14時"))) << ownLines.toStdString();
    // 多度津 is not: loading, until its own answers come, under the day the
    // service spoke of, whatever the machine's clock says.
    TClock::SetForTesting([] { return Jst(2026, 7, 21, 9, 0); });
    core->ShowPlace(QStringLiteral("72111"));
    EXPECT_EQ(painted.last().first, QStringLiteral("2026/7/20 多度津 不快指数"));
    EXPECT_EQ(core->WindowModel().Danger().text, QStringLiteral("読み込み中"));
    EXPECT_FALSE(core->WindowModel().Grid().Rows()[13].todayIndex.has_value());
    ASSERT_TRUE(Settled(20'000));
    for (const auto& [header, danger] : painted) {
        if (header.contains(QStringLiteral("東京"))) {
            EXPECT_FALSE(danger.contains(QStringLiteral("香川県"))) << danger.toStdString();
        }
    }
    // The ministry's answer for the place shown came, late as it was.
    EXPECT_TRUE(core->WindowModel().Danger().text.contains(QStringLiteral("暑さ指数")))
        << core->WindowModel().Danger().text.toStdString();
    EXPECT_EQ(core->ShownStation(), QStringLiteral("72111"));
    // Home stays the settings' point, watched meanwhile.
    EXPECT_EQ(core->Settings()->PointName, QStringLiteral("高松"));
    ASSERT_EQ(int(core->ListedPlaces().size()), 2);
    EXPECT_EQ(core->PlaceEntries().size(), 2);
    EXPECT_TRUE(core->PlaceEntries().at(1).home || core->PlaceEntries().at(0).home);
}

TEST_F(CoreTest, EachAlertIssueIsAskedOncePerRefreshWhateverThePlaces) {
    IniFile(folder.filePath(QStringLiteral("Sultrix.ini"))).WriteString("Watch", "Points", "44132,72111");
    core = std::make_unique<TCore>();
    service.SetWbgtDelay(300);
    core->Start();
    ASSERT_TRUE(Settled(20'000));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return int(core->ListedPlaces().size()) == 2 && core->ListedPlaces()[1]->HasDays(); }));
    std::vector<std::string> issues;
    for (const std::string& file : service.WbgtRequests())
        if (file.starts_with("alert/"))
            issues.push_back(file);
    std::vector<std::string> once = issues;
    std::sort(once.begin(), once.end());
    once.erase(std::unique(once.begin(), once.end()), once.end());
    EXPECT_FALSE(issues.empty());
    EXPECT_EQ(issues.size(), once.size());
}

TEST_F(CoreTest, ChangingTheWatchedListKeepsThePlacesThatStayAndReadsTheNewOnesAtOnce) {
    core->Start();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(WatchedPlaceRead());
    const TIniFileData before = *core->Settings();
    core->Settings()->WatchedStations = {QStringLiteral("44132"), QStringLiteral("72111")};
    core->ChoicesChanged(before);
    // 東京 stays with what it holds; the tray lists it meanwhile.
    ASSERT_EQ(core->PlaceEntries().size(), 2);
    EXPECT_TRUE(core->PlaceEntries().at(0).index.has_value());
    EXPECT_TRUE(core->Reading());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !core->Reading() && core->ListedPlaces()[1]->HasDays(); }));
    EXPECT_TRUE(core->PlaceEntries().at(1).index.has_value());
}

// A band lowered in the settings window speaks at once of the hours already
// above it, home's and each watched place's, once.
// Every place's news of the new rules comes in one notice, the shown place first.
TEST_F(CoreTest, ALoweredBandIsJudgedOnOkWithoutWaitingForTheNextRefresh) {
    QList<TNotification> said;
    QObject::connect(core.get(), &TCore::Notify,
                     [&said](const TNotification& notification) { said.append(notification); });
    core->Start();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(WatchedPlaceRead());
    said.clear();
    const TIniFileData before = *core->Settings();
    core->Settings()->AlertBand = 1;
    core->ChoicesChanged(before);
    ASSERT_EQ(said.size(), 1);
    EXPECT_EQ(said[0].title, QStringLiteral("暑さの知らせ 高松・東京"));
    const QStringList lines = said[0].body.split(u'\n');
    ASSERT_EQ(lines.filter(QRegularExpression(QStringLiteral("^(高松|東京) .*不快指数"))).size(), 2)
        << said[0].body.toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("不快指数")).first().startsWith(QStringLiteral("高松")));
    QStringList titles;
    RecordTitles(titles);
    core->ChoicesChanged(*core->Settings());
    EXPECT_TRUE(titles.isEmpty()) << titles.join(u'|').toStdString();
}

// An area's alert concerns home and a watched place in it alike: it is
// announced once, whichever of them brings it first, naming its area.
TEST_F(CoreTest, AnAreasAlertIsAnnouncedOnceForTheShownAndAWatchedPlaceInIt) {
    IniFile(folder.filePath(QStringLiteral("Sultrix.ini"))).WriteString("Watch", "Points", "72111");
    core = std::make_unique<TCore>();
    QStringList titles;
    RecordTitles(titles);
    core->Start();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(WatchedPlaceRead());
    ASSERT_TRUE(core->WindowModel().Danger().text.contains(QStringLiteral("熱中症警戒アラート")));
    EXPECT_EQ(titles.filter(QStringLiteral("熱中症警戒アラート 香川県")).size(), 1) << titles.join(u'|').toStdString();
    // It names the user's places in the area, the shown one first.
    EXPECT_EQ(titles.filter(QStringLiteral("熱中症警戒アラート 香川県（高松・多度津）")).size(), 1)
        << titles.join(u'|').toStdString();

    // Watched alone, a place's alert is announced too.
    IniFile(folder.filePath(QStringLiteral("Sultrix.ini"))).WriteString("URL", "URL", "44132.html");
    core = std::make_unique<TCore>();
    titles.clear();
    RecordTitles(titles);
    core->Start();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !titles.filter(QStringLiteral("香川県")).isEmpty(); }, 5000))
        << titles.join(u'|').toStdString();
    EXPECT_EQ(titles.filter(QStringLiteral("熱中症警戒アラート 香川県（多度津）")).size(), 1)
        << titles.join(u'|').toStdString();
}

// One watched place hangs: the shown place and the other watched place are
// read and shown all the same, the tray listing the other long before the
// hung place is given up.
TEST_F(CoreTest, AWatchedPlaceThatHangsHoldsBackNeitherTheShownPlaceNorAnother) {
    service.HangStation("62078");
    IniFile(folder.filePath(QStringLiteral("Sultrix.ini"))).WriteString("Watch", "Points", "62078,44132");
    core = std::make_unique<TCore>();
    core->Start();
    const auto tokyoShown = [this] {
        const QList<TWatchEntry> entries = core->PlaceEntries();
        return entries.size() == 2 && entries[1].index.has_value();
    };
    ASSERT_TRUE(QTest::qWaitFor(tokyoShown, 5000));
    EXPECT_TRUE(core->Reading());
    EXPECT_FALSE(core->PlaceEntries()[0].index.has_value());
    EXPECT_TRUE(core->TrayModel().ToolTip().contains(QStringLiteral("東京 14時 不快指数")));
    EXPECT_TRUE(core->WindowModel().Grid().Rows()[13].todayIndex.has_value());
}

// A place that cannot be read, shown for a while: home is watched and read
// meanwhile, and back home its days are shown again though the service's
// time has not moved.
TEST_F(CoreTest, BackHomeFromAPlaceThatFailedShowsHomesDaysAgain) {
    service.HangStation("62078");
    core->Http().Timeouts = {300, 5000, 60'000};
    core->Start();
    ASSERT_TRUE(Settled());
    core->ShowPlace(QStringLiteral("62078"));
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(core->WindowModel().Notice().text.startsWith(QStringLiteral("更新できませんでした")));
    EXPECT_TRUE(core->WindowModel().Danger().text.isEmpty());
    // Home is read all the same, at the service's last time.
    ASSERT_TRUE(QTest::qWaitFor([this] {
        const QList<TWatchEntry> entries = core->PlaceEntries();
        return !entries.isEmpty() && entries[0].home && entries[0].index.has_value();
    }));

    core->ShowPlace(QStringLiteral("72086"));
    EXPECT_TRUE(core->WindowModel().Grid().Rows()[13].todayIndex.has_value());
    ASSERT_TRUE(Settled());
    EXPECT_EQ(core->WindowModel().Header(), QStringLiteral("2026/7/20 高松 不快指数"));
    EXPECT_TRUE(core->WindowModel().Grid().Rows()[13].todayIndex.has_value());
    EXPECT_TRUE(core->TrayModel().Index().has_value());

    // Back and forth before anything of home was read again: home is shown
    // at once with what it holds.
    core->ShowPlace(QStringLiteral("62078"));
    core->ShowPlace(QStringLiteral("72086"));
    EXPECT_TRUE(core->WindowModel().Grid().Rows()[13].todayIndex.has_value());
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(core->WindowModel().Grid().Rows()[13].todayIndex.has_value());
}

// Switching between places already read shows each whole at once, from
// what it holds: no observation block and no heat-stress file is asked again,
// and every row is the shown place's own.
TEST_F(CoreTest, SwitchingToAPlaceAlreadyReadAsksForNothingAndShowsItsOwnRows) {
    for (const QString& watched : {QStringLiteral("44132"), QStringLiteral("44132,62078,14163,72111,51106")}) {
        SCOPED_TRACE(watched.toStdString());
        IniFile(folder.filePath(QStringLiteral("Sultrix.ini"))).WriteString("Watch", "Points", watched);
        core = std::make_unique<TCore>();
        core->Start();
        const QStringList stations = watched.split(u',');
        ASSERT_TRUE(Settled(20'000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto listed = core->ListedPlaces();
                return int(listed.size()) == stations.size() &&
                       std::all_of(listed.begin(), listed.end(), [](const TPlace* place) { return place->HasDays(); });
            },
            20'000));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !core->Reading(); }, 20'000));
        const TPlace* home = core->FindPlace(QStringLiteral("72086"));
        ASSERT_NE(home->Window.Grid().Rows()[13].todayIndex,
                  core->FindPlace(stations[0])->Window.Grid().Rows()[13].todayIndex);
        service.TakeRequests();
        const size_t wbgtAsked = service.WbgtRequests().size();
        // Each watched place shown and home again, through the list twice.
        QStringList switches;
        for (int round = 0; round < 2; ++round)
            for (const QString& station : stations)
                switches << station << QStringLiteral("72086");
        for (const QString& station : switches) {
            SCOPED_TRACE(station.toStdString());
            core->ShowPlace(station);
            const TPlace* shown = core->ShownPlace();
            ASSERT_EQ(shown->Station(), station);
            EXPECT_EQ(core->WindowModel().Grid().Rows(), shown->Window.Grid().Rows());
            EXPECT_EQ(core->TrayModel().PlaceIndex(), shown->Tray.PlaceIndex());
            // Every other place is listed with its own number.
            const QList<TWatchEntry> entries = core->PlaceEntries();
            const QList<TPlace*> listed = core->ListedPlaces();
            ASSERT_EQ(entries.size(), stations.size());
            ASSERT_EQ(listed.size(), stations.size());
            for (qsizetype i = 0; i < entries.size(); ++i) {
                EXPECT_NE(listed[i], shown);
                EXPECT_EQ(entries[i].index, listed[i]->Tray.PlaceIndex());
            }
            EXPECT_FALSE(core->RefreshRunning());
        }
        QTest::qWait(300);
        EXPECT_EQ(service.TakeRequests(), std::vector<std::string>());
        EXPECT_EQ(service.WbgtRequests().size(), wbgtAsked);
    }
}

// The heat-stress files and alert issues are read whether or not the
// observation service answers: the area's alert reaches the window and the
// tray while every observation file fails.
TEST_F(CoreTest, TheAreasAlertReachesTheWindowWhileTheObservationServiceFails) {
    service.FailObservations(503);
    QStringList titles;
    RecordTitles(titles);
    core->Start();
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(core->WindowModel().Notice().text.startsWith(QStringLiteral("更新できませんでした")));
    EXPECT_TRUE(core->WindowModel().Danger().text.contains(QStringLiteral("熱中症警戒アラート")))
        << core->WindowModel().Danger().text.toStdString();
    EXPECT_EQ(titles.filter(QStringLiteral("熱中症警戒アラート 香川県")).size(), 1) << titles.join(u'|').toStdString();
    // The watched place's alert files were asked for too.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !core->Reading(); }));
    EXPECT_EQ(core->FindPlace(QStringLiteral("44132"))->Wbgt().state, TWbgtReadings::State::Read);
}

// Yesterday's blocks late: today and the heat-stress line are shown as soon
// as they are in, yesterday filled in when it comes.
TEST_F(CoreTest, ASlowYesterdayHoldsBackNeitherTodayNorTheHeatStressLineNorAWatchedPlace) {
    service.SlowFiles("point/72086/20260719", 3000);
    QElapsedTimer clock;
    clock.start();
    core->Start();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const TWindowModel& shown = core->WindowModel();
            return shown.Grid().Rows()[13].todayIndex && shown.Danger().text.contains(QStringLiteral("暑さ指数"));
        },
        2500));
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_FALSE(core->WindowModel().Grid().Rows()[13].yesterdayIndex.has_value());
    // Yesterday's blocks hold only a few of the host's connections: the watched place is read meanwhile.
    ASSERT_TRUE(WatchedPlaceRead());
    EXPECT_LT(clock.elapsed(), 2500);
    EXPECT_FALSE(core->WindowModel().Grid().Rows()[13].yesterdayIndex.has_value());
    EXPECT_EQ(core->WindowModel().Header(), QStringLiteral("2026/7/20 高松 不快指数"));
    // Two at a time, 3 s each: eight blocks take about 12 s.
    ASSERT_TRUE(Settled(20'000));
    EXPECT_TRUE(core->WindowModel().Grid().Rows()[13].yesterdayIndex.has_value())
        << core->ShownPlace()->Days().message.toStdString();
}

// A new home chosen in the point dialog keeps the user's rules, and so does
// every place made afterwards; a settings change that only turns the
// heat-stress index off clears it without reading the days anew.
TEST_F(CoreTest, ANewHomeKeepsTheRulesAndTurningTheHeatStressIndexOffIsNoSourceChange) {
    core->Settings()->AlertBand = 3;
    core->Settings()->WbgtAlertFollowsActivity = false;
    core->Settings()->WbgtAlert = 25;
    core->Start();
    ASSERT_TRUE(Settled());
    TIniFileData before = *core->Settings();
    before.AlertBand = TIniFileData::DefaultAlertBand;
    before.WbgtAlert = TIniFileData::DefaultWbgtAlert;
    core->ChoicesChanged(before);
    const QString previousHome = core->HomeStation();
    core->Settings()->PointURL = QStringLiteral("72111.html");
    core->Settings()->PointName = QStringLiteral("多度津");
    core->HomeChanged(previousHome);
    ASSERT_EQ(core->ShownStation(), QStringLiteral("72111"));
    EXPECT_EQ(core->TrayModel().Alert.AlertBand, 3);
    EXPECT_EQ(core->TrayModel().WbgtAlert.AlertValue, 25.0f);
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !core->Reading(); }));

    service.TakeRequests();
    before = *core->Settings();
    core->Settings()->WbgtEnabled = false;
    core->ChoicesChanged(before);
    EXPECT_TRUE(core->WindowModel().Grid().Rows()[13].todayIndex.has_value());
    EXPECT_FALSE(core->WindowModel().WbgtColumnShown());
    EXPECT_TRUE(core->WindowModel().Danger().text.isEmpty()) << core->WindowModel().Danger().text.toStdString();
    QTest::qWait(200);
    EXPECT_EQ(service.TakeRequests(), std::vector<std::string>());
}

// Another observation source: every place's days load anew, while its
// heat-stress line stays as read (nothing of the ministry's is asked again)
// and its rules announce nothing again.
TEST_F(CoreTest, AnotherSourceReadsTheDaysAnewAndKeepsTheHeatStressIndex) {
    QStringList titles;
    RecordTitles(titles);
    core->Start();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(WatchedPlaceRead());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !core->Reading(); }));
    QTest::qWait(50);
    titles.clear();
    std::map<QString, QString> dangers;
    for (TPlace* place : {core->ShownPlace(), core->ListedPlaces().at(0)})
        dangers[place->Station()] = place->Window.Danger().text;
    const size_t wbgtAsked = service.WbgtRequests().size();
    const TIniFileData before = *core->Settings();
    // The same service written without its last slash: another base all the same.
    core->Settings()->AmedasBase = service.Base().chopped(1);
    core->ChoicesChanged(before);
    for (const auto& [station, danger] : dangers) {
        SCOPED_TRACE(station.toStdString());
        const TPlace* place = core->FindPlace(station);
        ASSERT_NE(place, nullptr);
        EXPECT_FALSE(place->HasDays());
        EXPECT_TRUE(place->ReadingDays());
        EXPECT_FALSE(danger.isEmpty());
        EXPECT_EQ(place->Window.Danger().text, danger);
    }
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !core->Reading(); }));
    EXPECT_TRUE(core->ShownPlace()->HasDays());
    EXPECT_EQ(service.WbgtRequests().size(), wbgtAsked);
    EXPECT_TRUE(titles.isEmpty()) << titles.join(u'|').toStdString();
}

} // namespace

namespace {

// A start on the same day as the last one, with its finished blocks kept.
TEST_F(CoreTest, ASecondStartAsksForNoFinishedBlockAndAStartWithTheServiceDownShowsTheKeptHours) {
    core->Start();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(WatchedPlaceRead());
    core.reset();
    service.TakeRequests();

    core = std::make_unique<TCore>();
    core->Start();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(WatchedPlaceRead());
    std::vector<std::string> blocks;
    for (const std::string& request : service.TakeRequests())
        if (request.starts_with("point/"))
            blocks.push_back(request);
    std::sort(blocks.begin(), blocks.end());
    // Home's and the watched place's block still open at 14:50, nothing else.
    EXPECT_EQ(blocks, (std::vector<std::string>{"point/44132/20260720_12.json", "point/72086/20260720_12.json"}));
    EXPECT_EQ(core->WindowModel().Notice().text, QString());
    core.reset();

    service.FailObservations(503);
    core = std::make_unique<TCore>();
    core->Start();
    ASSERT_TRUE(Settled());
    const TWindowModel& shown = core->WindowModel();
    EXPECT_EQ(shown.Notice().text, QStringLiteral("11:00 までのデータ（更新できません）"));
    EXPECT_TRUE(shown.Notice().toolTip.contains(QStringLiteral("503"))) << shown.Notice().toolTip.toStdString();
    EXPECT_EQ(shown.Header(), QStringLiteral("2026/7/20 高松 不快指数"));
    EXPECT_TRUE(shown.Grid().Rows()[10].todayIndex.has_value());
    EXPECT_FALSE(shown.Grid().Rows()[11].todayIndex.has_value());
    EXPECT_TRUE(shown.Grid().Rows()[23].yesterdayIndex.has_value());
    // Not current: the source line gives no time, and the tray says it could not update.
    EXPECT_FALSE(shown.Source().contains(QStringLiteral("現在"))) << shown.Source().toStdString();
    EXPECT_TRUE(core->TrayModel().ShowsFailure());
}

} // namespace

namespace {

// 高松's July estimates made by hand: seven days at 22 before a 27 today.
std::string CoolWeekThenAHotDay() {
    std::string csv = "Date,Time,72086\r\n";
    for (int day = 13; day <= 19; ++day)
        for (int hour = 1; hour <= 24; ++hour)
            csv += "2026/7/" + std::to_string(day) + "," + std::to_string(hour) + ":00," +
                   (hour >= 11 && hour <= 15 ? "22.0" : "18.0") + "\r\n";
    for (int hour = 1; hour <= 14; ++hour)
        csv += "2026/7/20," + std::to_string(hour) + ":00," + (hour == 14 ? "27.0" : "23.0") + "\r\n";
    return csv;
}

TEST_F(CoreTest, ASuddenlyHotDayIsNotifiedOnceAcrossRefreshesAndRestartsAndSaidInTheWindow) {
    service.ReplaceWbgt("est15WG/dl/wbgt_72086_202607.csv", 200, CoolWeekThenAHotDay());
    QStringList titles;
    RecordTitles(titles);
    core->Start();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles.contains(QStringLiteral("急な暑さ 高松")); }, 5000))
        << titles.join(u'|').toStdString();
    EXPECT_TRUE(core->WindowModel().WbgtLine().text.contains(QStringLiteral("暑さに慣れていない体に急な暑さ（本日）")))
        << core->WindowModel().WbgtLine().text.toStdString();
    EXPECT_TRUE(
        core->WindowModel().WbgtLine().toolTip.contains(QStringLiteral("過去7日で暑さ指数25以上の日はありません。")))
        << core->WindowModel().WbgtLine().toolTip.toStdString();
    // The estimates held served: no week was read for it.
    EXPECT_FALSE(core->ShownPlace()->Week());

    core->RefreshNow();
    ASSERT_TRUE(Settled());
    core.reset();
    core = std::make_unique<TCore>();
    RecordTitles(titles);
    core->Start();
    ASSERT_TRUE(Settled());
    QTest::qWait(200);
    EXPECT_EQ(titles.count(QStringLiteral("急な暑さ 高松")), 1) << titles.join(u'|').toStdString();
    // Still said in the window after the restart.
    EXPECT_TRUE(core->WindowModel().WbgtLine().text.contains(QStringLiteral("急な暑さ")));
}

TEST_F(CoreTest, AHotEveningForecastIsNotifiedOnce) {
    TClock::SetForTesting([] { return Jst(2026, 7, 20, 18, 5); });
    service.SetLatest(Jst(2026, 7, 20, 18, 0));
    // 21時 26.0 and 24時 25.5: the night stays at 25 or more.
    service.ReplaceWbgt("prev15WG/dl/yohou_72086.csv", 200,
                        ",,2026072021,2026072024,2026072103,2026072106,2026072109,2026072112,2026072115\r\n"
                        "72086,2026/07/20 18:00, 260, 255, 250, 252, 270, 290, 300\r\n");
    QStringList titles;
    RecordTitles(titles);
    core->Start();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return titles.contains(QStringLiteral("今夜も暑い 高松")); }, 5000))
        << titles.join(u'|').toStdString();
    EXPECT_TRUE(core->WindowModel().WbgtLine().text.contains(QStringLiteral("今夜も暑さ指数25以上の予報")));
    core->RefreshNow();
    ASSERT_TRUE(Settled());
    QTest::qWait(200);
    EXPECT_EQ(titles.count(QStringLiteral("今夜も暑い 高松")), 1);
}

TEST_F(CoreTest, ModerateWorkNotUsedToHeatIsToldItsLimitAndTheGapToIt) {
    core.reset();
    IniFile settings(folder.filePath(QStringLiteral("Sultrix.ini")));
    settings.WriteString("Activity", "For", "work");
    settings.WriteString("Activity", "Work", "moderate");
    settings.WriteString("Activity", "UsedToHeat", "0");
    core = std::make_unique<TCore>();
    QList<TNotification> said;
    QObject::connect(core.get(), &TCore::Notify, [&](const TNotification& news) { said.append(news); });
    core->Start();
    ASSERT_TRUE(Settled());
    // The alert follows the work's limit, 26.
    EXPECT_EQ(core->TrayModel().WbgtAlert.AlertValue, 26.0f);
    const TWbgtReadings& wbgt = core->ShownPlace()->Wbgt();
    ASSERT_TRUE(wbgt.latest);
    ASSERT_GE(wbgt.latest->wbgt, 26.0f) << "the sample's afternoon is above the limit";
    const QString gap = QStringLiteral("作業（中程度・暑さに不慣れ）の基準値 26 を ") +
                        QString::number(std::round((double(wbgt.latest->wbgt) - 26) * 10) / 10, 'f', 1) +
                        QStringLiteral(" 超えています");
    EXPECT_TRUE(core->WindowModel().Danger().toolTip.contains(gap))
        << core->WindowModel().Danger().toolTip.toStdString();
    EXPECT_TRUE(core->WindowModel().Danger().text.contains(QStringLiteral("基準値 26 を ")))
        << core->WindowModel().Danger().text.toStdString();
    EXPECT_TRUE(core->TrayModel().ToolTip().contains(QStringLiteral("基準値 26 を")))
        << core->TrayModel().ToolTip().toStdString();
    const auto heat = std::find_if(said.begin(), said.end(), [](const TNotification& news) {
        return news.title.startsWith(QStringLiteral("暑さ指数"));
    });
    ASSERT_NE(heat, said.end());
    EXPECT_TRUE(heat->body.contains(QStringLiteral("基準値 26 を"))) << heat->body.toStdString();
    // The day reaches 28 for an hour or more: the employer's duty is said.
    EXPECT_TRUE(heat->body.contains(QStringLiteral("「WBGT 28 以上が 1 時間以上」")) ==
                WorkDutyLine({TActivityKind::Work}, wbgt).size() > 0);
}

} // namespace

namespace {

// The week's 57 past blocks, slow, hold back neither the shown place's next
// refresh nor a watched place's: they queue behind the live requests.
TEST_F(CoreTest, ASlowWeekHoldsBackNoLiveRefresh) {
    core->Start();
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(WatchedPlaceRead());
    service.SlowFiles("point/72086/2026071", 3000);
    core->OpenWeek(QStringLiteral("72086"));
    ASSERT_TRUE(core->ShownPlace()->ReadingWeek());

    service.SetLatest(Jst(2026, 7, 20, 15, 0));
    TClock::SetForTesting([] { return Jst(2026, 7, 20, 15, 5); });
    QElapsedTimer elapsed;
    elapsed.start();
    core->RefreshNow();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const TPlace* watched = core->ListedPlaces()[0];
            return !core->RefreshRunning() && core->ShownPlace()->Days().observedAt == Jst(2026, 7, 20, 15, 0) &&
                   watched->Days().observedAt == Jst(2026, 7, 20, 15, 0);
        },
        10'000));
    EXPECT_LT(elapsed.elapsed(), 2500) << "the live refresh waited behind the week";
    // Meanwhile the week says it is being read, of its own place.
    EXPECT_TRUE(core->ShownPlace()->ReadingWeek());
    const TWeekModel week = core->ShownPlace()->WeekModel();
    EXPECT_EQ(week.station, QStringLiteral("72086"));
    EXPECT_EQ(week.note, QStringLiteral("過去の日を読み込んでいます"));
}

} // namespace
