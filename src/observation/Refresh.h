#pragma once

#include "observation/DayReadings.h"
#include "observation/WbgtReadings.h"

#include <QObject>

class HttpClient;
class TAmedasSource;
class TIniFileData;
class TDaySource;
class TPageSource;
class TWbgtSource;

// The refresh: reads today and yesterday from the source the settings name
// and answers with them (or what failed) at once; then reads the heat-stress
// index of the same station and day and answers with it, so that a slow
// ministry never holds back the days. Only one runs at a time; a
// start while one runs starts nothing. Every refresh writes its start line,
// its failure, if any, and its end line to the trace sink.
class TRefresh : public QObject {
    Q_OBJECT
public:
    explicit TRefresh(QObject* parent = nullptr);
    ~TRefresh() override;

    // False, doing nothing, while a refresh runs. Settings that name nothing
    // readable end the refresh at once with a failure.
    bool Start(const TIniFileData& settings);
    // Ends the running refresh without an answer (a new point, the window closing).
    void Abandon();
    bool Running() const { return running_ != nullptr; }
    // The one HTTP client, which the watched places share.
    HttpClient& Http() const { return *http_; }
    // The heat-stress index reader, whose state lasts from refresh to refresh.
    TWbgtSource& Wbgt() const { return *wbgt_; }

signals:
    // The days read, or what failed (then nothing more comes before the end line).
    void Answered(const TDayReadings& readings);
    // After days that were read: the heat-stress index once its files have
    // answered (not read: off, or a station without a number), before the end line.
    void WbgtAnswered(const TWbgtReadings& wbgt);
    // A refresh has written its end line, answered or abandoned.
    void Finished();

private:
    void OnSourceFinished();
    void ReadWbgt(const QDateTime& observedAt);
    void OnWbgtFinished();
    void AnswerWbgt(const TWbgtReadings& wbgt);
    void Answer(const TDayReadings& readings);
    void End();

    HttpClient* http_;
    TPageSource* pages_;
    TAmedasSource* amedas_;
    TWbgtSource* wbgt_;
    TDaySource* running_ = nullptr;
    // Counts the refreshes started, so that a step queued by one is never taken by the next.
    quint64 runs_ = 0;
    bool readingWbgt_ = false;
    QString wbgtBase_;
    QString station_;
};
