#pragma once

#include <QString>

class TLogFile;

// Deletes the ordinary files in folder whose names match mask (a wildcard such
// as "*.log", letter case ignored) and that were last written at or before
// midnight at the start of today minus days. Hidden files (names beginning
// with a dot), folders, links and special files are left alone. Returns how
// many files were deleted; a failed deletion is skipped and not counted.
int DeleteOldFiles(const QString& folder, const QString& mask, int days);

// The day logs of a program: folder/yyyyMMdd.log, kept for LogKeepDays days.
namespace DayLog {
constexpr int LogKeepDays = 49;

// Makes the folder (one level) and opens today's log in it; raises EOSError or
// EInOutError when either cannot be done, the log then staying closed.
void Open(TLogFile& log, const QString& folder);
// Deletes the logs older than LogKeepDays; returns how many.
int SweepOld(const QString& folder);
} // namespace DayLog
