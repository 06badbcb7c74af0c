// A day of resident use: a refresh every minute from 00:00 to 23:59 JST of a
// summer day, against the in-process loopback server of the sample model,
// whose newest observation time moves every ten minutes. Measured per
// simulated day: the requests, the answered body bytes and the process's CPU
// time (client and in-process server), for the observation service alone, for
// the observation service plus the heat-stress index, and for that with 0 to
// 5 watched places beside the shown one, beside the floor of one latest-time
// request per refresh.
#include "SampleWbgt.h"
#include "core/Place.h"
#include "observation/WbgtFiles.h"
#include "observation/WbgtSource.h"
#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "settings/Settings.h"
#include "support/AmedasService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <sys/resource.h>

namespace {

constexpr int kRefreshesPerDay = 24 * 60;
const QDateTime kMidnight = Jst(2026, 7, 20, 0, 0);

double CpuSeconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Both sides' CPU (the program and the in-process server), and the program's
// own thread's, where the files are read and the schedule kept.
struct CpuClock {
    double process = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    double thread = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    void AddTo(double& processTotal, double& threadTotal) const {
        processTotal += CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - process;
        threadTotal += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - thread;
    }
};

// The service's newest time at a moment: ten minutes behind, in ten-minute steps.
QDateTime LatestAt(const QDateTime& now) {
    const QDateTime behind = now.addSecs(-600);
    return behind.addSecs(-(behind.time().minute() % 10) * 60 - behind.time().second());
}

void Report(benchmark::State& state, AmedasService& service, double processCpu, double threadCpu, int days) {
    state.counters["requests_per_day"] = double(service.server.Requests().size()) / days;
    state.counters["bytes_per_day"] = double(service.server.BodyBytes()) / days;
    state.counters["process_cpu_ms_per_day"] = processCpu * 1000 / days;
    state.counters["program_thread_cpu_ms_per_day"] = threadCpu * 1000 / days;
    state.counters["floor_requests_per_day"] = kRefreshesPerDay;
}

// Days of refreshes of 高松 with the given watched places beside it, each
// read after it at its latest time; without the heat-stress index, its base
// is left empty.
void SimulateDays(benchmark::State& state, bool withWbgt, int watchedCount) {
    static const char* const kPlaces[][2] = {
        {"44132", "東京"}, {"72131", "多度津"}, {"62078", "大阪"}, {"82182", "福岡"}, {"14163", "札幌"}};
    QTemporaryDir folder;
    SetExecutablePathForTesting(folder.filePath(QStringLiteral("Sultrix")));
    double processCpu = 0;
    double threadCpu = 0;
    int days = 0;
    AmedasService service;
    const QString wbgtBase = withWbgt ? service.WbgtBase() : QString();
    for (auto _ : state) {
        TIniFileData settings;
        settings.Source = QStringLiteral("amedas");
        settings.AmedasBase = service.Base();
        settings.WbgtBase = wbgtBase;
        HttpClient http;
        QDateTime now;
        // The program's clock follows the simulated day.
        TClock::SetForTesting([&] { return now; });
        // 高松 shown and the watched places beside it, each read on its own.
        std::vector<std::unique_ptr<TPlace>> places;
        std::vector<TIniFileData> placeSettings;
        places.push_back(std::make_unique<TPlace>(http, QStringLiteral("72086"), QStringLiteral("高松")));
        placeSettings.push_back(settings);
        for (int i = 0; i < watchedCount; ++i) {
            const QString station = QString::fromLatin1(kPlaces[i][0]);
            places.push_back(std::make_unique<TPlace>(http, station, QString::fromUtf8(kPlaces[i][1])));
            TIniFileData watched = settings;
            watched.PointURL = station + QStringLiteral(".html");
            placeSettings.push_back(watched);
        }
        places.front()->SetShown(true);
        // 高松's alert area, as the catalogue gives it.
        for (const auto& place : places)
            place->WbgtSource().AlertAreaOf = [](const QString&) { return QStringLiteral("72/0"); };
        const auto reading = [&] {
            return std::any_of(places.begin(), places.end(), [](const auto& place) { return place->Reading(); });
        };
        const CpuClock start;
        for (int minute = 0; minute < kRefreshesPerDay; ++minute) {
            now = kMidnight.addSecs(minute * 60);
            service.SetLatest(LatestAt(now));
            for (size_t i = 0; i < places.size(); ++i) {
                places[i]->ReadDays(placeSettings[i]);
                places[i]->ReadWbgt(wbgtBase);
            }
            while (reading())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        start.AddTo(processCpu, threadCpu);
        TClock::SetForTesting({});
        ++days;
    }
    Report(state, service, processCpu, threadCpu, days);
    SetExecutablePathForTesting(QString());
}

void ObservationServiceDay(benchmark::State& state) {
    SimulateDays(state, false, 0);
}
BENCHMARK(ObservationServiceDay)->Unit(benchmark::kMillisecond)->Iterations(3);

void ObservationServiceAndHeatStressIndexDay(benchmark::State& state) {
    SimulateDays(state, true, 0);
}
BENCHMARK(ObservationServiceAndHeatStressIndexDay)->Unit(benchmark::kMillisecond)->Iterations(3);

// The shown station and 0, 1 or 5 watched places, the heat-stress index on.
// Requests, bytes and CPU should grow by about the same step with each place;
// the process's peak memory is reported beside them (runs go from fewer
// places to more).
void WatchedPlacesDay(benchmark::State& state) {
    SimulateDays(state, true, int(state.range(0)));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kb"] = double(usage.ru_maxrss);
    state.counters["places"] = double(state.range(0));
}
BENCHMARK(WatchedPlacesDay)->Arg(0)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reading the heat-stress index adds to a day, without the network: a
// month's estimates and the forecast each hour, an alert issue twice a day.
void HeatStressFilesOfADay(benchmark::State& state) {
    const QDateTime latest = Jst(2026, 7, 31, 23, 50);
    const QByteArray estimates = *SampleWbgtEstimates(QStringLiteral("72086"), 2026, 7, latest);
    const QByteArray forecast = SampleWbgtForecast(QStringLiteral("72086"), latest);
    QMap<QString, QString> stations;
    for (int prefecture = 11; prefecture <= 94; ++prefecture)
        for (int station = 0; station < 12; ++station)
            stations.insert(QStringLiteral("%1%2").arg(prefecture).arg(station * 7 + 1, 3, 10, QChar(u'0')),
                            QStringLiteral("地点%1").arg(station));
    const QByteArray alerts = *SampleWbgtAlerts(QDate(2026, 7, 31), 5, latest, stations);
    for (auto _ : state) {
        for (int hour = 0; hour < 24; ++hour) {
            benchmark::DoNotOptimize(ReadWbgtEstimates(estimates, QStringLiteral("e")));
            benchmark::DoNotOptimize(ReadWbgtForecast(forecast, QStringLiteral("f")));
        }
        for (int issue = 0; issue < 2; ++issue)
            benchmark::DoNotOptimize(ReadWbgtAlerts(alerts, QStringLiteral("a"), Jst(2026, 7, 31, 5, 0)));
    }
    state.counters["alert_issue_bytes"] = double(alerts.size());
    state.counters["month_estimate_bytes"] = double(estimates.size());
}
BENCHMARK(HeatStressFilesOfADay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    HttpClient::SetLoopbackOnlyForTesting(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
