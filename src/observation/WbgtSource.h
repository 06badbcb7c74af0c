#pragma once

#include "observation/WbgtFiles.h"
#include "observation/WbgtReadings.h"
#include "platform/HttpClient.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The heat-stress index of one station from the environment ministry's CSV
// files: the month's estimates, the forecast and the nationwide alert issues.
// Only in season, and each file only once it can have changed: the hourly
// ones a few minutes after the ministry's update, an alert issue once it is
// out. A read that asks for files ends with Finished, emitted from the event loop.
class TWbgtSource : public QObject {
    Q_OBJECT
public:
    // The ministry remakes the forecast at about :30 and the estimates at
    // about :25 and :45 and asks readers not to come right at those times:
    // both are asked at :35, the estimates again at :50 when the hour's value
    // was still missing.
    static constexpr int ReadMinute = 35;
    static constexpr int SecondEstimatesMinute = 50;
    // A file that failed is asked for again after this long.
    static constexpr int RetrySeconds = 600;
    // An alert issue still missing this long after its time is not asked for again.
    static constexpr int IssueGiveUpSeconds = 2 * 3600;
    // A forecast made this long before the time shown, or estimates whose
    // newest hour is this far behind it, are too old to show as current.
    static constexpr int StaleForecastHours = 6;
    static constexpr int StaleEstimatesHours = 3;

    explicit TWbgtSource(HttpClient& http, QObject* parent = nullptr);
    ~TWbgtSource() override;

    // The service's first and last day of a year's season.
    static QDate SeasonStart(int year);
    static QDate SeasonEnd(int year);
    static bool InSeason(const QDate& day);
    // The alert issues out at a JST time that bear on its day and the next:
    // the day before's 14:00 and 17:00 and the day's own 05:00, 10:00, 14:00
    // and 17:00, as far as they are out, oldest first.
    static QList<QDateTime> AlertIssuesFor(const QDateTime& jst);
    // Which of an issue's two target days it issues for: the first
    // (TargetDate1, today) for the 05:00 and 10:00 issues, the second
    // (TargetDate2, tomorrow) for the 14:00 and 17:00 ones.
    static int IssuedTarget(const QDateTime& issuedAt);

    // base: "https://www.wbgt.env.go.jp/"; shownAt: the JST time the window
    // shows, whose date is the day read. True when no file was due: Result()
    // holds the readings at once and Finished is not emitted.
    bool Start(const QString& base, const QString& station, const QDateTime& shownAt);
    void Abandon();
    bool Running() const { return running_; }
    // Whose requests these are, for the queue: the shown place's by default.
    HttpRequestClass RequestClass;
    // One nationwide issue serves every place: an answer this young is taken
    // again, whoever asks.
    int SharedIssueFreshMs = 120'000;
    TWbgtReadings Result() const { return result_; }

    // A station's alert area as the catalogue gives it ("44/0"); by default
    // read from the catalogue beside the executable. Asked once a station.
    std::function<QString(const QString& station)> AlertAreaOf;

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
        QList<QDateTime> alertIssues;
        bool inSeason = false;
        QString forecast;
        QString estimates;
        QString estimatesBefore; // the month before's, on the 1st
    };

    void Forget();
    void ChooseFiles(const QDate& day, const QList<QDateTime>& alertIssues);
    bool Due(const QString& url) const;
    void Ask(Request request);
    void OnAnswered();
    void ReadAnswer(Request& request, const QDateTime& now);
    // Each gives what was wrong with the file; empty when it was read.
    QString ReadForecast(const QByteArray& body, const QString& url, const QDateTime& now);
    QString ReadEstimates(const QByteArray& body, const QString& url);
    // False where the issue has no line for the station's area.
    Expected<bool> ReadAlerts(const QByteArray& body, const Request& request);
    QDateTime NextRead(const QDateTime& now) const;
    QDateTime NextEstimatesRead(const QDateTime& now) const;
    void LookUpArea();
    // Result() from what is held.
    void Build();
    void BuildForecast(TWbgtReadings& result) const;
    void BuildAlerts(TWbgtReadings& result) const;
    std::optional<TWbgtValue> NewestEstimate() const;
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
    // Each file's failure when it was last asked for, by address, until it is read.
    std::map<QString, QString> failures_;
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
    // Each day's highest estimate of the files read.
    std::map<QDate, float> dayHighs_;
    // The station's alert area, from the catalogue once a station.
    bool areaLookedUp_ = false;
    // Why the station's alerts are not read, when the catalogue gives no area.
    QString areaProblem_;
    TWbgtAreaKey areaKey_;
    QString areaName_;
    // Each day's strongest alert, from the newest issue that gave it, with
    // that issue's advice for its kind.
    struct AlertDay {
        int flag = TWbgtAlertArea::None;
        QDateTime issuedAt;
        QString advice;
    };
    std::map<QDate, AlertDay> alertDays_;
};
