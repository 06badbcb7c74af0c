/*
 * Checks a generator of sample observation data twice over: by direct calls to its functions, and
 * through the sample server program run as a child process. The direct tests feed generated pages
 * and JSON blocks to the program's own readers and compare the two forms hour by hour. Every
 * server test starts its own process on a free port, takes the origin it printed, fetches files
 * over loopback HTTP and ends the process with terminate(). Where an expected value depends on the
 * time, the test passes a fixed latest time or reads the clock on both sides of its requests.
 */
#include "SampleAmedas.h"
#include "SamplePage.h"

#include "observation/AmedasBlock.h"
#include "observation/WbgtFiles.h"
#include "platform/Exception.h"
#include "platform/HttpClient.h"

#include "observation/PageReader.h"
#include "platform/TextLines.h"
#include "support/TestSupport.h"
#include "support/WaitedGet.h"

#include <QRegularExpression>

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTime>
#include <gtest/gtest.h>
#include <httplib.h>

namespace {

// Valid() adds 1 for an observed hour and 0 otherwise. The callers run GetValue() on the
// collection first, so the hours are already parsed when they are counted.
int ValidCount(const TDisComfs& comfs) {
    int valid = 0;
    for (int i = 0; i < comfs.Count(); ++i)
        valid += comfs.Items(i)->Valid();
    return valid;
}

// The last argument of SamplePage is the number of observed hours. With 14, items 0 to 13 are
// valid and items 14 to 23 are present but not valid, so the page still has 24 entries.
TEST(SamplePage, IsReadLikeTheFixturePagesWithLaterHoursNotObserved) {
    const QDate date(2026, 7, 20);
    TDisComfs comfs;
    comfs.SetLines(DecodeUtf8Lines(SamplePage(QStringLiteral("72086"), date, 14)));
    comfs.GetValue();
    // An assertion rather than an expectation, because the loop and the checks below index the
    // items up to 23.
    ASSERT_EQ(comfs.Count(), 24);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(comfs.Items(i)->Valid(), i < 14) << i;
    // Cool morning, warm afternoon, humidity the other way round.
    const SampleHour morning = SampleObservation(QStringLiteral("72086"), date, 5);
    const SampleHour afternoon = SampleObservation(QStringLiteral("72086"), date, 14);
    // The margin of 3 degrees makes the daily course plain; a flat or noisy series could pass a
    // bare comparison.
    EXPECT_LT(morning.temperature + 3, afternoon.temperature);
    EXPECT_GT(morning.humidity, afternoon.humidity);
    // Items count from 0 and hours from 1: item 4 is hour 5, the hour that morning was taken from.
    EXPECT_EQ(comfs.Items(4)->Temperature(), morning.temperature);
    // The same station and day always give the same page; another station another one.
    EXPECT_EQ(SamplePage(QStringLiteral("72086"), date, 24), SamplePage(QStringLiteral("72086"), date, 24));
    EXPECT_NE(SamplePage(QStringLiteral("72086"), date, 24), SamplePage(QStringLiteral("47401"), date, 24));
}

TEST(SampleServer, ServesTodayAndYesterdayOfAnyCatalogueStationAndStopsOnTerm) {
    // An assertion that fails returns from the test at once; the destructor of QProcess then kills
    // a server still running, so no child outlives its test.
    QProcess server;
    const QString origin = StartSampleServer(server, QStringLiteral(SULTRIX_SAMPLE_SERVER), {});
    ASSERT_FALSE(origin.isEmpty());
    const QString prefix = origin + QStringLiteral("/jp/amedas_h/");

    // The server goes by the real clock here, so the hour is read before and after the requests
    // and the count has to lie between the two. At 14:30 both are 14 and exactly 14 hours must be
    // valid; if 15:00 passes in between, 14 or 15 will do.
    const int hourBefore = QTime::currentTime().hour();
    TDisComfs today, yesterday, missing;
    ReadPageAt(today, prefix + QStringLiteral("today-73442.html?groupCode=55&amp;areaCode=000"));
    today.GetValue();
    ReadPageAt(yesterday, prefix + QStringLiteral("yesterday-73442.html?groupCode=55&amp;areaCode=000"));
    yesterday.GetValue();
    // ReadPageAt hands the reply to the collection without looking at Ok(), where GetAndWait would
    // throw. A page that does not exist therefore shows as an empty collection.
    ReadPageAt(missing, prefix + QStringLiteral("other-73442.html"));
    missing.GetValue();
    const int hourAfter = QTime::currentTime().hour();

    EXPECT_EQ(today.Count(), 24);
    EXPECT_GE(ValidCount(today), hourBefore);
    // When midnight passes between the two clock readings, hourAfter is 0 and would allow no valid
    // hour at all, so the upper bound becomes the full 24.
    EXPECT_LE(ValidCount(today), hourAfter == 0 && hourBefore != 0 ? 24 : hourAfter);
    EXPECT_EQ(ValidCount(yesterday), 24);
    EXPECT_EQ(missing.Count(), 0);

    // terminate() sends SIGTERM. A process that the signal itself ends is reported as CrashExit,
    // so NormalExit with code 0 shows that the server caught the signal and left in its own way.
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(5000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
}

const QString kStation = QStringLiteral("72086");

// A fixed offset of 9 * 3600 = 32400 seconds keeps the result independent of the time zone set on
// the machine.
QDateTime Jst(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::OffsetFromUTC, 9 * 3600);
}

TEST(SampleAmedas, BlocksCarryThePagesValuesAtWholeHoursUpToTheLatestTime) {
    const QDate date(2026, 7, 20);
    const QDateTime latest = Jst(2026, 7, 20, 14, 50);
    QHash<QString, std::optional<TAmedasHour>> readings;
    // Each day has eight blocks of three hours. Yesterday gives all eight; today gives those
    // starting at 0, 3, 6, 9 and 12, and nothing for 15, 18 and 21, which start after 14:50. The
    // keys carry the full date, so both days fit in one hash without overwriting each other.
    for (const QDate& day : {date.addDays(-1), date})
        for (int block = 0; block < 24; block += 3)
            if (const auto json = SampleAmedasBlock(kStation, day, block, latest, false))
                readings.insert(*TAmedasBlock::Read(*json, TAmedasBlock::FileName(day, block)));
    EXPECT_FALSE(SampleAmedasBlock(kStation, date, 15, latest, false));

    TDisComfs yesterday, today;
    // Item 23 is hour 24, which is midnight and so belongs to block 0 of the following day.
    // Yesterday can only be filled completely because readings holds today's blocks as well.
    TAmedasBlock::FillDay(yesterday, date.addDays(-1), readings);
    TAmedasBlock::FillDay(today, date, readings);
    TDisComfs yesterdayPage, todayPage;
    yesterdayPage.SetLines(DecodeUtf8Lines(SamplePage(kStation, date.addDays(-1), 24)));
    yesterdayPage.GetValue();
    // The latest time 14:50 has 14 as its last whole hour, hence a page with 14 observed hours to
    // compare with.
    todayPage.SetLines(DecodeUtf8Lines(SamplePage(kStation, date, 14)));
    todayPage.GetValue();
    for (int i = 0; i < 24; ++i) {
        for (const auto& [json, page] : {std::pair{&yesterday, &yesterdayPage}, std::pair{&today, &todayPage}}) {
            EXPECT_EQ(json->Items(i)->Valid(), page->Items(i)->Valid()) << i;
            EXPECT_EQ(json->Items(i)->GetTemperatureText(), page->Items(i)->GetTemperatureText()) << i;
            EXPECT_EQ(json->Items(i)->GetHumidityText(), page->Items(i)->GetHumidityText()) << i;
        }
    }
    // The running block ends at the latest time: 12:00 … 14:50, 18 keys.
    const QJsonObject running = QJsonDocument::fromJson(*SampleAmedasBlock(kStation, date, 12, latest, false)).object();
    EXPECT_EQ(running.size(), 18);
    EXPECT_TRUE(running.contains(QStringLiteral("20260720145000")));
}

TEST(SampleAmedas, BlemishesAreAMissingTemperatureAQuasiNormalHumidityAndAMissingBlock) {
    const QDate date(2026, 7, 20);
    // Midnight after the day in question: all its blocks are over, so a block that is absent below
    // is a blemish and not one that has yet to begin.
    const QDateTime latest = Jst(2026, 7, 21, 0, 0);
    const auto read = TAmedasBlock::Read(*SampleAmedasBlock(kStation, date, 3, latest, true), QStringLiteral("b"));
    ASSERT_TRUE(read) << read.Error().toStdString();
    const auto& early = *read;
    // The hash maps a time to an optional hour. A missing temperature leaves the whole hour
    // without a value, while the next two hours of the same block are unharmed.
    EXPECT_FALSE(early.value(QStringLiteral("20260720030000")));
    EXPECT_TRUE(early.value(QStringLiteral("20260720040000")));
    EXPECT_TRUE(early.value(QStringLiteral("20260720050000")));
    // These two look at the raw text, so they depend on its spacing: one blank after the colon and
    // one after the comma.
    EXPECT_TRUE(SampleAmedasBlock(kStation, date, 3, latest, true)->contains("\"humidity\": ["));
    EXPECT_TRUE(SampleAmedasBlock(kStation, date, 3, latest, true)->contains(", 1]"));
    EXPECT_FALSE(SampleAmedasBlock(kStation, date, 12, latest, true));
    EXPECT_TRUE(SampleAmedasBlock(kStation, date, 12, latest, false));
}

TEST(SampleAmedas, TheLatestTimeIsTheClockInJstDownToTenMinutes) {
    // 15:07:59 UTC is 00:07:59 on the next day in JST, cut to 00:00. Eight minutes less gives
    // 23:59:59, cut to 23:50 of the day before; rounding to the nearest ten minutes would jump
    // over midnight.
    const QDateTime utc(QDate(2026, 12, 15), QTime(15, 7, 59), Qt::UTC);
    EXPECT_EQ(SampleLatestTimeText(SampleLatestTime(utc)), QByteArray("2026-12-16T00:00:00+09:00"));
    EXPECT_EQ(SampleLatestTimeText(SampleLatestTime(utc.addSecs(-8 * 60))), QByteArray("2026-12-15T23:50:00+09:00"));
}

// The demo's summer day is never ahead of the clock, which the program would
// not believe: before 25 July it is last year's.
TEST(SampleAmedas, TheSummerDayIsTheLast25JulyNotAheadOfTheClock) {
    // The time of day is the clock's in JST, cut to ten minutes; only the date is replaced. 14:55
    // UTC on 24 July is 23:55 JST, still the 24th, so the year falls back to 2026; ten minutes
    // later it is the 25th and 2027 holds.
    const std::pair<QDateTime, const char*> cases[] = {
        {QDateTime(QDate(2027, 1, 3), QTime(21, 33), Qt::UTC), "2026-07-25T06:30:00+09:00"}, // 4 January in JST
        {QDateTime(QDate(2027, 7, 25), QTime(1, 5), Qt::UTC), "2027-07-25T10:00:00+09:00"},
        {QDateTime(QDate(2027, 7, 24), QTime(15, 5), Qt::UTC), "2027-07-25T00:00:00+09:00"}, // its first minutes
        {QDateTime(QDate(2027, 7, 24), QTime(14, 55), Qt::UTC), "2026-07-25T23:50:00+09:00"},
        {QDateTime(QDate(2027, 10, 1), QTime(5, 0), Qt::UTC), "2027-07-25T14:00:00+09:00"},
    };
    for (const auto& [now, summer] : cases)
        EXPECT_EQ(SampleLatestTimeText(SampleSummerTime(now)), QByteArray(summer))
            << now.toString(Qt::ISODate).toStdString();
}

TEST(SampleServer, ServesTheObservationServiceAtTheAgencysPaths) {
    QProcess server;
    const QString origin = StartSampleServer(server, QStringLiteral(SULTRIX_SAMPLE_SERVER),
                                             {QStringLiteral("--latest-time"), QStringLiteral("2026-12-16T10:54")});
    ASSERT_FALSE(origin.isEmpty());
    const QString base = origin + QStringLiteral("/bosai/amedas/");

    // The time given, 10:54, is cut to ten minutes just as the clock is.
    EXPECT_EQ(GetAndWait(base + QStringLiteral("data/latest_time.txt")), QByteArray("2026-12-16T10:50:00+09:00"));
    const auto block = TAmedasBlock::Read(GetAndWait(base + QStringLiteral("data/point/72086/20261216_09.json")),
                                          QStringLiteral("20261216_09.json"));
    ASSERT_TRUE(block) << block.Error().toStdString();
    // The block runs from 09:00 to 10:50 in steps of ten minutes, but reading it keeps the whole
    // hours only.
    EXPECT_EQ(block->size(), 2); // 09:00 and 10:00
    EXPECT_THROW(GetAndWait(base + QStringLiteral("data/point/72086/20261216_12.json")), EHttpError);
    const QJsonObject table =
        QJsonDocument::fromJson(GetAndWait(base + QStringLiteral("const/amedastable.json"))).object();
    EXPECT_EQ(table.value(QStringLiteral("72086")).toObject().value(QStringLiteral("kjName")).toString(),
              QStringLiteral("高松"));
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(5000));
}

// The station table, 282 kB, is compressed once and kept: every answer to a
// client that takes deflate is the same small body, the table once inflated.
TEST(SampleServer, TheStationTableIsKeptCompressed) {
    QProcess server;
    const QString origin = StartSampleServer(server, QStringLiteral(SULTRIX_SAMPLE_SERVER), {});
    ASSERT_FALSE(origin.isEmpty());
    httplib::Client client(origin.toStdString());
    // Without this httplib would inflate the body itself, and the test could not compare the bytes
    // as they were sent.
    client.set_decompress(false);
    const char* path = "/bosai/amedas/const/amedastable.json";
    const httplib::Result plain = client.Get(path, {{"Accept-Encoding", "identity"}});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->get_header_value("Content-Encoding"), "");
    QByteArray bodies[2];
    for (QByteArray& body : bodies) {
        const httplib::Result compressed = client.Get(path, {{"Accept-Encoding", "deflate"}});
        ASSERT_TRUE(compressed);
        EXPECT_EQ(compressed->get_header_value("Content-Encoding"), "deflate");
        body = QByteArray::fromStdString(compressed->body);
    }
    EXPECT_EQ(bodies[0], bodies[1]);
    EXPECT_LT(bodies[0].size() * 4, qsizetype(plain->body.size()));
    // qUncompress takes the zlib stream after the length it expects first.
    const quint32 length = quint32(plain->body.size());
    // The four bytes are the plain length, highest byte first. A length of 282144 is 0x00044E20
    // and gives 00 04 4E 20, from shifts by 24, 16, 8 and 0.
    QByteArray framed(4, Qt::Uninitialized);
    for (int i = 0; i < 4; ++i)
        framed[i] = char(length >> (24 - 8 * i));
    EXPECT_EQ(qUncompress(framed + bodies[0]), QByteArray::fromStdString(plain->body));
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(5000));
}

TEST(SampleServer, ServesTheHeatStressFilesAtTheMinistrysPaths) {
    QProcess server;
    const QString origin = StartSampleServer(server, QStringLiteral(SULTRIX_SAMPLE_SERVER),
                                             {QStringLiteral("--latest-time"), QStringLiteral("2026-07-20T14:54")});
    ASSERT_FALSE(origin.isEmpty());
    const QString base = origin + u'/';

    // A failed read is recorded by ValueOf as a test failure and gives an empty value, so the test
    // goes on and the checks below fail too instead of crashing.
    const TWbgtForecast forecast = ValueOf(
        ReadWbgtForecast(GetAndWait(base + QStringLiteral("prev15WG/dl/yohou_72086.csv")), QStringLiteral("yohou")));
    EXPECT_EQ(forecast.point, QStringLiteral("72086"));
    EXPECT_EQ(forecast.madeAt, QDateTime(QDate(2026, 7, 20), QTime(14, 0), Qt::OffsetFromUTC, 9 * 3600));
    const TWbgtEstimates estimates = ValueOf(ReadWbgtEstimates(
        GetAndWait(base + QStringLiteral("est15WG/dl/wbgt_72086_202607.csv")), QStringLiteral("wbgt")));
    ASSERT_FALSE(estimates.values.empty());
    EXPECT_EQ(estimates.values.back().day, QDate(2026, 7, 20));
    EXPECT_EQ(estimates.values.back().hour, 14);
    // The ministry's format: 22 meta lines padded to eleven cells, LF, the 58 areas by number.
    const QByteArray issue = GetAndWait(base + QStringLiteral("alert/dl/2026/alert_20260720_05.csv"));
    EXPECT_FALSE(issue.contains('\r'));
    const QList<QByteArray> lines = issue.split('\n');
    // With 22 meta lines the header is at index 22; more than 23 pieces means that something
    // follows it.
    ASSERT_GT(lines.size(), 23);
    EXPECT_TRUE(lines[22].startsWith("府県予報区,都府県・振興局表示番号,"));
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(lines[i].count(','), 10) << lines[i].toStdString();
    const TWbgtAlerts alerts = ValueOf(ReadWbgtAlerts(issue, QStringLiteral("alert"), QDateTime()));
    EXPECT_EQ(alerts.status, QStringLiteral("通常"));
    EXPECT_EQ(alerts.areas.size(), 58u);
    const TWbgtAlertArea* kagawa = ValueOf(alerts.AreaOf({72, 0}, QStringLiteral("alert")));
    ASSERT_NE(kagawa, nullptr);
    EXPECT_EQ(kagawa->name, QStringLiteral("香川県"));
    EXPECT_EQ(ValueOf(alerts.AreaOf({88, 2}, QStringLiteral("alert")))->name, QStringLiteral("奄美地方"));
    // The judging stations by name with whole numbers: the area's two hottest.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("\n香川県,72,0,370000,香川,37,\\d,\\d,[^,:/0-9]+:\\d+/[^,:/0-9]+:\\d+,"))
            .match(QString::fromUtf8(issue))
            .hasMatch())
        << issue.toStdString();
    // The station number 72086 must not stand where a name belongs in a judging list.
    EXPECT_FALSE(issue.contains("72086:"));
    // Not out yet, not begun, and no file of the service at all.
    for (const char* missing :
         {"alert/dl/2026/alert_20260720_17.csv", "est15WG/dl/wbgt_72086_202608.csv", "prev15WG/dl/yohou_tokyo.csv"})
        EXPECT_THROW(GetAndWait(base + QString::fromLatin1(missing)), EHttpError) << missing;
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(5000));
}

// What startup.sh replays: each answer's path and status, a line each, once answered.
TEST(SampleServer, LogsTheRequestsItAnsweredWhenAsked) {
    QProcess server;
    const QString origin = StartSampleServer(
        server, QStringLiteral(SULTRIX_SAMPLE_SERVER),
        {QStringLiteral("--latest-time"), QStringLiteral("2026-07-20T14:54"), QStringLiteral("--log-requests")});
    ASSERT_FALSE(origin.isEmpty());
    GetAndWait(origin + QStringLiteral("/bosai/amedas/data/latest_time.txt"));
    EXPECT_THROW(GetAndWait(origin + QStringLiteral("/prev15WG/dl/yohou_tokyo.csv")), EHttpError);
    QByteArray log;
    // A client can have its answer before the log line arrives through the pipe, so the test waits
    // for two line ends, at most 50 times 100 ms. The start-up output was already taken by
    // StartSampleServer, which leaves just the request lines to compare.
    for (int wait = 0; wait < 50 && log.count('\n') < 2; ++wait) {
        server.waitForReadyRead(100);
        log += server.readAllStandardOutput();
    }
    EXPECT_EQ(log, QByteArray("GET /bosai/amedas/data/latest_time.txt 200\nGET /prev15WG/dl/yohou_tokyo.csv 404\n"));
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(5000));
}

// Each issue is built once per server and then served from memory; the file is
// byte for byte the one the sample served when it rebuilt every issue at every
// request (SHA-256 of those files, read from the earlier server).
// An issue is built once and served the same each time, shaped like the
// ministry's: its 58 areas, each list naming one or two judging stations.
TEST(SampleServer, AlertIssuesAreShapedLikeTheMinistrysAndServedTheSameEachTime) {
    struct Issue {
        const char* path;
        bool special;
        const char* kagawaFlags;
    };
    const Issue issues[] = {
        {"alert/dl/2026/alert_20260720_05.csv", false, "1,1"},
        {"alert/dl/2026/alert_20260801_14.csv", false, "0,0"}, // a special-alert issue flags none
        {"alert/dl/2026/alert_20260720_17.csv", true, "3,3"},
        {"alert/dl/2026/alert_20260815_10.csv", true, "3,3"},
    };
    // The special alert is an option of the whole process, so each setting gets a server of its
    // own, and an issue is fetched only from the server whose setting matches its special field.
    // The latest time, 31 August, is after all four issues, so each is already out.
    for (const bool special : {false, true}) {
        QProcess server;
        QStringList arguments = {QStringLiteral("--latest-time"), QStringLiteral("2026-08-31T20:00")};
        if (special)
            arguments << QStringLiteral("--special-alert") << QStringLiteral("370000");
        const QString origin = StartSampleServer(server, QStringLiteral(SULTRIX_SAMPLE_SERVER), arguments);
        ASSERT_FALSE(origin.isEmpty());
        for (const Issue& issue : issues) {
            if (issue.special != special)
                continue;
            SCOPED_TRACE(issue.path);
            const QString url = origin + u'/' + QString::fromLatin1(issue.path);
            const QByteArray file = GetAndWait(url);
            EXPECT_EQ(GetAndWait(url), file);
            EXPECT_LT(file.size(), 16 * 1024);
            const QList<QByteArray> lines = file.split('\n');
            int areas = 0;
            // Rows count as areas only after the header line; the meta lines before it are passed
            // over. The empty piece that split() leaves after a final line end is skipped as well.
            bool afterHeader = false;
            for (const QByteArray& line : lines) {
                if (line.startsWith("府県予報区,")) {
                    afterHeader = true;
                    continue;
                }
                if (!afterHeader || line.isEmpty())
                    continue;
                ++areas;
                const QList<QByteArray> cells = line.split(',');
                // An assertion, because the cells are indexed up to 10 below: 0 is the area's
                // name, 6 and 7 are the flags, 8 to 10 the lists of judging stations.
                ASSERT_EQ(cells.size(), 11) << line.toStdString();
                for (int list = 8; list < 11; ++list) {
                    // Splitting an empty cell gives one empty entry, not none, and that entry
                    // would fail the name:number pattern.
                    if (cells[list].isEmpty())
                        continue; // an area without a station in the sample
                    const QList<QByteArray> judging = cells[list].split('/');
                    EXPECT_LE(judging.size(), 2) << line.toStdString();
                    for (const QByteArray& station : judging)
                        EXPECT_TRUE(QRegularExpression(QStringLiteral("^[^:]+:\\d+$"))
                                        .match(QString::fromUtf8(station))
                                        .hasMatch())
                            << line.toStdString();
                }
                if (cells[0] == "香川県") {
                    EXPECT_EQ(cells[6] + ',' + cells[7], QByteArray(issue.kagawaFlags));
                }
            }
            EXPECT_EQ(areas, 58);
        }
        server.terminate();
        ASSERT_TRUE(server.waitForFinished(5000));
    }
}

} // namespace
