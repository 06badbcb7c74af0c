#pragma once

#include "observation/AmedasBlock.h"
#include "platform/HttpClient.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TDayHours;
class TKeptFiles;

// One past day of a station: its hourly observations and heat-stress estimates.
struct TWeekDay {
    QDate day;
    // Hours 1 to 24; null when none of its blocks could be read.
    std::shared_ptr<const TDayHours> hours;
    std::array<std::optional<float>, 24> wbgt{};
};

// A station's seven days before a day.
struct TWeekReadings {
    QDate today;
    // today - 7 … today - 1, oldest first.
    std::vector<TWeekDay> days;
    // The days whose observations could not be had at all, and why, each file named.
    QList<QDate> daysNotHad;
    QStringList errors;
    // The observations were asked for too, not the estimates alone.
    bool withBlocks = true;
};

// Reads a station's seven days before today from the agency's blocks and the
// ministry's monthly estimates (this month's and, across the 1st, the month
// before's). Finished files are asked for once: held while the station is,
// and kept on disk between runs; only the blocks that can still change, and
// this month's estimates, are asked again. Finished is emitted from the event loop.
class TWeekSource : public QObject {
    Q_OBJECT
public:
    explicit TWeekSource(HttpClient& http, QObject* parent = nullptr);
    ~TWeekSource() override;

    // today: the JST day the week ends before. An empty wbgtBase, or a week
    // out of the ministry's season, asks for no estimates.
    // withBlocks false: the estimates alone, for the rules that need no more.
    void Start(const QString& amedasBase, const QString& wbgtBase, const QString& station, const QDate& today,
               bool withBlocks = true);
    void Abandon();
    bool Running() const { return running_; }
    const TWeekReadings& Result() const { return result_; }

    // Behind the shown place's and the watched places' live requests.
    HttpRequestClass RequestClass{2, QStringLiteral("week"), 0, true};
    TKeptFiles* Kept = nullptr;

signals:
    void Finished();

private:
    using Readings = QHash<QString, std::optional<TAmedasHour>>;
    struct Request {
        std::unique_ptr<HttpReply> reply;
        QString name;
        QDate day;    // of a block; of the month, for estimates
        int hour = 0; // of the block's first key
        bool estimates = false;
        bool finished = false; // never to change: kept once read
    };

    void AskBlock(const QDate& day, int hour);
    void AskEstimates(const QDate& month);
    bool FromKept(const Request& request);
    void OnAnswered();
    void Read(Request& request);
    bool ReadBlock(const Request& request, const QByteArray& body);
    bool ReadEstimates(const Request& request, const QByteArray& body);
    void Build();
    QString Url(const Request& request) const;

    HttpClient& http_;
    QString amedasBase_;
    QString wbgtBase_;
    QString station_;
    QDate today_;
    bool withBlocks_ = true;
    bool running_ = false;
    std::vector<Request> pending_;
    // What was read of the station, by file name: finished files stay.
    std::map<QString, Readings> blocks_;
    // The unfinished blocks of this read.
    Readings pendingReadings_;
    std::map<QDate, std::array<std::optional<float>, 24>> estimates_;
    QStringList finishedEstimates_;
    QStringList errors_;
    TWeekReadings result_;
};
