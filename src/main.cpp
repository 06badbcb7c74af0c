#include "mainwindow/FileVersion.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Program.h"
#include "mainwindow/SingleInstance.h"
#include "platform/AppPaths.h"
#include "widgets/Application.h"

#ifdef SULTRIX_BENCHMARK_HOOKS
#include "widgets/StringGrid.h"
#include <QEvent>
#include <QTimer>

namespace {

// Start-up benchmarks only: quits after the first paint of a filled grid.
class QuitAfterFilledPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !FormMain->StringGrid1->Cells(0, 1).isEmpty())
            QTimer::singleShot(0, qApp, &QApplication::quit);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace
#endif

// The executable's version information, read back from the file for the caption.
#define SULTRIX_VERSION_ENTRIES                                                                                        \
    "\\VarFileInfo\\Translation=03A40411\0"                                                                            \
    "\\StringFileInfo\\041103a4\\FileVersion=" SULTRIX_VERSION "\0"                                                    \
    "\\StringFileInfo\\041103a4\\ProductName=Sultrix\0"                                                                \
    "\\StringFileInfo\\041103a4\\FileDescription=不快指数表示システム\0"
__attribute__((section(".sultrix_version"), used)) static const char VersionInfo[] = SULTRIX_VERSION_ENTRIES;

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Sultrix"));
    TApplication::setApplicationVersion(QStringLiteral(SULTRIX_VERSION));

    TSingleInstance instance(ConfigFolder());
    if (!instance.IsFirst()) {
        instance.AskTheRunningOneToShow();
        return 0;
    }
    TProgram program;
    QObject::connect(&instance, &TSingleInstance::ShowRequested, FormMain, [] {
        FormMain->setWindowState(FormMain->windowState() & ~Qt::WindowMinimized);
        FormMain->show();
        FormMain->raise();
        FormMain->activateWindow();
    });
#ifdef SULTRIX_BENCHMARK_HOOKS
    QuitAfterFilledPaint quitAfterFilledPaint;
    if (qEnvironmentVariableIsSet("SULTRIX_QUIT_AFTER_FILLED_PAINT"))
        FormMain->StringGrid1->viewport()->installEventFilter(&quitAfterFilledPaint);
#endif
    FormMain->show();
    const int result = TApplication::exec();
    return result;
}
