#pragma once

#include <QApplication>

// The application object. A failure that escapes an event handler is shown in
// the standard error box and the program goes on; Qt itself never sees it.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the failure being handled (call inside a catch block).
void ShowCurrentException();

// Runs a handler that Qt calls (a signal, a timer); a failure is shown in the
// standard error box and never reaches Qt.
template <typename F> void Guarded(F handler) {
    try {
        handler();
    } catch (...) {
        ShowCurrentException();
    }
}
