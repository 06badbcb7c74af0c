#pragma once

#include "SampleAmedas.h"
#include "SampleWbgt.h"
#include "support/TestServer.h"

#include <QDateTime>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

inline QDateTime Jst(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::OffsetFromUTC, 9 * 3600);
}

// The agency's observation service on loopback: the sample model's blocks up
// to a latest time the test sets, with any file replaced by a test's answer.
// Under /wbgt/ it serves the heat-stress index service's files of the same
// model and time, which may be replaced too.
class AmedasService {
public:
    AmedasService() {
        server.Routes().Get(
            R"(/bosai/amedas/data/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
                std::unique_lock lock(mutex_);
                const std::string file = request.matches[1];
                // A hung station: accepted, and nothing sent until the test ends.
                if (!hungStation_.empty() && file.starts_with("point/" + hungStation_ + "/")) {
                    lock.unlock();
                    while (!stopping_)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    response.status = 503;
                    return;
                }
                if (failStatus_ != 0) {
                    response.status = failStatus_;
                    return;
                }
                if (!slowPrefix_.empty() && file.starts_with(slowPrefix_)) {
                    lock.unlock();
                    for (int waited = 0; waited < slowMs_ && !stopping_; waited += 20)
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    lock.lock();
                }
                if (AnswerReplaced(replaced_, file, "application/json", response))
                    return;
                if (file == "latest_time.txt") {
                    response.set_content(SampleLatestTimeText(latest_).toStdString(), "text/plain");
                    return;
                }
                static const QRegularExpression block(QStringLiteral("^point/(\\d{5})/(\\d{8})_(\\d{2})\\.json$"));
                const QRegularExpressionMatch match = block.match(QString::fromStdString(file));
                const auto json = match.hasMatch() ? SampleAmedasBlock(match.captured(1),
                                                                       QDate::fromString(match.captured(2), "yyyyMMdd"),
                                                                       match.captured(3).toInt(), latest_, false)
                                                   : std::nullopt;
                if (json)
                    response.set_content(json->toStdString(), "application/json");
                else
                    response.status = 404;
            });
        server.Routes().Get(R"(/wbgt/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(wbgtDelayMs_.load()));
            std::lock_guard lock(mutex_);
            const std::string file = request.matches[1];
            if (AnswerReplaced(wbgtReplaced_, file, "text/csv", response))
                return;
            const std::optional<QByteArray> csv = SampleWbgtFile(QString::fromStdString(file), latest_,
                                                                 {{QStringLiteral("44132"), QStringLiteral("東京")},
                                                                  {QStringLiteral("72086"), QStringLiteral("高松")},
                                                                  {QStringLiteral("72131"), QString()}});
            if (csv)
                response.set_content(csv->toStdString(), "text/csv");
            else
                response.status = 404;
        });
        server.Start();
    }

    // The server's thread reads the answers: it stops before they go.
    ~AmedasService() {
        stopping_ = true;
        server.Stop();
    }
    AmedasService(const AmedasService&) = delete;
    AmedasService& operator=(const AmedasService&) = delete;

    QString Base() const { return server.Url(QStringLiteral("/bosai/amedas/")); }
    QString WbgtBase() const { return server.Url(QStringLiteral("/wbgt/")); }

    void SetLatest(const QDateTime& jst) {
        std::lock_guard lock(mutex_);
        latest_ = jst;
    }
    // file: the path after data/, e.g. "point/72086/20260720_09.json".
    void Replace(const std::string& file, int status, std::string body) {
        std::lock_guard lock(mutex_);
        replaced_[file] = {status, std::move(body)};
    }

    // file: the path after /wbgt/, e.g. "prev15WG/dl/yohou_72086.csv".
    void ReplaceWbgt(const std::string& file, int status, std::string body) {
        std::lock_guard lock(mutex_);
        wbgtReplaced_[file] = {status, std::move(body)};
    }

    // A station whose blocks are never answered; set before the server is asked.
    void HangStation(const std::string& station) { hungStation_ = station; }

    // Every observation file answered with this status (0: answered as usual).
    void FailObservations(int status) { failStatus_ = status; }
    // The observation files whose path after data/ starts with prefix are
    // answered after ms; set before the server is asked.
    void SlowFiles(const std::string& prefix, int ms) {
        slowPrefix_ = prefix;
        slowMs_ = ms;
    }

    // A slow ministry: each heat-stress file is answered after this long.
    void SetWbgtDelay(int ms) { wbgtDelayMs_ = ms; }

    void ClearReplacements() {
        std::lock_guard lock(mutex_);
        replaced_.clear();
        wbgtReplaced_.clear();
    }

    // The files asked for since the last call, after /bosai/amedas/data/, in order.
    std::vector<std::string> TakeRequests() {
        const std::vector<std::string> all = server.Requests();
        std::vector<std::string> taken;
        const std::string prefix = "/bosai/amedas/data/";
        for (size_t i = seen_; i < all.size(); ++i)
            if (all[i].starts_with(prefix))
                taken.push_back(all[i].substr(prefix.size()));
        seen_ = all.size();
        return taken;
    }

    // The heat-stress index files asked for since construction, after /wbgt/, in order.
    std::vector<std::string> WbgtRequests() {
        std::vector<std::string> wbgt;
        for (const std::string& path : server.Requests())
            if (path.starts_with("/wbgt/"))
                wbgt.push_back(path.substr(6));
        return wbgt;
    }

    TestServer server;

private:
    // A test's status and body for a file.
    using Replacements = std::map<std::string, std::pair<int, std::string>>;

    // True when the test replaced the file, whose answer then went out.
    static bool AnswerReplaced(const Replacements& replaced, const std::string& file, const char* type,
                               httplib::Response& response) {
        const auto answer = replaced.find(file);
        if (answer == replaced.end())
            return false;
        response.status = answer->second.first;
        response.set_content(answer->second.second, type);
        return true;
    }

    std::mutex mutex_;
    QDateTime latest_ = Jst(2026, 7, 20, 14, 50);
    Replacements replaced_;
    Replacements wbgtReplaced_;
    size_t seen_ = 0;
    std::atomic<int> wbgtDelayMs_ = 0;
    std::string hungStation_;
    std::atomic<int> failStatus_ = 0;
    std::string slowPrefix_;
    int slowMs_ = 0;
    std::atomic<bool> stopping_ = false;
};
