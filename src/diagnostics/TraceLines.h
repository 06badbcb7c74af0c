#pragma once

#include "diagnostics/LogFile.h"

#include <QString>

// "EIP=" + the location in (at least) 8 upper-case hex digits + "：" + text.
QString TraceLineText(quintptr location, const QString& text);

// The trace line forms the main window writes through its log.
void WriteTraceLine(TLogFile& log, quintptr location, const QString& text, TLogLevel level);
// Inside a handler: the trace text with the description of the failure being handled.
void WriteTraceError(TLogFile& log, quintptr location, const QString& text);
