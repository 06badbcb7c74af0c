#pragma once

#include "core/WatchModel.h"
#include "core/WindowModel.h"

#include <QFont>
#include <QHash>
#include <QMainWindow>
#include <array>
#include <functional>

class Announcer;
class QAction;
class QLabel;
class QMenu;
class StringGrid;

// The main window: the header panel, the 24-hour grid, the status strip and
// the popup menu. It paints what the window model says, whole; the core runs
// the refreshes and the program object answers its actions.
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
    // 「設定…」 (Ctrl+,): the settings window.
    QAction* Act_Settings = nullptr;
    // The week view of the shown place (Ctrl+G).
    QAction* Act_Week = nullptr;
    // 「使い方」 (F1) and 「バージョン情報」.
    QAction* Act_Help = nullptr;
    QAction* Act_About = nullptr;
    // 「状態の説明」 (Ctrl+I): every line of the window with its explanation,
    // which the mouse finds in their tooltips.
    QAction* Act_Details = nullptr;
    // Asked at each close by the window system: true hides the window to
    // the tray instead of ending the program. 終了 always ends it.
    std::function<bool()> KeepsRunningOnClose;
    QMenu* PopupMenu1 = nullptr;
    // The watched places and home, as in the tray's menu; hidden without any.
    QMenu* PlacesMenu = nullptr;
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
    // In season, under the header: an area's alert and the latest heat-stress
    // level, on the alert's or the level's colour.
    QLabel* StatusDanger = nullptr;
    // Reads out news to assistive technology: an alert, a rise in danger.
    Announcer* Announcement = nullptr;

    // Event handlers.
    void FormCreate();
    void FormActivate();
    void FormClose();
    void ActEndExecute();
    // Ends the program without a question, also from the tray.
    void Quit();
    void StringGrid1DrawCell(QPainter& canvas, int ACol, int ARow, const QRect& Rect, bool fixed);

    // Paints the model's content; scrollToLatest after a refresh that changed
    // the days. The model outlives the window.
    void Show(const TWindowModel& model, bool scrollToLatest);
    // Why the settings or placement could not be used; empty: all is well.
    void ShowSettingsLine(const TStatusLine& line);
    // News said to assistive technology as well as in a notification.
    void Announce(const QString& text);
    // The places the menu offers to show.
    void ShowPlaces(const QList<TWatchEntry>& places);
    // The day's log could not be opened: the strip says so.
    void ShowLogUnavailable(const QString& message);
    // Why the stored placement could not be used, after FormCreate; empty: it was used.
    const QString& PlacementFailure() const { return placementFailure_; }

    // The eight bands with their index ranges, colours and feeling words, and
    // what the bars mean, as rich text.
    static QString LegendText();
    static QString GetCaptionText();
    void InitGrid();

signals:
    // The window's first activation, once it is on screen.
    void Activated();
    // The window is closing: no refresh may start or land from now on.
    void Closing();
    // The window has closed and stored its placement.
    void Closed();
    // Closed by the window system, the window went to the tray.
    void HiddenToTray();
    // A place was chosen in the menu.
    void PlaceChosen(const QString& station);

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateComponents();
    void CreateGrid();
    void CreateStatusStrip();
    void CreateActions();
    // The layout's growth over the designed 11-pixel font (1 at or below it).
    double FontScale() const;
    int HeightForHours(int hours) const;
    void FitToFont();
    void ShowHeader();
    bool ShowGridTexts();
    void ShowHourDetails(int row);
    void ShowStatusDetails();
    void ShowWbgtLine(const TStatusLine& line);
    void ShowDanger(const TDangerLine& danger);
    void FitSourceLine();
    void FitWbgtLine();
    void ShowWbgtColumn(bool shown);
    void ShowStatusLine(QLabel* label, const TStatusLine& line);
    void ShowLatestRow();
    void FitColumns();
    void UpdateStatusInk();
    // The width of a text in the grid's font, in pixels.
    int TextWidth(const QString& text);

    // What the window shows; set by the first Show.
    // What is painted: a copy of the last model shown, whole.
    TWindowModel shown_;
    const TWindowModel* model_ = nullptr;
    QString placementFailure_;
    TDangerLine dangerShown_;
    // The heat-stress line in full; the label may show it shortened.
    TStatusLine wbgtLine_;
    int dangerRoom_ = -1;
    // The header as last fitted, and the room it was fitted to.
    QString headerShown_;
    int headerRoom_ = -1;
    bool wbgtWarn_ = false;
    bool activated_ = false;
    bool closed_ = false;
    bool quitting_ = false;
    QFont textWidthFont_;
    QHash<QString, int> textWidths_;
    // Each column's width for its texts, which FitColumns narrows where the
    // grid is short of room.
    std::array<int, colCount> naturalWidths_{};
    // Out of season the heat-stress column leaves the grid.
    bool wbgtColumnShown_ = true;
    QList<TWatchEntry> shownPlaces_;
};
