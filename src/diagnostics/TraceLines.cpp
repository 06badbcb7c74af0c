#include "diagnostics/TraceLines.h"

#include "platform/Exception.h"

QString TraceLineText(quintptr location, const QString& text) {
    return QStringLiteral("EIP=") + QStringLiteral("%1").arg(location, 8, 16, QLatin1Char('0')).toUpper() +
           QStringLiteral("：") + text;
}

void WriteTraceLine(TLogFile& log, quintptr location, const QString& text, TLogLevel level) {
    log.WriteLine(TraceLineText(location, text), level);
}

void WriteTraceError(TLogFile& log, quintptr location, const QString& text) {
    log.WriteException(TraceLineText(location, text));
    WriteDBErrorLines(log, std::current_exception());
}

void WriteDBErrorLines(TLogFile& log, std::exception_ptr failure) {
    if (!failure)
        return;
    try {
        std::rethrow_exception(failure);
    } catch (const EDBEngineError& e) {
        for (size_t i = 0; i < e.Errors.size(); ++i) {
            const TDBError& error = e.Errors[i];
            log.WriteLine(QStringLiteral("DBError[%1]：ErrorCode=%2, Category=%3, SubCode=%4, "
                                         "NativeError=%5, Message=%6")
                              .arg(i)
                              .arg(error.ErrorCode)
                              .arg(error.Category())
                              .arg(error.SubCode())
                              .arg(error.NativeError)
                              .arg(error.Message),
                          llInfo);
        }
    } catch (...) {
    }
}
