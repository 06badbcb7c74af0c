// The refresh inside the real main window (two pages read, the grid filled),
// offscreen against a local server, beside two bare libcurl GETs of the same pages.
#include "mainwindow/UnitMain.h"
#include "platform/AppPaths.h"
#include "platform/Application.h"
#include "platform/HttpClient.h"
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <thread>

namespace {

QByteArray Fixture(const char* name) {
    QFile file(QStringLiteral(SULTRIX_FIXTURES_DIR "/") + QLatin1String(name));
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

struct LocalServer {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    QByteArray today = Fixture("today.html"), yesterday = Fixture("yesterday.html");

    LocalServer() {
        server.Get(R"(/(today|yesterday)-.*)", [this](const httplib::Request& req, httplib::Response& res) {
            const QByteArray& page = req.matches[1] == "today" ? today : yesterday;
            res.set_content(page.constData(), size_t(page.size()), "text/html");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        server.stop();
        thread.join();
    }
    QString Prefix() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port); }
};

void TwoBareGets(benchmark::State& state) {
    LocalServer server;
    const QString today = server.Prefix() + QStringLiteral("today-72086.html");
    const QString yesterday = server.Prefix() + QStringLiteral("yesterday-72086.html");
    for (auto _ : state) {
        benchmark::DoNotOptimize(HttpClient().Get(today));
        benchmark::DoNotOptimize(HttpClient().Get(yesterday));
    }
}
BENCHMARK(TwoBareGets)->Unit(benchmark::kMicrosecond);

void Refresh(benchmark::State& state) {
    LocalServer server;
    QTemporaryDir dir;
    SetExecutablePathForTesting(dir.filePath(QStringLiteral("Sultrix")));
    IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
    settings.WriteString("URL", "Today", server.Prefix() + QStringLiteral("today-"));
    settings.WriteString("URL", "Yesterday", server.Prefix() + QStringLiteral("yesterday-"));
    TFormMain form;
    form.LogMain.Close(); // the log's own cost is measured elsewhere
    for (auto _ : state)
        form.Act_GetURLDataExecute(&form);
    SetExecutablePathForTesting(QString());
}
BENCHMARK(Refresh)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
