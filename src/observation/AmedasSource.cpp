#include "observation/AmedasSource.h"

#include "diagnostics/TraceSink.h"
#include "observation/DayHours.h"
#include "platform/HttpClient.h"
#include "platform/JstClock.h"
#include "platform/KeptFiles.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>

namespace {
// The texts shown to the user, in the language installed.
class Text {
    Q_DECLARE_TR_FUNCTIONS(AmedasSource)
};
} // namespace

namespace {

constexpr int kBlockHours = 3;
// Late observations still arrive this long after their time.
constexpr int kSettleSeconds = 3600;
// The service's clock may be ahead of the machine's, but not by this much.
constexpr int kMaxAheadSeconds = 3 * 3600;
// A time shown that was this far ahead of the machine's clock does not make
// later, truer times "older than shown".
constexpr int kShownAheadSeconds = 15 * 60;
// The service's JSON files began in 2021: no latest time is older.
const QDate kFirstServiceDay(2020, 1, 1);
// A real block is a few kilobytes; the latest time a few bytes.
constexpr qint64 kMaxBlockBytes = 1024 * 1024;
constexpr qint64 kMaxLatestTimeBytes = 1024;
// Two stations, two days of eight blocks each.
constexpr size_t kMaxCachedBlocks = 2 * 2 * 8;

// "2026-12-16T10:50:00+09:00" as a JST time; a time without an offset is JST.
Expected<QDateTime> ParseLatestTime(const QByteArray& body) {
    const QString text = QString::fromLatin1(body.trimmed().left(64));
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    if (!time.isValid())
        return Failure{QStringLiteral("latest_time.txt: \"%1\" is not a time").arg(text)};
    if (time.timeSpec() == Qt::LocalTime)
        time = JstDateTime(time.date(), time.time());
    return ToJst(time);
}

} // namespace

TAmedasSource::TAmedasSource(HttpClient& http, QObject* parent) : TDaySource(parent), http_(http) {}

TAmedasSource::~TAmedasSource() = default;

// A new read of the station, the one before dropped.
quint64 TAmedasSource::Begin(const QString& base, const QString& station) {
    Abandon();
    base_ = AsFolderAddress(base);
    station_ = station;
    running_ = true;
    unchanged_ = false;
    implausibleTime_ = false;
    todayAnswered_ = false;
    keptOnly_ = false;
    error_.clear();
    return ++runs_;
}

void TAmedasSource::Start(const QString& base, const QString& station) {
    Begin(base, station);
    latestReply_ = http_.Get(base_ + QStringLiteral("data/latest_time.txt"), kMaxLatestTimeBytes, RequestClass);
    connect(latestReply_.get(), &HttpReply::Finished, this, &TAmedasSource::OnLatestTime);
}

void TAmedasSource::StartAt(const QString& base, const QString& station, const QDateTime& latest) {
    const quint64 run = Begin(base, station);
    pendingLatest_ = latest;
    // Finished comes from the event loop, as after an answer.
    QTimer::singleShot(0, this, [this, run] {
        if (running_ && run == runs_)
            UseLatest();
    });
}

QString TAmedasSource::StartFor(const TIniFileData& settings) {
    const QString station = settings.StationCode();
    // The observation service knows stations by number alone: nothing to ask for.
    if (station.isEmpty())
        return settings.NoStationCodeReason();
    Start(settings.AmedasBase, station);
    return QString();
}

TDayReadings TAmedasSource::Result() const {
    TDayReadings result;
    if (Failed()) {
        result.failed = TDayReadings::Failed::Today;
        result.message = error_;
        if (implausibleTime_) {
            result.summary = Text::tr("気象庁の最新時刻が不自然です");
            result.clockDoubted = true;
        }
        return result;
    }
    if (keptOnly_) {
        result.day = JstNow().date();
        result.today = today_;
        result.yesterday = yesterday_;
        result.keptOnly = true;
        result.keptUntil = keptUntil_;
        result.message = keptError_;
        return result;
    }
    result.day = Today();
    result.today = today_;
    result.yesterday = yesterday_;
    if (!yesterdayError_.isEmpty()) {
        result.failed = TDayReadings::Failed::Yesterday;
        result.message = yesterdayError_;
        result.yesterday = nullptr;
    }
    result.unchanged = unchanged_;
    result.observedAt = latest_;
    result.missing = missing_;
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
        const QString error =
            AddressForMessages(base_) + QStringLiteral("data/latest_time.txt: ") + latestReply_->Error();
        if (latestStation_ != StationKey() && UseKeptDays(error))
            return;
        Finish(error);
        return;
    }
    const Expected<QDateTime> latest = ParseLatestTime(latestReply_->Body());
    if (!latest) {
        Finish(latest.Error());
        return;
    }
    pendingLatest_ = *latest;
    UseLatest();
}

void TAmedasSource::UseLatest() {
    // A time that cannot be true would have blocks of another year asked for
    // and shown: it is not believed, and the next read tries again.
    const QString implausible = ImplausibleBecause(pendingLatest_);
    if (!implausible.isEmpty()) {
        implausibleTime_ = true;
        Finish(QStringLiteral("The service's latest time %1 is implausible: %2")
                   .arg(pendingLatest_.toString(Qt::ISODate), implausible));
        return;
    }
    if (pendingLatest_ == latest_ && latestStation_ == StationKey()) {
        unchanged_ = true;
        Finish(QString());
        return;
    }
    RequestBlocks();
}

QString TAmedasSource::ImplausibleBecause(const QDateTime& latest) const {
    const QDateTime now = TClock::NowUtc();
    if (latest > now.addSecs(kMaxAheadSeconds))
        return QStringLiteral("more than %1 hours ahead of this machine's clock").arg(kMaxAheadSeconds / 3600);
    if (ToJst(latest).date() < kFirstServiceDay)
        return QStringLiteral("before the service existed");
    const bool shownWasAhead = latest_ > now.addSecs(kShownAheadSeconds);
    if (latest_.isValid() && latestBase_ == base_ && latest < latest_ && !shownWasAhead)
        return QStringLiteral("older than the time shown, %1").arg(latest_.toString(Qt::ISODate));
    return QString();
}

void TAmedasSource::RequestBlocks() {
    // Hours 1 to 24 of yesterday and today: yesterday's blocks, today's, and
    // today's first (it holds yesterday's hour 24), up to the latest time.
    // Today's are asked first: they decide whether the read stands, and on a
    // slow line they come first.
    const QDate today = pendingLatest_.date();
    pendingReadings_.clear();
    pendingMissing_.clear();
    pendingYesterdayError_.clear();
    for (const QDate& day : {today, today.addDays(-1)}) {
        for (int hour = 0; hour < 24; hour += kBlockHours) {
            const QDateTime start = JstDateTime(day, QTime(hour, 0));
            if (start > pendingLatest_)
                break;
            const QString name = TAmedasBlock::FileName(day, hour);
            const QDateTime lastKey = start.addSecs(kBlockHours * 3600 - 600);
            const bool finished = lastKey.secsTo(pendingLatest_) > kSettleSeconds;
            if (finished && !cache_.contains({StationKey(), name}))
                ReadKeptBlock(name, day, hour);
            const auto cached = cache_.find({StationKey(), name});
            if (cached != cache_.end()) {
                pendingReadings_.insert(cached->second);
                continue;
            }
            Request& request = blockRequests_[name];
            request.day = day;
            request.hour = hour;
            request.finishedBlock = finished;
            // Today is shown without yesterday, so a slow yesterday may hold only a few connections.
            HttpRequestClass requestClass = RequestClass;
            requestClass.background = day != today;
            request.reply = http_.Get(BlockUrl(name), kMaxBlockBytes, requestClass);
            connect(request.reply.get(), &HttpReply::Finished, this, &TAmedasSource::OnBlockAnswered);
        }
    }
    if (blockRequests_.empty())
        Complete();
}

// Each block is read as it arrives, so that no one step holds the thread for long.
void TAmedasSource::OnBlockAnswered() {
    bool allRead = true;
    for (auto& [name, request] : blockRequests_) {
        if (request.read)
            continue;
        if (!request.reply->IsFinished()) {
            allRead = false;
            continue;
        }
        request.read = true;
        if (!ReadBlock(name, request))
            return; // the read has failed and ended
    }
    if (allRead) {
        Complete();
        return;
    }
    if (!todayAnswered_ && TodaysBlocksRead()) {
        todayAnswered_ = true;
        emit TodayRead();
    }
}

bool TAmedasSource::TodaysBlocksRead() const {
    const QDate today = pendingLatest_.date();
    return std::all_of(blockRequests_.begin(), blockRequests_.end(),
                       [&](const auto& item) { return item.second.read || item.second.day != today; });
}

TDayReadings TAmedasSource::TodayResult() const {
    TDayReadings result;
    result.day = pendingLatest_.date();
    auto today = std::make_shared<TDayHours>();
    TAmedasBlock::FillDay(*today, result.day, pendingReadings_);
    result.today = std::move(today);
    result.observedAt = pendingLatest_;
    for (const TDayReadings::TMissingBlock& missing : pendingMissing_)
        if (missing.day == result.day)
            result.missing.push_back(missing);
    return result;
}

bool TAmedasSource::ReadBlock(const QString& name, Request& request) {
    HttpReply& reply = *request.reply;
    const QString url = AddressForMessages(BlockUrl(name));
    // Not uploaded yet: its hours do not count.
    if (reply.Status() == 404) {
        pendingMissing_.push_back({request.day, url});
        return true;
    }
    if (!reply.Ok())
        return BlockFailed(request, QStringLiteral("Observation block %1: %2").arg(url, reply.Error()));
    const QByteArray body = reply.TakeBody();
    Expected<Readings> read = TAmedasBlock::Read(body, url);
    if (!read) {
        // An unreadable block is no empty one: its day failed, and it is asked
        // again at the next refresh.
        WriteErrorLog(QStringLiteral("TAmedasSource.ReadBlocks:") + read.Error());
        return BlockFailed(request, read.Error());
    }
    Readings& readings = *read;
    // A block speaks for its own three hours only; one that says more is
    // not trusted further than that, and never kept.
    const int foreign = TAmedasBlock::KeepOwnHours(readings, request.day, request.hour);
    pendingReadings_.insert(readings);
    if (foreign > 0)
        WriteErrorLog(QStringLiteral("TAmedasSource.ReadBlocks:Observation block %1: %2 hourly values of other "
                                     "hours left out")
                          .arg(url)
                          .arg(foreign));
    else if (request.finishedBlock) {
        cache_[{StationKey(), name}] = readings;
        if (Kept)
            Kept->Keep(base_, station_, name, body);
    }
    return true;
}

bool TAmedasSource::ReadKeptBlock(const QString& name, const QDate& day, int hour) {
    if (!Kept)
        return false;
    const std::optional<QByteArray> body = Kept->Read(base_, station_, name);
    if (!body)
        return false;
    Expected<Readings> read = TAmedasBlock::Read(*body, name);
    // Kept only when it read and held its own hours alone: anything else is not what was kept.
    if (!read || TAmedasBlock::KeepOwnHours(*read, day, hour) > 0) {
        WriteErrorLog(QStringLiteral("TAmedasSource.ReadBlocks:The kept block %1 of %2 no longer reads; asked again")
                          .arg(name, station_));
        Kept->Drop(base_, station_, name);
        return false;
    }
    cache_[{StationKey(), name}] = std::move(*read);
    return true;
}

bool TAmedasSource::UseKeptDays(const QString& error) {
    if (!Kept)
        return false;
    const QDate today = JstNow().date();
    Readings readings;
    for (const QDate& day : {today.addDays(-1), today}) {
        for (int hour = 0; hour < 24; hour += kBlockHours) {
            const QString name = TAmedasBlock::FileName(day, hour);
            if (cache_.contains({StationKey(), name}) || ReadKeptBlock(name, day, hour))
                readings.insert(cache_[{StationKey(), name}]);
        }
    }
    auto todayHours = std::make_shared<TDayHours>();
    auto yesterdayHours = std::make_shared<TDayHours>();
    TAmedasBlock::FillDay(*todayHours, today, readings);
    TAmedasBlock::FillDay(*yesterdayHours, today.addDays(-1), readings);
    // The newest hour with a reading, today's 24 first.
    QDateTime until;
    for (const auto& [day, hours] :
         {std::pair{today, todayHours.get()}, std::pair{today.addDays(-1), yesterdayHours.get()}}) {
        for (int i = hours->Count() - 1; i >= 0 && !until.isValid(); --i)
            if (hours->Items(i)->Valid())
                until = JstDateTime(day, QTime(0, 0)).addSecs(qint64(hours->Items(i)->Hour()) * 3600);
        if (until.isValid())
            break;
    }
    if (!until.isValid())
        return false;
    WriteLog(QStringLiteral("TAmedasSource.Read:%1; showing the hours kept up to %2")
                 .arg(error, until.toString(Qt::ISODate)),
             llWarning);
    keptOnly_ = true;
    keptUntil_ = until;
    keptError_ = error;
    today_ = std::move(todayHours);
    yesterday_ = std::move(yesterdayHours);
    Finish(QString());
    return true;
}

bool TAmedasSource::BlockFailed(const Request& request, const QString& message) {
    // Yesterday failing never hides today.
    if (request.day < pendingLatest_.date()) {
        if (pendingYesterdayError_.isEmpty())
            pendingYesterdayError_ = message;
        return true;
    }
    Finish(message);
    return false;
}

void TAmedasSource::Complete() {
    latest_ = pendingLatest_;
    latestBase_ = base_;
    // A yesterday that failed is asked for again, even if the latest time stays.
    latestStation_ = pendingYesterdayError_.isEmpty() ? StationKey() : QString();
    readings_ = std::move(pendingReadings_);
    pendingReadings_.clear();
    missing_ = std::move(pendingMissing_);
    pendingMissing_.clear();
    yesterdayError_ = pendingYesterdayError_;
    auto today = std::make_shared<TDayHours>();
    auto yesterday = std::make_shared<TDayHours>();
    FillDays(*today, *yesterday);
    today_ = std::move(today);
    yesterday_ = std::move(yesterday);
    Forget();
    Finish(QString());
}

// Keeps only the blocks that a later read may ask for again: those of the
// last two stations, of the day shown and the day before, and never more than
// two stations' two days can hold.
void TAmedasSource::Forget() {
    recentStations_.removeAll(StationKey());
    recentStations_.prepend(StationKey());
    while (recentStations_.size() > 2)
        recentStations_.removeLast();
    const QString oldest = TAmedasBlock::FileName(latest_.date().addDays(-1), 0);
    const QString newest = TAmedasBlock::FileName(latest_.date(), 23);
    for (auto it = cache_.begin(); it != cache_.end();) {
        const QString& name = it->first.second;
        const bool keep = recentStations_.contains(it->first.first) && name >= oldest && name <= newest;
        it = keep ? std::next(it) : cache_.erase(it);
    }
    if (cache_.size() > kMaxCachedBlocks)
        cache_.clear();
}

void TAmedasSource::Finish(const QString& error) {
    error_ = error;
    running_ = false;
    ReleaseReplies();
    // Every way here starts from an answer's signal, so this is on the event loop.
    emit Finished();
}

void TAmedasSource::FillDays(TDayHours& today, TDayHours& yesterday) const {
    TAmedasBlock::FillDay(today, Today(), readings_);
    TAmedasBlock::FillDay(yesterday, Today().addDays(-1), readings_);
}
