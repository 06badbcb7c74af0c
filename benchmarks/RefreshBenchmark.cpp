// The refresh inside the real main window (two pages fetched together and
// read, the grid filled and repainted, the log written), offscreen against a
// local server, beside two bare QNetworkAccessManager GETs of the same pages
// made together.
#include "mainwindow/MainWindow.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "support/TestServer.h"
#include "support/TestSupport.h"
#include "widgets/StringGrid.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct PageServer {
    QByteArray today = ReadFixture(QStringLiteral("today.html"));
    QByteArray yesterday = ReadFixture(QStringLiteral("yesterday.html"));
    TestServer server;

    PageServer() {
        server.Routes().Get(R"(/(today|yesterday)-.*)", [this](const httplib::Request& req, httplib::Response& res) {
            const QByteArray& page = req.matches[1] == "today" ? today : yesterday;
            res.set_content(page.constData(), size_t(page.size()), "text/html");
        });
        server.Start();
    }
    QString Prefix() const { return server.Url(QStringLiteral("/")); }
};

void TwoBareGets(benchmark::State& state) {
    PageServer pages;
    QNetworkAccessManager manager;
    const QUrl today(pages.Prefix() + QStringLiteral("today-72086.html"));
    const QUrl yesterday(pages.Prefix() + QStringLiteral("yesterday-72086.html"));
    for (auto _ : state) {
        QEventLoop loop;
        int open = 2;
        for (const QUrl& url : {today, yesterday}) {
            QNetworkReply* reply = manager.get(QNetworkRequest(url));
            QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
                benchmark::DoNotOptimize(reply->readAll());
                reply->deleteLater();
                if (--open == 0)
                    loop.quit();
            });
        }
        loop.exec();
    }
}
BENCHMARK(TwoBareGets)->Unit(benchmark::kMicrosecond);

void Refresh(benchmark::State& state) {
    PageServer pages;
    QTemporaryDir dir;
    SetExecutablePathForTesting(dir.filePath(QStringLiteral("Sultrix")));
    IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
    settings.WriteString("URL", "Today", pages.Prefix() + QStringLiteral("today-"));
    settings.WriteString("URL", "Yesterday", pages.Prefix() + QStringLiteral("yesterday-"));
    TFormMain form;
    form.show();
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&form, &TFormMain::RefreshFinished, &loop, &QEventLoop::quit);
        form.Act_GetURLDataExecute(&form);
        loop.exec();
        form.StringGrid1->viewport()->repaint();
    }
    SetExecutablePathForTesting(QString());
}
BENCHMARK(Refresh)->Unit(benchmark::kMicrosecond);

} // namespace
