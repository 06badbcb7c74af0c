#include "mainwindow/FileVersion.h"
#include "mainwindow/UnitMain.h"
#include "platform/Application.h"
#include "points/UnitDmSultrix.h"
#include "points/UnitSelectPoint.h"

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

    // In this order: FormMain (which refers to itself from inside its own
    // construction), DlgSelectPoint, DM1.
    auto formMain = std::make_unique<TFormMain>();
    auto dlgSelectPoint = std::make_unique<TDlgSelectPoint>(formMain.get());
    DlgSelectPoint = dlgSelectPoint.get();
    auto dm1 = std::make_unique<TDM1>();
    DM1 = dm1.get();
    try {
        DM1->DataModuleCreate();
    } catch (...) {
        // A table file that cannot be loaded is reported; start-up goes on.
        ShowCurrentException();
    }

    formMain->show();
    const int result = TApplication::exec();
    DM1 = nullptr;
    DlgSelectPoint = nullptr;
    return result;
}
