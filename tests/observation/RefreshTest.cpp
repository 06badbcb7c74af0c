#include "observation/Refresh.h"
#include "observation/WbgtSource.h"

#include "platform/IniFile.h"
#include "settings/Settings.h"
#include "support/AmedasService.h"
#include "support/PageService.h"
#include "support/TestSupport.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings.TodayPrefix = pages.TodayPrefix();
        settings.YesterdayPrefix = pages.YesterdayPrefix();
        settings.Source = QStringLiteral("pages");
        settings.AmedasBase = service.Base();
        QObject::connect(&refresh, &TRefresh::Answered, [this](const TDayReadings& readings) {
            answers.push_back(readings);
            events.append(QStringLiteral("days"));
        });
        QObject::connect(&refresh, &TRefresh::WbgtAnswered, [this](const TWbgtReadings& wbgt) {
            wbgtAnswers.push_back(wbgt);
            events.append(QStringLiteral("wbgt"));
        });
        QObject::connect(&refresh, &TRefresh::Finished, [this] { events.append(QStringLiteral("end")); });
    }

    // Starts a refresh and waits for its end line.
    void Run() {
        QSignalSpy finished(&refresh, &TRefresh::Finished);
        ASSERT_TRUE(refresh.Start(settings));
        // Settings that name nothing readable end the refresh at once.
        if (finished.isEmpty()) {
            ASSERT_TRUE(finished.wait(10000));
        }
        ASSERT_EQ(finished.size(), 1);
    }

    QStringList RefreshLines() const { return trace.lines.filter(QStringLiteral("TFormMain.Act_GetURLDataExecute")); }

    TemporaryProgramFolder folder;
    RecordingTraceSink trace;
    PageService pages;
    AmedasService service;
    TIniFileData settings;
    TRefresh refresh;
    std::vector<TDayReadings> answers;
    std::vector<TWbgtReadings> wbgtAnswers;
    QStringList events;
};

TEST_F(RefreshTest, AnswersWithBothDaysAsValuesBetweenItsStartAndEndLines) {
    Run();
    ASSERT_EQ(answers.size(), 1u);
    const TDayReadings& answer = answers[0];
    EXPECT_EQ(answer.failed, TDayReadings::Failed::Nothing);
    ASSERT_TRUE(answer.today && answer.yesterday);
    EXPECT_EQ(answer.today->Count(), 24);
    EXPECT_FLOAT_EQ(answer.today->Items(0)->Temperature(), 18.8f);
    EXPECT_FLOAT_EQ(answer.today->Items(0)->Humidity(), 86.0f);
    EXPECT_FALSE(answer.today->Items(14)->Valid());
    EXPECT_FALSE(answer.observedAt.isValid());
    EXPECT_EQ(RefreshLines(), QStringList({QStringLiteral("処理開始|TFormMain.Act_GetURLDataExecute"),
                                           QStringLiteral("処理終了|TFormMain.Act_GetURLDataExecute")}));

    settings.Source = QStringLiteral("amedas");
    Run();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].day, QDate(2026, 7, 20));
    EXPECT_EQ(answers[1].observedAt, Jst(2026, 7, 20, 14, 50));
    EXPECT_TRUE(answers[1].today->Items(13)->Valid());
}

TEST_F(RefreshTest, AStartWhileOneRunsStartsNothingAndAbandonEndsItWithoutAnAnswer) {
    QSignalSpy finished(&refresh, &TRefresh::Finished);
    ASSERT_TRUE(refresh.Start(settings));
    EXPECT_TRUE(refresh.Running());
    EXPECT_FALSE(refresh.Start(settings));
    refresh.Abandon();
    EXPECT_FALSE(refresh.Running());
    EXPECT_EQ(finished.size(), 1);
    // The abandoned answers never arrive.
    QTest::qWait(200);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(RefreshLines().size(), 2);
}

TEST_F(RefreshTest, FailuresAreAnsweredLoggedAndEndTheRefresh) {
    struct Case {
        const char* name;
        std::function<void(TIniFileData&, PageService&)> arrange;
        TDayReadings::Failed failed;
        QString message;
    };
    const Case cases[] = {
        {"noTodayPage", [](TIniFileData&, PageService& p) { p.SetToday(QByteArray()); }, TDayReadings::Failed::Today,
         QStringLiteral("Today's page: HTTP/1.1 404 Not Found")},
        {"noYesterdayPage", [](TIniFileData&, PageService& p) { p.SetYesterday(QByteArray()); },
         TDayReadings::Failed::Yesterday, QStringLiteral("Yesterday's page: HTTP/1.1 404 Not Found")},
        // Refused before any byte goes out: the refresh still ends.
        {"unsupportedScheme",
         [](TIniFileData& s, PageService&) { s.TodayPrefix = s.YesterdayPrefix = QStringLiteral("ftp://127.0.0.1/"); },
         TDayReadings::Failed::Today, QStringLiteral("Today's page: ")},
        {"badAddress",
         [](TIniFileData& s, PageService&) { s.TodayPrefix = s.YesterdayPrefix = QStringLiteral("http://[::1/"); },
         TDayReadings::Failed::Today, QStringLiteral("Today's page: ")},
        {"noStation",
         [](TIniFileData& s, PageService&) {
             s.Source = QStringLiteral("amedas");
             s.PointURL = QStringLiteral("takamatsu.html");
         },
         TDayReadings::Failed::Today, QStringLiteral("No station code in the point page \"takamatsu.html\"")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIniFileData saved = settings;
        c.arrange(settings, pages);
        answers.clear();
        trace.lines.clear();
        Run();
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].failed, c.failed);
        EXPECT_TRUE(answers[0].message.startsWith(c.message)) << answers[0].message.toStdString();
        EXPECT_EQ(answers[0].today != nullptr, c.failed == TDayReadings::Failed::Yesterday);
        const QStringList lines = RefreshLines();
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines[1].startsWith(QStringLiteral("例外　　|TFormMain.Act_GetURLDataExecute:") + c.message))
            << lines[1].toStdString();
        EXPECT_EQ(lines[2], QStringLiteral("処理終了|TFormMain.Act_GetURLDataExecute"));
        settings = saved;
        pages.SetToday(ReadFixture(QStringLiteral("today.html")));
        pages.SetYesterday(ReadFixture(QStringLiteral("yesterday.html")));
    }
}

} // namespace

namespace {

// The heat-stress index is read for the station and day the days were read
// for, and not at all when they could not be.
TEST_F(RefreshTest, ReadsTheHeatStressIndexOfTheDayShownAfterTheDays) {
    settings.Source = QStringLiteral("amedas");
    settings.WbgtBase = service.WbgtBase();
    refresh.Wbgt().AlertAreaOf = [](const QString& station) {
        return station == QStringLiteral("72086") ? QStringLiteral("72/0") : QString();
    };
    Run();
    // The days first, then the index.
    EXPECT_EQ(events, QStringList({"days", "wbgt", "end"}));
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(wbgtAnswers.size(), 1u);
    EXPECT_EQ(wbgtAnswers[0].state, TWbgtReadings::State::Read);
    EXPECT_EQ(wbgtAnswers[0].day, QDate(2026, 7, 20));
    EXPECT_TRUE(wbgtAnswers[0].today[13].has_value());
    EXPECT_EQ(wbgtAnswers[0].areaName, QStringLiteral("香川県"));
    // The forecast, the month's estimates and the five alert issues out at 14:50.
    EXPECT_EQ(service.WbgtRequests().size(), 7u);

    // Nothing due within the hour: the index as read, and nothing asked.
    events.clear();
    Run();
    EXPECT_EQ(events, QStringList({"days", "wbgt", "end"}));
    EXPECT_EQ(wbgtAnswers.back().state, TWbgtReadings::State::Read);
    EXPECT_EQ(service.WbgtRequests().size(), 7u);

    // Today failing: nothing of the index comes, so what is shown stays.
    events.clear();
    service.Replace("latest_time.txt", 500, "down");
    Run();
    EXPECT_EQ(events, QStringList({"days", "end"}));
    EXPECT_EQ(answers.back().failed, TDayReadings::Failed::Today);
    EXPECT_EQ(service.WbgtRequests().size(), 7u);

    // An empty base turns it off: an index not read, which clears what was shown.
    service.ClearReplacements();
    service.SetLatest(Jst(2026, 7, 20, 16, 50));
    settings.WbgtBase.clear();
    events.clear();
    Run();
    EXPECT_EQ(events, QStringList({"days", "wbgt", "end"}));
    EXPECT_EQ(answers.back().failed, TDayReadings::Failed::Nothing);
    EXPECT_EQ(wbgtAnswers.back().state, TWbgtReadings::State::NotAsked);
    EXPECT_EQ(service.WbgtRequests().size(), 7u);
}

// A slow ministry never holds back the days; a refresh abandoned while the
// index is read answers nothing more, and the next runs.
TEST_F(RefreshTest, TheDaysComeAtOnceWhileTheHeatStressIndexIsReadAndAbandoningStopsIt) {
    settings.Source = QStringLiteral("amedas");
    settings.WbgtBase = service.WbgtBase();
    service.SetWbgtDelay(3000);
    ASSERT_TRUE(refresh.Start(settings));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.empty(); }, 2000));
    EXPECT_TRUE(refresh.Running());
    EXPECT_TRUE(wbgtAnswers.empty());
    EXPECT_TRUE(answers[0].today->Items(13)->Valid());
    refresh.Abandon();
    EXPECT_FALSE(refresh.Running());
    service.SetWbgtDelay(0);
    QTest::qWait(100);
    EXPECT_TRUE(wbgtAnswers.empty());
    Run();
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(wbgtAnswers.size(), 1u);
}

// A new point abandons the refresh as its days arrive and starts another at
// once: what the first had queued never runs for the second.
TEST_F(RefreshTest, ARefreshStartedRightAfterAnAbandonedOneRunsWholeAndAlone) {
    settings.Source = QStringLiteral("amedas");
    settings.WbgtBase = service.WbgtBase();
    refresh.Wbgt().AlertAreaOf = [](const QString&) { return QStringLiteral("72/0"); };
    bool restarted = false;
    QObject::connect(&refresh, &TRefresh::Answered, [&] {
        if (restarted)
            return;
        restarted = true;
        refresh.Abandon();
        refresh.Start(settings);
    });
    ASSERT_TRUE(refresh.Start(settings));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.count(QStringLiteral("end")) == 2; }, 10000));
    QTest::qWait(200);
    EXPECT_EQ(events, QStringList({"days", "end", "days", "wbgt", "end"}));
    EXPECT_FALSE(refresh.Running());
    // One round of the ministry's files: the forecast, the estimates and five alert issues.
    EXPECT_EQ(service.WbgtRequests().size(), 7u);
}

} // namespace
