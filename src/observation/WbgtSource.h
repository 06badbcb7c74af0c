#pragma once

#include "observation/WbgtFiles.h"
#include "observation/WbgtReadings.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class HttpClient;
class HttpReply;

// The heat-stress index of one station from the environment ministry's CSV
// files: the month's estimates, the forecast and the nationwide alert issues.
// Only in season, and each file only once it can have changed: the hourly
// ones once after each hour's update, an alert issue once it is out. A read
// that asks for files ends with Finished, emitted from the event loop.
class TWbgtSource : public QObject {
    Q_OBJECT
public:
    // The hourly files are remade shortly after the hour; asked for this long after it.
    static constexpr int UpdateMinute = 15;
    // A file that failed is asked for again after this long.
    static constexpr int RetrySeconds = 600;

    explicit TWbgtSource(HttpClient& http, QObject* parent = nullptr);
    ~TWbgtSource() override;

    // The service's first and last day of a year's season.
    static QDate SeasonStart(int year);
    static QDate SeasonEnd(int year);
    static bool InSeason(const QDate& day);
    // The alert issue at or before a JST time: 05:00 and 17:00 of each day.
    static QDateTime AlertIssueAt(const QDateTime& jst);
    // The issues that hold the flags of the day of a JST time and of the next:
    // the latest, and with an evening issue of that day (for tomorrow on) that
    // morning's (for the day itself).
    static QList<QDateTime> AlertIssuesFor(const QDateTime& jst);

    // base: "https://www.wbgt.env.go.jp/"; shownAt: the JST time the window
    // shows, whose date is the day read. True when no file was due: Result()
    // holds the readings at once and Finished is not emitted.
    bool Start(const QString& base, const QString& station, const QDateTime& shownAt);
    void Abandon();
    bool Running() const { return running_; }
    TWbgtReadings Result() const { return result_; }

    // The clock that says when a file can have changed; the machine's by default.
    std::function<QDateTime()> Now;

signals:
    void Finished();

private:
    // When a file is next asked for.
    struct Schedule {
        QDateTime nextAsk;
        // Read, and never to change again.
        bool final = false;
    };
    struct Request {
        std::unique_ptr<HttpReply> reply;
        QString url;
        enum class Kind { Forecast, Estimates, Alerts } kind = Kind::Forecast;
        QDateTime issuedAt; // of alerts
    };
    // The files of the day shown.
    struct Files {
        QDate day;
        QDateTime issue;
        bool inSeason = false;
        QString forecast;
        QString estimates;
        QString estimatesBefore; // the month before's, on the 1st
        QList<QDateTime> alertIssues;
    };

    void Forget();
    void ChooseFiles(const QDate& day, const QDateTime& issue);
    bool Due(const QString& url) const;
    void Ask(Request request);
    void OnAnswered();
    void ReadAnswer(Request& request, const QDateTime& now);
    void ReadAlerts(const QByteArray& body, const Request& request);
    QDateTime NextHourlyUpdate(const QDateTime& after) const;
    // Result() from what is held.
    void Build();
    void ReleaseReplies();
    QString ForecastUrl() const;
    QString EstimatesUrl(const QString& month) const;
    QString AlertsUrl(const QDateTime& issuedAt) const;

    HttpClient& http_;
    QString base_;
    QString station_;
    QDateTime shownAt_;
    bool running_ = false;
    std::vector<Request> pending_;
    QStringList errors_;
    TWbgtReadings result_;
    // result_ holds what is known, for the hour shown.
    bool built_ = false;
    int builtHour_ = -1;
    Files files_;

    std::map<QString, Schedule> schedules_;
    std::optional<TWbgtForecast> forecast_;
    bool notAPoint_ = false;
    // The estimated hours of the day shown and the day before.
    std::map<QDate, std::array<std::optional<float>, 24>> estimateDays_;
    // The station's area, once an issue's lists named it.
    QString areaCode_;
    QString areaName_;
    struct AlertDay {
        int flag = TWbgtAlertArea::None;
        QDateTime issuedAt;
    };
    std::map<QDate, AlertDay> alertDays_;
};
