#pragma once

#include <QByteArray>
#include <QString>
#include <exception>
#include <vector>

// The one base of every failure the program raises. Operations that trace
// themselves catch these at their own boundary; anything else reaches the
// application object, which shows the message and goes on.
class Exception : public std::exception {
public:
    explicit Exception(QString message);

    const QString& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }
    // A code address in the code that raised the failure (where it was built).
    quintptr RaiseAddress() const noexcept { return raiseAddress_; }

private:
    QString message_;
    QByteArray utf8_;
    quintptr raiseAddress_;
};

// A position outside a list.
class EListError : public Exception {
public:
    using Exception::Exception;
    static EListError IndexOutOfRange(qsizetype index);
};

// A file could not be opened, read, written or closed.
class EInOutError : public Exception {
public:
    EInOutError(QString message, int errorCode = 0);
    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// A call to the operating system failed; carries errno.
class EOSError : public Exception {
public:
    EOSError(QString message, int errorCode);
    // Message built from errno in the usual "System Error.  Code: N.\n<text>" form.
    static EOSError FromErrno(int errorCode, const QString& context = {});
    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// A table was used while closed, or a table file could not be loaded.
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// An HTTP request failed: no connection, a time-out, or an error status.
class EHttpError : public Exception {
public:
    using Exception::Exception;
};

// The demangled class name of a failure, e.g. "EListError" or "std::bad_alloc".
QString ExceptionClassName(const std::exception& e);
// The message of a failure: Message() for ours, what() decoded as UTF-8 otherwise.
QString ExceptionMessage(const std::exception& e);
