#include "platform/KeptFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The first line of a kept file, then the body's length and BLAKE2b hash: a file
// cut short, changed or of another program never reads as kept.
const QByteArray kMagic = QByteArrayLiteral("Sultrix kept file 1\n");

bool IsNameCharacter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.' ||
           c == u'-';
}

// Letters, digits, "_", "." and "-", not beginning with a dot or a dash: never a path of its own.
bool IsPlainName(const QString& part) {
    if (part.isEmpty() || part.size() > 100 || part.front() == u'.' || part.front() == u'-')
        return false;
    return std::all_of(part.begin(), part.end(), IsNameCharacter);
}

// "https://www.jma.go.jp/bosai/amedas/" → "www.jma.go.jp_bosai_amedas": one
// folder per service, so that a test server's files are never another's.
QString BaseFolder(const QString& base) {
    const QUrl url(base);
    QString key = url.host();
    if (url.port() > 0)
        key += u'_' + QString::number(url.port());
    for (const QString& segment : url.path().split(u'/', Qt::SkipEmptyParts))
        key += u'_' + segment;
    for (QChar& c : key)
        if (!IsNameCharacter(c))
            c = u'_';
    return key.left(100);
}

QByteArray Header(const QByteArray& body) {
    return kMagic + QByteArray::number(body.size()) + ' ' +
           QCryptographicHash::hash(body, QCryptographicHash::Blake2b_256).toHex() + '\n';
}

} // namespace

TKeptFiles::TKeptFiles(QString folder) : folder_(std::move(folder)) {}

QString TKeptFiles::PathOf(const QString& base, const QString& station, const QString& name) const {
    const QString service = BaseFolder(base);
    if (folder_.isEmpty() || !IsPlainName(service) || !IsPlainName(station) || !IsPlainName(name))
        return QString();
    return folder_ + service + u'/' + station + u'/' + name;
}

std::optional<QByteArray> TKeptFiles::Read(const QString& base, const QString& station, const QString& name) const {
    const QString path = PathOf(base, station, name);
    if (path.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A kept file is at most a month of estimates; anything far bigger is not one.
    const QByteArray content = file.read(4 * 1024 * 1024);
    file.close();
    const qsizetype headerEnd = content.indexOf('\n', kMagic.size());
    if (content.startsWith(kMagic) && headerEnd > 0) {
        QByteArray body = content.mid(headerEnd + 1);
        if (content.left(headerEnd + 1) == Header(body))
            return body;
    }
    QFile::remove(path);
    return std::nullopt;
}

bool TKeptFiles::Keep(const QString& base, const QString& station, const QString& name, const QByteArray& body) {
    const QString path = PathOf(base, station, name);
    if (path.isEmpty())
        return false;
    const QString folder = QFileInfo(path).path();
    if (!QDir().mkpath(folder)) {
        Fail(QStringLiteral("cannot make the folder %1").arg(folder));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Header(body)) < 0 || file.write(body) != body.size() ||
        !file.commit()) {
        Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        return false;
    }
    problem_.clear();
    return true;
}

void TKeptFiles::Drop(const QString& base, const QString& station, const QString& name) const {
    const QString path = PathOf(base, station, name);
    if (!path.isEmpty())
        QFile::remove(path);
}

void TKeptFiles::Fail(const QString& problem) {
    problem_ = problem;
    if (said_)
        return;
    said_ = true;
    if (Said)
        Said(problem);
}

void TKeptFiles::Sweep(const QDateTime& now) const {
    if (folder_.isEmpty())
        return;
    const QDateTime oldest = now.addDays(-MaxAgeDays);
    std::vector<std::pair<QDateTime, QFileInfo>> left;
    qint64 total = 0;
    QDirIterator files(folder_, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo info(files.next());
        if (info.lastModified() < oldest) {
            QFile::remove(info.filePath());
            continue;
        }
        total += info.size();
        left.emplace_back(info.lastModified(), info);
    }
    if (total <= MaxBytes)
        return;
    // Down to three quarters, so that the next few files do not sweep again.
    std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [time, info] : left) {
        if (total <= MaxBytes / 4 * 3)
            break;
        if (QFile::remove(info.filePath()))
            total -= info.size();
    }
}
