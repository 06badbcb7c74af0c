#pragma once

#include "diagnostics/TraceSink.h"
#include "platform/AppPaths.h"
#include "platform/Exception.h"
#include "platform/Expected.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <ostream>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

inline QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a whole file, replacing it; fails the test when it cannot.
inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Today's log in folder/Log/.
inline QString DayLogPath(const QString& folder) {
    return folder + QStringLiteral("/Log/") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) +
           QStringLiteral(".log");
}

// The lines of a log file, without their line ends (empty lines kept).
inline QStringList LogLines(const QString& path) {
    QStringList lines = QString::fromUtf8(ReadBytes(path)).split(QStringLiteral("\r\n"));
    lines.removeLast(); // after the last line end
    return lines;
}

inline QStringList DayLogLines(const QString& folder) {
    return LogLines(DayLogPath(folder));
}

inline QByteArray ReadFixture(const QString& name) {
    QFile file(QStringLiteral(SULTRIX_FIXTURES_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Records what traced operations report, as "<level>|<text>" lines; an error
// report carries the message of the failure being handled.
class RecordingTraceSink : public TTraceSink {
public:
    RecordingTraceSink() { SetTraceSink(this); }
    ~RecordingTraceSink() override { SetTraceSink(nullptr); }

    void WriteLog(quintptr location, const QString& text, TLogLevel level) override {
        locations.push_back(location);
        lines.append(LogLevelTexts[level] + u'|' + text);
    }
    void WriteErrorLog(quintptr location, const QString& text) override {
        locations.push_back(location);
        QString handled = QStringLiteral("none");
        if (auto current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                handled = ExceptionMessage(e);
            } catch (...) {
            }
        }
        lines.append(LogLevelTexts[llException] + u'|' + text + u'|' + handled);
    }

    QStringList Errors() const { return lines.filter(LogLevelTexts[llException]); }

    QStringList lines;
    std::vector<quintptr> locations;
};

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// What this process writes to standard error while the object lives.
class CapturedStderr {
public:
    CapturedStderr() {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    ~CapturedStderr() { Restore(); }
    QString Text() {
        Restore();
        return QString::fromLocal8Bit(ReadBytes(file_.fileName()));
    }

private:
    void Restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

// Starts a sample server on a free loopback port; its origin
// ("http://127.0.0.1:PORT"), or empty when it did not start.
inline QString StartSampleServer(QProcess& server, const QString& program, QStringList arguments) {
    server.start(program, QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    if (!server.waitForStarted(5000) || !server.waitForReadyRead(5000))
        return {};
    const QRegularExpressionMatch port =
        QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(QString::fromUtf8(server.readAll()));
    return port.hasMatch() ? QStringLiteral("http://127.0.0.1:") + port.captured(1) : QString();
}

// A temporary folder that stands in for the program's folder while it lives:
// the settings, placement, catalogue and log paths all lead into it.
class TemporaryProgramFolder {
public:
    TemporaryProgramFolder() { SetExecutablePathForTesting(filePath(QStringLiteral("Sultrix"))); }
    ~TemporaryProgramFolder() { SetExecutablePathForTesting(QString()); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
};

// While it lives, a file this process writes cannot grow past maxBytes, as on
// a full disk: the write fails instead of the process being signalled.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t maxBytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = maxBytes;
        applied_ = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool Applied() const { return applied_; }

private:
    rlimit saved_{};
    bool applied_ = false;
};

// Sets or clears an inode flag of a file or folder (FS_IMMUTABLE_FL: nothing
// changes it; FS_APPEND_FL on a folder: entries can be added, never renamed or
// removed). False where the file system or the user cannot.
inline bool SetInodeFlag(const QString& path, int flag, bool on) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | flag) : (flags & ~flag);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// The value of a read that must succeed; a Failure fails the test and gives T().
template <class T> T ValueOf(Expected<T> read) {
    if (!read) {
        ADD_FAILURE() << "the read failed: " << read.Error().toStdString();
        return T();
    }
    return std::move(*read);
}
