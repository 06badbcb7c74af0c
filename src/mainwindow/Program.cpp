#include "mainwindow/Program.h"

#include "diagnostics/DebugTools.h"
#include "diagnostics/TraceSink.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/TrayIcon.h"
#include "observation/DayReadings.h"
#include "observation/Refresh.h"
#include "observation/Watch.h"
#include "platform/AppPaths.h"
#include "platform/Autostart.h"
#include "platform/Exception.h"
#include "platform/JstClock.h"
#include "points/PointCatalogue.h"
#include "points/PointSearch.h"
#include "settings/Settings.h"
#include "widgets/Application.h"
#include "widgets/MessageBox.h"
#include "widgets/PointDialog.h"
#include "widgets/SettingsDialog.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <cstdio>

TProgram::TProgram() {
    SetTraceSink(&DayLog);
    // A small file: no wait cursor, whose theme would cost more to load than the read.
    iniFileData_ = std::make_unique<TIniFileData>();
    formMain_ = std::make_unique<TFormMain>();
    TFormMain* form = formMain_.get();
    ShowSettingsLine();
    connect(&DayLog, &TDayLog::Unavailable, form, [form](const QString& message) {
        // The log that failed to open cannot carry its own failure: standard
        // error and the status strip do.
        std::fprintf(stderr, "Sultrix: the day's log cannot be opened: %s\n", message.toLocal8Bit().constData());
        std::fflush(stderr);
        form->ShowLogUnavailable(message);
    });
    try {
        OpenLogFile();
    } catch (const std::exception& e) {
        emit DayLog.Unavailable(ExceptionMessage(e));
    }

    Timer1 = new QTimer(this);
    Timer1->setInterval(60'000);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });
    refresh_ = new TRefresh(this);
    connect(refresh_, &TRefresh::Answered, this,
            [this](const TDayReadings& readings) { Guarded([&] { OnAnswered(readings); }); });
    connect(refresh_, &TRefresh::WbgtAnswered, this,
            [this](const TWbgtReadings& wbgt) { Guarded([&] { OnWbgtAnswered(wbgt); }); });
    connect(refresh_, &TRefresh::Finished, this, &TProgram::RefreshFinished);
    watch_ = new TWatch(refresh_->Http(), this);
    connect(watch_, &TWatch::Answered, this, [this] { Guarded([this] { OnWatchAnswered(); }); });

    tray_ = new TTrayIcon({form->Act_Show, form->Act_Refresh, form->Act_Conf, form->Act_Settings, form->Act_Help,
                           form->Act_About, form->ActEnd},
                          this);
    ApplySettings();
    connect(tray_, &TTrayIcon::ShowRequested, form->Act_Show, &QAction::trigger);
    connect(tray_, &TTrayIcon::PlaceChosen, this,
            [this](const QString& station) { Guarded([&] { ShowPlace(station); }); });
    // Hidden to the tray, the window is no reason to end; its real close is.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    form->KeepsRunningOnClose = [this] { return iniFileData_ && iniFileData_->CloseToTray && tray_->Available(); };
    connect(form, &TFormMain::HiddenToTray, this, [this] { Guarded([this] { OnHiddenToTray(); }); });

    connect(form->Act_GetURLData, &QAction::triggered, this, [this] { Guarded([this] { Act_GetURLDataExecute(); }); });
    connect(form->Act_Conf, &QAction::triggered, this, [this] { Guarded([this] { Act_ConfExecute(); }); });
    connect(form->Act_Settings, &QAction::triggered, this, [this] { Guarded([this] { Act_SettingsExecute(); }); });
    connect(form, &TFormMain::Activated, this, [this] { Guarded([this] { StartTimer(); }); });
    connect(form, &TFormMain::Closing, this, &TProgram::OnClosing);
    connect(form, &TFormMain::Closed, this, &TProgram::OnClosed);
}

TProgram::~TProgram() {
    dlgSettings_.reset();
    dm1_.reset();
    dlgSelectPoint_.reset();
    formMain_.reset();
    if (CurrentTraceSink() == &DayLog)
        SetTraceSink(nullptr);
}

// The settings and the placement were read before the window showed them.
void TProgram::ShowSettingsLine() {
    QStringList unreadable;
    if (!iniFileData_->ReadFailure.isEmpty())
        unreadable.append(iniFileData_->ReadFailure);
    if (!formMain_->PlacementFailure().isEmpty())
        unreadable.append(formMain_->PlacementFailure());
    formMain_->ShowSettingsLine(SettingsLine(unreadable, iniFileData_->ReadWarnings));
}

void TProgram::OpenLogFile() {
    DayLog.Open(DataFolder() + QStringLiteral("Log/"));
    WriteLog(GetEIP(), ExecutablePath(), llStart);
    WriteLog(GetEIP(), TFormMain::GetCaptionText(), llInfo);
    // The settings were read before the log was open.
    if (!iniFileData_->ReadFailure.isEmpty())
        WriteErrorLog(GetEIP(), QStringLiteral("TIniFileData.Read:") + iniFileData_->ReadFailure);
    for (const QString& warning : iniFileData_->ReadWarnings)
        WriteLog(GetEIP(), QStringLiteral("TIniFileData: ") + warning, llWarning);
    DayLog.SweepOld();
}

// The window's first activation: a refresh at once, then every minute.
void TProgram::StartTimer() {
    Act_GetURLDataExecute();
    if (!Timer1->isActive())
        Timer1->start();
}

void TProgram::Timer1Timer() {
    Act_GetURLDataExecute();
}

bool TProgram::RefreshRunning() const {
    return refresh_->Running();
}

void TProgram::Act_GetURLDataExecute() {
    // A tick while the answers are still on their way starts nothing; nor
    // does one after the settings are released.
    if (refresh_->Running() || !iniFileData_)
        return;
    windowModel_.RefreshStarting(iniFileData_->PointName);
    refresh_->Start(*iniFileData_);
}

void TProgram::OnAnswered(const TDayReadings& readings) {
    const QDateTime now = JstNow();
    // An unmoved latest time: the grid already shows it, and so does the tray
    // unless a failure is all it says.
    const bool showDays = !readings.unchanged || trayModel_.ShowsFailure();
    const bool daysChanged = windowModel_.Answered(readings, showDays, now);
    QList<TNotification> notifications;
    if (readings.failed == TDayReadings::Failed::Today) {
        trayModel_.RefreshFailed();
    } else {
        const QString& pointName = windowModel_.PointName();
        const QString observedAt =
            readings.observedAt.isValid() ? readings.observedAt.toString(QStringLiteral("HH:mm")) : QString();
        if (showDays)
            notifications += trayModel_.Refreshed(pointName, *readings.today, readings.yesterday.get(), observedAt);
        // The watched places at the latest time just asked for.
        if (readings.observedAt.isValid())
            StartWatch(readings.observedAt);
    }
    formMain_->Show(windowModel_, daysChanged);
    Announce(notifications);
}

void TProgram::OnWbgtAnswered(const TWbgtReadings& wbgt) {
    const QDateTime now = JstNow();
    windowModel_.WbgtAnswered(wbgt, now);
    const QList<TNotification> notifications = trayModel_.WbgtRefreshed(windowModel_.PointName(), wbgt, now);
    formMain_->Show(windowModel_, false);
    Announce(notifications);
}

void TProgram::Announce(const QList<TNotification>& notifications) {
    tray_->Show(trayModel_);
    for (const TNotification& notification : notifications)
        tray_->Notify(notification);
}

TDlgSelectPoint* TProgram::DlgSelectPoint() {
    if (!dlgSelectPoint_) {
        dlgSelectPoint_ = std::make_unique<TDlgSelectPoint>(formMain_.get());
        dlgSelectPoint_->Attach([this] { return iniFileData_.get(); },
                                [this] {
                                    LoadCatalogueOnce();
                                    return dm1_.get();
                                });
    }
    return dlgSelectPoint_.get();
}

// Only the dialog reads the catalogue: it is loaded when the dialog first needs it.
void TProgram::LoadCatalogueOnce() {
    if (catalogueLoaded_)
        return;
    catalogueLoaded_ = true;
    dm1_ = std::make_unique<TDM1>();
    try {
        dm1_->DataModuleCreate();
    } catch (...) {
        // The framework's standard report; the dialog goes on with what loaded.
        ShowCurrentException();
    }
}

void TProgram::Act_ConfExecute() {
    if (!iniFileData_)
        return;
    const int result = DlgSelectPoint()->exec();
    // The window closed meanwhile: the dialog ended as Cancel, the settings are gone.
    if (!iniFileData_)
        return;
    // A negative PointNo means no point was chosen: that counts as Cancel.
    if (result == QDialog::Accepted && iniFileData_->PointNo >= 0) {
        StorePoint();
        PointChanged();
    } else {
        iniFileData_->Reset();
        iniFileData_->Read();
    }
}

// The watched places by their station numbers: each named as the catalogue
// names it; one the catalogue does not know is left out and said, the shown
// station is read anyway.
void TProgram::SetUpWatch() {
    watchSetUp_ = true;
    QList<std::pair<QString, QString>> places;
    if (!iniFileData_->WatchedStations.isEmpty()) {
        const TPointSearch& search = PointSearch();
        QString shown;
        try {
            shown = iniFileData_->StationCode();
        } catch (const std::exception&) {
            // A page without a station number: every place is watched.
        }
        for (const QString& station : iniFileData_->WatchedStations) {
            const TPointEntry entry = search.ByStation(station);
            if (entry.AreaNo == 0)
                WriteLog(GetEIP(), QStringLiteral("TWatch: station %1 is not in the catalogue: left out").arg(station),
                         llWarning);
            else if (station != shown)
                places.append({station, search.ShownName(entry)});
        }
    }
    watch_->SetPlaces(places);
    // Until the places answer; their alert state stays with the model.
    trayModel_.Watched(QString(), std::nullopt);
    tray_->ShowPlaces({});
    tray_->Show(trayModel_);
}

void TProgram::StartWatch(const QDateTime& latest) {
    if (!watchSetUp_)
        SetUpWatch();
    if (watch_->Count() == 0 || iniFileData_->ObservationSource() != TObservationSource::Amedas)
        return;
    watch_->Refresh(iniFileData_->AmedasBase, latest, iniFileData_->WbgtService());
}

void TProgram::OnWatchAnswered() {
    const QList<TNotification> notifications = watchModel_.Refreshed(watch_->Places(), JstNow());
    trayModel_.Watched(watchModel_.ToolTipLines(), watchModel_.Danger());
    tray_->ShowPlaces(watchModel_.Entries());
    Announce(notifications);
}

const TPointSearch& TProgram::PointSearch() {
    if (!pointSearch_) {
        LoadCatalogueOnce();
        pointSearch_ = std::make_unique<TPointSearch>(TPointSearch::FromCatalogue(*dm1_));
    }
    return *pointSearch_;
}

// A watched place chosen in the tray's menu becomes the shown point.
void TProgram::ShowPlace(const QString& station) {
    if (!iniFileData_)
        return;
    const TPointEntry entry = PointSearch().ByStation(station);
    if (entry.AreaNo == 0)
        return;
    iniFileData_->AreaNo = entry.AreaNo;
    iniFileData_->PrefNo = entry.PrefNo;
    iniFileData_->PointNo = entry.PointNo;
    iniFileData_->PointURL = entry.PointURL;
    iniFileData_->PointName = PointSearch().ShownName(entry);
    formMain_->Act_Show->trigger();
    StorePoint();
    PointChanged();
}

// The new point is stored; where it cannot be, it still shows for this run,
// and the user must know it will not come back.
void TProgram::StorePoint() {
    iniFileData_->Write();
    if (!iniFileData_->WriteFailure.isEmpty())
        ShowMessageBox(formMain_.get(), QMessageBox::Warning, QStringLiteral("警告"),
                       QStringLiteral("選択した地点を保存できませんでした。次回の起動では元の地点に戻ります。\n\n") +
                           iniFileData_->WriteFailure,
                       QMessageBox::Ok);
}

// A new shown point: its answers are read at once, the old one's never
// painted, and the watch leaves the new one out.
void TProgram::PointChanged() {
    refresh_->Abandon();
    watch_->Abandon();
    watchSetUp_ = false;
    Act_GetURLDataExecute();
}

// What the tray and the window do follows the settings at once.
void TProgram::ApplySettings() {
    trayModel_.Alert.AlertBand = iniFileData_->AlertBand;
    trayModel_.WbgtAlert.AlertValue = iniFileData_->WbgtAlert;
    trayModel_.AreaAlertsNotified = iniFileData_->NotifyAreaAlerts;
    trayModel_.HeatStressLeads = iniFileData_->TrayShows == TTrayShows::Danger;
    watchModel_.AlertBand = iniFileData_->AlertBand;
    watchModel_.WbgtAlert = iniFileData_->WbgtAlert;
    watchModel_.AreaAlertsNotified = iniFileData_->NotifyAreaAlerts;
    tray_->Show(trayModel_);
}

TDlgSettings* TProgram::DlgSettings() {
    if (!dlgSettings_) {
        dlgSettings_ = std::make_unique<TDlgSettings>(formMain_.get());
        dlgSettings_->Search = [this] { return &PointSearch(); };
    }
    return dlgSettings_.get();
}

void TProgram::Act_SettingsExecute() {
    if (!iniFileData_)
        return;
    const bool startsAtLogin = StartsAtLogin(ExecutablePath());
    DlgSettings()->Load(*iniFileData_, startsAtLogin);
    // The window closed meanwhile: the dialog ended as Cancel.
    if (DlgSettings()->exec() != QDialog::Accepted || !iniFileData_)
        return;
    const auto source = [](const TIniFileData& s) {
        return QStringList{s.Source, s.AmedasBase, s.TodayPrefix, s.YesterdayPrefix, s.WbgtService()};
    };
    const QStringList sourceBefore = source(*iniFileData_);
    const QStringList watchedBefore = iniFileData_->WatchedStations;
    DlgSettings()->Store(*iniFileData_);
    iniFileData_->WriteChoices();
    QStringList failures;
    if (!iniFileData_->WriteFailure.isEmpty())
        failures.append(QStringLiteral("設定を保存できませんでした。次回の起動では元の設定に戻ります。\n") +
                        iniFileData_->WriteFailure);
    if (DlgSettings()->StartsAtLogin() != startsAtLogin) {
        try {
            SetStartsAtLogin(ExecutablePath(), DlgSettings()->StartsAtLogin());
        } catch (const std::exception& e) {
            WriteErrorLog(GetEIP(), QStringLiteral("TProgram.SetStartsAtLogin:") + ExceptionMessage(e));
            failures.append(QStringLiteral("ログイン時の起動を変えられませんでした。\n") + ExceptionMessage(e));
        }
    }
    ApplySettings();
    if (!failures.isEmpty())
        ShowMessageBox(formMain_.get(), QMessageBox::Warning, QStringLiteral("設定"), failures.join(u"\n\n"),
                       QMessageBox::Ok);
    // Another source: its answers are read at once, and the old one's never
    // painted; other watched places are read with the next refresh.
    if (source(*iniFileData_) != sourceBefore) {
        PointChanged();
    } else if (iniFileData_->WatchedStations != watchedBefore) {
        watch_->Abandon();
        SetUpWatch();
    }
}

// Said once a run, the first time: the program is still there, and how to end it.
void TProgram::OnHiddenToTray() {
    if (toldHiddenToTray_)
        return;
    toldHiddenToTray_ = true;
    tray_->Notify({QStringLiteral("不快指数表示システムはトレイで動いています"),
                   QStringLiteral("通知はこれまでどおり届きます。表示はトレイのアイコンをクリック、"
                                  "終了はトレイのメニューの「終了」か、ウィンドウで Ctrl+Q です。"),
                   false});
}

void TProgram::OnClosing() {
    // An open dialog ends as Cancel; its caller then sees the window closed.
    if (dlgSelectPoint_ && dlgSelectPoint_->isVisible())
        dlgSelectPoint_->reject();
    if (dlgSettings_ && dlgSettings_->isVisible())
        dlgSettings_->reject();
    // No refresh may touch the settings once they are released.
    Timer1->stop();
    refresh_->Abandon();
    watch_->Abandon();
}

void TProgram::OnClosed() {
    iniFileData_.reset();
    WriteLog(GetEIP(), QStringLiteral("TFormMain.FormClose ") + ExecutablePath(), llEnd);
    QCoreApplication::quit();
}
