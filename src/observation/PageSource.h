#pragma once

#include "observation/DaySource.h"

#include <memory>

class HttpClient;
class HttpReply;

// Today's and yesterday's pages in the old hourly-page format, asked for
// together. Today's day is Japan's, as the pages' are.
class TPageSource : public TDaySource {
    Q_OBJECT
public:
    explicit TPageSource(HttpClient& http, QObject* parent = nullptr);
    ~TPageSource() override;

    QString StartFor(const TIniFileData& settings) override;
    void Abandon() override;
    TDayReadings Result() const override { return result_; }

private:
    void OnAnswered();

    HttpClient& http_;
    std::unique_ptr<HttpReply> todayAnswer_;
    std::unique_ptr<HttpReply> yesterdayAnswer_;
    TDayReadings result_;
};
