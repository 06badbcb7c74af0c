// The main window's refresh from the observation service, offscreen against a
// loopback server of the sample model, beside the bare work it cannot avoid:
// a steady refresh (the latest time moved, one block to fetch, the grid filled
// and repainted) against one bare GET of that block and the same repaint, and
// a refresh whose latest time has not moved against one bare GET of
// latest_time.txt.
#include "mainwindow/MainWindow.h"
#include "mainwindow/Program.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "support/AmedasService.h"
#include "widgets/StringGrid.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Two latest times in one running block whose previous block is final: a
// refresh that follows either of them to the other fetches that block alone.
const QDateTime kLatest[] = {Jst(2026, 7, 20, 16, 10), Jst(2026, 7, 20, 16, 20)};

void BareGet(QNetworkAccessManager& manager, const QUrl& url) {
    QEventLoop loop;
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        benchmark::DoNotOptimize(reply->readAll());
        reply->deleteLater();
        loop.quit();
    });
    loop.exec();
}

// The window, already showing the service's days.
struct Window {
    AmedasService service;
    QTemporaryDir dir;
    std::unique_ptr<TProgram> program;

    Window() {
        SetExecutablePathForTesting(dir.filePath(QStringLiteral("Sultrix")));
        IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
        settings.WriteString("URL", "Source", "amedas");
        settings.WriteString("URL", "AmedasBase", service.Base());
        service.SetLatest(kLatest[0]);
        program = std::make_unique<TProgram>();
        program->FormMain()->show();
        Refresh();
    }
    ~Window() {
        program.reset();
        SetExecutablePathForTesting(QString());
    }
    // With the grid repainted, as a filled grid is; an unmoved refresh changes nothing to paint.
    void Refresh(bool repaint = true) {
        QEventLoop loop;
        QObject::connect(program.get(), &TProgram::RefreshFinished, &loop, &QEventLoop::quit);
        program->Act_GetURLDataExecute();
        loop.exec();
        if (repaint)
            program->FormMain()->StringGrid1->viewport()->repaint();
    }
};

void SteadyRefresh(benchmark::State& state) {
    Window window;
    int step = 0;
    for (auto _ : state) {
        window.service.SetLatest(kLatest[++step % 2]);
        window.Refresh();
    }
}
BENCHMARK(SteadyRefresh)->Unit(benchmark::kMicrosecond);

void BareBlockGetAndRepaint(benchmark::State& state) {
    Window window;
    QNetworkAccessManager manager;
    const QUrl block(window.service.Base() + QStringLiteral("data/point/72086/20260720_15.json"));
    for (auto _ : state) {
        BareGet(manager, block);
        window.program->FormMain()->StringGrid1->viewport()->repaint();
    }
}
BENCHMARK(BareBlockGetAndRepaint)->Unit(benchmark::kMicrosecond);

// Its own function, so that callgrind can count one unmoved refresh's
// instructions: --toggle-collect='*RefreshWithTheLatestTimeUnmoved*'.
[[gnu::noinline]] void RefreshWithTheLatestTimeUnmoved(Window& window) {
    window.Refresh(false);
}

void UnmovedRefresh(benchmark::State& state) {
    Window window;
    for (auto _ : state)
        RefreshWithTheLatestTimeUnmoved(window);
}
BENCHMARK(UnmovedRefresh)->Unit(benchmark::kMicrosecond);

void BareLatestTimeGet(benchmark::State& state) {
    AmedasService service;
    QNetworkAccessManager manager;
    const QUrl latest(service.Base() + QStringLiteral("data/latest_time.txt"));
    for (auto _ : state)
        BareGet(manager, latest);
}
BENCHMARK(BareLatestTimeGet)->Unit(benchmark::kMicrosecond);

} // namespace
