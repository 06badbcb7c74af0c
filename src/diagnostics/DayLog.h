#pragma once

#include "diagnostics/LogFile.h"
#include "diagnostics/TraceSink.h"

#include <QDate>
#include <QObject>
#include <QString>

// The program's log: one file a day, folder/yyyyMMdd.log, kept for
// KeepDays days. It is the trace sink: every traced operation writes through
// it. Kept running past midnight, the first line of a new day opens that
// day's file and sweeps the old ones, as a start does.
class TDayLog : public QObject, public TTraceSink {
    Q_OBJECT
public:
    static constexpr int KeepDays = 49;

    explicit TDayLog(QObject* parent = nullptr);
    ~TDayLog() override;

    // Makes the folder (one level) and opens today's file in it; raises
    // EOSError or EInOutError when either cannot be done, the log then staying closed.
    void Open(const QString& folder);
    // Deletes the logs older than KeepDays; returns how many.
    int SweepOld();

    bool Opened() const { return LogMain.Opened(); }

    void WriteLog(quintptr location, const QString& text, TLogLevel level) override;
    void WriteErrorLog(quintptr location, const QString& text) override;

    // The day whose file the log writes to; tests move it back.
    void SetDayForTesting(const QDate& day) { day_ = day; }

    TLogFile LogMain;

signals:
    // The day's file could not be opened (at midnight); the message says why.
    void Unavailable(const QString& message);

private:
    void FollowTheDay();

    QString folder_;
    QDate day_;
};
