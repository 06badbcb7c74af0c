#pragma once

#include "diagnostics/LogFile.h"

#include <QString>

// Where every traced operation reports. The program's day's log is the one
// sink; it registers itself before anything else is made.
class TTraceSink {
public:
    virtual ~TTraceSink() = default;
    virtual void WriteLog(quintptr location, const QString& text, TLogLevel level) = 0;
    // A failure: one caught (the sink then describes the exception being
    // handled) or one a reader gave as its answer.
    virtual void WriteErrorLog(quintptr location, const QString& text) = 0;
};

void SetTraceSink(TTraceSink* sink);
TTraceSink* CurrentTraceSink();

// Report through the current sink, naming the caller's code address (the
// return address of this very call, relative to the caller's module); write
// nothing while no sink is set, and never fail the caller.
[[gnu::noinline]] void WriteLog(const QString& text, TLogLevel level);
[[gnu::noinline]] void WriteErrorLog(const QString& text);
