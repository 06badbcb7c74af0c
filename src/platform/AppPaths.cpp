/*
 * Chooses where settings and data are kept: beside the executable if that folder can be written,
 * otherwise in the user's own folders. The choice is cached by Decided and follows ExecutablePath.
 * Folder names end in a slash, so a file name can be appended directly.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <unistd.h>

namespace {
QString executablePathOverride;

struct WrittenFolders {
    QString executablePath; // the path they were decided for
    QString config;
    QString data;
};

QString UserFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    QDir().mkpath(folder);
    return folder + u'/';
}

const WrittenFolders& Decided() {
    static WrittenFolders folders;
    const QString executable = ExecutablePath();
    // A path set by SetExecutablePathForTesting differs from the cached one, so the folders are
    // decided again at the next call.
    if (folders.executablePath != executable || folders.config.isEmpty()) {
        const QString beside = ExecutableFolder();
        const bool writable = ::access(QFile::encodeName(beside).constData(), W_OK) == 0;
        folders = {executable, writable ? beside : UserFolder(QStandardPaths::AppConfigLocation),
                   writable ? beside : UserFolder(QStandardPaths::AppDataLocation)};
    }
    return folders;
}
} // namespace

QString ConfigFolder() {
    return Decided().config;
}

QString DataFolder() {
    return Decided().data;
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
    // A dot counts only after the name's first character: /a.d/run and /a/.rc get the extension
    // appended, while /a/run.txt loses .txt first.
    const qsizetype end = dot > nameStart ? dot : path.size();
    return path.first(end) + extension;
}
