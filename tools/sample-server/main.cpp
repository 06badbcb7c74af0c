// A local stand-in for the agency's hourly-observation pages, so that Sultrix
// can be tried and tested without the internet. It serves
//   …/jp/amedas_h/today-<station>.html and …/jp/amedas_h/yesterday-<station>.html
// (any query ignored) for any station number.

#include "SamplePage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <httplib.h>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

void Usage() {
    std::fprintf(stderr, "usage: sample-server [--bind ADDRESS] [--port PORT] [--observed-hours N]\n"
                         "  --bind            address to listen on (default 127.0.0.1)\n"
                         "  --port            port to listen on; 0 picks a free one (default 8080)\n"
                         "  --observed-hours  hours of today already observed, 0 to 24\n"
                         "                    (default: up to the current hour)\n");
}

} // namespace

int main(int argc, char** argv) {
    std::string bind = "127.0.0.1";
    int port = 8080;
    int observedHours = -1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bind") == 0 && i + 1 < argc) {
            bind = argv[++i];
        } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--observed-hours") == 0 && i + 1 < argc) {
            observedHours = std::clamp(std::atoi(argv[++i]), 0, 24);
        } else {
            Usage();
            return 2;
        }
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server. A
    // background start may have them ignored; an ignored signal never arrives.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    const QRegularExpression pagePath(QStringLiteral("/jp/amedas_h/(today|yesterday)-(\\d+)\\.html$"));
    server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        const QRegularExpressionMatch match = pagePath.match(QString::fromStdString(request.path));
        if (!match.hasMatch()) {
            response.status = 404;
            response.set_content("Not Found\n", "text/plain");
            return;
        }
        const QDateTime now = QDateTime::currentDateTime();
        const bool today = match.captured(1) == QLatin1String("today");
        const QDate date = today ? now.date() : now.date().addDays(-1);
        const int observedUpTo = !today ? 24 : observedHours >= 0 ? observedHours : now.time().hour();
        const QByteArray page = SamplePage(match.captured(2), date, observedUpTo);
        response.set_content(page.constData(), size_t(page.size()), "text/html; charset=UTF-8");
    });

    if (port == 0) {
        port = server.bind_to_any_port(bind);
    } else if (!server.bind_to_port(bind, port)) {
        port = -1;
    }
    if (port <= 0) {
        std::fprintf(stderr, "sample-server: cannot listen on %s\n", bind.c_str());
        return 1;
    }
    std::printf("sample-server listening on http://%s:%d/\n", bind.c_str(), port);
    std::fflush(stdout);

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    server.listen_after_bind();
    // When the server ended on its own, wake the stopper up.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}
