/*
 * Puts a code location before a log text, so 0x4a2f gives "EIP=00004A2F：", and passes the line to
 * the log as an ordinary or exception entry.
 */
#include "diagnostics/TraceLines.h"

QString TraceLineText(quintptr location, const QString& text) {
    return QStringLiteral("EIP=") + QStringLiteral("%1").arg(location, 8, 16, QLatin1Char('0')).toUpper() +
           QStringLiteral("：") + text;
}

void WriteTraceLine(TLogFile& log, quintptr location, const QString& text, TLogLevel level) {
    log.WriteLine(TraceLineText(location, text), level);
}

void WriteTraceError(TLogFile& log, quintptr location, const QString& text) {
    log.WriteException(TraceLineText(location, text));
}
