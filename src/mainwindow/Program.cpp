#include "mainwindow/Program.h"

#include "diagnostics/TraceSink.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/TrayIcon.h"
#include "observation/DayReadings.h"
#include "platform/AppPaths.h"
#include "platform/Autostart.h"
#include "platform/Exception.h"
#include "platform/JstClock.h"
#include "platform/Language.h"
#include "points/PointCatalogue.h"
#include "points/PointSearch.h"
#include "settings/Settings.h"
#include "widgets/Application.h"
#include "widgets/MessageBox.h"
#include "widgets/PointDialog.h"
#include "widgets/ScreenFit.h"
#include "widgets/SettingsDialog.h"
#include "widgets/WeekDialog.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QTimer>
#include <cstdio>

TProgram::TProgram() {
    SetTraceSink(&DayLog);
    // Before anything: every text is made in the chosen language.
    InstallLanguage(ChosenLanguage(TIniFileData::StoredLanguage(), QLocale::system().uiLanguages()));
    core_ = std::make_unique<TCore>();
    Timer1 = core_->Timer1;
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

    tray_ = new TTrayIcon({form->Act_Show, form->Act_Refresh, form->Act_Week, form->Act_Conf, form->Act_Settings,
                           form->Act_Help, form->Act_About, form->ActEnd},
                          this);
    TCore* core = core_.get();
    connect(core, &TCore::WindowChanged, form, [this](bool daysChanged) {
        if (formMain_)
            formMain_->Show(core_->WindowModel(), daysChanged);
    });
    connect(core, &TCore::TrayChanged, this, &TProgram::ShowTray);
    connect(core, &TCore::Notify, tray_, &TTrayIcon::Notify);
    connect(core, &TCore::Notify, form,
            [form](const TNotification& news) { form->Announce(news.title + TProgram::tr("。") + news.body); });
    connect(core, &TCore::RefreshFinished, this, &TProgram::RefreshFinished);
    // Said once, in the window, not as a box at every use.
    connect(core, &TCore::CatalogueFailed, this, [this] { ShowSettingsLine(); });
    connect(core, &TCore::UnexpectedFailure, this, [](const QString& message) { ShowErrorMessage(message); });
    ShowTray();
    connect(tray_, &TTrayIcon::ShowRequested, form->Act_Show, &QAction::trigger);
    const auto showPlace = [this](const QString& station) { Guarded([&] { ShowPlace(station); }); };
    connect(tray_, &TTrayIcon::PlaceChosen, this, showPlace);
    connect(form, &TFormMain::PlaceChosen, this, showPlace);
    // Hidden to the tray, the window is no reason to end; its real close is.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    form->KeepsRunningOnClose = [this] { return IniFileData() && IniFileData()->CloseToTray && tray_->Available(); };
    connect(form, &TFormMain::HiddenToTray, this, [this] { Guarded([this] { OnHiddenToTray(); }); });

    connect(form->Act_GetURLData, &QAction::triggered, this, [this] { Guarded([this] { Act_GetURLDataExecute(); }); });
    connect(form->Act_Conf, &QAction::triggered, this, [this] { Guarded([this] { Act_ConfExecute(); }); });
    connect(form->Act_Settings, &QAction::triggered, this, [this] { Guarded([this] { Act_SettingsExecute(); }); });
    connect(form->Act_Week, &QAction::triggered, this, [this] { Guarded([this] { Act_WeekExecute(); }); });
    connect(core, &TCore::WeekChanged, this, [this](const QString& station) {
        if (weekDialog_ && weekDialog_->isVisible() && weekDialog_->Station() == station)
            ShowWeek(station);
    });
    connect(form, &TFormMain::Activated, this, [this] { Guarded([this] { core_->Start(); }); });
    connect(form, &TFormMain::Closing, this, &TProgram::OnClosing);
    connect(form, &TFormMain::Closed, this, &TProgram::OnClosed);
}

TProgram::~TProgram() {
    weekDialog_.reset();
    dlgSettings_.reset();
    dlgSelectPoint_.reset();
    formMain_.reset();
    core_.reset();
    if (CurrentTraceSink() == &DayLog)
        SetTraceSink(nullptr);
}

void TProgram::ShowWhenFilled() {
    connect(core_.get(), &TCore::RefreshFinished, this, &TProgram::ShowFirstWindow);
    // Both days read, a slow ministry is waited for a moment only.
    connect(core_.get(), &TCore::WindowChanged, this, [this] {
        const TPlace* shown = core_->ShownPlace();
        if (shown && !shown->ReadingDays() && core_->WindowModel().Grid().DaysShown() && !daysShownAtStart_) {
            daysShownAtStart_ = true;
            QTimer::singleShot(FirstShowAfterDaysMs, this, &TProgram::ShowFirstWindow);
        }
    });
    // Shown before, from another start or the tray: that was its first show.
    connect(formMain_.get(), &TFormMain::Activated, this, [this] { firstShown_ = true; });
    QTimer::singleShot(FirstShowMs, this, &TProgram::ShowFirstWindow);
    Guarded([this] { core_->Start(); });
}

void TProgram::ShowFirstWindow() {
    if (firstShown_ || !formMain_)
        return;
    firstShown_ = true;
    disconnect(core_.get(), &TCore::RefreshFinished, this, &TProgram::ShowFirstWindow);
    disconnect(core_.get(), &TCore::WindowChanged, this, nullptr);
    formMain_->show();
}

TDM1* TProgram::DM1() const {
    return core_->LoadedCatalogue();
}

// The settings, the placement and the catalogue, as far as they could be read.
void TProgram::ShowSettingsLine() {
    QStringList unreadable;
    if (IniFileData() && !IniFileData()->ReadFailure.isEmpty())
        unreadable.append(IniFileData()->ReadFailure);
    if (!formMain_->PlacementFailure().isEmpty())
        unreadable.append(formMain_->PlacementFailure());
    TStatusLine line = SettingsLine(unreadable, IniFileData() ? IniFileData()->ReadWarnings : QStringList(),
                                    UnwritableSettingsBeside(), TIniFileData::SettingsFileName());
    if (!core_->CatalogueFailure().isEmpty() && line.text.isEmpty())
        line = {TProgram::tr("地点の一覧を一部読めません"),
                TProgram::tr("地点の一覧（カタログ）のファイルを読めないため、読めた分だけを使います。\n\n") +
                    core_->CatalogueFailure(),
                TStatusLine::Kind::Failure};
    formMain_->ShowSettingsLine(line);
}

void TProgram::OpenLogFile() {
    DayLog.Open(DataFolder() + QStringLiteral("Log/"));
    WriteLog(ExecutablePath(), llStart);
    WriteLog(TFormMain::GetCaptionText(), llInfo);
    // The settings were read before the log was open.
    if (!IniFileData()->ReadFailure.isEmpty())
        WriteErrorLog(QStringLiteral("TIniFileData.Read:") + IniFileData()->ReadFailure);
    for (const QString& warning : IniFileData()->ReadWarnings)
        WriteLog(QStringLiteral("TIniFileData: ") + warning, llWarning);
    DayLog.SweepOld();
}

void TProgram::ShowTray() {
    tray_->Show(core_->TrayModel());
    tray_->ShowPlaces(core_->PlaceEntries());
    formMain_->ShowPlaces(core_->PlaceEntries());
}

TDlgSelectPoint* TProgram::DlgSelectPoint() {
    if (!dlgSelectPoint_) {
        dlgSelectPoint_ = std::make_unique<TDlgSelectPoint>(formMain_.get());
        dlgSelectPoint_->Attach(
            [this]() -> TIniFileData* {
                if (!IniFileData())
                    return nullptr;
                if (!pointChoice_)
                    pointChoice_ = std::make_unique<TIniFileData>(*IniFileData());
                return pointChoice_.get();
            },
            [this] { return core_->Catalogue(); });
    }
    return dlgSelectPoint_.get();
}

void TProgram::Act_ConfExecute() {
    if (!IniFileData())
        return;
    const QString previousHome = core_->HomeStation();
    pointChoice_ = std::make_unique<TIniFileData>(*IniFileData());
    const int result = DlgSelectPoint()->exec();
    const std::unique_ptr<TIniFileData> choice = std::move(pointChoice_);
    // The window closed meanwhile: the dialog ended as Cancel, the settings are gone.
    if (!IniFileData())
        return;
    // A negative PointNo means no point was chosen: that counts as Cancel.
    if (result != QDialog::Accepted || choice->PointNo < 0)
        return;
    IniFileData()->TakePoint(*choice);
    StorePoint();
    core_->HomeChanged(previousHome);
}

// A watched place, or home again, is shown; home stays the settings' point.
void TProgram::ShowPlace(const QString& station) {
    if (!IniFileData())
        return;
    formMain_->Act_Show->trigger();
    core_->ShowPlace(station);
}

// The new point is stored; where it cannot be, it still shows for this run,
// and the user must know it will not come back.
bool TProgram::StorePoint() {
    IniFileData()->Write();
    if (IniFileData()->WriteFailure.isEmpty())
        return true;
    ShowMessageBox(formMain_.get(), QMessageBox::Warning, TProgram::tr("警告"),
                   TProgram::tr("選択した地点を保存できませんでした。次回の起動では元の地点に戻ります。\n\n") +
                       IniFileData()->WriteFailure,
                   QMessageBox::Ok);
    return false;
}

TDlgSettings* TProgram::DlgSettings() {
    if (!dlgSettings_) {
        dlgSettings_ = std::make_unique<TDlgSettings>(formMain_.get());
        dlgSettings_->Search = [this] { return &PointSearch(); };
    }
    return dlgSettings_.get();
}

void TProgram::Act_SettingsExecute() {
    if (!IniFileData())
        return;
    const bool startsAtLogin = StartsAtLogin(ExecutablePath());
    DlgSettings()->Load(*IniFileData(), startsAtLogin);
    // The window closed meanwhile: the dialog ended as Cancel.
    if (DlgSettings()->exec() != QDialog::Accepted || !IniFileData())
        return;
    const TIniFileData before = *IniFileData();
    DlgSettings()->Store(*IniFileData());
    IniFileData()->WriteChoices();
    QStringList failures;
    if (!IniFileData()->WriteFailure.isEmpty())
        failures.append(TProgram::tr("設定を保存できませんでした。次回の起動では元の設定に戻ります。\n") +
                        IniFileData()->WriteFailure);
    if (DlgSettings()->StartsAtLogin() != startsAtLogin) {
        try {
            SetStartsAtLogin(ExecutablePath(), DlgSettings()->StartsAtLogin());
        } catch (const std::exception& e) {
            WriteErrorLog(QStringLiteral("TProgram.SetStartsAtLogin:") + ExceptionMessage(e));
            failures.append(TProgram::tr("ログイン時の起動を変えられませんでした。\n") + ExceptionMessage(e));
        }
    }
    core_->ChoicesChanged(before);
    if (!failures.isEmpty())
        ShowMessageBox(formMain_.get(), QMessageBox::Warning, TProgram::tr("設定"), failures.join(u"\n\n"),
                       QMessageBox::Ok);
}

// Said once a run, the first time: the program is still there, and how to end it.
void TProgram::OnHiddenToTray() {
    if (toldHiddenToTray_)
        return;
    toldHiddenToTray_ = true;
    tray_->Notify({TProgram::tr("不快指数表示システムはトレイで動いています"),
                   TProgram::tr("通知はこれまでどおり届きます。表示はトレイのアイコンをクリック、"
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
    core_->Stop();
}

void TProgram::OnClosed() {
    core_->Close();
    WriteLog(QStringLiteral("TFormMain.FormClose ") + ExecutablePath(), llEnd);
    QCoreApplication::quit();
}

TWeekDialog* TProgram::WeekDialog() {
    if (!weekDialog_) {
        weekDialog_ = std::make_unique<TWeekDialog>(formMain_.get());
        connect(weekDialog_.get(), &TWeekDialog::PlaceChosen, this, [this](const QString& station) {
            // The core says the week changed, read or not, and the view paints it then.
            Guarded([&] { core_->OpenWeek(station); });
        });
    }
    return weekDialog_.get();
}

void TProgram::Act_WeekExecute() {
    TPlace* shown = core_->ShownPlace();
    if (!shown)
        return;
    QList<std::pair<QString, QString>> places = {{shown->Station(), shown->Name()}};
    for (const TPlace* listed : core_->ListedPlaces())
        places.append({listed->Station(), listed->Name()});
    TWeekDialog* dialog = WeekDialog();
    dialog->SetPlaces(places, shown->Station());
    // Open, the view paints what the core then says; shown anew, it is
    // painted before it shows, never with another place's week.
    core_->OpenWeek(shown->Station());
    if (!dialog->isVisible()) {
        ShowWeek(shown->Station());
        FitToScreen(dialog);
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// The chosen place's week, whole, as it stands now.
void TProgram::ShowWeek(const QString& station) {
    if (const TPlace* place = core_->FindPlace(station); place && weekDialog_)
        weekDialog_->ShowWeek(place->WeekModel());
}
