#pragma once

#include <QDialog>

class QPushButton;
class TRadioGroup;
class TIniFileData;

// Chooses the observation point in three steps: area, prefecture, point.
// Every choice changes the main window's settings at once; the caller stores
// them on OK or reloads them from the file otherwise.
class TDlgSelectPoint : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSelectPoint(QWidget* parent = nullptr);

    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    TRadioGroup* RadioGroupArea = nullptr;
    TRadioGroup* RadioGroupPref = nullptr;
    TRadioGroup* RadioGroupPoint = nullptr;

    void FormActivate();
    void RadioGroupAreaClick();
    void RadioGroupPrefClick();
    void RadioGroupPointClick();

    void SetAreaItems();
    void SetPrefItems();
    void SetPointItems();
    void LocateArea();
    void LocatePref();
    void ApplyPoint();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static TIniFileData& Settings();
};

// The program's point selection dialog.
extern TDlgSelectPoint* DlgSelectPoint;
