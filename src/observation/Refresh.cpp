#include "observation/Refresh.h"

#include "diagnostics/DebugTools.h"
#include "diagnostics/TraceSink.h"
#include "observation/AmedasSource.h"
#include "observation/PageSource.h"
#include "platform/Exception.h"
#include "platform/HttpClient.h"
#include "platform/ScopeGuard.h"
#include "points/Settings.h"

namespace {

// The refresh's trace lines keep the name of the window operation they always had.
const QString kRefresh = QStringLiteral("TFormMain.Act_GetURLDataExecute");

} // namespace

TRefresh::TRefresh(QObject* parent)
    : QObject(parent), http_(new HttpClient(this)), pages_(new TPageSource(*http_, this)),
      amedas_(new TAmedasSource(*http_, this)) {
    for (TDaySource* source : {static_cast<TDaySource*>(pages_), static_cast<TDaySource*>(amedas_)})
        connect(source, &TDaySource::Finished, this, &TRefresh::OnSourceFinished);
}

TRefresh::~TRefresh() = default;

bool TRefresh::Start(const TIniFileData& settings) {
    if (running_)
        return false;
    WriteLog(GetEIP(), kRefresh, llProcStart);
    try {
        TDaySource* source = settings.ObservationSource() == TObservationSource::Amedas
                                 ? static_cast<TDaySource*>(amedas_)
                                 : static_cast<TDaySource*>(pages_);
        running_ = source;
        source->StartFor(settings);
    } catch (const std::exception& e) {
        running_ = pages_;
        TDayReadings failure;
        failure.failed = TDayReadings::Failed::Today;
        failure.message = ExceptionMessage(e);
        Answer(failure);
    }
    return true;
}

void TRefresh::OnSourceFinished() {
    if (running_ != sender())
        return;
    Answer(running_->Result());
}

void TRefresh::Answer(const TDayReadings& readings) {
    if (readings.failed != TDayReadings::Failed::Nothing)
        WriteErrorLog(GetEIP(), kRefresh + u':' + readings.message);
    // Whatever the receiver does with the answer, the refresh ends.
    ScopeGuard end([this] { End(); });
    emit Answered(readings);
}

void TRefresh::Abandon() {
    if (!running_)
        return;
    running_->Abandon();
    End();
}

void TRefresh::End() {
    if (!running_)
        return;
    running_ = nullptr;
    WriteLog(GetEIP(), kRefresh, llProcEnd);
    emit Finished();
}
