#pragma once

#include "core/Core.h"
#include "diagnostics/DayLog.h"

#include <QObject>
#include <memory>

class QTimer;
class TDM1;
class TDlgSelectPoint;
class TDlgSettings;
class TFormMain;
class TIniFileData;
class TPointSearch;
class TTrayIcon;
class TWeekDialog;

// The window manager: makes the main window, the dialogs, the tray and the
// message boxes, opens the day's log as the trace sink, and shows what the
// core (TCore: the settings, the places, the refresh, the models) says. The
// point dialog is made when first needed; a catalogue file that cannot be
// loaded is said once in the window, and the dialog goes on with what loaded.
class TProgram : public QObject {
    Q_OBJECT
public:
    TProgram();
    ~TProgram() override;
    TProgram(const TProgram&) = delete;
    TProgram& operator=(const TProgram&) = delete;

    TFormMain* FormMain() const { return formMain_.get(); }
    // Starts the refresh and shows the window once the first refresh has
    // ended, FirstShowAfterDaysMs after its days when the ministry is slower,
    // or after FirstShowMs when the observation service is: the window's
    // first paint is a filled one, not an empty one followed by the data.
    void ShowWhenFilled();
    // The start-up benchmark stretches both under callgrind, which runs the
    // program some fifty times slower than the services answer.
    static inline int FirstShowAfterDaysMs = 100;
    static inline int FirstShowMs = 250;
    // Made on first use.
    TDlgSelectPoint* DlgSelectPoint();
    TDM1* DM1() const;
    // What the point dialog has chosen so far, a copy of the settings; null
    // while it is not open.
    TIniFileData* PointChoice() const { return pointChoice_.get(); }
    // Made on first use.
    TDlgSettings* DlgSettings();
    TCore& Core() { return *core_; }
    // The week view, made on first use.
    TWeekDialog* WeekDialog();
    // Opens it on the shown place; another listed place is chosen in it.
    void Act_WeekExecute();
    // Null once the window has closed.
    TIniFileData* IniFileData() const { return core_->Settings(); }
    TTrayIcon* TrayIcon() const { return tray_; }
    // The shown place, whose answers a test may give in its readers' place.
    TPlace* ShownPlace() const { return core_->ShownPlace(); }
    const TWindowModel& WindowModel() const { return core_->WindowModel(); }
    const TTrayModel& TrayModel() const { return core_->TrayModel(); }
    const TWatchModel& WatchModel() const { return core_->WatchModel(); }
    // The catalogue's stations, made on first use.
    const TPointSearch& PointSearch() { return core_->PointSearch(); }
    // A watched place, or home again, is shown in the window; home stays.
    void ShowPlace(const QString& station);

    // The 60-second refresh.
    QTimer* Timer1 = nullptr;
    TDayLog DayLog;

    // True from a refresh's start line to its end line.
    bool RefreshRunning() const { return core_->RefreshRunning(); }
    void Timer1Timer() { core_->RefreshNow(); }
    // A refresh now, unless one is running or the window has closed.
    void Act_GetURLDataExecute() { core_->RefreshNow(); }
    // The point dialog; on OK the new point is stored and read at once.
    void Act_ConfExecute();
    // The settings window; on OK the choices are stored and take effect at
    // once, and another source or address is read at once.
    void Act_SettingsExecute();

signals:
    // A refresh has written its end line.
    void RefreshFinished();

private:
    void ShowFirstWindow();
    bool firstShown_ = false;
    bool daysShownAtStart_ = false;
    void OpenLogFile();
    void ShowSettingsLine();
    void ShowTray();
    bool StorePoint();
    void OnHiddenToTray();
    void OnClosing();
    void OnClosed();

    std::unique_ptr<TCore> core_;
    std::unique_ptr<TFormMain> formMain_;
    std::unique_ptr<TDlgSelectPoint> dlgSelectPoint_;
    std::unique_ptr<TDlgSettings> dlgSettings_;
    std::unique_ptr<TWeekDialog> weekDialog_;
    void ShowWeek(const QString& station);
    // The point dialog's choice, a copy of the settings: only OK hands it on.
    std::unique_ptr<TIniFileData> pointChoice_;
    TTrayIcon* tray_ = nullptr;
    bool toldHiddenToTray_ = false;
};
