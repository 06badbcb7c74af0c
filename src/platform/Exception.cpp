/*
 * Builds the program's failures and turns any standard exception into a class name and a message
 * for display. The text is converted to UTF-8 once, at construction, so that what() can hand out a
 * pointer that lives as long as the exception.
 */
#include "platform/Exception.h"

#include <cstring>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

// Must not be inlined: the return address would then belong to an outer function instead of the
// code that called this constructor.
__attribute__((noinline)) Exception::Exception(QString message)
    : message_(std::move(message)), utf8_(message_.toUtf8()),
      raiseAddress_(reinterpret_cast<quintptr>(__builtin_extract_return_addr(__builtin_return_address(0)))) {}

EListError EListError::IndexOutOfRange(qsizetype index) {
    return EListError(QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
}

EInOutError::EInOutError(QString message, int errorCode) : Exception(std::move(message)), errorCode_(errorCode) {}

EOSError::EOSError(QString message, int errorCode) : Exception(std::move(message)), errorCode_(errorCode) {}

EOSError EOSError::FromErrno(int errorCode, const QString& context) {
    QString text = QStringLiteral("System Error.  Code: %1.\n%2")
                       .arg(errorCode)
                       .arg(QString::fromLocal8Bit(std::strerror(errorCode)));
    if (!context.isEmpty())
        text += QStringLiteral(" (%1)").arg(context);
    return EOSError(text, errorCode);
}

QString ExceptionClassName(const std::exception& e) {
    // The base is polymorphic, so typeid gives the thrown object's actual class.
    const char* mangled = typeid(e).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence free; when it fails, the mangled name
    // is returned.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
}

QString ExceptionMessage(const std::exception& e) {
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}
