/*
 * Sends trace lines to a file named after the local day. Each write first compares today's date
 * with the open file's day and, when they differ, switches files before the line is written. Open
 * must have succeeded first: a write does not open a closed log.
 */
#include "diagnostics/DayLog.h"

#include "diagnostics/LogFolder.h"
#include "diagnostics/TraceLines.h"
#include "platform/Clock.h"
#include "platform/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

TDayLog::TDayLog(QObject* parent) : QObject(parent) {}

TDayLog::~TDayLog() {
    // A sink installed later by other code stays in place.
    if (CurrentTraceSink() == this)
        SetTraceSink(nullptr);
}

void TDayLog::Open(const QString& folder) {
    folder_ = folder;
    day_ = TClock::NowUtc().toLocalTime().date();
    // One level only: the folder above it exists.
    if (!QFileInfo(folder).isDir() && ::mkdir(QFile::encodeName(folder).constData(), 0777) != 0)
        throw EOSError::FromErrno(errno, folder);
    // Folder and name are joined as they are, so the folder must end with a slash.
    LogMain.FileName = folder + day_.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
    LogMain.Open();
}

int TDayLog::SweepOld() {
    return DeleteOldFiles(folder_, QStringLiteral("*.log"), KeepDays);
}

void TDayLog::FollowTheDay() {
    if (!LogMain.Opened() || day_ == TClock::NowUtc().toLocalTime().date())
        return;
    LogMain.Close();
    // A failed opening leaves the log closed, so the check above stops further attempts.
    try {
        Open(folder_);
        SweepOld();
    } catch (const std::exception& e) {
        emit Unavailable(ExceptionMessage(e));
    }
}

void TDayLog::WriteLog(quintptr location, const QString& text, TLogLevel level) {
    FollowTheDay();
    WriteTraceLine(LogMain, location, text, level);
}

void TDayLog::WriteErrorLog(quintptr location, const QString& text) {
    FollowTheDay();
    WriteTraceError(LogMain, location, text);
}
