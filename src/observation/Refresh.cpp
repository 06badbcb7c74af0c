#include "observation/Refresh.h"

#include "diagnostics/TraceSink.h"
#include "observation/AmedasSource.h"
#include "observation/PageSource.h"
#include "observation/WbgtSource.h"
#include "platform/HttpClient.h"
#include "platform/JstClock.h"
#include "platform/ScopeGuard.h"
#include "settings/Settings.h"

#include <QTimer>

namespace {

// The refresh's trace lines keep the name of the window operation they always had.
const QString kRefresh = QStringLiteral("TFormMain.Act_GetURLDataExecute");

} // namespace

TRefresh::TRefresh(QObject* parent)
    : QObject(parent), http_(new HttpClient(this)), pages_(new TPageSource(*http_, this)),
      amedas_(new TAmedasSource(*http_, this)), wbgt_(new TWbgtSource(*http_, this)) {
    connect(wbgt_, &TWbgtSource::Finished, this, &TRefresh::OnWbgtFinished);
    for (TDaySource* source : {static_cast<TDaySource*>(pages_), static_cast<TDaySource*>(amedas_)})
        connect(source, &TDaySource::Finished, this, &TRefresh::OnSourceFinished);
}

TRefresh::~TRefresh() = default;

bool TRefresh::Start(const TIniFileData& settings) {
    if (running_)
        return false;
    WriteLog(kRefresh, llProcStart);
    ++runs_;
    const Expected<TObservationSource> kind = settings.ObservationSource();
    TDaySource* source = kind && *kind == TObservationSource::Amedas ? static_cast<TDaySource*>(amedas_)
                                                                     : static_cast<TDaySource*>(pages_);
    running_ = source;
    wbgtBase_ = settings.WbgtService();
    // A page without a station number has no heat-stress index.
    station_ = settings.StationCode();
    const QString notStarted = kind ? source->StartFor(settings) : kind.Error();
    if (!notStarted.isEmpty()) {
        TDayReadings failure;
        failure.failed = TDayReadings::Failed::Today;
        failure.message = notStarted;
        Answer(failure);
    }
    return true;
}

void TRefresh::OnSourceFinished() {
    if (running_ != sender())
        return;
    const TDayReadings read = running_->Result();
    if (read.failed == TDayReadings::Failed::Today) {
        Answer(read);
        return;
    }
    if (read.failed != TDayReadings::Failed::Nothing)
        WriteErrorLog(kRefresh + u':' + read.message);
    // The days are shown before anything of the heat-stress index is asked for.
    const quint64 run = runs_;
    emit Answered(read);
    // The receiver may have abandoned the refresh (a new point), and started another.
    if (!running_ || run != runs_)
        return;
    // The index is asked for from the event loop, once the window has had its
    // turn to paint the days.
    const QDateTime observedAt = read.observedAt;
    QTimer::singleShot(0, this, [this, observedAt, run] {
        // Not when this refresh was abandoned meanwhile, even if another runs.
        if (running_ && run == runs_)
            ReadWbgt(observedAt);
    });
}

void TRefresh::ReadWbgt(const QDateTime& observedAt) {
    // An empty base turns the heat-stress index off.
    if (station_.isEmpty() || wbgtBase_.trimmed().isEmpty()) {
        AnswerWbgt(TWbgtReadings{});
        return;
    }
    // The day the window shows: the service's latest time, or the clock's for pages.
    const QDateTime shownAt = observedAt.isValid() ? observedAt : JstNow();
    readingWbgt_ = true;
    if (wbgt_->Start(wbgtBase_, station_, shownAt))
        OnWbgtFinished();
}

void TRefresh::OnWbgtFinished() {
    if (!readingWbgt_)
        return;
    readingWbgt_ = false;
    AnswerWbgt(wbgt_->Result());
}

void TRefresh::AnswerWbgt(const TWbgtReadings& wbgt) {
    ScopeGuard end([this] { End(); });
    emit WbgtAnswered(wbgt);
}

void TRefresh::Answer(const TDayReadings& readings) {
    if (readings.failed != TDayReadings::Failed::Nothing)
        WriteErrorLog(kRefresh + u':' + readings.message);
    // Whatever the receiver does with the answer, the refresh ends.
    ScopeGuard end([this] { End(); });
    emit Answered(readings);
}

void TRefresh::Abandon() {
    if (!running_)
        return;
    running_->Abandon();
    wbgt_->Abandon();
    readingWbgt_ = false;
    End();
}

void TRefresh::End() {
    if (!running_)
        return;
    running_ = nullptr;
    WriteLog(kRefresh, llProcEnd);
    emit Finished();
}
