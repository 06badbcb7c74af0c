#include "mainwindow/UnitMain.h"

#include "diagnostics/DebugTools.h"
#include "diagnostics/LogFolder.h"
#include "diagnostics/TraceLines.h"
#include "mainwindow/FileVersion.h"
#include "mainwindow/TrayIcon.h"
#include "mainwindow/UnComInifile.h"
#include "observation/AmedasSource.h"
#include "observation/UnitDisComfort.h"
#include "platform/AppPaths.h"
#include "platform/Exception.h"
#include "platform/HttpClient.h"
#include "platform/NumberText.h"
#include "platform/ScopeGuard.h"
#include "points/UnitIni.h"
#include "points/UnitSelectPoint.h"
#include "widgets/Application.h"
#include "widgets/BgrColor.h"
#include "widgets/MessageBox.h"
#include "widgets/StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

TFormMain* FormMain = nullptr;

namespace {

constexpr quint32 clSilver = 0x00C0C0C0;
constexpr quint32 clWhite = 0x00FFFFFF;

// Each channel 255 minus the fill's; only the low three bytes carry colour.
quint32 ComplementOf(quint32 bgr) {
    return (0x7FFFFFFFu - bgr) & 0x00FFFFFF;
}

// A colour number written as decimal text; white for anything else.
quint32 ColorFromText(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    return ok && value >= 0 && value <= 0xFFFFFFFFLL ? quint32(value) : clWhite;
}

// w × index / 100 to the nearest integer, halves to even.
int BarLength(int width, const QString& indexText) {
    const ParsedNumber index = TextToNumber(indexText);
    if (index.status != ParsedNumber::Ok)
        return 0;
    return int(std::nearbyint(double(width) * double(float(index.value)) / 100.0));
}

void DrawCellText(QPainter& canvas, const QRect& textRect, const QString& text, bool fixed) {
    canvas.drawText(textRect, Qt::TextSingleLine | Qt::AlignBottom | (fixed ? Qt::AlignHCenter : Qt::AlignRight), text);
}

const QString kRefresh = QStringLiteral("TFormMain.Act_GetURLDataExecute");
const QString kAgencyCredit = QStringLiteral("出典：気象庁ホームページ");

// QLabel lays out and repaints on every setText, also of the text it shows:
// a refresh that changes nothing must cost no repaint.
void SetLabelText(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

} // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
    FormMain = this;
    SetTraceSink(this);
    setObjectName(QStringLiteral("FormSultrixMain"));
    setWindowTitle(QStringLiteral("FormSultrixMain"));
    CreateComponents();
    try {
        FormCreate();
    } catch (...) {
        // The framework's standard report; the window is still made.
        ShowCurrentException();
    }
}

TFormMain::~TFormMain() {
    if (CurrentTraceSink() == this)
        SetTraceSink(nullptr);
    if (FormMain == this)
        FormMain = nullptr;
}

void TFormMain::CreateComponents() {
    // Tahoma where it exists; otherwise a font whose digits are as narrow, so
    // that an index fits the columns sized by the heading "気温".
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")});
    font.setPixelSize(11);
    setFont(font);
    setBackgroundRole(QPalette::Button);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QLabel(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setFixedHeight(33);
    layout->addWidget(Panel1);

    StringGrid1 = new StringGrid(central);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(8);
    StringGrid1->SetRowCount(25);
    StringGrid1->SetDefaultColWidth(26);
    StringGrid1->OnDrawCell = [this](QPainter& canvas, int col, int row, const QRect& rect, bool fixed) {
        StringGrid1DrawCell(canvas, col, row, rect, fixed);
    };
    layout->addWidget(StringGrid1, 1);
    setCentralWidget(central);

    StatusSource = new QLabel(this);
    StatusSource->setObjectName(QStringLiteral("StatusSource"));
    StatusFailure = new QLabel(this);
    StatusFailure->setObjectName(QStringLiteral("StatusFailure"));
    StatusFailure->setStyleSheet(QStringLiteral("color: #b00000"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(StatusSource, 1);
    statusBar()->addPermanentWidget(StatusFailure);
    StatusLog = new QLabel(this);
    StatusLog->setObjectName(QStringLiteral("StatusLog"));
    StatusLog->setStyleSheet(QStringLiteral("color: #b00000"));
    StatusLog->hide();
    statusBar()->addPermanentWidget(StatusLog);

    Act_GetURLData = new QAction(QStringLiteral("URLからデーター取込"), this);
    Act_Conf = new QAction(QStringLiteral("ポイント設定"), this);
    ActEnd = new QAction(QStringLiteral("終了"), this);
    connect(Act_GetURLData, &QAction::triggered, this,
            [this] { Guarded([this] { Act_GetURLDataExecute(Act_GetURLData); }); });
    connect(Act_Conf, &QAction::triggered, this, [this] { Guarded([this] { Act_ConfExecute(); }); });
    connect(ActEnd, &QAction::triggered, this, [this] { Guarded([this] { ActEndExecute(); }); });
    Act_Show = new QAction(QStringLiteral("表示"), this);
    connect(Act_Show, &QAction::triggered, this, [this] {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    });

    Timer1 = new QTimer(this);
    Timer1->setInterval(60'000);
    connect(Timer1, &QTimer::timeout, this, [this] { Guarded([this] { Timer1Timer(); }); });

    http_ = new HttpClient(this);
    amedas_ = new TAmedasSource(*http_, this);
    connect(amedas_, &TAmedasSource::Finished, this, [this] { Guarded([this] { OnAmedasAnswered(); }); });

    // MainMenu1 has no items and stays unbuilt: an empty bar would only take room.

    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(Act_Conf->text());
    N2 = PopupMenu1->addAction(ActEnd->text());
    connect(N1, &QAction::triggered, Act_Conf, &QAction::trigger);
    connect(N2, &QAction::triggered, ActEnd, &QAction::trigger);
    for (QWidget* target : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(StringGrid1)}) {
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(target, &QWidget::customContextMenuRequested, this,
                [this, target](const QPoint& at) { PopupMenu1->popup(target->mapToGlobal(at)); });
    }

    // The initial client area is 733 × 292 at 0, 0.
    resize(733, 292);
    move(0, 0);
}

void TFormMain::FormCreate() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ScopeGuard restoreCursor([] { QApplication::restoreOverrideCursor(); });
    iniFileData_ = std::make_unique<TIniFileData>();
    InitGrid();
    RestoreWindowPlacement(this, QStringLiteral("TFormMain"));
    setWindowTitle(GetCaptionText());
    try {
        OpenLogFile();
    } catch (const std::exception& e) {
        ReportLogUnavailable(ExceptionMessage(e));
    }
    tray_ = new TTrayIcon(Act_Show, Act_Conf, ActEnd, this);
    tray_->ReadAlertBand(TIniFileData::SettingsFileName());
    connect(tray_, &TTrayIcon::ShowRequested, Act_Show, &QAction::trigger);
}

// The log that failed to open cannot carry its own failure: standard error
// and the status strip do.
void TFormMain::ReportLogUnavailable(const QString& message) {
    std::fprintf(stderr, "Sultrix: the day's log cannot be opened: %s\n", message.toLocal8Bit().constData());
    std::fflush(stderr);
    StatusLog->setText(QStringLiteral("ログを書けません"));
    StatusLog->setToolTip(message);
    StatusLog->show();
}

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The first show is the window's activation; closing one of the program's
    // modal windows is none. Queued, so that the window is on screen first.
    if (!activated_) {
        activated_ = true;
        QTimer::singleShot(0, this, [this] {
            if (!closed_)
                Guarded([this] { FormActivate(); });
        });
    }
}

void TFormMain::FormActivate() {
    setWindowTitle(GetCaptionText());
    Act_GetURLDataExecute(this);
    if (!Timer1->isActive())
        Timer1->start();
}

void TFormMain::Timer1Timer() {
    Act_GetURLDataExecute(this);
}

void TFormMain::ActEndExecute() {
    if (ShowMessageBox(this, QMessageBox::Warning, QStringLiteral("警告"), QStringLiteral("終了しますか？"),
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        close();
}

void TFormMain::Act_ConfExecute() {
    if (!DlgSelectPoint || !iniFileData_)
        return;
    const int result = DlgSelectPoint->exec();
    // The window closed meanwhile: the dialog ended as Cancel, the settings are gone.
    if (closed_ || !iniFileData_)
        return;
    // A negative PointNo means no point was chosen: that counts as Cancel.
    if (result == QDialog::Accepted && iniFileData_->PointNo >= 0) {
        iniFileData_->Write();
        // The new point still shows for this run; the user must know it will not come back.
        if (!iniFileData_->WriteFailure.isEmpty())
            ShowMessageBox(
                this, QMessageBox::Warning, QStringLiteral("警告"),
                QStringLiteral("選択した地点を保存できませんでした。次回の起動では元の地点に戻ります。\n\n") +
                    iniFileData_->WriteFailure,
                QMessageBox::Ok);
        // The answers for the previous point must never be painted over the new one.
        AbandonRefresh();
        Act_GetURLDataExecute(Act_Conf);
    } else {
        iniFileData_->Reset();
        iniFileData_->Read();
    }
}

void TFormMain::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TFormMain::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    // An open point dialog ends as Cancel; its caller then sees the window closed.
    if (DlgSelectPoint && DlgSelectPoint->isVisible())
        DlgSelectPoint->reject();
    // No refresh may touch the settings once they are released.
    Timer1->stop();
    AbandonRefresh();
    try {
        SaveWindowPlacement(this, QStringLiteral("TFormMain"));
    } catch (const std::exception& e) {
        // A placement that cannot be stored must not keep the program open.
        WriteErrorLog(GetEIP(), QStringLiteral("TFormMain.FormClose:") + ExceptionMessage(e));
    }
    iniFileData_.reset();
    WriteLog(GetEIP(), QStringLiteral("TFormMain.FormClose ") + ExecutablePath(), llEnd);
}

QString TFormMain::GetExePath() {
    return ExecutableFolder();
}

QString TFormMain::GetCaptionText() {
    return QStringLiteral("不快指数表示システム Ver.") +
           GetFileVersionValue(ExecutablePath(), QStringLiteral("FileVersion"));
}

void TFormMain::InitGrid() {
    StringGrid1->SetColCount(7);
    for (int col = 0; col < 7; ++col)
        for (int row = 0; row < StringGrid1->RowCount(); ++row)
            StringGrid1->SetCells(col, row, QString());
    const QStringList headings = {QStringLiteral("時刻"),
                                  QStringLiteral("気温"),
                                  QStringLiteral("湿度"),
                                  QStringLiteral("前日"),
                                  QStringLiteral("本日"),
                                  QString(),
                                  QString()};
    const QFontMetrics metrics(StringGrid1->font());
    for (int col = 0; col < 7; ++col) {
        StringGrid1->SetCells(col, 0, headings[col]);
        // Columns 2 to 6 take the width of column 1's heading, not their own.
        const QString measured = col == 0 ? headings[0] : StringGrid1->Cells(1, 0);
        StringGrid1->SetColWidths(col, metrics.horizontalAdvance(measured) + 2);
    }
}

void TFormMain::Act_GetURLDataExecute(QObject*) {
    // A tick while the answers are still on their way starts nothing.
    if (refreshing_)
        return;
    WriteLog(GetEIP(), kRefresh, llProcStart);
    refreshing_ = true;
    // The busy cursor, not the wait cursor: the window stays usable meanwhile.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    try {
        if (!iniFileData_)
            throw Exception(QStringLiteral("The settings are released"));
        // The header names the point the answers are for, whatever changes meanwhile.
        refreshPointName_ = iniFileData_->PointName;
        if (iniFileData_->ObservationSource() == TObservationSource::Amedas)
            StartAmedasRefresh();
        else
            StartPagesRefresh();
    } catch (const std::exception& e) {
        WriteErrorLog(GetEIP(), kRefresh + u':' + ExceptionMessage(e));
        RefreshFailed(QStringLiteral("更新できませんでした"), ExceptionMessage(e));
        AbandonRefresh();
    }
}

void TFormMain::SetHeader(const QDate& date) {
    SetLabelText(Panel1, QStringLiteral("%1/%2/%3 ").arg(date.year()).arg(date.month()).arg(date.day()) +
                             refreshPointName_ + QStringLiteral(" 不快指数"));
}

void TFormMain::StartPagesRefresh() {
    todayAnswer_ = http_->Get(iniFileData_->GetTodayURL());
    yesterdayAnswer_ = http_->Get(iniFileData_->GetYesterdayURL());
    for (HttpReply* answer : {todayAnswer_.get(), yesterdayAnswer_.get()})
        connect(answer, &HttpReply::Finished, this, [this] { Guarded([this] { OnRefreshAnswered(); }); });
}

void TFormMain::StartAmedasRefresh() {
    const QString station = iniFileData_->StationCode();
    amedas_->Start(iniFileData_->AmedasBase, station);
}

void TFormMain::OnRefreshAnswered() {
    if (!todayAnswer_ || !todayAnswer_->IsFinished() || !yesterdayAnswer_->IsFinished())
        return;
    TDisComfs today;
    TDisComfs yesterday;
    ScopeGuard end([this] { AbandonRefresh(); });
    // A failed download is the reason to show, rather than the empty list it leaves.
    const auto reason = [](const HttpReply& answer) {
        return answer.Ok() ? QStringLiteral("The page holds no observation table") : answer.Error();
    };
    try {
        today.ReadAnswer(*todayAnswer_);
        today.GetValue();
        yesterday.ReadAnswer(*yesterdayAnswer_);
        yesterday.GetValue();
        if (today.Count() == 0)
            throw Exception(QStringLiteral("Today's page: ") + reason(*todayAnswer_));
        const bool yesterdayRead = yesterday.Count() > 0;
        ShowDays(QDate::currentDate(), today, yesterdayRead ? &yesterday : nullptr);
        if (tray_)
            tray_->Refreshed(refreshPointName_, today, yesterdayRead ? &yesterday : nullptr, QString());
        if (!yesterdayRead) {
            const QString message = QStringLiteral("Yesterday's page: ") + reason(*yesterdayAnswer_);
            WriteErrorLog(GetEIP(), kRefresh + u':' + message);
            RefreshFailed(QStringLiteral("前日のデータを取得できませんでした"), message);
            return;
        }
    } catch (const std::exception& e) {
        WriteErrorLog(GetEIP(), kRefresh + u':' + ExceptionMessage(e));
        RefreshFailed(QStringLiteral("更新できませんでした"), ExceptionMessage(e));
        return;
    }
    RefreshSucceeded(QString());
}

void TFormMain::OnAmedasAnswered() {
    if (!refreshing_)
        return;
    ScopeGuard end([this] { AbandonRefresh(); });
    try {
        if (amedas_->Failed())
            throw Exception(amedas_->Error());
        // An unmoved latest time: the grid already shows it.
        if (amedas_->Unchanged()) {
            SetHeader(amedas_->Today());
        } else {
            TDisComfs today;
            TDisComfs yesterday;
            amedas_->FillDays(today, yesterday);
            ShowDays(amedas_->Today(), today, &yesterday);
            if (tray_)
                tray_->Refreshed(refreshPointName_, today, &yesterday,
                                 amedas_->LatestTime().toString(QStringLiteral("HH:mm")));
        }
    } catch (const std::exception& e) {
        WriteErrorLog(GetEIP(), kRefresh + u':' + ExceptionMessage(e));
        RefreshFailed(QStringLiteral("更新できませんでした"), ExceptionMessage(e));
        return;
    }
    RefreshSucceeded(kAgencyCredit + QStringLiteral("　") + amedas_->LatestTime().toString(QStringLiteral("HH:mm")) +
                     QStringLiteral("現在"));
}

void TFormMain::RefreshSucceeded(const QString& source) {
    lastSuccess_ = QDateTime::currentDateTime();
    SetLabelText(StatusSource, source);
    SetLabelText(StatusFailure, QString());
    StatusFailure->setToolTip(QString());
}

// The failure is shown beside what the grid still holds; the log has it too.
void TFormMain::RefreshFailed(const QString& what, const QString& message) {
    if (tray_)
        tray_->RefreshFailed();
    QString since = QStringLiteral("まだ一度も取得できていません");
    if (lastSuccess_.isValid())
        since = QStringLiteral("最終更新 ") + lastSuccess_.toString(lastSuccess_.date() == QDate::currentDate()
                                                                        ? QStringLiteral("H:mm")
                                                                        : QStringLiteral("M/d H:mm"));
    SetLabelText(StatusFailure, QStringLiteral("%1（%2）").arg(what, since));
    StatusFailure->setToolTip(message);
}

// Every text is made before any cell changes, so a failure leaves the grid
// and the header as they were, and a shown row is never half old, half new.
void TFormMain::ShowDays(const QDate& day, const TDisComfs& today, const TDisComfs* yesterday) {
    StringGrid& grid = *StringGrid1;
    const int lastCol = grid.ColCount() - 1;
    const int rows = grid.RowCount() - 1;
    // Without yesterday's data, 前日 keeps what it shows for the same day.
    const bool keepYesterday = !yesterday && yesterdayShown_ == day.addDays(-1);
    std::vector<QStringList> texts;
    texts.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        const TDisComf* hour = i < today.Count() ? today.Items(i) : nullptr;
        const TDisComf* before = yesterday && i < yesterday->Count() ? yesterday->Items(i) : nullptr;
        QStringList row(lastCol + 1);
        if (hour)
            row = {hour->GetHourText(),  hour->GetTemperatureText(), hour->GetHumidityText(), QString(),
                   hour->GetIndexText(), hour->GetColorText(),       hour->GetFeeling()};
        row[3] = keepYesterday ? grid.Cells(3, i + 1) : before ? before->GetIndexText() : QString();
        texts.push_back(row);
    }

    for (int i = 0; i < rows; ++i) {
        for (int col = 0; col <= lastCol; ++col)
            grid.SetCells(col, i + 1, texts[size_t(i)][col]);
        const int width = TextWidth(texts[size_t(i)][lastCol]);
        if (width > grid.ColWidths(lastCol))
            grid.SetColWidths(lastCol, width + 4);
    }
    yesterdayShown_ = yesterday || keepYesterday ? day.addDays(-1) : QDate();
    SetHeader(day);

    // The last observed row: the one before the first empty colour cell.
    int last = rows;
    for (int row = 1; row <= rows; ++row)
        if (grid.Cells(5, row).isEmpty()) {
            last = row - 1;
            break;
        }
    grid.SetColWidths(lastCol - 1, 500);
    const int visible = grid.VisibleRowCount();
    if (visible < last)
        grid.SetTopRow(last - visible);
}

void TFormMain::AbandonRefresh() {
    if (!refreshing_)
        return;
    amedas_->Abandon();
    ReleaseReply(todayAnswer_, this);
    ReleaseReply(yesterdayAnswer_, this);
    refreshing_ = false;
    QApplication::restoreOverrideCursor();
    WriteLog(GetEIP(), kRefresh, llProcEnd);
    emit RefreshFinished();
}

int TFormMain::TextWidth(const QString& text) {
    // Only eight feeling words ever come here: shaping each once is enough.
    if (textWidthFont_ != StringGrid1->font()) {
        textWidthFont_ = StringGrid1->font();
        textWidths_.clear();
    }
    auto known = textWidths_.constFind(text);
    if (known == textWidths_.cend())
        known = textWidths_.insert(text, QFontMetrics(textWidthFont_).horizontalAdvance(text));
    return *known;
}

void TFormMain::StringGrid1DrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect, bool fixed) {
    const StringGrid& grid = *StringGrid1;
    canvas.fillRect(Rect, grid.palette().color(fixed ? QPalette::Button : QPalette::Base));
    // 2 pixels in from the top and the right; left and bottom stay.
    const QRect textRect = Rect.adjusted(0, 2, -2, 0);
    const QString text = grid.Cells(ACol, ARow);
    DrawCellText(canvas, textRect, text, fixed);
    if (fixed)
        return;

    const auto fillWithText = [&](quint32 fill) {
        canvas.fillRect(textRect, ColorOf(fill));
        const QPen pen = canvas.pen();
        canvas.setPen(ColorOf(ComplementOf(fill)));
        DrawCellText(canvas, textRect, text, false);
        canvas.setPen(pen);
    };
    if (ACol == 3 && !text.isEmpty()) {
        fillWithText(clSilver);
    } else if (ACol == 4 && !text.isEmpty()) {
        fillWithText(ColorFromText(grid.Cells(5, ARow)));
    } else if (ACol == 5 && !grid.Cells(4, ARow).isEmpty()) {
        canvas.fillRect(textRect, grid.palette().color(QPalette::Base));
        const int width = textRect.width();
        const int todayBar = BarLength(width, grid.Cells(4, ARow));
        if (todayBar > 0)
            canvas.fillRect(QRect(textRect.left(), textRect.top(), todayBar, textRect.height()),
                            ColorOf(ColorFromText(text)));
        const QString yesterdayIndex = grid.Cells(3, ARow);
        if (!yesterdayIndex.isEmpty()) {
            const int yesterdayBar = BarLength(width, yesterdayIndex);
            if (yesterdayBar > 0)
                canvas.fillRect(QRect(textRect.left(), textRect.top(), yesterdayBar, textRect.height() / 2),
                                ColorOf(clSilver));
        }
    }
}

void TFormMain::OpenLogFile() {
    const QString folder = DataFolder() + QStringLiteral("Log/");
    DayLog::Open(LogMain, folder);
    logDay_ = QDate::currentDate();
    WriteLog(GetEIP(), ExecutablePath(), llStart);
    WriteLog(GetEIP(), GetCaptionText(), llInfo);
    // The settings were read before the log was open.
    if (iniFileData_ && !iniFileData_->ReadFailure.isEmpty())
        WriteErrorLog(GetEIP(), QStringLiteral("TIniFileData.Read:") + iniFileData_->ReadFailure);
    DayLog::SweepOld(folder);
}

// The program runs for days: the first line of a new day goes into that
// day's file, and the old files are swept as at start.
void TFormMain::FollowTheDay() {
    if (!LogMain.Opened() || logDay_ == QDate::currentDate())
        return;
    logDay_ = QDate::currentDate();
    LogMain.Close();
    const QString folder = DataFolder() + QStringLiteral("Log/");
    try {
        DayLog::Open(LogMain, folder);
        DayLog::SweepOld(folder);
    } catch (const std::exception& e) {
        ReportLogUnavailable(ExceptionMessage(e));
    }
}

void TFormMain::WriteLog(quintptr location, const QString& text, TLogLevel level) {
    FollowTheDay();
    WriteTraceLine(LogMain, location, text, level);
}

void TFormMain::WriteErrorLog(quintptr location, const QString& text) {
    FollowTheDay();
    // The failure's description, then one line per database-engine error it carries.
    WriteTraceError(LogMain, location, text);
}

void TFormMain::WriteDBErrorLog(std::exception_ptr failure) {
    WriteDBErrorLines(LogMain, failure);
}
