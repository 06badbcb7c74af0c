// A day of resident use: a refresh every minute from 00:00 to 23:59 JST of a
// summer day, against the in-process loopback server of the sample model,
// whose newest observation time moves every ten minutes. Measured per
// simulated day: the requests, the answered body bytes and the process's CPU
// time (client and in-process server), for the observation service alone and
// for the observation service plus the heat-stress index, beside the floor of
// one latest-time request per refresh.
#include "observation/AmedasSource.h"
#include "observation/Refresh.h"
#include "observation/WbgtSource.h"
#include "platform/AppPaths.h"
#include "platform/HttpClient.h"
#include "points/Settings.h"
#include "support/AmedasService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

constexpr int kRefreshesPerDay = 24 * 60;
const QDateTime kMidnight = Jst(2026, 7, 20, 0, 0);

double ProcessCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The service's newest time at a moment: ten minutes behind, in ten-minute steps.
QDateTime LatestAt(const QDateTime& now) {
    const QDateTime behind = now.addSecs(-600);
    return behind.addSecs(-(behind.time().minute() % 10) * 60 - behind.time().second());
}

void Report(benchmark::State& state, const AmedasService& service, double cpuSeconds, int days) {
    state.counters["requests_per_day"] = double(service.server.Requests().size()) / days;
    state.counters["bytes_per_day"] = double(service.server.BodyBytes()) / days;
    state.counters["cpu_ms_per_day"] = cpuSeconds * 1000 / days;
    state.counters["floor_requests_per_day"] = kRefreshesPerDay;
}

void WaitFor(QObject* sender, auto signal) {
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, &QEventLoop::quit);
    loop.exec();
}

void ObservationServiceDay(benchmark::State& state) {
    double cpu = 0;
    int days = 0;
    AmedasService service;
    for (auto _ : state) {
        HttpClient http;
        TAmedasSource source(http);
        const double start = ProcessCpuSeconds();
        for (int minute = 0; minute < kRefreshesPerDay; ++minute) {
            service.SetLatest(LatestAt(kMidnight.addSecs(minute * 60)));
            source.Start(service.Base(), QStringLiteral("72086"));
            WaitFor(&source, &TAmedasSource::Finished);
        }
        cpu += ProcessCpuSeconds() - start;
        ++days;
    }
    Report(state, service, cpu, days);
}
BENCHMARK(ObservationServiceDay)->Unit(benchmark::kMillisecond)->Iterations(2);

void ObservationServiceAndHeatStressIndexDay(benchmark::State& state) {
    QTemporaryDir folder;
    SetExecutablePathForTesting(folder.filePath(QStringLiteral("Sultrix")));
    double cpu = 0;
    int days = 0;
    AmedasService service;
    for (auto _ : state) {
        TIniFileData settings;
        settings.Source = QStringLiteral("amedas");
        settings.AmedasBase = service.Base();
        settings.WbgtBase = service.WbgtBase();
        TRefresh refresh;
        QDateTime now;
        refresh.Wbgt().Now = [&] { return now; };
        const double start = ProcessCpuSeconds();
        for (int minute = 0; minute < kRefreshesPerDay; ++minute) {
            now = kMidnight.addSecs(minute * 60);
            service.SetLatest(LatestAt(now));
            refresh.Start(settings);
            WaitFor(&refresh, &TRefresh::Finished);
        }
        cpu += ProcessCpuSeconds() - start;
        ++days;
    }
    Report(state, service, cpu, days);
    SetExecutablePathForTesting(QString());
}
BENCHMARK(ObservationServiceAndHeatStressIndexDay)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    HttpClient::SetLoopbackOnlyForTesting(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
