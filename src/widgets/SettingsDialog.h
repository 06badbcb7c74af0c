#pragma once

#include "settings/Settings.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class TPointSearch;
class QDialogButtonBox;
class QPushButton;
class QScrollArea;
class QWidget;
class Announcer;

// The settings window: when to alert, what the tray shows, closing to the
// tray, starting at login, and under 詳細設定 where the data comes from. OK
// is refused, with the reasons on the window, while an address cannot be used.
class TDlgSettings : public QDialog {
    Q_OBJECT
public:
    explicit TDlgSettings(QWidget* parent = nullptr);
    ~TDlgSettings() override;

    // Shows the settings' choices and whether the program starts at login.
    void Load(const TIniFileData& settings, bool startsAtLogin);
    // The choices shown, into the settings; the point is left as it is.
    void Store(TIniFileData& settings) const;
    bool StartsAtLogin() const;

    QComboBox* AlertBandBox = nullptr;
    QComboBox* WbgtAlertBox = nullptr;
    QCheckBox* AreaAlertsCheck = nullptr;
    // What the user does, whose guidance and limit the program speaks of.
    QComboBox* ActivityBox = nullptr;
    QComboBox* WorkBox = nullptr;
    QCheckBox* UsedToHeatCheck = nullptr;
    QCheckBox* AcclimatisationCheck = nullptr;
    QCheckBox* NightCheck = nullptr;
    QCheckBox* WbgtCheck = nullptr;
    QComboBox* TrayBox = nullptr;
    QCheckBox* CloseToTrayCheck = nullptr;
    // The language of the next start: the desktop's, 日本語 or English.
    QComboBox* LanguageBox = nullptr;
    QCheckBox* LoginCheck = nullptr;
    // The watched places in their order, each item's data its station number.
    QListWidget* WatchList = nullptr;
    // Typing a name or reading lists the matching stations; choosing one adds it.
    QLineEdit* WatchSearch = nullptr;
    QListWidget* WatchMatches = nullptr;
    QPushButton* WatchUpBtn = nullptr;
    QPushButton* WatchDownBtn = nullptr;
    QPushButton* WatchRemoveBtn = nullptr;
    // The catalogue's stations, asked for when needed; null when it cannot be had.
    std::function<const TPointSearch*()> Search;
    QPushButton* AdvancedBtn = nullptr;
    QWidget* Advanced = nullptr;
    QComboBox* SourceBox = nullptr;
    QLineEdit* AmedasEdit = nullptr;
    QLineEdit* TodayEdit = nullptr;
    QLineEdit* YesterdayEdit = nullptr;
    QLineEdit* WbgtEdit = nullptr;
    QLabel* ProblemLabel = nullptr;
    QPushButton* OKBtn = nullptr;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateAlerts(class QFormLayout* form);
    void CreateAdvanced();
    void CreateWatch(class QVBoxLayout* layout);
    void SearchWatch(const QString& text);
    void AddWatched(const QString& station);
    void MoveWatched(int step);
    QString WatchedText(const QString& station) const;
    void UpdateEnabled();
    void FitContent();

    // The settings as loaded: what the choices are stored over to check them.
    std::unique_ptr<TIniFileData> loaded_;
    // Says a combo box's new value to a screen reader.
    Announcer* valueSaid_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};
