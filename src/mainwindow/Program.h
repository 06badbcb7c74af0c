#pragma once

#include "diagnostics/DayLog.h"
#include "observation/TrayModel.h"
#include "observation/WatchModel.h"
#include "observation/WindowModel.h"

#include <QObject>
#include <memory>

class QTimer;
class TDM1;
class TDlgSelectPoint;
class TDlgSettings;
class TFormMain;
class TIniFileData;
class TRefresh;
class TPointSearch;
class TTrayIcon;
class TWatch;
struct TDayReadings;

// Runs the program: reads the settings, opens the day's log as the trace
// sink, makes the main window and the tray, refreshes at the first show,
// every 60 seconds, on F5 and for a new point, and turns each answer into
// what the window and the tray show and which notifications go out. The
// point dialog and its catalogue are made when first needed; a catalogue
// file that cannot be loaded is shown then in the standard error box, and
// the dialog goes on with what loaded.
class TProgram : public QObject {
    Q_OBJECT
public:
    TProgram();
    ~TProgram() override;
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    TFormMain* FormMain() const { return formMain_.get(); }
    // Made on first use.
    TDlgSelectPoint* DlgSelectPoint();
    TDM1* DM1() const { return dm1_.get(); }
    // Made on first use.
    TDlgSettings* DlgSettings();
    // Null once the window has closed.
    TIniFileData* IniFileData() const { return iniFileData_.get(); }
    TTrayIcon* TrayIcon() const { return tray_; }
    TRefresh* Refresh() const { return refresh_; }
    const TWindowModel& WindowModel() const { return windowModel_; }
    const TTrayModel& TrayModel() const { return trayModel_; }
    TWatch* Watch() const { return watch_; }
    const TWatchModel& WatchModel() const { return watchModel_; }
    // The catalogue's stations, made on first use.
    const TPointSearch& PointSearch();
    // A watched place becomes the shown point, stored and read at once.
    void ShowPlace(const QString& station);

    // The 60-second refresh.
    QTimer* Timer1 = nullptr;
    TDayLog DayLog;

    // True from a refresh's start line to its end line.
    bool RefreshRunning() const;
    void Timer1Timer();
    // A refresh now, unless one is running or the window has closed.
    void Act_GetURLDataExecute();
    // The point dialog; on OK the new point is stored and read at once.
    void Act_ConfExecute();
    // The settings window; on OK the choices are stored and take effect at
    // once, and another source or address is read at once.
    void Act_SettingsExecute();

signals:
    // A refresh has written its end line.
    void RefreshFinished();

private:
    void OpenLogFile();
    void ShowSettingsLine();
    void StartTimer();
    void OnAnswered(const TDayReadings& readings);
    void OnWbgtAnswered(const TWbgtReadings& wbgt);
    void Announce(const QList<TNotification>& notifications);
    void ApplySettings();
    void SetUpWatch();
    void StartWatch(const QDateTime& latest);
    void OnWatchAnswered();
    void StorePoint();
    void PointChanged();
    void OnHiddenToTray();
    void OnClosing();
    void OnClosed();
    void LoadCatalogueOnce();

    std::unique_ptr<TIniFileData> iniFileData_;
    std::unique_ptr<TFormMain> formMain_;
    std::unique_ptr<TDlgSelectPoint> dlgSelectPoint_;
    std::unique_ptr<TDM1> dm1_;
    std::unique_ptr<TDlgSettings> dlgSettings_;
    TRefresh* refresh_ = nullptr;
    TTrayIcon* tray_ = nullptr;
    TWatch* watch_ = nullptr;
    TWatchModel watchModel_;
    std::unique_ptr<TPointSearch> pointSearch_;
    // The watch has its places for the shown point and the settings.
    bool watchSetUp_ = false;
    TWindowModel windowModel_;
    TTrayModel trayModel_;
    bool catalogueLoaded_ = false;
    bool toldHiddenToTray_ = false;
};
