#include "diagnostics/LogFolder.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The file-date form of the old systems keeps even seconds only.
QDateTime AtTwoSecondResolution(const QDateTime& time) {
    const QTime t = time.time();
    return QDateTime(time.date(), QTime(t.hour(), t.minute(), t.second() - t.second() % 2));
}

} // namespace

int DeleteOldFiles(const QString& folder, const QString& mask, int days) {
    const QDir dir(folder);
    const QDateTime cutoff(TClock::NowUtc().toLocalTime().date().addDays(-days), QTime(0, 0));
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
