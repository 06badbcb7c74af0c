#pragma once

#include <QApplication>

// The application object. A failure that escapes an event handler is shown in
// the standard error box and the program goes on; Qt itself never sees it.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // Before the application object is made: whether the window system the
    // environment names can be reached at all. Without one, Qt would abort
    // the program with advice about reinstalling it.
    static bool DisplayNamed();
    // What is said on standard error then, in Japanese and English.
    static const char* NoDisplayMessage();
    // The style of this name (the desktop's at start), with the keyboard's
    // focus framed in the text's colour: most styles mark it faintly (a check
    // box's or radio item's at 1.15:1 on the window under Fusion).
    static void UseStyle(const QString& name);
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
