#pragma once

#include "SampleAmedas.h"
#include "support/TestServer.h"

#include <QDateTime>
#include <QRegularExpression>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

inline QDateTime Jst(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::OffsetFromUTC, 9 * 3600);
}

// The agency's observation service on loopback: the sample model's blocks up
// to a latest time the test sets, with any file replaced by a test's answer.
class AmedasService {
public:
    AmedasService() {
        server.Routes().Get(
            R"(/bosai/amedas/data/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard lock(mutex_);
                const std::string file = request.matches[1];
                if (const auto replaced = replaced_.find(file); replaced != replaced_.end()) {
                    response.status = replaced->second.first;
                    response.set_content(replaced->second.second, "application/json");
                    return;
                }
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
        server.Start();
    }

    // The server's thread reads the answers: it stops before they go.
    ~AmedasService() { server.Stop(); }
    AmedasService(const AmedasService&) = delete;
    AmedasService& operator=(const AmedasService&) = delete;

    QString Base() const { return server.Url(QStringLiteral("/bosai/amedas/")); }

    void SetLatest(const QDateTime& jst) {
        std::lock_guard lock(mutex_);
        latest_ = jst;
    }
    // file: the path after data/, e.g. "point/72086/20260720_09.json".
    void Replace(const std::string& file, int status, std::string body) {
        std::lock_guard lock(mutex_);
        replaced_[file] = {status, std::move(body)};
    }

    void ClearReplacements() {
        std::lock_guard lock(mutex_);
        replaced_.clear();
    }

    // The files asked for since the last call, after /bosai/amedas/data/, in order.
    std::vector<std::string> TakeRequests() {
        const std::vector<std::string> all = server.Requests();
        std::vector<std::string> taken;
        for (size_t i = seen_; i < all.size(); ++i)
            taken.push_back(all[i].substr(std::string("/bosai/amedas/data/").size()));
        seen_ = all.size();
        return taken;
    }

    TestServer server;

private:
    std::mutex mutex_;
    QDateTime latest_ = Jst(2026, 7, 20, 14, 50);
    std::map<std::string, std::pair<int, std::string>> replaced_;
    size_t seen_ = 0;
};
