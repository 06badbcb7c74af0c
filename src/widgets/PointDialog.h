#pragma once

#include "points/PointSearch.h"

#include <QDialog>
#include <functional>
#include <optional>

class ClientDataSet;
class QLineEdit;
class QListWidget;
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

    // Typing a name or a reading lists the matching stations over the three
    // lists; choosing one selects its area, prefecture and point.
    QLineEdit* SearchEdit = nullptr;
    QListWidget* MatchList = nullptr;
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
    void UpdateTabOrder();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOut();
    void SearchChanged(const QString& text);
    void EnsureSearch();
    void ChooseMatch(int row);
    TIniFileData& Settings() const;
    ClientDataSet& Table(ClientDataSet TDM1::*table) const;

    std::function<TIniFileData*()> settings_;
    std::function<TDM1*()> catalogue_;
    std::optional<TPointSearch> search_;
    QList<TPointEntry> matches_;
};
