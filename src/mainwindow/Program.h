#pragma once

#include <memory>

class TFormMain;
class TDlgSelectPoint;
class TDM1;

// The program's three program-wide objects, made in this order: FormMain,
// DlgSelectPoint, DM1. DM1 loads the catalogue when the dialog first needs
// it, not at start; a file that cannot be loaded is shown then in the
// standard error box, and the dialog goes on with what loaded. While the
// object lives they are reached through FormMain, DlgSelectPoint and DM1.
class TProgram {
public:
    TProgram();
    ~TProgram();
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

private:
    void LoadCatalogueOnce();

    std::unique_ptr<TFormMain> formMain_;
    std::unique_ptr<TDlgSelectPoint> dlgSelectPoint_;
    std::unique_ptr<TDM1> dm1_;
    bool catalogueLoaded_ = false;
};
