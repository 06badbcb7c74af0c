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
