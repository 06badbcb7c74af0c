// The refresh inside the real main window (two pages fetched together and
// read, the grid filled and repainted, the log written), offscreen against a
// local server, beside two bare QNetworkAccessManager GETs of the same pages
// made together.
#include "mainwindow/MainWindow.h"
#include "mainwindow/Program.h"
#include "platform/AppPaths.h"
#include "platform/IniFile.h"
#include "support/PageService.h"
#include "support/TestSupport.h"
#include "widgets/StringGrid.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void TwoBareGets(benchmark::State& state) {
    PageService pages;
    QNetworkAccessManager manager;
    const QUrl today(pages.TodayPrefix() + QStringLiteral("72086.html"));
    const QUrl yesterday(pages.YesterdayPrefix() + QStringLiteral("72086.html"));
    for (auto _ : state) {
        QEventLoop loop;
        // Replies still awaited: 2, then 1, then 0, when the later one ends the loop. The handlers
        // run on this thread's event loop, so a plain int is enough.
        int open = 2;
        for (const QUrl& url : {today, yesterday}) {
            QNetworkReply* reply = manager.get(QNetworkRequest(url));
            // The reply is captured by value because the loop variable is gone when the handler
            // runs; open and loop can be references, as both outlive exec().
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
    PageService pages;
    QTemporaryDir dir;
    // Set before the program is made, so that its folder is the temporary one, where the ini below
    // names the local server's pages.
    SetExecutablePathForTesting(dir.filePath(QStringLiteral("Sultrix")));
    IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
    settings.WriteString("URL", "Today", pages.TodayPrefix());
    settings.WriteString("URL", "Yesterday", pages.YesterdayPrefix());
    TProgram program;
    program.FormMain()->show();
    for (auto _ : state) {
        QEventLoop loop;
        // Connected before the command, so the finish cannot be missed. The loop is the receiver,
        // so the connection goes with it at the end of each pass.
        QObject::connect(&program, &TProgram::RefreshFinished, &loop, &QEventLoop::quit);
        program.Act_GetURLDataExecute();
        loop.exec();
        // repaint() paints at once, where update() would leave the painting to a later event
        // outside this pass.
        program.FormMain()->StringGrid1->viewport()->repaint();
    }
    SetExecutablePathForTesting(QString());
}
BENCHMARK(Refresh)->Unit(benchmark::kMicrosecond);

} // namespace
