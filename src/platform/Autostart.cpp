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

// The executable as the value of an Exec key: one argument, quoted, with the
// quoting rule's reserved characters escaped, then the string rule's
// backslash and the field codes' percent sign. GLib looks for the program
// before it expands %% (and then finds none), so a path with a percent sign
// is run through env, which is found.
QString ExecArgument(const QString& executable) {
    QString quoted;
    for (const QChar c : executable) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    quoted = u'"' + quoted + u'"';
    quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("%%"));
    return executable.contains(u'%') ? QStringLiteral("env ") + quoted : quoted;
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
                          "X-GNOME-Autostart-enabled=true\n"
                          "X-Sultrix-Autostart=true\n")
        .arg(ExecArgument(executable));
}

namespace {

enum class Entry { None, Ours, Hidden, Stale, Users };

// What stands at the entry's name: nothing, this program's entry for the
// executable, that entry turned off by the desktop (Hidden=true, or GNOME's
// switch), one an earlier version wrote for a path with a percent sign,
// which GLib does not start, or a file that is not ours, which is never changed.
Entry EntryAt(const QString& fileName, const QString& executable) {
    QFile file(fileName);
    if (!file.exists())
        return Entry::None;
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024)
        return Entry::Users;
    const QString text = u'\n' + QString::fromUtf8(file.readAll()) + u'\n';
    const QString exec = ExecArgument(executable);
    const bool runsThisCopy = text.contains(QStringLiteral("\nExec=") + exec + u'\n');
    const bool stale =
        exec.startsWith(QStringLiteral("env ")) && text.contains(QStringLiteral("\nExec=") + exec.mid(4) + u'\n');
    // Entries of earlier versions carry no mark; they run this copy and name it.
    const bool ours = (runsThisCopy || stale) && (text.contains(QStringLiteral("\nX-Sultrix-Autostart=true\n")) ||
                                                  text.contains(QStringLiteral("\nName=Sultrix\n")));
    if (!ours)
        return Entry::Users;
    if (stale)
        return Entry::Stale;
    if (text.contains(QStringLiteral("\nHidden=true\n")) ||
        text.contains(QStringLiteral("\nX-GNOME-Autostart-enabled=false\n")))
        return Entry::Hidden;
    return Entry::Ours;
}

} // namespace

bool StartsAtLogin(const QString& executable) {
    return EntryAt(AutostartFileName(executable), executable) == Entry::Ours;
}

void SetStartsAtLogin(const QString& executable, bool on) {
    const QString fileName = AutostartFileName(executable);
    const auto failed = [&](const QString& why) {
        return EInOutError(QStringLiteral("Cannot write the file %1: %2").arg(fileName, why));
    };
    const Entry entry = EntryAt(fileName, executable);
    if (!on) {
        // One the desktop turned off is off already, and a file that is not
        // ours is the user's to keep.
        if ((entry == Entry::Ours || entry == Entry::Stale) && !QFile::remove(fileName))
            throw EInOutError(QStringLiteral("Cannot remove the file %1").arg(fileName));
        return;
    }
    if (entry == Entry::Users)
        throw failed(
            QStringLiteral("a file of that name that is not Sultrix's own entry is there, and is left as it is"));
    // A line break would end the Exec key early.
    if (executable.contains(u'\n') || executable.contains(u'\r'))
        throw failed(QStringLiteral("the program's path holds a line break"));
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        throw failed(QStringLiteral("its folder cannot be made"));
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw failed(file.errorString());
    file.write(AutostartEntry(executable).toUtf8());
    if (!file.commit())
        throw failed(file.errorString());
}
