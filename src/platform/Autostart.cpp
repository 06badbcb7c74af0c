/*
 * Keeps one desktop entry per executable path in the user's autostart folder and tells whether it
 * is there. The file name and the Exec line both derive from the path alone, so writing, checking
 * and removing agree without any stored state. The check looks for the exact Exec line that
 * writing would produce, so a change to the escaping makes entries written earlier read as off.
 */
#include "platform/Autostart.h"

#include "platform/Exception.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {
QString AutostartFolder() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The rule ignores a relative path.
    if (config.isEmpty() || QDir::isRelativePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/");
}

// The executable as one argument of an Exec key: quoted, with the quoting
// rule's reserved characters escaped, then the string rule's backslash and
// the field codes' percent sign.
QString ExecArgument(const QString& executable) {
    // The order matters: the backslashes added here are doubled by the last step. For example
    // /opt/a$b%c becomes "/opt/a\$b%c" and then "/opt/a\\$b%%c"; a backslash in the path itself
    // ends up as four.
    QString quoted;
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    return quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%"));
}
} // namespace

QString AutostartFileName(const QString& executable) {
    // Twelve hex digits of the hash give a short, valid file name for a path of any length or
    // characters. The path is hashed as spelled, so another spelling of it names another entry.
    const QByteArray hash = QCryptographicHash::hash(executable.toUtf8(), QCryptographicHash::Sha256).toHex();
    return AutostartFolder() + QStringLiteral("sultrix-") + QString::fromLatin1(hash.left(12)) +
           QStringLiteral(".desktop");
}

QString AutostartEntry(const QString& executable) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Sultrix\n"
                          "Name[ja]=不快指数表示システム\n"
                          "Comment=Discomfort and heat-stress index of a weather station\n"
                          "Comment[ja]=観測点の不快指数と暑さ指数\n"
                          "Exec=%1\n"
                          "Icon=io.github.sultrix.Sultrix\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(ExecArgument(executable));
}

bool StartsAtLogin(const QString& executable) {
    QFile file(AutostartFileName(executable));
    // An entry above 64 KiB counts as absent and is not read.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return false;
    // The line breaks on both sides make this a whole-line match: an Exec line with further
    // arguments after the path does not count.
    return QString::fromUtf8(file.readAll()).contains(QStringLiteral("\nExec=") + ExecArgument(executable) + u'\n');
}

void SetStartsAtLogin(const QString& executable, bool on) {
    const QString fileName = AutostartFileName(executable);
    const auto failed = [&](const QString& why) {
        return EInOutError(QStringLiteral("Cannot write the file %1: %2").arg(fileName, why));
    };
    // Removing an entry that does not exist succeeds.
    if (!on) {
        if (QFile::exists(fileName) && !QFile::remove(fileName))
            throw EInOutError(QStringLiteral("Cannot remove the file %1").arg(fileName));
        return;
    }
    // A line break would end the Exec key early.
    if (executable.contains(u'\n') || executable.contains(u'\r'))
        throw failed(QStringLiteral("the program's path holds a line break"));
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        throw failed(QStringLiteral("its folder cannot be made"));
    // The text goes to a temporary file that replaces the entry only in commit(), so a failure
    // leaves an earlier entry as it was. A failed write is reported by commit() too.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    file.write(AutostartEntry(executable).toUtf8());
    if (!file.commit())
        throw failed(file.errorString());
}
