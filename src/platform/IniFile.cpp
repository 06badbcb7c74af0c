#include "platform/IniFile.h"

#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
// Bytes pass through unchanged; the file is UTF-8 and Qt does the decoding.
#define SI_NO_CONVERSION
// Debian's SimpleIni keeps its template bodies behind this switch.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <unistd.h>

namespace {

// Reads and parses the whole file, and gives its bytes; a missing file is an empty one.
QByteArray Load(const QString& fileName, CSimpleIniA& ini) {
    ini.SetUnicode(true);
    ini.SetMultiKey(false);
    ini.SetSpaces(false);
    QFile file(fileName);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly) || QFileInfo(fileName).isDir())
        throw EInOutError(QStringLiteral("Cannot read the file %1: %2").arg(fileName, file.errorString()));
    // A settings file is a few hundred bytes; a huge one would only cost time and memory.
    if (file.size() > IniFile::MaxFileBytes)
        throw EInOutError(QStringLiteral("The file %1 is larger than %2 bytes and is not read")
                              .arg(fileName)
                              .arg(IniFile::MaxFileBytes));
    QByteArray bytes = file.read(IniFile::MaxFileBytes + 1);
    if (bytes.size() > IniFile::MaxFileBytes)
        throw EInOutError(QStringLiteral("The file %1 is larger than %2 bytes and is not read")
                              .arg(fileName)
                              .arg(IniFile::MaxFileBytes));
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Cannot read the file %1: %2").arg(fileName, file.errorString()));
    if (ini.LoadData(bytes.constData(), size_t(bytes.size())) < 0)
        throw EInOutError(QStringLiteral("Cannot parse the file %1").arg(fileName));
    return bytes;
}

// The comment lines after the file's last key, which SimpleIni keeps only
// above a key or section and so would drop; empty when there are none.
std::string TrailingComment(const QByteArray& bytes) {
    const QList<QByteArray> lines = bytes.split('\n');
    qsizetype first = lines.size();
    bool comment = false;
    while (first > 0) {
        const QByteArray line = lines[first - 1].trimmed();
        if (!line.isEmpty() && !line.startsWith(';') && !line.startsWith('#'))
            break;
        comment = comment || !line.isEmpty();
        --first;
    }
    // A file of comments alone keeps them as SimpleIni's file comment.
    if (!comment || first == 0)
        return {};
    QByteArray tail;
    for (qsizetype i = first; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty())
            tail += lines[i].trimmed() + '\n';
    return tail.toStdString();
}

} // namespace

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const {
    CSimpleIniA ini;
    Load(fileName_, ini);
    const char* value = ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    return value ? QString::fromUtf8(value) : defaultValue;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int defaultValue) const {
    int value = 0;
    return ParseInteger(ReadString(section, key, QString()), value) ? value : defaultValue;
}

bool IniFile::ParseInteger(const QString& text, int& value) {
    bool ok = false;
    qlonglong number = 0;
    if (text.size() >= 3 && (text.startsWith(QLatin1String("0x")) || text.startsWith(QLatin1String("0X")))) {
        const QString digits = text.sliced(2);
        if (digits.startsWith(u'+') || digits.startsWith(u'-'))
            return false;
        number = digits.toLongLong(&ok, 16);
    } else {
        // Digits only, after an optional sign: no spaces, no other notation.
        qsizetype i = (text.startsWith(u'+') || text.startsWith(u'-')) ? 1 : 0;
        if (i == text.size())
            return false;
        for (; i < text.size(); ++i)
            if (text[i] < u'0' || text[i] > u'9')
                return false;
        number = text.toLongLong(&ok, 10);
    }
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return false;
    value = int(number);
    return true;
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    WriteStrings(section, {{key, value}});
}

void IniFile::WriteStrings(const QString& section, const QList<std::pair<QString, QString>>& values) {
    WriteSections({{section, values}});
}

void IniFile::WriteSections(const QList<Section>& sections) {
    CSimpleIniA ini;
    const std::string trailing = TrailingComment(Load(fileName_, ini));
    for (const auto& [section, values] : sections)
        for (const auto& [key, value] : values)
            if (ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData()) < 0)
                throw EInOutError(QStringLiteral("Cannot set %1 in the file %2").arg(key, fileName_));
    std::string text;
    ini.Save(text, false);
    if (!trailing.empty())
        text += "\n" + trailing;

    RemoveLeftTemporaries();
    // A temporary file of the program's own name beside the file, written in
    // full and flushed to the disk, then renamed over it: the file is always
    // the old one or the new one.
    const QFileInfo info(fileName_);
    QTemporaryFile file(info.dir().filePath(TemporaryPrefix(info) + QStringLiteral("XXXXXX")));
    const auto failed = [&](const QString& why) {
        return EInOutError(QStringLiteral("Cannot write the file %1: %2").arg(fileName_, why));
    };
    if (!file.open())
        throw failed(file.errorString());
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size()) || !file.flush())
        throw failed(file.errorString());
    if (::fsync(file.handle()) != 0)
        throw failed(QString::fromLocal8Bit(std::strerror(errno)));
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(fileName_).constData()) != 0)
        throw failed(QString::fromLocal8Bit(std::strerror(errno)));
    file.setAutoRemove(false);
}

QString IniFile::TemporaryPrefix(const QFileInfo& file) {
    return u'.' + file.fileName() + QStringLiteral(".sultrix-save-");
}

// A replace cut short (a kill, a power cut) leaves its temporary file beside
// the file; only the program's own are removed.
void IniFile::RemoveLeftTemporaries() const {
    const QFileInfo info(fileName_);
    const QString prefix = TemporaryPrefix(info);
    const QFileInfoList entries =
        info.dir().entryInfoList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries)
        if (entry.fileName().startsWith(prefix, Qt::CaseSensitive))
            QFile::remove(entry.absoluteFilePath());
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}
