#pragma once

#include "diagnostics/LogFile.h"

#include <QString>
#include <exception>

// "EIP=" + the location in (at least) 8 upper-case hex digits + "：" + text.
QString TraceLineText(quintptr location, const QString& text);

// The trace line forms the main window writes through its log.
void WriteTraceLine(TLogFile& log, quintptr location, const QString& text, TLogLevel level);
// Inside a handler: the trace text with the description of the failure being
// handled, then one line per database-engine error it carries.
void WriteTraceError(TLogFile& log, quintptr location, const QString& text);
// One llInfo line per engine error of an EDBEngineError; nothing for any other failure.
void WriteDBErrorLines(TLogFile& log, std::exception_ptr failure);
