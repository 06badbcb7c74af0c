#include "diagnostics/LogFolder.h"

#include "diagnostics/LogFile.h"
#include "platform/Exception.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace {

// The file-date form of the old systems keeps even seconds only.
QDateTime AtTwoSecondResolution(const QDateTime& time) {
    const QTime t = time.time();
    return QDateTime(time.date(), QTime(t.hour(), t.minute(), t.second() - t.second() % 2));
}

} // namespace

int DeleteOldFiles(const QString& folder, const QString& mask, int days) {
    const QDir dir(folder);
    const QDateTime cutoff(QDate::currentDate().addDays(-days), QTime(0, 0));
    int deleted = 0;
    const QFileInfoList entries = dir.entryInfoList({mask}, QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(u'.') || !entry.isFile() || entry.isSymLink())
            continue;
        QFileInfo current(entry.absoluteFilePath());
        current.setCaching(false);
        // A file that vanished during the sweep is simply no longer there.
        if (!current.exists())
            continue;
        const QDateTime written = AtTwoSecondResolution(current.lastModified().toLocalTime());
        if (written <= cutoff && QFile::remove(current.absoluteFilePath()))
            ++deleted;
    }
    return deleted;
}

void DayLog::Open(TLogFile& log, const QString& folder) {
    // One level only: the folder above it exists.
    if (!QFileInfo(folder).isDir() && ::mkdir(QFile::encodeName(folder).constData(), 0777) != 0)
        throw EOSError::FromErrno(errno, folder);
    log.FileName = folder + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
    log.Open();
}

int DayLog::SweepOld(const QString& folder) {
    return DeleteOldFiles(folder, QStringLiteral("*.log"), LogKeepDays);
}
