#pragma once

#include "diagnostics/LogFile.h"

#include <QString>

// Where every traced operation reports. The program's day's log is the one
// sink; it registers itself before anything else is made.
class TTraceSink {
public:
    virtual ~TTraceSink() = default;
    virtual void WriteLog(quintptr location, const QString& text, TLogLevel level) = 0;
    // Called inside a catch block: the sink describes the failure being handled.
    virtual void WriteErrorLog(quintptr location, const QString& text) = 0;
};

void SetTraceSink(TTraceSink* sink);
TTraceSink* CurrentTraceSink();

// Report through the current sink; write nothing while none is set, and never
// fail the caller.
void WriteLog(quintptr location, const QString& text, TLogLevel level);
void WriteErrorLog(quintptr location, const QString& text);
