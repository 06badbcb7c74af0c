#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString executablePathOverride;
}

QString ExecutablePath() {
    if (!executablePathOverride.isEmpty())
        return executablePathOverride;
    return QCoreApplication::applicationFilePath();
}

QString ExecutableFolder() {
    return QFileInfo(ExecutablePath()).absolutePath() + u'/';
}

void SetExecutablePathForTesting(const QString& path) {
    executablePathOverride = path;
}

QString ChangeFileExt(const QString& path, const QString& extension) {
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype end = dot > nameStart ? dot : path.size();
    return path.first(end) + extension;
}
