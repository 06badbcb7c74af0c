#pragma once

#include "support/TestServer.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <string>

// Pages in the old hourly format on a loopback server, started at once: every
// station's /today-CODE.html and /yesterday-CODE.html (the fixture pages until
// changed), and any other page put at its path. A null page answers 404.
class PageService {
public:
    PageService() {
        SetToday(ReadFixture(QStringLiteral("today.html")));
        SetYesterday(ReadFixture(QStringLiteral("yesterday.html")));
        server_.Routes().Get(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            const std::optional<QByteArray> page = PageAt(req.path);
            if (!page || page->isNull()) {
                res.status = 404;
                return;
            }
            res.set_content(page->constData(), size_t(page->size()), "text/html; charset=UTF-8");
        });
        server_.Start();
    }

    // The server's thread reads the pages: it stops before they go.
    ~PageService() { server_.Stop(); }
    PageService(const PageService&) = delete;
    PageService& operator=(const PageService&) = delete;

    void SetToday(const QByteArray& page) { Put("today", page); }
    void SetYesterday(const QByteArray& page) { Put("yesterday", page); }
    void SetPage(const std::string& path, const QByteArray& page) { Put(path, page); }

    // Runs on the server's thread before a station's page goes out: it may
    // hold the answer back, and a page it gives is served instead.
    std::function<std::optional<QByteArray>(const std::string& day, const std::string& station)> BeforeAnswer;

    QString Url(const QString& path) const { return server_.Url(path); }
    QString TodayPrefix() const { return Url(QStringLiteral("/today-")); }
    QString YesterdayPrefix() const { return Url(QStringLiteral("/yesterday-")); }
    std::vector<std::string> Requests() { return server_.Requests(); }

private:
    void Put(const std::string& key, const QByteArray& page) {
        std::lock_guard lock(mutex_);
        pages_[key] = page;
    }

    std::optional<QByteArray> PageAt(const std::string& path) {
        static const std::regex stationPage(R"(/(today|yesterday)-(\d+)\.html)");
        std::smatch match;
        if (std::regex_match(path, match, stationPage)) {
            if (BeforeAnswer)
                if (std::optional<QByteArray> page = BeforeAnswer(match[1], match[2]))
                    return page;
            std::lock_guard lock(mutex_);
            return pages_[match[1]];
        }
        std::lock_guard lock(mutex_);
        const auto page = pages_.find(path);
        return page == pages_.end() ? std::nullopt : std::optional<QByteArray>(page->second);
    }

    TestServer server_;
    std::mutex mutex_;
    std::map<std::string, QByteArray> pages_;
};
