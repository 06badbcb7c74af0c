#pragma once

#include "diagnostics/DayLog.h"
#include "observation/WbgtReadings.h"
#include "observation/WindowModel.h"

#include <QDateTime>
#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class StringGrid;
class TRefresh;
struct TDayReadings;
class TTrayIcon;
class TDisComfs;
class TIniFileData;

// The main window: the header panel, the 24-hour grid, the popup menu, the
// 60-second refresh. Its day's log is the program's trace sink.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // Components.
    QLabel* Panel1 = nullptr;
    StringGrid* StringGrid1 = nullptr;
    QAction* Act_GetURLData = nullptr;
    QAction* Act_Conf = nullptr;
    QAction* ActEnd = nullptr;
    // Brings the window to the front (the tray's 「表示」).
    QAction* Act_Show = nullptr;
    // 「今すぐ更新」 (F5): a refresh now, unless one is running.
    QAction* Act_Refresh = nullptr;
    // 「色の説明」: what the bands' colours and the bars mean.
    QAction* Act_Legend = nullptr;
    QTimer* Timer1 = nullptr;
    TDayLog DayLog;
    QMenu* PopupMenu1 = nullptr;
    // The status strip: where the data comes from and how fresh it is, and
    // whether the last refresh failed (its message in the tooltip).
    QLabel* StatusSource = nullptr;
    QLabel* StatusFailure = nullptr;
    // Shown only when the day's log could not be opened.
    QLabel* StatusLog = nullptr;
    // Shown only when the settings or placement file could not be read.
    QLabel* StatusSettings = nullptr;
    // The heat-stress index's line under the grid: the highest forecasts and
    // alerts, when it is published, or which of its files failed.
    QLabel* StatusWbgt = nullptr;

    TIniFileData* IniFileData() const { return iniFileData_.get(); }
    TTrayIcon* TrayIcon() const { return tray_; }
    // True from a refresh's start line to its end line.
    bool RefreshRunning() const;
    // The refresh whose answers the window shows.
    TRefresh* Refresh() const { return refresh_; }

    // Event handlers.
    void FormCreate();
    void FormActivate();
    void FormClose();
    void Timer1Timer();
    void ActEndExecute();
    void Act_ConfExecute();
    void Act_GetURLDataExecute(QObject* sender);
    void StringGrid1DrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect, bool fixed);

    // The eight bands with their index ranges, colours and feeling words, and
    // what the bars mean, as rich text.
    static QString LegendText();
    // Where the grid scrolls after a refresh that changed it, so that the
    // latest hour with today's index is the bottom fully visible row; the top
    // row as it is when that row is already fully visible or there is none.
    static int TopRowShowing(int latestRow, int topRow, int visibleRows);

    static QString GetCaptionText();
    void InitGrid();

    // Opens the day's log with the start lines and sweeps old logs.
    void OpenLogFile();

signals:
    // A refresh has written its end line.
    void RefreshFinished();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateComponents();
    void ReportLogUnavailable(const QString& message);
    void SetHeader(const QDate& date);
    void ShowHeader();
    void OnAnswered(const TDayReadings& readings);
    // notice: what is missing at the source though the refresh succeeded, with
    // its detail for the tooltip.
    void RefreshSucceeded(const QString& source, const QString& notice = QString(),
                          const QString& noticeDetail = QString());
    // what: the short text for the status strip; message: the technical detail.
    void RefreshFailed(const QString& what, const QString& message);
    void ShowStatusNotice(const QString& text, const QString& toolTip);
    QString HourToolTip(int row) const;
    void UpdateStatusInk();
    // Shows a day's hours and, when read, yesterday's indexes, all at once.
    void ShowDays(const QDate& day, const TDisComfs& today, const TDisComfs* yesterday);
    // Shows the heat-stress index column and its status line.
    void ShowWbgt(const TWbgtReadings& wbgt);
    void ShowWbgtStatus(const TWbgtReadings& wbgt);
    void FitBarColumn();
    void ShowGridTexts();
    // Scrolls the latest hour with today's index into view, as the bottom row.
    void ShowLatestRow();
    // The width of a text in the grid's font, in pixels.
    int TextWidth(const QString& text);

    std::unique_ptr<TIniFileData> iniFileData_;
    TRefresh* refresh_ = nullptr;
    TTrayIcon* tray_ = nullptr;
    // What the grid shows; painting reads its rows.
    TDayGrid grid_;
    QDateTime lastSuccess_;
    QString refreshPointName_;
    // The header in full; the panel may show it shortened.
    QString header_;
    bool wbgtWarn_ = false;
    // The bar column follows the grid's width once the days are shown.
    bool barFitted_ = false;
    bool activated_ = false;
    bool closed_ = false;
    QFont textWidthFont_;
    QHash<QString, int> textWidths_;
};

// The program's main window, from the moment its construction begins.
extern TFormMain* FormMain;
