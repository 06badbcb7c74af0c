/*
 * Writes time-stamped log lines to one file through a small buffer, and can cut the oldest lines
 * away when the file grows too large. WriteLine builds a line, Append stores it or sends it on
 * together with what was waiting, and Flush or Close writes out the rest. The open descriptor
 * holds an exclusive flock until it is closed, so Compact closes the log before CompactUnlocked
 * reads it and opens it again afterwards. Lines given to a log that is not open are dropped
 * silently, while failures to open or close it are thrown.
 */
#include "diagnostics/LogFile.h"

#include "platform/AppPaths.h"
#include "platform/Clock.h"
#include "platform/Exception.h"
#include "platform/SystemText.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

// WriteLine indexes this table by TLogLevel, so its order must follow that enum. Each label fills
// four full-width characters, which keeps the messages in one column.
const std::array<QString, 16> LogLevelTexts = {
    QStringLiteral("起動　　"), QStringLiteral("終了　　"), QStringLiteral("操作　　"), QStringLiteral("処理開始"),
    QStringLiteral("処理終了"), QStringLiteral("情報　　"), QStringLiteral("警告　　"), QStringLiteral("エラー　"),
    QStringLiteral("確認　　"), QStringLiteral("その他　"), QStringLiteral("情報　Ｍ"), QStringLiteral("警告　Ｍ"),
    QStringLiteral("エラーＭ"), QStringLiteral("確認　Ｍ"), QStringLiteral("デバッグ"), QStringLiteral("例外　　"),
};

namespace {

constexpr qsizetype kDefaultBufferSize = 128;
constexpr size_t kCompactBlockSize = 65535;

EInOutError IoError(int error, const QString& fileName) {
    return EInOutError(
        QStringLiteral("I/O error %1: %2 (%3)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)), fileName),
        error);
}

// Loops because write may take only part of the data; an interrupted call is retried. After false,
// some of the bytes may already be in the file.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

ssize_t ReadSome(int fd, char* data, size_t size) {
    ssize_t got;
    do {
        got = ::read(fd, data, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

// Holds a file descriptor and closes it however the scope ends.
struct FileHandle {
    // -1 means nothing to close. Code that closes early must put it back, or the destructor would
    // close the same number again, perhaps after its reuse.
    int fd = -1;
    ~FileHandle() {
        if (fd >= 0)
            ::close(fd);
    }
};

QString ScratchFileName(const QString& fileName) {
    return ChangeFileExt(fileName, QStringLiteral(".___"));
}

} // namespace

TLogFile::~TLogFile() {
    try {
        Close();
    } catch (...) {
        // A failing final flush must not escape destruction.
    }
}

void TLogFile::Open() {
    if (opened_)
        return;
    const bool exists = QFileInfo::exists(FileName);
    // Trimming comes before OpenFile, whose exclusive lock would refuse the shared one
    // CompactUnlocked asks for, even within one process. With omOverWrite there is no point, as
    // the file is about to be emptied.
    if (OpenMode == omAppend && exists && CompactSize > 0)
        CompactUnlocked();
    OpenFile(OpenMode == omOverWrite);
}

void TLogFile::OpenFile(bool truncate) {
    const QByteArray path = QFile::encodeName(FileName);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        throw IoError(errno, FileName);
    // Truncate only once the lock is ours, so a file another writer holds stays whole.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || (truncate && ::ftruncate(fd, 0) != 0)) {
        // Saved first, since close may change errno.
        const int error = errno;
        ::close(fd);
        throw IoError(error, FileName);
    }
    // The members change only after every step has succeeded, so a throw above leaves the log
    // closed.
    fd_ = fd;
    buffer_ = QByteArray(BufferSize > 0 ? BufferSize : kDefaultBufferSize, Qt::Uninitialized);
    bufferUsed_ = 0;
    opened_ = true;
}

void TLogFile::Close() {
    if (!opened_)
        return;
    const bool flushed = Flush();
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    buffer_ = QByteArray();
    opened_ = false;
    // Thrown last, when the log is already marked closed, so a further Close, such as the
    // destructor's, returns at once.
    if (!flushed)
        throw IoError(error, FileName);
}

bool TLogFile::Flush() {
    if (bufferUsed_ == 0)
        return true;
    const bool ok = WriteAll(fd_, buffer_.constData(), size_t(bufferUsed_));
    bufferUsed_ = 0; // bytes that could not be written are dropped
    return ok;
}

void TLogFile::Append(const QByteArray& bytes) {
    // With a 128-byte buffer holding 100, a line of 28 still fits and waits; one of 29 goes
    // straight to the file along with the 100.
    if (bufferUsed_ + bytes.size() <= buffer_.size()) {
        std::memcpy(buffer_.data() + bufferUsed_, bytes.constData(), size_t(bytes.size()));
        bufferUsed_ += bytes.size();
        return;
    }
    // Too much for the buffer: hand both over in one call; failures are ignored.
    iovec parts[2] = {{buffer_.data(), size_t(bufferUsed_)},
                      {const_cast<char*>(bytes.constData()), size_t(bytes.size())}};
    // The waiting bytes come first in the array, so lines reach the file in the order they were
    // written.
    const ssize_t written = ::writev(fd_, parts, 2);
    const qsizetype buffered = bufferUsed_;
    bufferUsed_ = 0;
    if (written < 0 || written == buffered + bytes.size())
        return;
    if (written < buffered && !WriteAll(fd_, buffer_.constData() + written, size_t(buffered - written)))
        return;
    // After a partial write, only the rest is sent. With 100 buffered and a line of 50, 120
    // written leaves done at 20 and 30 bytes to go; 60 written sends the other 40 buffered bytes
    // above, then the whole line.
    const qsizetype done = std::max<qsizetype>(0, written - buffered);
    WriteAll(fd_, bytes.constData() + done, size_t(bytes.size() - done));
}

const QByteArray& TLogFile::TimeStamp() {
    // The program's clock, in the machine's own time zone, as the log always was.
    const time_t now = time_t(TClock::NowUtc().toSecsSinceEpoch());
    // The text is rebuilt only when the second changes, so a burst of lines shares one conversion.
    // tm_year counts from 1900: 2026 is 126, shown as 26.
    if (now != stampSecond_) {
        tm local{};
        ::localtime_r(&now, &local);
        char text[32];
        std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", local.tm_year % 100, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        stamp_ = QByteArray(text);
        stampSecond_ = now;
    }
    return stamp_;
}

void TLogFile::WriteLine(const QString& msg, TLogLevel level) {
    if (!opened_)
        return;
    QString text;
    // The eight extra are two tabs, the four-character label and the closing line break.
    text.reserve(msg.size() + 8);
    text += u'\t';
    text += LogLevelTexts[level];
    text += u'\t';
    text += ReplaceLineBreaks(msg);
    text += QStringLiteral("\r\n");
    QByteArray line;
    // An empty line sets each start of the program apart from what came before.
    if (level == llStart)
        line += "\r\n";
    line += TimeStamp();
    line += ToSystemText(text);
    Append(line);
    if (AutoFlush)
        Flush();
    // The size is checked after every line; Compact closes and reopens the file each time, even
    // when nothing is cut.
    if (AutoCompact)
        Compact();
}

void TLogFile::WriteException(const QString& msg) {
    QString description = GetExceptionText();
    if (!std::current_exception())
        description = QStringLiteral("ExceptObject=nil.");
    // The description contains a line break of its own, which WriteLine turns into two spaces, so
    // the entry stays on one line.
    WriteLine(msg + QStringLiteral("：") + description, llException);
}

QString TLogFile::ReplaceLineBreaks(const QString& msg) {
    if (!msg.contains(u'\r') && !msg.contains(u'\n'))
        return msg;
    QString result;
    result.reserve(msg.size());
    for (qsizetype i = 0; i < msg.size(); ++i) {
        const QChar c = msg[i];
        // A CR LF pair counts as one break and gives two spaces; a lone CR or LF gives two as
        // well, so "a\n\nb" gets four.
        if (c == u'\r') {
            result += QStringLiteral("  ");
            if (i + 1 < msg.size() && msg[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            result += QStringLiteral("  ");
        } else {
            result += c;
        }
    }
    return result;
}

QString TLogFile::GetExceptionText() {
    // Works only while an exception is being handled; otherwise the result is empty, which
    // WriteException replaces with its own words.
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return {};
    QString className;
    QString message;
    quintptr address = 0;
    try {
        // Rethrowing is the way to learn the type of the current exception. Only the Exception
        // branch supplies an address; for the others it stays 0.
        std::rethrow_exception(current);
    } catch (const Exception& e) {
        className = ExceptionClassName(e);
        message = e.Message();
        address = e.RaiseAddress();
    } catch (const std::exception& e) {
        className = ExceptionClassName(e);
        message = QString::fromUtf8(e.what());
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        className = type ? QString::fromUtf8(type->name()) : QStringLiteral("(unknown)");
    }

    QString moduleName;
    quintptr relative = address;
    Dl_info info{};
    // The address is a code location, handed in as a number: dladdr needs it back as a pointer.
    void* probe = address ? reinterpret_cast<void*>(address) // NOLINT(performance-no-int-to-ptr)
                          : reinterpret_cast<void*>(&TLogFile::GetExceptionText);
    // Without an address, this function's own location is looked up instead, so the text still
    // names a module, and the offset prints as 00000000.
    if (dladdr(probe, &info) != 0) {
        if (info.dli_fname)
            moduleName = QFileInfo(QFile::decodeName(info.dli_fname)).fileName();
        if (address && info.dli_fbase)
            relative = address - reinterpret_cast<quintptr>(info.dli_fbase);
    }
    const QString dot = !message.isEmpty() && !message.endsWith(u'.') ? QStringLiteral(".") : QString();
    QString text = QStringLiteral("%1 がモジュール %2 の %3 で発生しました。\r\n%4%5")
                       .arg(className, moduleName,
                            QStringLiteral("%1").arg(relative, 8, 16, QLatin1Char('0')).toUpper(), message, dot);
    return text.left(4096);
}

void TLogFile::Compact() {
    if (CompactSize == 0 || !QFileInfo::exists(FileName))
        return;
    const bool wasOpen = opened_;
    // The file must also be reopened because a successful compaction renames a new file over the
    // old one; the former descriptor would go on writing to the replaced file.
    Close();
    try {
        CompactUnlocked();
    } catch (...) {
        // The log is opened again even after a failure, so that later lines are still recorded,
        // and the caller then gets the error.
        if (wasOpen)
            OpenFile(false);
        throw;
    }
    // Reopening always appends: reopening by omOverWrite would empty the
    // file after every compaction check.
    if (wasOpen)
        OpenFile(false);
}

void TLogFile::CompactUnlocked() {
    if (CompactSize == 0 || !QFileInfo::exists(FileName))
        return;
    const QString scratchName = ScratchFileName(FileName);
    const QByteArray scratchPath = QFile::encodeName(scratchName);
    const QByteArray logPath = QFile::encodeName(FileName);

    if (QFileInfo::exists(scratchName) && ::unlink(scratchPath.constData()) != 0)
        throw EOSError::FromErrno(errno, scratchName);

    FileHandle log;
    log.fd = ::open(logPath.constData(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // Readers may go on; writers (who lock exclusively) are held off.
    if (log.fd < 0 || ::flock(log.fd, LOCK_SH | LOCK_NB) != 0 || ::fstat(log.fd, &status) != 0)
        throw IoError(errno, FileName);
    const quint64 size = quint64(status.st_size);
    // Two sizes keep the cut from recurring at every line. With CompactSize 300 and LimitSize
    // 1000, a file of 999 bytes is left alone and one of 1000 is cut. LimitSize 0 leaves
    // CompactSize as the only threshold.
    if (size <= CompactSize || (LimitSize != 0 && size < LimitSize))
        return;

    FileHandle scratch;
    scratch.fd = ::open(scratchPath.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (scratch.fd < 0 || ::flock(scratch.fd, LOCK_EX | LOCK_NB) != 0)
        throw IoError(errno, scratchName);

    std::vector<char> block(kCompactBlockSize, 0);
    // For 1000 bytes and a CompactSize of 300, 700 are skipped; dropping the rest of the cut line
    // then leaves fewer than 300.
    quint64 toSkip = size - CompactSize;
    while (toSkip > 0) {
        const ssize_t got = ReadSome(log.fd, block.data(), size_t(std::min<quint64>(toSkip, kCompactBlockSize)));
        if (got <= 0)
            break;
        toSkip -= quint64(got);
    }
    // The kept part starts after the line feed that ends the cut line.
    char byte = 0;
    while (ReadSome(log.fd, &byte, 1) == 1 && byte != '\n') {
    }
    for (;;) {
        const ssize_t got = ReadSome(log.fd, block.data(), block.size());
        if (got <= 0)
            break;
        if (!WriteAll(scratch.fd, block.data(), size_t(got)))
            throw IoError(errno, scratchName);
    }
    ::close(scratch.fd);
    scratch.fd = -1;
    ::close(log.fd);
    log.fd = -1;
    // The rename puts the tail in place at once; if it fails the log stays as it was.
    if (::rename(scratchPath.constData(), logPath.constData()) != 0)
        ::unlink(scratchPath.constData());
}
