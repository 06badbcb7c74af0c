/*
 * Downloads two pages side by side and turns them into one result once both have ended. StartFor
 * sends the requests, OnAnswered parses the answers and stores the outcome, and Finished tells the
 * receiver to fetch it with Result.
 */
#include "observation/PageSource.h"

#include "observation/PageReader.h"
#include "platform/HttpClient.h"
#include "platform/JstClock.h"
#include "settings/Settings.h"

namespace {

// A failed download is the reason to give, rather than the empty list it leaves.
QString Reason(const HttpReply& answer) {
    return answer.Ok() ? QStringLiteral("The page holds no observation table") : answer.Error();
}

} // namespace

TPageSource::TPageSource(HttpClient& http, QObject* parent) : TDaySource(parent), http_(http) {}

TPageSource::~TPageSource() = default;

QString TPageSource::StartFor(const TIniFileData& settings) {
    Abandon();
    todayAnswer_ = http_.Get(settings.GetTodayURL());
    yesterdayAnswer_ = http_.Get(settings.GetYesterdayURL());
    for (HttpReply* answer : {todayAnswer_.get(), yesterdayAnswer_.get()})
        connect(answer, &HttpReply::Finished, this, &TPageSource::OnAnswered);
    return QString();
}

void TPageSource::Abandon() {
    ReleaseReply(todayAnswer_, this);
    ReleaseReply(yesterdayAnswer_, this);
}

void TPageSource::OnAnswered() {
    // The first answer to end returns here; the second reads both pages.
    if (!todayAnswer_ || !todayAnswer_->IsFinished() || !yesterdayAnswer_->IsFinished())
        return;
    auto today = std::make_shared<TDisComfs>();
    auto yesterday = std::make_shared<TDisComfs>();
    today->ReadAnswer(*todayAnswer_);
    today->GetValue();
    yesterday->ReadAnswer(*yesterdayAnswer_);
    yesterday->GetValue();

    TDayReadings result;
    result.day = JstNow().date();
    // Count includes hours that are not valid: a table cut off inside hour 1 still gives one entry
    // and passes as read.
    if (today->Count() == 0) {
        result.failed = TDayReadings::Failed::Today;
        result.message = QStringLiteral("Today's page: ") + Reason(*todayAnswer_);
    } else {
        result.today = today;
        if (yesterday->Count() > 0) {
            result.yesterday = yesterday;
        } else {
            result.failed = TDayReadings::Failed::Yesterday;
            result.message = QStringLiteral("Yesterday's page: ") + Reason(*yesterdayAnswer_);
        }
    }
    result_ = result;
    // The result is stored and the replies are released before the signal, because a receiver may
    // call Result or start another read from within it.
    Abandon();
    emit Finished();
}
