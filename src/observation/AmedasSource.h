#pragma once

#include "observation/AmedasBlock.h"
#include "observation/DaySource.h"
#include "platform/HttpClient.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class TDayHours;
class TKeptFiles;

// One station's today and yesterday from the agency's observation service.
// A read asks for data/latest_time.txt first; today is that time's JST date.
// It then asks, all at once, for the blocks the two days need that it does not
// hold: a finished block (one whose last key is more than an hour older than
// the latest time) is asked for once and kept, and a read whose latest time
// has not moved since the last successful read of the same station asks for
// nothing else. Finished is always emitted from the event loop.
class TAmedasSource : public TDaySource {
    Q_OBJECT
public:
    explicit TAmedasSource(HttpClient& http, QObject* parent = nullptr);
    ~TAmedasSource() override;

    // base: the service's address, "https://www.jma.go.jp/bosai/amedas/".
    void Start(const QString& base, const QString& station);
    // The same with the latest time another read has just asked for (the
    // shown station's): no latest-time request of its own.
    void StartAt(const QString& base, const QString& station, const QDateTime& latest);
    // The settings' AmedasBase and station.
    QString StartFor(const TIniFileData& settings) override;
    // Drops the read under way; nothing is emitted for it.
    void Abandon() override;
    TDayReadings Result() const override;
    // While yesterday's blocks are still on their way: today as read so far
    // (TodayRead), yesterday null.
    TDayReadings TodayResult() const;
    bool Running() const { return running_; }
    // Whose requests these are, for the queue: the shown place's by default.
    HttpRequestClass RequestClass;
    // Where finished blocks are kept between runs; none by default. With it,
    // a first read whose latest time cannot be had shows the kept hours of
    // today and yesterday, said as not current (TDayReadings::keptOnly).
    TKeptFiles* Kept = nullptr;

    // Of the last finished read.
    bool Failed() const { return !error_.isEmpty(); }
    const QString& Error() const { return error_; }
    // The latest time had not moved: nothing but latest_time.txt was asked.
    bool Unchanged() const { return unchanged_; }
    // The newest observation time, in JST, of the last successful read.
    const QDateTime& LatestTime() const { return latest_; }
    QDate Today() const { return latest_.date(); }
    // Hours 1 to 24 of today and of yesterday, from the last successful read.
    void FillDays(TDayHours& today, TDayHours& yesterday) const;

    // How many blocks are held, for tests of the bound.
    int CachedBlockCount() const { return int(cache_.size()); }
    // The file names of the blocks held, of every base and station.
    QStringList CachedBlockNames() const {
        QStringList names;
        for (const auto& held : cache_)
            names.append(held.first.second);
        return names;
    }

signals:
    // Today's blocks are in and yesterday's are not: a slow yesterday never
    // holds today back. Finished still follows.
    void TodayRead();

private:
    using Readings = QHash<QString, std::optional<TAmedasHour>>;
    struct Request {
        std::unique_ptr<HttpReply> reply;
        QDate day;
        int hour = 0;               // of the block's first key
        bool finishedBlock = false; // to be kept once read
        bool read = false;
    };

    // Returns the new read's count.
    quint64 Begin(const QString& base, const QString& station);
    void OnLatestTime();
    // Reads for pendingLatest_: the blocks it needs, or nothing when it has not moved.
    void UseLatest();
    // Why a latest time cannot be true; empty when it can.
    QString ImplausibleBecause(const QDateTime& latest) const;
    void RequestBlocks();
    void OnBlockAnswered();
    bool TodaysBlocksRead() const;
    // False when the read has failed with it.
    // A block that failed, or is unreadable: a failure of the read when it is
    // today's, of yesterday alone otherwise. False when the read has ended.
    bool BlockFailed(const Request& request, const QString& message);
    bool ReadBlock(const QString& name, Request& request);
    // A finished block kept on disk, into the blocks held; false when none is
    // kept or it no longer reads (then it is dropped and asked for).
    bool ReadKeptBlock(const QString& name, const QDate& day, int hour);
    // The kept hours of the machine's today and yesterday, when the latest
    // time cannot be had before any read of the station: false when none is kept.
    bool UseKeptDays(const QString& error);
    void Complete();
    void Forget();
    void Finish(const QString& error);
    void ReleaseReplies();
    QString StationKey() const { return base_ + station_; }
    QString BlockUrl(const QString& name) const;

    HttpClient& http_;
    QString base_;
    QString station_;
    bool running_ = false;
    // Counts the reads started, so that a step queued by one is never taken by the next.
    quint64 runs_ = 0;
    bool unchanged_ = false;
    bool implausibleTime_ = false;
    bool todayAnswered_ = false;
    // The last read showed only kept blocks: why, and the newest hour they hold.
    bool keptOnly_ = false;
    QDateTime keptUntil_;
    QString keptError_;
    QString error_;
    // Yesterday could not be read at the last read; today could.
    QString yesterdayError_;
    QString pendingYesterdayError_;
    QString latestBase_;
    QDateTime pendingLatest_;
    QDateTime latest_;
    QString latestStation_;
    Readings readings_;
    // The days of the last successful read, made once: an unmoved latest
    // time answers with them as they are.
    std::shared_ptr<const TDayHours> today_;
    std::shared_ptr<const TDayHours> yesterday_;
    std::vector<TDayReadings::TMissingBlock> missing_;
    std::vector<TDayReadings::TMissingBlock> pendingMissing_;
    Readings pendingReadings_;
    std::unique_ptr<HttpReply> latestReply_;
    std::map<QString, Request> blockRequests_;
    // Finished blocks by station key and file name; only the last two stations'.
    std::map<std::pair<QString, QString>, Readings> cache_;
    QStringList recentStations_;
};
