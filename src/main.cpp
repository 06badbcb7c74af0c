#include "mainwindow/FileVersion.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/Program.h"
#include "mainwindow/SingleInstance.h"
#include "platform/AppPaths.h"
#include "platform/EndSignals.h"
#include "widgets/Application.h"

#include <QAction>
#include <cstdio>

// The executable's version information, read back from the file for the caption.
#define SULTRIX_VERSION_ENTRIES                                                                                        \
    "\\VarFileInfo\\Translation=03A40411\0"                                                                            \
    "\\StringFileInfo\\041103a4\\FileVersion=" SULTRIX_VERSION "\0"                                                    \
    "\\StringFileInfo\\041103a4\\ProductName=Sultrix\0"                                                                \
    "\\StringFileInfo\\041103a4\\FileDescription=不快指数表示システム\0"
// Nothing refers to this array, so "used" keeps the compiler from dropping it. The translation's
// halves are swapped in the key names: 03A40411 pairs with 041103a4.
__attribute__((section(".sultrix_version"), used)) static const char VersionInfo[] = SULTRIX_VERSION_ENTRIES;

int main(int argc, char* argv[]) {
    if (!TApplication::DisplayNamed()) {
        std::fputs(TApplication::NoDisplayMessage(), stderr);
        return 1;
    }
    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Sultrix"));
    // The desktop entry's name, by which a Wayland compositor finds the
    // program's icon and name; the folders keep the application's name.
    TApplication::setDesktopFileName(QStringLiteral("sultrix"));
    TApplication::setApplicationVersion(QStringLiteral(SULTRIX_VERSION));

    TSingleInstance instance(ConfigFolder());
    if (!instance.IsFirst()) {
        instance.AskTheRunningOneToShow();
        return 0;
    }
    TProgram program;
    QObject::connect(&instance, &TSingleInstance::ShowRequested, program.FormMain()->Act_Show, &QAction::trigger);
    // A logout or shutdown ends the program as 終了 does, also while it is in the tray.
    TEndSignals endSignals;
    QObject::connect(&endSignals, &TEndSignals::EndRequested, program.FormMain(), &TFormMain::Quit);
    program.ShowWhenFilled();
    const int result = TApplication::exec();
    return result;
}
