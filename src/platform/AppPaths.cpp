/*
 * Decides where the program reads and writes its files, starting from the executable's path.
 * Decided makes the choice between the program folder and the user's folders and remembers it, and
 * ConfigFolder, DataFolder and UnwritableSettingsBeside only read from it. The folder for kept
 * files is worked out apart from that choice. Two overrides, empty when unset, let tests replace
 * the executable's path and the kept files' folder.
 */
#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <unistd.h>

namespace {
QString executablePathOverride;
QString keptFilesFolderOverride;

struct WrittenFolders {
    QString executablePath; // the path they were decided for
    QString config;
    QString data;
    QString unwritableSettings;
};

QString UserFolder(QStandardPaths::StandardLocation location) {
    const QString folder = QStandardPaths::writableLocation(location);
    QDir().mkpath(folder);
    return folder + u'/';
}

// The decision is remembered together with its executable path, so setting another path makes the
// next call decide afresh.
const WrittenFolders& Decided() {
    static WrittenFolders folders;
    const QString executable = ExecutablePath();
    if (folders.executablePath != executable || folders.config.isEmpty()) {
        const QString beside = ExecutableFolder();
        const bool writable = IsWritableFolder(beside);
        folders = {executable, writable ? beside : UserFolder(QStandardPaths::AppConfigLocation),
                   writable ? beside : UserFolder(QStandardPaths::AppDataLocation), QString()};
        const QString settings = QFileInfo(ChangeFileExt(executable, QStringLiteral(".ini"))).fileName();
        if (!writable && QFileInfo(beside + settings).isFile()) {
            folders.unwritableSettings = beside + settings;
            // A settings file already in the configuration folder wins, so changes saved there
            // survive later starts.
            if (!QFileInfo::exists(folders.config + settings))
                QFile::copy(beside + settings, folders.config + settings);
        }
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

QString UnwritableSettingsBeside() {
    return Decided().unwritableSettings;
}

// The folder must end in "/", because the probe's name is appended directly. The probe file is
// removed when it goes out of scope.
bool IsWritableFolder(const QString& folder) {
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return false;
    QTemporaryFile probe(folder + QStringLiteral(".sultrix-probe-XXXXXX"));
    return probe.open();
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
    // A dot counts only after the name's first character. In "/opt/app.d/prog" the name starts at
    // 11 and the last dot is at 8, so the extension is appended.
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype end = dot > nameStart ? dot : path.size();
    return path.first(end) + extension;
}

QString KeptFilesFolder() {
    if (!keptFilesFolderOverride.isEmpty())
        return keptFilesFolderOverride;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // An unknown cache location stays empty; adding "/" would turn it into the root folder.
    return folder.isEmpty() ? QString() : folder + u'/';
}

void SetKeptFilesFolderForTesting(const QString& folder) {
    keptFilesFolderOverride = folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/';
}
