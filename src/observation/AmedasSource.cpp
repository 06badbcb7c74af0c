#include "observation/AmedasSource.h"

#include "diagnostics/DebugTools.h"
#include "diagnostics/TraceSink.h"
#include "observation/PageReader.h"
#include "platform/Exception.h"
#include "platform/HttpClient.h"
#include "points/Settings.h"

namespace {

constexpr int kJstOffset = 9 * 3600;
constexpr int kBlockHours = 3;
// Late observations still arrive this long after their time.
constexpr int kSettleSeconds = 3600;

// "2026-12-16T10:50:00+09:00" as a JST time; a time without an offset is JST.
QDateTime ParseLatestTime(const QByteArray& body) {
    const QString text = QString::fromLatin1(body.trimmed().left(64));
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        throw EAmedasFormatError(QStringLiteral("latest_time.txt: \"%1\" is not a time").arg(text));
    if (time.timeSpec() == Qt::LocalTime)
        time = QDateTime(time.date(), time.time(), Qt::OffsetFromUTC, kJstOffset);
    return time.toOffsetFromUtc(kJstOffset);
}

} // namespace

TAmedasSource::TAmedasSource(HttpClient& http, QObject* parent) : TDaySource(parent), http_(http) {}

TAmedasSource::~TAmedasSource() = default;

void TAmedasSource::Start(const QString& base, const QString& station) {
    Abandon();
    base_ = base.endsWith(u'/') ? base : base + u'/';
    station_ = station;
    running_ = true;
    unchanged_ = false;
    error_.clear();
    latestReply_ = http_.Get(base_ + QStringLiteral("data/latest_time.txt"));
    connect(latestReply_.get(), &HttpReply::Finished, this, &TAmedasSource::OnLatestTime);
}

void TAmedasSource::StartFor(const TIniFileData& settings) {
    Start(settings.AmedasBase, settings.StationCode());
}

TDayReadings TAmedasSource::Result() const {
    TDayReadings result;
    if (Failed()) {
        result.failed = TDayReadings::Failed::Today;
        result.message = error_;
        return result;
    }
    auto today = std::make_shared<TDisComfs>();
    auto yesterday = std::make_shared<TDisComfs>();
    FillDays(*today, *yesterday);
    result.day = Today();
    result.today = today;
    result.yesterday = yesterday;
    result.unchanged = unchanged_;
    result.observedAt = latest_;
    result.missingFiles = missing_;
    return result;
}

void TAmedasSource::Abandon() {
    if (!running_)
        return;
    running_ = false;
    ReleaseReplies();
}

void TAmedasSource::ReleaseReplies() {
    ReleaseReply(latestReply_, this);
    for (auto& [name, request] : blockRequests_)
        ReleaseReply(request.reply, this);
    blockRequests_.clear();
}

QString TAmedasSource::BlockUrl(const QString& name) const {
    return base_ + QStringLiteral("data/point/") + station_ + u'/' + name;
}

void TAmedasSource::OnLatestTime() {
    if (!latestReply_->Ok()) {
        Finish(base_ + QStringLiteral("data/latest_time.txt: ") + latestReply_->Error());
        return;
    }
    try {
        pendingLatest_ = ParseLatestTime(latestReply_->Body());
    } catch (const std::exception& e) {
        Finish(ExceptionMessage(e));
        return;
    }
    if (pendingLatest_ == latest_ && latestStation_ == StationKey()) {
        unchanged_ = true;
        Finish(QString());
        return;
    }
    RequestBlocks();
}

void TAmedasSource::RequestBlocks() {
    // Hours 1 to 24 of yesterday and today: yesterday's blocks, today's, and
    // today's first (it holds yesterday's hour 24), up to the latest time.
    const QDate today = pendingLatest_.date();
    pendingReadings_.clear();
    pendingMissing_.clear();
    for (const QDate& day : {today.addDays(-1), today}) {
        for (int hour = 0; hour < 24; hour += kBlockHours) {
            const QDateTime start(day, QTime(hour, 0), Qt::OffsetFromUTC, kJstOffset);
            if (start > pendingLatest_)
                break;
            const QString name = TAmedasBlock::FileName(day, hour);
            const auto cached = cache_.find({StationKey(), name});
            if (cached != cache_.end()) {
                pendingReadings_.insert(cached->second);
                continue;
            }
            const QDateTime lastKey = start.addSecs(kBlockHours * 3600 - 600);
            Request& request = blockRequests_[name];
            request.finishedBlock = lastKey.secsTo(pendingLatest_) > kSettleSeconds;
            request.reply = http_.Get(BlockUrl(name));
            connect(request.reply.get(), &HttpReply::Finished, this, &TAmedasSource::OnBlockAnswered);
        }
    }
    if (blockRequests_.empty())
        ReadBlocks();
}

void TAmedasSource::OnBlockAnswered() {
    for (const auto& [name, request] : blockRequests_)
        if (!request.reply->IsFinished())
            return;
    ReadBlocks();
}

void TAmedasSource::ReadBlocks() {
    for (auto& [name, request] : blockRequests_) {
        HttpReply& reply = *request.reply;
        // Not uploaded yet: its hours do not count.
        if (reply.Status() == 404) {
            pendingMissing_.append(BlockUrl(name));
            continue;
        }
        if (!reply.Ok()) {
            Finish(QStringLiteral("Observation block %1: %2").arg(BlockUrl(name), reply.Error()));
            return;
        }
        try {
            const Readings readings = TAmedasBlock::Read(reply.Body(), BlockUrl(name));
            pendingReadings_.insert(readings);
            if (request.finishedBlock)
                cache_[{StationKey(), name}] = readings;
        } catch (const EAmedasFormatError& e) {
            // Its hours do not count; the other blocks still do.
            WriteErrorLog(GetEIP(), QStringLiteral("TAmedasSource.ReadBlocks:") + e.Message());
        }
    }
    latest_ = pendingLatest_;
    latestStation_ = StationKey();
    readings_ = std::move(pendingReadings_);
    pendingReadings_.clear();
    missing_ = std::move(pendingMissing_);
    pendingMissing_.clear();
    Forget();
    Finish(QString());
}

// Keeps only the blocks that a later read may ask for again: those of the
// last two stations, from yesterday on.
void TAmedasSource::Forget() {
    recentStations_.removeAll(StationKey());
    recentStations_.prepend(StationKey());
    while (recentStations_.size() > 2)
        recentStations_.removeLast();
    const QString oldest = TAmedasBlock::FileName(latest_.date().addDays(-1), 0);
    for (auto it = cache_.begin(); it != cache_.end();) {
        const bool keep = recentStations_.contains(it->first.first) && it->first.second >= oldest;
        it = keep ? std::next(it) : cache_.erase(it);
    }
}

void TAmedasSource::Finish(const QString& error) {
    error_ = error;
    running_ = false;
    ReleaseReplies();
    // Every way here starts from an answer's signal, so this is on the event loop.
    emit Finished();
}

void TAmedasSource::FillDays(TDisComfs& today, TDisComfs& yesterday) const {
    TAmedasBlock::FillDay(today, Today(), readings_);
    TAmedasBlock::FillDay(yesterday, Today().addDays(-1), readings_);
}
