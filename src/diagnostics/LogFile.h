#pragma once

#include <QByteArray>
#include <QString>
#include <array>

enum TLogLevel {
    llStart,
    llEnd,
    llOperation,
    llProcStart,
    llProcEnd,
    llInfo,
    llWarning,
    llError,
    llConfirm,
    llOther,
    llInfoM,
    llWarningM,
    llErrorM,
    llConfirmM,
    llDebug,
    llException,
};

// Each level's text is exactly four characters, padded with U+3000.
extern const std::array<QString, 16> LogLevelTexts;

enum TFileOpenMode : quint8 { omOverWrite, omAppend };

// Writes time-stamped, levelled lines to one log file in the locale's
// character set, CR LF line ends. While open the file carries an exclusive
// advisory lock, so a second writer (in this or another process) cannot open it.
class TLogFile {
public:
    TLogFile() = default;
    ~TLogFile();
    TLogFile(const TLogFile&) = delete;
    TLogFile& operator=(const TLogFile&) = delete;

    bool AutoFlush = true;
    bool AutoCompact = false;
    quint16 BufferSize = 0;  // 0: the writer's own 128-byte buffer
    quint32 CompactSize = 0; // 0: never compact
    QString FileName;
    quint32 LimitSize = 0; // 0: no threshold before compacting
    TFileOpenMode OpenMode = omAppend;

    bool Opened() const { return opened_; }

    // Raises EInOutError (with errno) and stays closed when the file cannot be opened.
    void Open();
    void Close();
    // Does nothing while closed; write and flush failures are ignored.
    void WriteLine(const QString& msg, TLogLevel level);
    // Msg, "：" and the description of the failure being handled.
    void WriteException(const QString& msg);
    // Cuts the file down to its last part, starting at a line start.
    void Compact();

    static QString ReplaceLineBreaks(const QString& msg);
    // The description of the failure being handled; empty outside a handler.
    static QString GetExceptionText();

private:
    void OpenFile(bool truncate);
    void Append(const QByteArray& bytes);
    bool Flush();
    void CompactUnlocked();
    const QByteArray& TimeStamp();

    bool opened_ = false;
    int fd_ = -1;
    QByteArray buffer_;
    qsizetype bufferUsed_ = 0;
    // The stamp text changes once a second; it is made only then.
    qint64 stampSecond_ = -1;
    QByteArray stamp_;
};
