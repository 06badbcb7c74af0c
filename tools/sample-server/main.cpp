// A local stand-in for the agency's web site, so that Sultrix can be tried and
// tested without the internet. For any station number it serves the old
// hourly pages
//   …/jp/amedas_h/today-<station>.html and …/jp/amedas_h/yesterday-<station>.html
// (any query ignored) and the observation service
//   /bosai/amedas/data/latest_time.txt
//   /bosai/amedas/data/point/<station>/<yyyymmdd>_<HH>.json
//   /bosai/amedas/const/amedastable.json
// and the heat-stress index service for the same stations
//   /prev15WG/dl/yohou_<station>.csv
//   /est15WG/dl/wbgt_<station>_<yyyymm>.csv
//   /alert/dl/<yyyy>/alert_<yyyymmdd>_<HH>.csv

#include "SampleAmedas.h"
#include "SamplePage.h"
#include "SampleWbgt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <httplib.h>
#include <optional>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

void Usage() {
    std::fprintf(stderr, "usage: sample-server [--bind ADDRESS] [--port PORT] [--observed-hours N]\n"
                         "                     [--latest-time YYYY-MM-DDTHH:MM | --summer] [--blemishes]\n"
                         "                     [--wbgt-delay SECONDS] [--special-alert AREA]\n"
                         "                     [--hang-station NUMBER] [--log-requests]\n"
                         "  --bind            address to listen on (default 127.0.0.1)\n"
                         "  --port            port to listen on; 0 picks a free one (default 8080)\n"
                         "  --observed-hours  hours of today already observed in the pages, 0 to 24\n"
                         "                    (default: up to the current hour)\n"
                         "  --latest-time     the observation service's newest time, in JST\n"
                         "                    (default: the clock, in JST, down to 10 minutes)\n"
                         "  --summer          the newest time is the last 25 July at the clock's time of\n"
                         "                    day that is not ahead of the clock\n"
                         "  --blemishes       a missing temperature at 03:00, a quasi-normal humidity\n"
                         "                    at 05:00 and no 12 o'clock block, every day\n"
                         "  --wbgt-delay      answer each heat-stress index file this many seconds late\n"
                         "  --special-alert   the forecast area (its six-digit code, 370000 for 香川県)\n"
                         "                    under a 熱中症特別警戒アラート in every issue, today and tomorrow\n"
                         "  --hang-station    accept the observation service's files of this station\n"
                         "                    (five digits) and never answer them, as a hung server does\n"
                         "  --log-requests    print each request answered: \"GET /path status\"\n");
}

// Passes the length, so a zero byte in the body does not cut it short.
void Send(httplib::Response& response, const QByteArray& body, const char* type) {
    response.set_content(body.constData(), size_t(body.size()), type);
}

// The station table: 282 kB that never change, compressed once and kept, as a
// web server keeps a large file compressed. The type names its charset, which
// keeps httplib from compressing it again on every answer.
void SendStationTable(const httplib::Request& request, httplib::Response& response) {
    static const QByteArray table = [] {
        QFile file(QStringLiteral(":/amedastable.json"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    // HTTP's deflate is the zlib stream, qCompress's output after its length.
    static const QByteArray deflated = qCompress(table, 9).mid(4);
    const char* type = "application/json; charset=utf-8";
    response.set_header("Vary", "Accept-Encoding");
    if (request.get_header_value("Accept-Encoding").find("deflate") != std::string::npos) {
        response.set_header("Content-Encoding", "deflate");
        Send(response, deflated, type);
    } else {
        Send(response, table, type);
    }
}

void NotFound(httplib::Response& response) {
    response.status = 404;
    response.set_content("Not Found\n", "text/plain");
}

// The observation service's files; false for any other path.
bool ServeAmedas(const QString& path, const std::optional<QDateTime>& fixedLatest, bool blemishes,
                 const httplib::Request& request, httplib::Response& response) {
    static const QRegularExpression blockPath(
        QStringLiteral("^/bosai/amedas/data/point/(\\d{5})/(\\d{8})_(\\d{2})\\.json$"));
    const QDateTime latest = fixedLatest ? *fixedLatest : SampleLatestTime(QDateTime::currentDateTimeUtc());
    if (path == QLatin1String("/bosai/amedas/data/latest_time.txt")) {
        response.set_header("Cache-Control", "max-age=60");
        Send(response, SampleLatestTimeText(latest), "text/plain");
        return true;
    }
    if (path == QLatin1String("/bosai/amedas/const/amedastable.json")) {
        SendStationTable(request, response);
        return true;
    }
    const QRegularExpressionMatch match = blockPath.match(path);
    if (!match.hasMatch())
        return false;
    const QDate date = QDate::fromString(match.captured(2), QStringLiteral("yyyyMMdd"));
    const int hour = match.captured(3).toInt();
    const std::optional<QByteArray> block = date.isValid() && hour % 3 == 0 && hour < 24
                                                ? SampleAmedasBlock(match.captured(1), date, hour, latest, blemishes)
                                                : std::nullopt;
    if (block)
        Send(response, *block, "application/json");
    else
        NotFound(response);
    return true;
}

// The station numbers of the served station table, with their names.
QMap<QString, QString> TableStations() {
    QFile table(QStringLiteral(":/amedastable.json"));
    table.open(QIODevice::ReadOnly);
    // Text that is not a JSON object gives an empty object, and so an empty map.
    const QJsonObject stations = QJsonDocument::fromJson(table.readAll()).object();
    QMap<QString, QString> names;
    // An entry without kjName gets an empty name, for which the alert file writes the station
    // number instead.
    for (auto station = stations.begin(); station != stations.end(); ++station)
        names.insert(station.key(), station.value().toObject().value(QLatin1String("kjName")).toString());
    return names;
}

// The heat-stress index service's files; false for any other path.
bool ServeWbgt(const QString& path, const std::optional<QDateTime>& fixedLatest, int delaySeconds,
               httplib::Response& response) {
    // Read once, on the first request that gets here, and then shared by the handler threads.
    static const QMap<QString, QString> stations = TableStations();
    // Drops the leading slash, which the service's patterns do not expect.
    const QString file = path.mid(1);
    // Comes before the wait, so that only heat-stress files are delayed and not the hourly pages
    // that pass through here.
    if (!IsSampleWbgtPath(file))
        return false;
    // A slow ministry, for timing what waits for it.
    std::this_thread::sleep_for(std::chrono::seconds(delaySeconds));
    // Taken after the wait, so the file shows the time at which it is answered.
    const QDateTime latest = fixedLatest ? *fixedLatest : SampleLatestTime(QDateTime::currentDateTimeUtc());
    if (const std::optional<QByteArray> csv = SampleWbgtFile(file, latest, stations))
        Send(response, *csv, "text/csv; charset=UTF-8");
    else
        NotFound(response);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::string bind = "127.0.0.1";
    int port = 8080;
    int observedHours = -1;
    std::optional<QDateTime> fixedLatest;
    bool blemishes = false;
    int wbgtDelaySeconds = 0;
    std::string hangStation;
    bool logRequests = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--bind") == 0 && i + 1 < argc) {
            bind = argv[++i];
        } else if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            port = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--observed-hours") == 0 && i + 1 < argc) {
            observedHours = std::clamp(std::atoi(argv[++i]), 0, 24);
        } else if (std::strcmp(argv[i], "--latest-time") == 0 && i + 1 < argc) {
            const QDateTime jst = QDateTime::fromString(QString::fromLocal8Bit(argv[++i]), Qt::ISODate);
            if (!jst.isValid()) {
                Usage();
                return 2;
            }
            fixedLatest = SampleLatestTime(QDateTime(jst.date(), jst.time(), Qt::OffsetFromUTC, 9 * 3600));
        } else if (std::strcmp(argv[i], "--summer") == 0) {
            fixedLatest = SampleSummerTime(QDateTime::currentDateTimeUtc());
        } else if (std::strcmp(argv[i], "--blemishes") == 0) {
            blemishes = true;
        } else if (std::strcmp(argv[i], "--wbgt-delay") == 0 && i + 1 < argc) {
            wbgtDelaySeconds = std::clamp(std::atoi(argv[++i]), 0, 60);
        } else if (std::strcmp(argv[i], "--hang-station") == 0 && i + 1 < argc) {
            hangStation = argv[++i];
        } else if (std::strcmp(argv[i], "--log-requests") == 0) {
            logRequests = true;
        } else if (std::strcmp(argv[i], "--special-alert") == 0 && i + 1 < argc) {
            SetSampleSpecialAlertArea(QString::fromLatin1(argv[++i]));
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
    // Late answers hold their threads: enough of them that other files never queue behind.
    std::atomic<bool> stopping = false;
    if (wbgtDelaySeconds > 0 || !hangStation.empty())
        server.new_task_queue = [] { return new httplib::ThreadPool(256); };
    // Headers and body go out at once, as from the agency's servers.
    server.set_tcp_nodelay(true);
    if (logRequests)
        server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
            // One call each, so that answers of several threads never interleave within a line.
            std::printf("%s\n", (request.method + " " + request.path + " " + std::to_string(response.status)).c_str());
            std::fflush(stdout);
        });
    const QRegularExpression pagePath(QStringLiteral("/jp/amedas_h/(today|yesterday)-(\\d+)\\.html$"));
    server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        const QString path = QString::fromStdString(request.path);
        // Held without a byte until the server stops: the client must give up on its own.
        if (!hangStation.empty() && request.path.find("/point/" + hangStation + "/") != std::string::npos) {
            while (!stopping)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            NotFound(response);
            return;
        }
        if (ServeAmedas(path, fixedLatest, blemishes, request, response) ||
            ServeWbgt(path, fixedLatest, wbgtDelaySeconds, response))
            return;
        const QRegularExpressionMatch match = pagePath.match(path);
        if (!match.hasMatch()) {
            NotFound(response);
            return;
        }
        const QDateTime now = QDateTime::currentDateTime();
        const bool today = match.captured(1) == QLatin1String("today");
        const QDate date = today ? now.date() : now.date().addDays(-1);
        const int observedUpTo = !today ? 24 : observedHours >= 0 ? observedHours : now.time().hour();
        Send(response, SamplePage(match.captured(2), date, observedUpTo), "text/html; charset=UTF-8");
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
        stopping = true;
        server.stop();
    });
    server.listen_after_bind();
    // When the server ended on its own, wake the stopper up.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    return 0;
}
