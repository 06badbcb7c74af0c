#include "mainwindow/Program.h"

#include "mainwindow/MainWindow.h"
#include "points/PointCatalogue.h"
#include "widgets/Application.h"
#include "widgets/PointDialog.h"

TProgram::TProgram() {
    // FormMain refers to the window from inside its own construction.
    formMain_ = std::make_unique<TFormMain>();
    dlgSelectPoint_ = std::make_unique<TDlgSelectPoint>(formMain_.get());
    DlgSelectPoint = dlgSelectPoint_.get();
    dm1_ = std::make_unique<TDM1>();
    DM1 = dm1_.get();
    TFormMain* form = formMain_.get();
    // Only the dialog reads the catalogue: it is loaded when the dialog first needs it.
    DlgSelectPoint->Attach([form] { return form->IniFileData(); },
                           [this] {
                               LoadCatalogueOnce();
                               return DM1;
                           });
}

void TProgram::LoadCatalogueOnce() {
    if (catalogueLoaded_ || !DM1)
        return;
    catalogueLoaded_ = true;
    try {
        DM1->DataModuleCreate();
    } catch (...) {
        ShowCurrentException();
    }
}

TProgram::~TProgram() {
    DM1 = nullptr;
    dm1_.reset();
    DlgSelectPoint = nullptr;
    dlgSelectPoint_.reset();
    formMain_.reset();
}
