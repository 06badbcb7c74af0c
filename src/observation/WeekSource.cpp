/*
 * Gathers the seven days before a given day for one station: observed hours from three-hour blocks
 * and heat-stress estimates from monthly files. Start works out which files the week needs and
 * takes each from memory, then from the kept files, and only then over HTTP. Nothing is published
 * until the last reply is in; then the answers are read together, the result is built and Finished
 * is emitted. Files that can no longer change stay in memory between runs for the same station and
 * addresses, so a later run asks for little.
 */
#include "observation/WeekSource.h"

#include "diagnostics/TraceSink.h"
#include "observation/DayHours.h"
#include "observation/WbgtFiles.h"
#include "observation/WbgtSource.h"
#include "platform/JstClock.h"
#include "platform/KeptFiles.h"

#include <QTimer>

namespace {

constexpr int kWeekDays = 7;
constexpr int kBlockHours = 3;
// As for the day's blocks: late observations still arrive this long after their time.
constexpr int kSettleSeconds = 3600;
constexpr qint64 kMaxBlockBytes = 1024 * 1024;
constexpr qint64 kMaxEstimatesBytes = 1024 * 1024;

// Year first and zero-padded, so comparing two of these texts compares the months: "202412" <
// "202501".
QString MonthText(const QDate& day) {
    return day.toString(QStringLiteral("yyyyMM"));
}

} // namespace

TWeekSource::TWeekSource(HttpClient& http, QObject* parent) : QObject(parent), http_(http) {}

TWeekSource::~TWeekSource() = default;

// With blocks, a week takes 7 x 8 + 1 = 57 block files, less those already held. Without them,
// only estimates are asked for, and blocks held from an earlier run still count in Build.
void TWeekSource::Start(const QString& amedasBase, const QString& wbgtBase, const QString& station, const QDate& today,
                        bool withBlocks) {
    // Must come before the station and addresses change: Url and the readers use the current
    // members, so an old reply would be read as the new station's.
    Abandon();
    const QString amedas = AsFolderAddress(amedasBase);
    const QString wbgt = AsFolderAddress(wbgtBase);
    // Another station's files are never this one's.
    if (station != station_ || amedas != amedasBase_ || wbgt != wbgtBase_) {
        blocks_.clear();
        estimates_.clear();
        finishedEstimates_.clear();
    }
    amedasBase_ = amedas;
    wbgtBase_ = wbgt;
    station_ = station;
    today_ = today;
    withBlocks_ = withBlocks;
    running_ = true;
    errors_.clear();
    const QDate first = today.addDays(-kWeekDays);
    // A past day's hours 1 to 24 are its own blocks and the next day's first.
    if (withBlocks) {
        for (QDate day = first; day < today; day = day.addDays(1))
            for (int hour = 0; hour < 24; hour += kBlockHours)
                AskBlock(day, hour);
        AskBlock(today, 0);
    }
    // The week's two ends are enough to test: a season is far longer than seven days, so it cannot
    // lie wholly between them.
    const bool inSeason = TWbgtSource::InSeason(first) || TWbgtSource::InSeason(today.addDays(-1));
    // The estimates alone: the month being read already comes with the
    // heat-stress readings; only a month before is asked for (once, then kept).
    if (!wbgtBase_.isEmpty() && inSeason) {
        // For 3 June the week is 27 May to 2 June: May is asked for here, and June below only with
        // blocks. For 1 June the week ends on 31 May, so May alone serves.
        if (withBlocks || MonthText(first) < MonthText(today))
            AskEstimates(first);
        if (MonthText(first) != MonthText(today.addDays(-1)) && withBlocks)
            AskEstimates(today.addDays(-1));
    }
    if (pending_.empty()) {
        // Finished comes from the event loop, as after an answer.
        QTimer::singleShot(0, this, [this] {
            // The run may have been abandoned or replaced before the timer fires. A second timer
            // finds running_ already false and does nothing, so Finished is not emitted twice.
            if (running_ && pending_.empty())
                OnAnswered();
        });
    }
}

void TWeekSource::AskBlock(const QDate& day, int hour) {
    const QString name = TAmedasBlock::FileName(day, hour);
    if (blocks_.contains(name))
        return;
    // Ten minutes before the block's end: the 21:00 block gives 23:50, so it counts as finished
    // once 00:50 the next day has passed.
    const QDateTime lastKey = JstDateTime(day, QTime(hour, 0)).addSecs(kBlockHours * 3600 - 600);
    Request request{nullptr, name, day, hour, false, lastKey.secsTo(JstNow()) > kSettleSeconds};
    if (request.finished && FromKept(request))
        return;
    request.reply = http_.Get(Url(request), kMaxBlockBytes, RequestClass);
    connect(request.reply.get(), &HttpReply::Finished, this, &TWeekSource::OnAnswered);
    pending_.push_back(std::move(request));
}

void TWeekSource::AskEstimates(const QDate& month) {
    const QString name = QStringLiteral("wbgt_%1_%2.csv").arg(station_, MonthText(month));
    if (finishedEstimates_.contains(name))
        return;
    // A month counts as finished once today_ lies in a later one; the current month is asked for
    // at each run that needs it.
    Request request{nullptr, name, month, 0, true, MonthText(month) < MonthText(today_)};
    if (request.finished && FromKept(request))
        return;
    request.reply = http_.Get(Url(request), kMaxEstimatesBytes, RequestClass);
    connect(request.reply.get(), &HttpReply::Finished, this, &TWeekSource::OnAnswered);
    pending_.push_back(std::move(request));
}

QString TWeekSource::Url(const Request& request) const {
    if (request.estimates)
        return wbgtBase_ + QStringLiteral("est15WG/dl/") + request.name;
    return amedasBase_ + QStringLiteral("data/point/") + station_ + u'/' + request.name;
}

// False sends the caller on to HTTP. A kept body passes the same checks as a downloaded one.
bool TWeekSource::FromKept(const Request& request) {
    if (!Kept)
        return false;
    const QString& base = request.estimates ? wbgtBase_ : amedasBase_;
    const std::optional<QByteArray> body = Kept->Read(base, station_, request.name);
    if (!body)
        return false;
    const qsizetype errors = errors_.size();
    const bool read = request.estimates ? ReadEstimates(request, *body) : ReadBlock(request, *body);
    if (!read) {
        // Not the service's failure: the file is asked for, and what it says then counts.
        WriteErrorLog(QStringLiteral("TWeekSource.Read:The kept file %1 of %2 no longer reads; asked again")
                          .arg(request.name, station_));
        Kept->Drop(base, station_, request.name);
        // Drops the messages the failed read added, so the user sees only what the new request
        // reports.
        errors_.resize(errors);
    }
    return read;
}

void TWeekSource::Abandon() {
    if (!running_)
        return;
    running_ = false;
    for (Request& request : pending_)
        ReleaseReply(request.reply, this);
    pending_.clear();
}

// Runs for each reply, but only the call that finds all of them finished goes on. With nothing
// pending it goes straight to Build.
void TWeekSource::OnAnswered() {
    for (const Request& request : pending_)
        if (!request.reply->IsFinished())
            return;
    for (Request& request : pending_)
        Read(request);
    for (Request& request : pending_)
        ReleaseReply(request.reply, this);
    pending_.clear();
    Build();
    // Cleared before the signal, so a slot may call Start again without the new run being taken
    // for the old one.
    running_ = false;
    emit Finished();
}

void TWeekSource::Read(Request& request) {
    HttpReply& reply = *request.reply;
    const QString url = AddressForMessages(Url(request));
    // A file the service does not have: its hours stay empty.
    if (reply.Status() == 404) {
        errors_.append(QStringLiteral("%1: %2").arg(url, reply.Error()));
        return;
    }
    if (!reply.Ok()) {
        errors_.append(QStringLiteral("%1: %2").arg(url, reply.Error()));
        return;
    }
    const QByteArray body = reply.TakeBody();
    // Reading comes first: a body that fails its checks, or may still grow, is not written to the
    // kept files.
    if ((request.estimates ? ReadEstimates(request, body) : ReadBlock(request, body)) && request.finished && Kept)
        Kept->Keep(request.estimates ? wbgtBase_ : amedasBase_, station_, request.name, body);
}

bool TWeekSource::ReadBlock(const Request& request, const QByteArray& body) {
    const QString url = AddressForMessages(Url(request));
    Expected<Readings> read = TAmedasBlock::Read(body, url);
    if (!read) {
        errors_.append(read.Error());
        return false;
    }
    // A block speaks for its own three hours only, and one that says more is not trusted.
    if (TAmedasBlock::KeepOwnHours(*read, request.day, request.hour) > 0) {
        errors_.append(QStringLiteral("%1: hourly values of other hours").arg(url));
        return false;
    }
    // Only a finished block is held: the others are asked again at the next opening.
    if (request.finished)
        blocks_[request.name] = *read;
    // Unfinished blocks reach Build only through here, for this one run.
    pendingReadings_.insert(*read);
    return true;
}

bool TWeekSource::ReadEstimates(const Request& request, const QByteArray& body) {
    const QString url = AddressForMessages(Url(request));
    const Expected<TWbgtEstimates> estimates = ReadWbgtEstimates(body, url);
    if (!estimates) {
        errors_.append(estimates.Error());
        return false;
    }
    if (estimates->point != station_) {
        errors_.append(QStringLiteral("%1: the estimates are of point %2").arg(url, estimates->point));
        return false;
    }
    // Hours run from 1 to 24, so the 24:00 value of a day sits at index 23 of that same day.
    for (const TWbgtValue& value : estimates->values)
        estimates_[value.day][size_t(value.hour - 1)] = value.wbgt;
    if (request.finished)
        finishedEstimates_.append(request.name);
    return true;
}

// Yields seven days, oldest first, including those with no data.
void TWeekSource::Build() {
    Readings readings = pendingReadings_;
    for (const auto& [name, held] : blocks_)
        readings.insert(held);
    pendingReadings_.clear();
    result_ = {};
    result_.today = today_;
    result_.errors = errors_;
    result_.withBlocks = withBlocks_;
    for (QDate day = today_.addDays(-kWeekDays); day < today_; day = day.addDays(1)) {
        TWeekDay weekDay;
        weekDay.day = day;
        auto hours = std::make_shared<TDayHours>();
        TAmedasBlock::FillDay(*hours, day, readings);
        bool any = false;
        for (int i = 0; i < hours->Count(); ++i)
            any = any || hours->Items(i)->Valid();
        // Without blocks an empty day is expected, so it is not reported as missing.
        if (any)
            weekDay.hours = std::move(hours);
        else if (withBlocks_)
            result_.daysNotHad.append(day);
        if (const auto held = estimates_.find(day); held != estimates_.end())
            weekDay.wbgt = held->second;
        result_.days.push_back(std::move(weekDay));
    }
    // Only the week's days are held.
    std::erase_if(estimates_, [&](const auto& held) { return held.first < today_.addDays(-kWeekDays); });
    const QString oldest = TAmedasBlock::FileName(today_.addDays(-kWeekDays), 0);
    // Compares file names as text, which relies on FileName giving names that sort in time order.
    std::erase_if(blocks_, [&](const auto& held) { return held.first < oldest; });
}
