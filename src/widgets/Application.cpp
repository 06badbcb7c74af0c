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
        throw;
    } catch (const std::exception& e) {
        ShowErrorMessage(ExceptionMessage(e));
    } catch (...) {
        ShowErrorMessage(QStringLiteral("Unknown failure"));
    }
}
