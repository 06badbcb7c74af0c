#pragma once

#include <QDialog>
#include <functional>

class ClientDataSet;
class QPushButton;
class TDM1;
class TRadioGroup;
class TIniFileData;

// Chooses the observation point in three steps: area, prefecture, point.
// Every choice changes the settings at once; the caller stores them on OK or
// reloads them from the file otherwise.
class TDlgSelectPoint : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSelectPoint(QWidget* parent = nullptr);

    // What the dialog works on, asked for at each use: the settings (nullptr
    // once released) and the catalogue module.
    void Attach(std::function<TIniFileData*()> settings, std::function<TDM1*()> catalogue);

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
    void UpdateOk();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TIniFileData& Settings() const;
    ClientDataSet& Table(ClientDataSet TDM1::*table) const;

    std::function<TIniFileData*()> settings_;
    std::function<TDM1*()> catalogue_;
};

// The program's point selection dialog.
extern TDlgSelectPoint* DlgSelectPoint;
