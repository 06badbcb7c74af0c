#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

// Finished files of the services (a past day's observation block, a past
// month's heat-stress estimates), kept between runs so that a start asks for
// none of them again. Each is kept by its service's address, station and file
// name, written whole or not at all, and read back only when it is exactly
// what was written; anything else is dropped. Files older than MaxAgeDays go,
// and the folder never holds more than MaxBytes.
class TKeptFiles {
public:
    static constexpr int MaxAgeDays = 40;

    // folder: where to keep them, ending in "/"; empty keeps nothing.
    explicit TKeptFiles(QString folder);

    // The kept file's bytes; nothing when none is kept, or it is damaged (then it is removed).
    std::optional<QByteArray> Read(const QString& base, const QString& station, const QString& name) const;
    // False when it could not be kept; the first failure is said through Said.
    bool Keep(const QString& base, const QString& station, const QString& name, const QByteArray& body);
    // A kept file that turned out unreadable.
    void Drop(const QString& base, const QString& station, const QString& name) const;
    // Removes what is too old, then the oldest while the folder is too big.
    void Sweep(const QDateTime& now) const;

    // The folder's bound; a real month of blocks for a few places is a few megabytes.
    qint64 MaxBytes = 64LL * 1024 * 1024;
    const QString& Folder() const { return folder_; }
    // Why the last file could not be kept; empty while all went well.
    const QString& Problem() const { return problem_; }
    // Told once, of the first file that could not be kept.
    std::function<void(const QString& problem)> Said;

private:
    // Empty when a part would not be a plain file name.
    QString PathOf(const QString& base, const QString& station, const QString& name) const;
    void Fail(const QString& problem);

    QString folder_;
    QString problem_;
    bool said_ = false;
};
