/*
 * Turns exceptions that leave event delivery into error boxes, and judges from environment
 * variables alone whether a display can be expected.
 */
#include "widgets/Application.h"

#include "platform/Exception.h"
#include "widgets/MessageBox.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowCurrentException();
        return false;
    }
}

void ShowCurrentException() {
    try {
        // Rethrows the exception in flight to learn its type; with none in flight, this would end
        // the program through std::terminate.
        throw;
    } catch (const std::exception& e) {
        ShowErrorMessage(ExceptionMessage(e));
    } catch (...) {
        ShowErrorMessage(QStringLiteral("Unknown failure"));
    }
}

bool TApplication::DisplayNamed() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // A platform that draws without a window system (offscreen, vnc, ...) needs none.
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    // Reached when the platform is unset or starts with xcb or wayland; a variable set to an empty
    // text counts as missing.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

const char* TApplication::NoDisplayMessage() {
    return "Sultrix: 画面（DISPLAY）がありません。デスクトップの中から起動してください。\n"
           "Sultrix: no display: neither DISPLAY nor WAYLAND_DISPLAY is set; start it from a desktop session.\n";
}
