#include "observation/Watch.h"

#include "platform/HttpClient.h"
#include "support/AmedasService.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <map>

namespace {

class WatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        watch.AlertAreaOf = [](const QString&) { return QStringLiteral("44/0"); };
        watch.SetPlaces({{"44132", "東京"}, {"62078", "大阪"}, {"72086", "高松"}});
    }

    // One refresh of the watch at the service's latest time; true when it answered.
    bool Refresh(const QDateTime& latest, const QString& wbgtBase = QString()) {
        service.SetLatest(latest);
        QSignalSpy answered(&watch, &TWatch::Answered);
        if (!watch.Refresh(service.Base(), latest.toUTC(), wbgtBase))
            return false;
        return answered.wait(10000) && answered.size() == 1 && !watch.Running();
    }

    // The observation service's files asked for since the last call, counted per station.
    std::map<std::string, int> BlocksPerStation() {
        std::map<std::string, int> count;
        for (const std::string& file : service.TakeRequests())
            ++count[file.starts_with("point/") ? file.substr(6, 5) : file];
        return count;
    }

    AmedasService service;
    HttpClient http;
    TWatch watch{http};
    RecordingTraceSink trace;
};

// Places × refreshes: each place asks only for the blocks it lacks, and the
// latest time is never asked for again: the shown station's read did.
TEST_F(WatchTest, EachPlaceAsksOnlyForItsMissingBlocksAtTheSharedLatestTime) {
    struct Step {
        QDateTime latest;
        int blocksEach;
    };
    const Step steps[] = {
        {Jst(2026, 7, 20, 14, 50), 13}, // yesterday's eight and today's five
        {Jst(2026, 7, 20, 14, 50), 0},  // not moved
        {Jst(2026, 7, 20, 15, 0), 2},   // the block before and the new one
        {Jst(2026, 7, 20, 16, 10), 2},  // the 12 o'clock block is final: once more, then kept
        {Jst(2026, 7, 20, 16, 20), 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.latest.toString(Qt::ISODate).toStdString());
        ASSERT_TRUE(Refresh(step.latest));
        const std::map<std::string, int> asked = BlocksPerStation();
        EXPECT_EQ(asked.count("latest_time.txt"), 0u);
        const char* const stations[] = {"44132", "62078", "72086"};
        for (int i = 0; i < 3; ++i) {
            const char* station = stations[i];
            EXPECT_EQ(asked.count(station) ? asked.at(station) : 0, step.blocksEach) << station;
            const TWatchedPlace& place = watch.Place(i);
            EXPECT_TRUE(place.error.isEmpty()) << place.error.toStdString();
            ASSERT_TRUE(place.today);
        }
    }
    EXPECT_EQ(watch.Place(1).name, QStringLiteral("大阪"));
    EXPECT_TRUE(trace.Errors().isEmpty()) << trace.Errors().join(u'\n').toStdString();
}

// A place whose files fail is said as failed; the others are read all the same.
TEST_F(WatchTest, AFailingPlaceHoldsBackNoneOfTheOthers) {
    service.Replace("point/62078/20260720_12.json", 500, "");
    ASSERT_TRUE(Refresh(Jst(2026, 7, 20, 14, 50)));
    EXPECT_FALSE(watch.Place(1).error.isEmpty());
    for (int i : {0, 2}) {
        EXPECT_TRUE(watch.Place(i).error.isEmpty()) << i;
        ASSERT_TRUE(watch.Place(i).today) << i;
        EXPECT_TRUE(watch.Place(i).today->Items(13)->Valid()) << i;
    }
    // Mended, the failed place is read again at the next refresh; the others hold their blocks.
    BlocksPerStation();
    service.ClearReplacements();
    ASSERT_TRUE(Refresh(Jst(2026, 7, 20, 14, 50)));
    EXPECT_TRUE(watch.Place(1).error.isEmpty()) << watch.Place(1).error.toStdString();
    const std::map<std::string, int> asked = BlocksPerStation();
    EXPECT_GT(asked.count("62078"), 0u);
    EXPECT_EQ(asked.count("44132"), 0u);
}

// Yesterday failing with a server error, not a missing file, takes nothing of
// today from a place: its values and its area's alert stay.
TEST_F(WatchTest, AFailedYesterdayKeepsAPlacesTodayAndAlerts) {
    service.Replace("point/62078/20260719_06.json", 503, "");
    ASSERT_TRUE(Refresh(Jst(2026, 7, 20, 14, 50), service.WbgtBase()));
    const TWatchedPlace& osaka = watch.Place(1);
    EXPECT_TRUE(osaka.error.isEmpty()) << osaka.error.toStdString();
    ASSERT_TRUE(osaka.today);
    EXPECT_TRUE(osaka.today->Items(13)->Valid());
    EXPECT_EQ(osaka.wbgt.state, TWbgtReadings::State::Read);
    EXPECT_EQ(osaka.wbgt.areaName, watch.Place(0).wbgt.areaName);
    EXPECT_FALSE(osaka.wbgt.areaName.isEmpty());
}

// In season each place's heat-stress files are read after its days; a place
// no longer watched is dropped, one still watched keeps what it holds.
TEST_F(WatchTest, ReadsEachPlacesHeatStressIndexAndKeepsPlacesStillWatched) {
    ASSERT_TRUE(Refresh(Jst(2026, 7, 20, 14, 50), service.WbgtBase()));
    EXPECT_EQ(watch.Place(0).wbgt.state, TWbgtReadings::State::Read);
    EXPECT_EQ(watch.Place(2).wbgt.state, TWbgtReadings::State::Read);
    std::vector<std::string> forecasts;
    for (const std::string& file : service.WbgtRequests())
        if (file.starts_with("prev15WG/dl/yohou_"))
            forecasts.push_back(file);
    EXPECT_EQ(forecasts.size(), 3u);

    BlocksPerStation();
    watch.SetPlaces({{"72086", "高松"}, {"44132", "東京"}});
    ASSERT_EQ(watch.Count(), 2);
    EXPECT_EQ(watch.Place(0).station, QStringLiteral("72086"));
    ASSERT_TRUE(Refresh(Jst(2026, 7, 20, 14, 50)));
    EXPECT_TRUE(BlocksPerStation().empty());                              // both held their days
    EXPECT_EQ(watch.Place(0).wbgt.state, TWbgtReadings::State::NotAsked); // the index switched off
}

TEST_F(WatchTest, NothingWatchedReadsNothing) {
    watch.SetPlaces({});
    EXPECT_FALSE(watch.Refresh(service.Base(), Jst(2026, 7, 20, 14, 50), QString()));
    EXPECT_FALSE(watch.Running());
}

// A place that hangs holds back none of the others: each place is said as it
// answers, while the hung one is still on its way.
TEST(WatchHung, APlaceThatHangsHoldsBackNoOther) {
    AmedasService service;
    service.HangStation("62078");
    HttpClient http;
    TWatch watch{http};
    watch.SetPlaces({{"62078", "大阪"}, {"44132", "東京"}});
    QStringList answered;
    QObject::connect(&watch, &TWatch::PlaceAnswered, [&](const QString& station) { answered.append(station); });
    ASSERT_TRUE(watch.Refresh(service.Base(), Jst(2026, 7, 20, 14, 50), QString()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.contains(QStringLiteral("44132")); }, 3000));
    EXPECT_TRUE(watch.Running());
    EXPECT_FALSE(answered.contains(QStringLiteral("62078")));
    EXPECT_TRUE(watch.Place(1).today);
    EXPECT_FALSE(watch.Place(0).today);
}

} // namespace
