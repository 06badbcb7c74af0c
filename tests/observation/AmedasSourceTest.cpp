#include "observation/AmedasSource.h"

#include "SamplePage.h"
#include "observation/DayHours.h"
#include "platform/HttpClient.h"
#include "platform/JstClock.h"
#include "platform/KeptFiles.h"
#include "platform/ScopeGuard.h"
#include "support/AmedasService.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

class AmedasSourceTest : public ::testing::Test {
protected:
    // Reads a station and gives the files it asked for, sorted.
    std::vector<std::string> Read(const QString& station = QStringLiteral("72086")) {
        QSignalSpy finished(&source, &TAmedasSource::Finished);
        source.Start(service.Base(), station);
        EXPECT_TRUE(finished.wait(5000));
        EXPECT_EQ(finished.size(), 1);
        std::vector<std::string> requests = service.TakeRequests();
        std::sort(requests.begin(), requests.end());
        return requests;
    }

    static std::vector<std::string> Blocks(const char* station, std::initializer_list<const char*> names) {
        std::vector<std::string> files = {"latest_time.txt"};
        for (const char* name : names)
            files.push_back(std::string("point/") + station + "/" + name + ".json");
        std::sort(files.begin(), files.end());
        return files;
    }

    AmedasService service;
    // A second base. Made before the client, it stops after the client has
    // closed its kept-open connections: at once, not after their idle timeout.
    AmedasService otherBase;
    HttpClient http;
    TAmedasSource source{http};
    RecordingTraceSink trace;
};

// Yesterday's blocks late: today is answered as soon as its own blocks are
// in, as the whole read will have it, and yesterday with the end. A read
// whose yesterday is held already says it only once, at the end.
TEST_F(AmedasSourceTest, TodayIsAnsweredBeforeALateYesterday) {
    service.SlowFiles("point/72086/20260719", 1000);
    QSignalSpy todayRead(&source, &TAmedasSource::TodayRead);
    QSignalSpy finished(&source, &TAmedasSource::Finished);
    std::optional<TDayReadings> early;
    QObject::connect(&source, &TAmedasSource::TodayRead, [&] { early = source.TodayResult(); });
    source.Start(service.Base(), QStringLiteral("72086"));
    ASSERT_TRUE(todayRead.wait(900));
    EXPECT_EQ(finished.size(), 0);
    ASSERT_TRUE(early && early->today);
    EXPECT_EQ(early->day, QDate(2026, 7, 20));
    EXPECT_EQ(early->failed, TDayReadings::Failed::Nothing);
    EXPECT_EQ(early->yesterday, nullptr);
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(todayRead.size(), 1);
    const TDayReadings whole = source.Result();
    ASSERT_TRUE(whole.yesterday);
    for (int hour = 1; hour <= 24; ++hour) {
        SCOPED_TRACE(hour);
        const TDisComf* before = early->today->Items(hour - 1);
        const TDisComf* after = whole.today->Items(hour - 1);
        EXPECT_EQ(before->Valid(), after->Valid());
        if (before->Valid()) {
            EXPECT_EQ(before->GetIndexText(), after->GetIndexText());
        }
    }
    EXPECT_TRUE(whole.yesterday->Items(13)->Valid());

    service.SetLatest(Jst(2026, 7, 20, 15, 0));
    Read();
    EXPECT_EQ(todayRead.size(), 1);
}

// A day of use, read every ten minutes: what each read asks for.
TEST_F(AmedasSourceTest, AsksOnlyForWhatItDoesNotHold) {
    struct Step {
        QDateTime latest;
        std::vector<std::string> files;
    };
    const Step steps[] = {
        // First read: yesterday's eight blocks and today's up to the latest, together.
        {Jst(2026, 7, 20, 14, 50),
         Blocks("72086", {"20260719_00", "20260719_03", "20260719_06", "20260719_09", "20260719_12", "20260719_15",
                          "20260719_18", "20260719_21", "20260720_00", "20260720_03", "20260720_06", "20260720_09",
                          "20260720_12"})},
        // Not moved: nothing else.
        {Jst(2026, 7, 20, 14, 50), Blocks("72086", {})},
        // A new block begins; the one before may still get late values.
        {Jst(2026, 7, 20, 15, 0), Blocks("72086", {"20260720_12", "20260720_15"})},
        // Exactly an hour after its last key (14:50) the 12 o'clock block may still change.
        {Jst(2026, 7, 20, 15, 50), Blocks("72086", {"20260720_12", "20260720_15"})},
        // More than an hour after its last key the 12 o'clock block is final: fetched once more, then kept.
        {Jst(2026, 7, 20, 16, 0), Blocks("72086", {"20260720_12", "20260720_15"})},
        {Jst(2026, 7, 20, 16, 10), Blocks("72086", {"20260720_15"})},
        {Jst(2026, 7, 20, 23, 50), Blocks("72086", {"20260720_15", "20260720_18", "20260720_21"})},
        // Midnight: today's blocks become yesterday's and are not asked for again.
        {Jst(2026, 7, 21, 0, 0), Blocks("72086", {"20260720_21", "20260721_00"})},
    };
    for (const Step& step : steps) {
        service.SetLatest(step.latest);
        EXPECT_EQ(Read(), step.files) << step.latest.toString(Qt::ISODate).toStdString();
        EXPECT_FALSE(source.Failed()) << source.Error().toStdString();
    }
    EXPECT_EQ(source.Today(), QDate(2026, 7, 21));
    EXPECT_TRUE(trace.Errors().isEmpty());
}

// A station that hangs: today's blocks go first, so the read fails on them at
// the first timeout instead of waiting behind yesterday's.
TEST(AmedasSourceHung, TodaysBlocksAreAskedFirstAndTheirTimeoutEndsTheRead) {
    AmedasService service;
    service.HangStation("72086");
    HttpClient http;
    http.Timeouts = {300, 5000, 60'000};
    TAmedasSource source{http};
    QSignalSpy finished(&source, &TAmedasSource::Finished);
    source.Start(service.Base(), QStringLiteral("72086"));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(source.Error().contains(QStringLiteral("20260720_"))) << source.Error().toStdString();
    EXPECT_TRUE(source.Error().contains(QStringLiteral("サーバーから 300 ms 何も届きませんでした")))
        << source.Error().toStdString();
    std::vector<std::string> asked = service.TakeRequests();
    const auto count = [&](const char* day) {
        return std::count_if(asked.begin(), asked.end(),
                             [&](const std::string& file) { return file.find(day) != std::string::npos; });
    };
    EXPECT_EQ(count("/20260720_"), 5);
    EXPECT_LE(count("/20260719_"), 1);
}

TEST_F(AmedasSourceTest, GivesThePagesValuesWithHour24FromTheNextDaysFirstBlock) {
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    Read();
    ASSERT_FALSE(source.Failed()) << source.Error().toStdString();
    TDayHours today, yesterday;
    source.FillDays(today, yesterday);
    const QString station = QStringLiteral("72086");
    for (int hour = 1; hour <= 24; ++hour) {
        const SampleHour expected = SampleObservation(station, QDate(2026, 7, 19), hour);
        ASSERT_TRUE(yesterday.Items(hour - 1)->Valid()) << hour;
        EXPECT_EQ(yesterday.Items(hour - 1)->Temperature(), expected.temperature) << hour;
        EXPECT_EQ(yesterday.Items(hour - 1)->Humidity(), expected.humidity) << hour;
        EXPECT_EQ(today.Items(hour - 1)->Valid(), hour <= 14) << hour;
    }
    EXPECT_EQ(today.Items(13)->GetTemperatureText(),
              QString::number(SampleObservation(station, QDate(2026, 7, 20), 14).temperature, 'f', 1));
}

TEST_F(AmedasSourceTest, AMissingBlockLeavesItsHoursOut) {
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    service.Replace("point/72086/20260720_06.json", 404, "");
    Read();
    ASSERT_FALSE(source.Failed()) << source.Error().toStdString();
    TDayHours today, yesterday;
    source.FillDays(today, yesterday);
    for (int hour = 1; hour <= 24; ++hour)
        EXPECT_EQ(today.Items(hour - 1)->Valid(), hour <= 14 && (hour < 6 || hour > 8)) << hour;
    // Not kept: asked for again once the latest time moves.
    service.SetLatest(Jst(2026, 7, 20, 15, 0));
    EXPECT_EQ(Read(), Blocks("72086", {"20260720_06", "20260720_12", "20260720_15"}));
}

// Bytes that are no block are no empty day: today's fail the read, named, and
// are asked for again at the next read though the latest time stays.
TEST_F(AmedasSourceTest, AnUnreadableBlockOfTodayFailsTheReadAndIsAskedAgain) {
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    for (const char* block : {"20260720_09", "20260720_12"})
        service.Replace(std::string("point/72086/") + block + ".json", 200, "\x8f\x01<html>maintenance</html>");
    Read();
    ASSERT_TRUE(source.Failed());
    EXPECT_TRUE(source.Error().contains(QStringLiteral(".json: not JSON"))) << source.Error().toStdString();
    ASSERT_EQ(trace.Errors().size(), 1);
    service.ClearReplacements();
    const std::vector<std::string> again = Read();
    EXPECT_NE(std::find(again.begin(), again.end(), "point/72086/20260720_09.json"), again.end());
    EXPECT_FALSE(source.Failed()) << source.Error().toStdString();
}

TEST_F(AmedasSourceTest, AFailedAnswerFailsTheReadAndKeepsTheLastGoodOne) {
    struct Case {
        const char* file;
        int status;
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {"latest_time.txt", 500, "", "HTTP/1.1 500 Internal Server Error"},
        {"latest_time.txt", 200, "soon", "latest_time.txt: \"soon\" is not a time"},
        {"point/72086/20260720_12.json", 503, "", "/data/point/72086/20260720_12.json: HTTP/1.1 503"},
    };
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    Read();
    AmedasService& broken = otherBase;
    broken.SetLatest(Jst(2026, 7, 20, 15, 0));
    for (const Case& c : cases) {
        broken.ClearReplacements();
        broken.Replace(c.file, c.status, c.body);
        QSignalSpy finished(&source, &TAmedasSource::Finished);
        source.Start(broken.Base(), QStringLiteral("72086"));
        ASSERT_TRUE(finished.wait(5000));
        EXPECT_TRUE(source.Failed()) << c.file;
        EXPECT_TRUE(source.Error().contains(QString::fromUtf8(c.error))) << source.Error().toStdString();
        EXPECT_EQ(source.LatestTime(), Jst(2026, 7, 20, 14, 50));
    }
    // The failed reads recorded nothing: the next read with the same latest time is not "unchanged".
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    Read();
    EXPECT_TRUE(source.Unchanged());
}

TEST_F(AmedasSourceTest, KeepsTheBlocksOfTheLastTwoStationsOnly) {
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    Read(QStringLiteral("72086"));
    Read(QStringLiteral("47401"));
    const int twoStations = source.CachedBlockCount();
    EXPECT_EQ(twoStations, 2 * 12);
    // Back to the first: only its running block is asked for.
    EXPECT_EQ(Read(QStringLiteral("72086")), Blocks("72086", {"20260720_12"}));
    Read(QStringLiteral("44132"));
    EXPECT_EQ(source.CachedBlockCount(), twoStations);
    EXPECT_EQ(Read(QStringLiteral("47401")).size(), 14u);
    // The next day: the blocks of the 19th go for both stations kept; 47401's
    // eight of the 20th and four of the 21st stay, and 44132's four of the 20th.
    service.SetLatest(Jst(2026, 7, 21, 14, 50));
    Read(QStringLiteral("47401"));
    EXPECT_EQ(source.CachedBlockCount(), 8 + 4 + 4);
    // Days go by: nothing older than yesterday is kept.
    service.SetLatest(Jst(2026, 7, 23, 14, 50));
    Read(QStringLiteral("47401"));
    EXPECT_EQ(source.CachedBlockCount(), 12);
}

TEST_F(AmedasSourceTest, ABaseWithoutItsSlashAndALatestTimeWithoutAnOffsetAreRead) {
    struct Case {
        const char* name;
        QString base;
        const char* latest;
        QDateTime expected;
    };
    const Case cases[] = {
        {"baseWithoutSlash", service.Base().chopped(1), nullptr, Jst(2026, 7, 20, 14, 50)},
        {"noOffsetIsJst", service.Base(), "2026-07-20T23:30:00", Jst(2026, 7, 20, 23, 30)},
        {"utcOffset", service.Base(), "2026-07-20T15:00:00Z", Jst(2026, 7, 21, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.ClearReplacements();
        if (c.latest)
            service.Replace("latest_time.txt", 200, c.latest);
        TAmedasSource fresh(http);
        QSignalSpy finished(&fresh, &TAmedasSource::Finished);
        fresh.Start(c.base, QStringLiteral("72086"));
        ASSERT_TRUE(finished.wait(5000));
        ASSERT_FALSE(fresh.Failed()) << fresh.Error().toStdString();
        EXPECT_EQ(fresh.LatestTime(), c.expected);
        EXPECT_EQ(fresh.Today(), c.expected.date());
        const std::vector<std::string> files = service.TakeRequests();
        EXPECT_EQ(files.front(), "latest_time.txt");
        EXPECT_EQ(files.size(), size_t(1 + 8 + c.expected.time().hour() / 3 + 1));
    }
}

TEST_F(AmedasSourceTest, AnHourOutsideThePlausibleRangeShowsNoIndex) {
    struct Case {
        float temperature;
        float humidity;
        bool valid;
    };
    const Case cases[] = {{20, 100, true}, {20, 0, true},      {20, 100.5f, false}, {20, -1, false},
                          {60, 50, true},  {60.1f, 50, false}, {-50, 50, true},     {-50.1f, 50, false}};
    for (const Case& c : cases) {
        TDayHours day;
        const TDisComf* hour = day.AddReading(1, c.temperature, c.humidity);
        EXPECT_EQ(hour->Valid(), c.valid) << c.temperature << " °C " << c.humidity << " %";
        EXPECT_EQ(hour->GetIndexText().isEmpty(), !c.valid);
    }
}

// A finished block that also carries other hours (59 °C, 99 %) must not make them up.
TEST_F(AmedasSourceTest, ABlockSpeaksOnlyForItsOwnThreeHoursAndIsNotKeptWhenItSaysMore) {
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    const char* foreign = R"({"20260720090000": {"temp": [25.0, 0], "humidity": [60, 0]},
        "20260720100000": {"temp": [26.0, 0], "humidity": [60, 0]},
        "20260720030000": {"temp": [59.0, 0], "humidity": [99, 0]},
        "20260719150000": {"temp": [59.0, 0], "humidity": [99, 0]},
        "20260720180000": {"temp": [59.0, 0], "humidity": [99, 0]},
        "20260720120000": {"temp": [59.0, 0], "humidity": [99, 0]}})";
    service.Replace("point/72086/20260720_09.json", 200, foreign);
    Read();
    ASSERT_FALSE(source.Failed()) << source.Error().toStdString();
    TDayHours today, yesterday;
    source.FillDays(today, yesterday);
    EXPECT_EQ(today.Items(8)->Temperature(), 25.0);
    EXPECT_EQ(today.Items(9)->Temperature(), 26.0);
    EXPECT_FALSE(today.Items(10)->Valid()); // 11:00 is missing from the block
    EXPECT_NE(today.Items(2)->Temperature(), 59.0);
    EXPECT_NE(yesterday.Items(14)->Temperature(), 59.0);
    EXPECT_FALSE(today.Items(17)->Valid());
    ASSERT_EQ(trace.Errors().size(), 1);
    // 12:00 is the next block's first hour, not this one's last.
    EXPECT_NE(today.Items(11)->Temperature(), 59.0);
    EXPECT_TRUE(trace.Errors()[0].contains(QStringLiteral("20260720_09.json: 4 hourly values of other hours")))
        << trace.Errors()[0].toStdString();
    // Never kept: asked for again once the latest time moves.
    service.ClearReplacements();
    service.SetLatest(Jst(2026, 7, 20, 15, 0));
    EXPECT_EQ(Read(), Blocks("72086", {"20260720_09", "20260720_12", "20260720_15"}));
}

TEST_F(AmedasSourceTest, EachFileHasASizeCapThatFitsIt) {
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    struct Case {
        const char* file;
        size_t bytes;
        const char* error;
    };
    const Case cases[] = {
        {"latest_time.txt", 2000, "応答が大きすぎます（1024 バイトを超えています）"},
        {"point/72086/20260720_12.json", 1100 * 1024, "応答が大きすぎます（1048576 バイトを超えています）"},
    };
    for (const Case& c : cases) {
        service.ClearReplacements();
        service.Replace(c.file, 200, std::string(c.bytes, ' '));
        Read();
        EXPECT_TRUE(source.Failed()) << c.file;
        EXPECT_TRUE(source.Error().contains(QString::fromUtf8(c.error))) << source.Error().toStdString();
    }
}

TEST_F(AmedasSourceTest, YesterdayFailingNeverHidesToday) {
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    service.Replace("point/72086/20260719_06.json", 500, "");
    Read();
    ASSERT_FALSE(source.Failed()) << source.Error().toStdString();
    const TDayReadings result = source.Result();
    EXPECT_EQ(result.failed, TDayReadings::Failed::Yesterday);
    EXPECT_TRUE(result.message.contains(QStringLiteral("20260719_06.json: HTTP/1.1 500")))
        << result.message.toStdString();
    ASSERT_TRUE(result.today);
    EXPECT_TRUE(result.today->Items(13)->Valid());
    EXPECT_EQ(result.yesterday, nullptr);
    // Asked for again although the latest time has not moved; then all is well.
    service.ClearReplacements();
    EXPECT_EQ(Read(), Blocks("72086", {"20260719_06", "20260720_12"}));
    EXPECT_EQ(source.Result().failed, TDayReadings::Failed::Nothing);
    // A failed block of today still fails the read.
    service.Replace("point/72086/20260720_12.json", 500, "");
    service.SetLatest(Jst(2026, 7, 20, 15, 0));
    Read();
    EXPECT_TRUE(source.Failed());
}

TEST_F(AmedasSourceTest, ALatestTimeThatCannotBeTrueIsNotBelieved) {
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    Read();
    const int cached = source.CachedBlockCount();
    struct Case {
        const char* latest;
        const char* reason;
    };
    const Case cases[] = {
        {"9999-12-31T23:50:00+09:00", "ahead of this machine's clock"},
        {"1900-01-01T00:00:00+09:00", "before the service existed"},
        {"2026-07-18T14:50:00+09:00", "older than the time shown"},
    };
    for (const Case& c : cases) {
        service.Replace("latest_time.txt", 200, c.latest);
        EXPECT_EQ(Read(), std::vector<std::string>{"latest_time.txt"}) << c.latest;
        EXPECT_TRUE(source.Failed()) << c.latest;
        EXPECT_TRUE(source.Error().contains(QStringLiteral("implausible"))) << source.Error().toStdString();
        EXPECT_TRUE(source.Error().contains(QString::fromLatin1(c.reason))) << source.Error().toStdString();
        EXPECT_EQ(source.Result().summary, QStringLiteral("気象庁の最新時刻が不自然です"));
        EXPECT_EQ(source.LatestTime(), Jst(2026, 7, 20, 14, 50));
        EXPECT_EQ(source.CachedBlockCount(), cached);
    }
    service.ClearReplacements();
    service.SetLatest(Jst(2026, 7, 20, 15, 0));
    Read();
    EXPECT_FALSE(source.Failed());
}

// Against the machine's own clock: a time up to three hours ahead is believed, one
// further ahead is not; a time shown that was ahead never makes the true one "older".
TEST_F(AmedasSourceTest, ATimeAheadOfTheClockIsBelievedUpToThreeHours) {
    const QDateTime tenMinutes = Jst(2026, 7, 20, 14, 50);
    TClock::SetForTesting([&] { return tenMinutes.addSecs(5 * 60); });
    const ScopeGuard machineClock([] { TClock::SetForTesting({}); });
    const auto readAt = [&](const QDateTime& latest) {
        service.SetLatest(latest);
        Read();
        return !source.Failed();
    };
    EXPECT_FALSE(readAt(tenMinutes.addSecs(4 * 3600)));
    EXPECT_TRUE(source.Error().contains(QStringLiteral("ahead of this machine's clock")));
    EXPECT_TRUE(readAt(tenMinutes.addSecs(2 * 3600)));
    EXPECT_TRUE(readAt(tenMinutes)) << source.Error().toStdString();
    EXPECT_EQ(source.LatestTime(), tenMinutes);
    // Once the time shown is true again, an older one is not believed.
    EXPECT_FALSE(readAt(tenMinutes.addSecs(-3600)));
    EXPECT_TRUE(source.Error().contains(QStringLiteral("older than the time shown")));
}

// Another base whose day is the one before: nothing of the later day stays held.
TEST_F(AmedasSourceTest, AnotherBaseWithAnEarlierDayKeepsNoLaterBlock) {
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    Read();
    AmedasService& earlier = otherBase;
    earlier.SetLatest(Jst(2026, 7, 19, 14, 50));
    QSignalSpy finished(&source, &TAmedasSource::Finished);
    source.Start(earlier.Base(), QStringLiteral("72086"));
    ASSERT_TRUE(finished.wait(5000));
    ASSERT_FALSE(source.Failed()) << source.Error().toStdString();
    EXPECT_EQ(source.Today(), QDate(2026, 7, 19));
    // The first base's blocks of the 20th are gone: only the 18th and 19th of either base.
    for (const QString& name : source.CachedBlockNames())
        EXPECT_LT(name, QStringLiteral("20260720")) << name.toStdString();
}

TEST_F(AmedasSourceTest, AbandonedReadsSayNothing) {
    QSignalSpy finished(&source, &TAmedasSource::Finished);
    source.Start(service.Base(), QStringLiteral("72086"));
    source.Abandon();
    EXPECT_FALSE(source.Running());
    QTest::qWait(300);
    EXPECT_EQ(finished.size(), 0);
}

// Run again with the machine's zone at UTC, UTC−10 and UTC+14: the days are JST's.
TEST_F(AmedasSourceTest, DaysAreJstWhateverTheMachinesZone) {
    struct Case {
        QDateTime latest;
        QDate today;
        const char* todaysFirst;
        const char* yesterdaysFirst;
    };
    const Case cases[] = {
        {Jst(2026, 12, 15, 23, 50), QDate(2026, 12, 15), "20261215_00", "20261214_00"},
        {Jst(2026, 12, 16, 0, 0), QDate(2026, 12, 16), "20261216_00", "20261215_00"},
        {Jst(2026, 12, 16, 8, 10), QDate(2026, 12, 16), "20261216_00", "20261215_00"},
    };
    for (const Case& c : cases) {
        TAmedasSource fresh(http);
        service.SetLatest(c.latest);
        QSignalSpy finished(&fresh, &TAmedasSource::Finished);
        fresh.Start(service.Base(), QStringLiteral("72086"));
        ASSERT_TRUE(finished.wait(5000));
        const std::vector<std::string> files = service.TakeRequests();
        EXPECT_EQ(fresh.Today(), c.today);
        for (const char* first : {c.todaysFirst, c.yesterdaysFirst})
            EXPECT_NE(std::find(files.begin(), files.end(), std::string("point/72086/") + first + ".json"), files.end())
                << first;
        // Nothing beyond the latest time, nothing before yesterday.
        for (const std::string& file : files) {
            if (file != "latest_time.txt") {
                EXPECT_GE(file.substr(12), std::string(c.yesterdaysFirst)) << file;
            }
        }
        EXPECT_EQ(files.size(), size_t(1 + 8 + (c.latest.time().hour() / 3 + 1)));
    }
}

} // namespace

namespace {

// A station read by one run, then by the next (a new source, as after a
// restart) with the same folder of kept files.
class KeptBlocksTest : public AmedasSourceTest {
protected:
    KeptBlocksTest() {
        source.Kept = &kept;
        nextRun.Kept = &kept;
        service.SetLatest(Jst(2026, 7, 20, 14, 50));
    }
    std::vector<std::string> ReadNextRun() {
        QSignalSpy finished(&nextRun, &TAmedasSource::Finished);
        nextRun.Start(service.Base(), QStringLiteral("72086"));
        EXPECT_TRUE(finished.wait(5000));
        std::vector<std::string> requests = service.TakeRequests();
        std::sort(requests.begin(), requests.end());
        return requests;
    }
    QTemporaryDir dir;
    TKeptFiles kept{dir.path() + u'/'};
    TAmedasSource nextRun{http};
};

TEST_F(KeptBlocksTest, TheNextRunAsksOnlyForTheBlocksThatCanStillChange) {
    Read();
    const TDayReadings first = source.Result();

    // Yesterday's eight and today's up to 9 o'clock were finished and kept;
    // the 12 o'clock block (last key 14:50) was not.
    EXPECT_EQ(ReadNextRun(), Blocks("72086", {"20260720_12"}));
    ASSERT_FALSE(nextRun.Failed()) << nextRun.Error().toStdString();
    const TDayReadings second = nextRun.Result();
    for (int hour = 1; hour <= 24; ++hour) {
        SCOPED_TRACE(hour);
        EXPECT_EQ(second.today->Items(hour - 1)->GetIndexText(), first.today->Items(hour - 1)->GetIndexText());
        EXPECT_EQ(second.yesterday->Items(hour - 1)->GetIndexText(), first.yesterday->Items(hour - 1)->GetIndexText());
    }
    EXPECT_TRUE(kept.Read(service.Base(), QStringLiteral("72086"), QStringLiteral("20260720_09.json")));
    EXPECT_FALSE(kept.Read(service.Base(), QStringLiteral("72086"), QStringLiteral("20260720_12.json")));
    EXPECT_FALSE(second.keptOnly);
}

TEST_F(KeptBlocksTest, AKeptBlockThatNoLongerReadsIsDroppedAndAskedAgain) {
    Read();
    // Kept whole, but not a block (as a file of an older program might be).
    ASSERT_TRUE(kept.Keep(service.Base(), QStringLiteral("72086"), QStringLiteral("20260719_06.json"), "[1,2]"));
    // Kept whole, but speaking for hours not its own.
    ASSERT_TRUE(kept.Keep(service.Base(), QStringLiteral("72086"), QStringLiteral("20260719_09.json"),
                          R"({"20260719150000":{"temp":[30.1,0],"humidity":[60,0]}})"));

    EXPECT_EQ(ReadNextRun(), Blocks("72086", {"20260719_06", "20260719_09", "20260720_12"}));
    EXPECT_FALSE(nextRun.Failed()) << nextRun.Error().toStdString();
    EXPECT_TRUE(nextRun.Result().yesterday->Items(6)->Valid());
    // Asked again, read and kept anew.
    EXPECT_TRUE(
        kept.Read(service.Base(), QStringLiteral("72086"), QStringLiteral("20260719_06.json"))->contains("2026"));
}

TEST_F(KeptBlocksTest, WithTheServiceDownAFirstReadShowsTheKeptHoursAsNotCurrent) {
    Read();
    TClock::SetForTesting([] { return Jst(2026, 7, 20, 15, 5).toUTC(); });
    const ScopeGuard machineClock([] { TClock::SetForTesting({}); });
    service.Replace("latest_time.txt", 503, "");

    ReadNextRun();
    ASSERT_FALSE(nextRun.Failed());
    const TDayReadings offline = nextRun.Result();
    EXPECT_TRUE(offline.keptOnly);
    EXPECT_EQ(offline.day, QDate(2026, 7, 20));
    // The kept blocks run to 11:50; their newest whole hour is 11:00.
    EXPECT_EQ(offline.keptUntil, Jst(2026, 7, 20, 11, 0));
    EXPECT_TRUE(offline.message.contains(QStringLiteral("503"))) << offline.message.toStdString();
    EXPECT_FALSE(offline.observedAt.isValid());
    EXPECT_TRUE(offline.today->Items(10)->Valid());
    EXPECT_FALSE(offline.today->Items(11)->Valid());
    EXPECT_TRUE(offline.yesterday->Items(20)->Valid());

    // A source that has read the station before keeps what it showed and fails.
    QSignalSpy finished(&source, &TAmedasSource::Finished);
    source.Start(service.Base(), QStringLiteral("72086"));
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_TRUE(source.Failed());
    // Nothing kept of a station: the failure as before.
    QSignalSpy other(&nextRun, &TAmedasSource::Finished);
    nextRun.Start(service.Base(), QStringLiteral("62078"));
    ASSERT_TRUE(other.wait(5000));
    EXPECT_TRUE(nextRun.Failed());
}

} // namespace
