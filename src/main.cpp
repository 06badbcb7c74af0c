#include "mainwindow/FileVersion.h"
#include "mainwindow/UnitMain.h"
#include "platform/Application.h"

#include <memory>

// The executable's version information, read back from the file for the caption.
#define SULTRIX_VERSION_ENTRIES                                                                    \
    "\\VarFileInfo\\Translation=03A40411\0"                                                       \
    "\\StringFileInfo\\041103a4\\FileVersion=" SULTRIX_VERSION "\0"                               \
    "\\StringFileInfo\\041103a4\\ProductName=Sultrix\0"                                           \
    "\\StringFileInfo\\041103a4\\FileDescription=不快指数表示システム\0"
__attribute__((section(".sultrix_version"), used)) static const char VersionInfo[] =
    SULTRIX_VERSION_ENTRIES;

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    TApplication::setApplicationName(QStringLiteral("Sultrix"));
    TApplication::setApplicationVersion(QStringLiteral(SULTRIX_VERSION));

    // FormMain refers to the window from inside its own construction.
    auto formMain = std::make_unique<TFormMain>();
    formMain->show();
    const int result = TApplication::exec();
    return result;
}
