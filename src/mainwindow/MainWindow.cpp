#include "mainwindow/MainWindow.h"

#include "diagnostics/TraceSink.h"
#include "mainwindow/FileVersion.h"
#include "mainwindow/HelpText.h"
#include "mainwindow/WindowPlacement.h"
#include "observation/HourIndex.h"
#include "platform/AppPaths.h"
#include "platform/Exception.h"
#include "platform/JstClock.h"
#include "widgets/Announcer.h"
#include "widgets/Application.h"
#include "widgets/BgrColor.h"
#include "widgets/MessageBox.h"
#include "widgets/PlainToolTip.h"
#include "widgets/StringGrid.h"
#include "widgets/StringGridAccessible.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr quint32 clSilver = 0x00C0C0C0;
// w × index / 100 to the nearest integer, halves to even.
int BarLength(int width, float index) {
    return int(std::nearbyint(double(width) * double(index) / 100.0));
}

// A text wider than its cell (a narrowed column) ends in "…". It is measured
// whole first: a column as wide as its text would be cut by the rounding of
// the elided width.
void DrawCellText(QPainter& canvas, const QRect& textRect, const QString& text, bool fixed) {
    const QFontMetrics metrics = canvas.fontMetrics();
    const bool fits = metrics.horizontalAdvance(text) <= textRect.width();
    canvas.drawText(textRect, Qt::TextSingleLine | Qt::AlignBottom | (fixed ? Qt::AlignHCenter : Qt::AlignRight),
                    fits ? text : metrics.elidedText(text, Qt::ElideRight, textRect.width()));
}

// The grid's columns, in the language installed.
QStringList Headings() {
    return {TFormMain::tr("時刻"),
            TFormMain::tr("気温"),
            TFormMain::tr("湿度"),
            TFormMain::tr("前日"),
            TFormMain::tr("本日"),
            TFormMain::tr("暑さ指数"),
            TFormMain::tr("不快指数（銀：前日）"),
            TFormMain::tr("体感")};
}
constexpr int kDesignedFontPixels = 11;
// The first size leaves the bars this much at least; they take what the other
// columns leave.
constexpr int kNarrowestBar = 100;
// Short of room, the bars give way first, down to this stub.
constexpr int kLeastBar = 24;
// The banner's text beside the window's, for an alert and a special alert.
constexpr double kBannerScale = 1.18;
constexpr double kStrongBannerScale = 1.35;
// The first window shows this many hours where the screen has room (it is
// made a row taller: the lines under the grid take more than their fonts).
constexpr int kFirstShownHours = 12;
// QLabel lays out and repaints on every setText, also of the text it shows:
// a refresh that changes nothing must cost no repaint.
void SetLabelText(QLabel* label, const QString& text) {
    if (label->text() != text)
        label->setText(text);
}

// The whole text where it fits in room pixels (or before the label has a
// size); otherwise cut where mode says.
QString FittedText(const QFontMetrics& metrics, const QString& text, int room, Qt::TextElideMode mode) {
    return room == 0 || metrics.horizontalAdvance(text) <= room ? text : metrics.elidedText(text, mode, room);
}

// The text where it fits; otherwise its parts on as few lines as hold them,
// so that the last part (an alert's area, a time) is not the one cut. A part
// wider than the room alone is cut at its end.
QString WrappedText(const QFontMetrics& metrics, const QString& text, const QStringList& parts, int room) {
    if (room == 0 || metrics.horizontalAdvance(text) <= room || parts.size() < 2)
        return FittedText(metrics, text, room, Qt::ElideRight);
    QStringList lines;
    for (const QString& part : parts) {
        const QString longer = lines.isEmpty() ? QString() : JoinedParts({lines.last(), part});
        if (!longer.isEmpty() && metrics.horizontalAdvance(longer) <= room)
            lines.last() = longer;
        else
            lines.append(part);
    }
    for (QString& line : lines)
        line = FittedText(metrics, line, room, Qt::ElideRight);
    return lines.join(u'\n');
}

// Plain text, its lines kept, in a text window's rich text.
QString HtmlLines(const QString& text) {
    return text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

// An action with its name, by which tests and tools find it.
QAction* NamedAction(const QString& text, const QString& name, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setObjectName(name);
    return action;
}

} // namespace

TFormMain::TFormMain(QWidget* parent) : QMainWindow(parent) {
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

TFormMain::~TFormMain() = default;

void TFormMain::CreateComponents() {
    // The window keeps the desktop's font and size; its layout was designed
    // for 11 pixels and grows with a larger font.
    setBackgroundRole(QPalette::Button);

    CreateGrid();
    CreateStatusStrip();
    CreateActions();
    FitToFont();

    // The initial client area is 733 × 292 at the designed font, larger with
    // the font, and always wide enough for every column. Where it goes is the
    // window system's to choose (at 0, 0 the title bar would be off the
    // screen), and the placement fits it to a smaller screen.
    const double scale = FontScale();
    int columns = StringGrid1->frameWidth() * 2 + StringGrid1->verticalScrollBar()->sizeHint().width();
    for (int col = 0; col < colCount; ++col)
        columns += (col == colBar ? kNarrowestBar : naturalWidths_[size_t(col)]) + StringGrid::GridLineWidth;
    resize(std::max(int(733 * scale), columns), std::max(int(292 * scale), HeightForHours(kFirstShownHours + 1)));
}

// The window's height that shows the heading and this many hours, with the
// summer's banner and heat-stress line shown too.
int TFormMain::HeightForHours(int hours) const {
    const QFontMetrics metrics(font());
    const int grid =
        2 * StringGrid1->frameWidth() + (1 + hours) * (StringGrid1->DefaultRowHeight() + StringGrid::GridLineWidth);
    // The banner's bold text at its largest, for a 熱中症特別警戒アラート.
    QFont banner = font();
    banner.setBold(true);
    banner.setPointSizeF(QFontInfo(banner).pointSizeF() * kStrongBannerScale);
    const QMargins bannerMargins = StatusDanger->contentsMargins();
    const QMargins lineMargins = StatusWbgt->contentsMargins();
    return Panel1->height() + QFontMetrics(banner).height() + bannerMargins.top() + bannerMargins.bottom() + grid +
           metrics.height() + lineMargins.top() + lineMargins.bottom() + statusBar()->sizeHint().height();
}

double TFormMain::FontScale() const {
    return std::max(1.0, QFontInfo(font()).pixelSize() / double(kDesignedFontPixels));
}

// The header's and the rows' heights and the columns' widths for the font.
void TFormMain::FitToFont() {
    const double scale = FontScale();
    const QFontMetrics metrics(font());
    Panel1->setFixedHeight(std::max(int(33 * scale), metrics.height() + 12));
    StringGrid1->SetDefaultRowHeight(std::max(int(24 * scale), metrics.height() + 6));
    const int number = metrics.horizontalAdvance(QStringLiteral("-88.8"));
    for (int col = 0; col < colCount; ++col) {
        // The columns of numbers take the width of their heading or of the
        // widest number, whichever is wider (in English the headings are);
        // 暑さ指数 its heading's, which also holds a marked forecast.
        const int width = metrics.horizontalAdvance(Headings()[col]) + 2;
        naturalWidths_[size_t(col)] = col == colHour || col == colWbgt || col == colBar || col == colFeeling
                                          ? width
                                          : std::max(width, number + 4);
    }
    FitColumns();
    if (model_)
        Show(*model_, false);
}

// The header, the grid and the heat-stress line under it.
void TFormMain::CreateGrid() {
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

    StatusDanger = new QLabel(central);
    StatusDanger->setObjectName(QStringLiteral("StatusDanger"));
    StatusDanger->setAlignment(Qt::AlignCenter);
    StatusDanger->setContentsMargins(6, 3, 6, 3);
    StatusDanger->setAutoFillBackground(true);
    StatusDanger->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    StatusDanger->hide();
    layout->addWidget(StatusDanger);

    StringGrid1 = new StringGrid(central);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->SetColCount(colCount);
    StringGrid1->SetRowCount(25);
    StringGrid1->SetDefaultColWidth(26);
    StringGrid1->OnDrawCell = [this](QPainter& canvas, int col, int row, const QRect& rect, bool fixed) {
        StringGrid1DrawCell(canvas, col, row, rect, fixed);
    };
    layout->addWidget(StringGrid1, 1);
    StringGrid1->viewport()->installEventFilter(this);
    StatusWbgt = new QLabel(central);
    StatusWbgt->setObjectName(QStringLiteral("StatusWbgt"));
    StatusWbgt->setContentsMargins(4, 1, 4, 1);
    StatusWbgt->hide();
    layout->addWidget(StatusWbgt);
    Announcement = new Announcer(central);
    Announcement->setObjectName(QStringLiteral("Announcement"));
    layout->addWidget(Announcement);
    setCentralWidget(central);
    Panel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    Panel1->installEventFilter(this);
    StatusWbgt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    StringGrid1->OnToolTip = [this](int, int row) {
        if (row == 0)
            return LegendText();
        return model_ ? model_->Grid().HourToolTip(row, JstNow()) : QString();
    };
    StringGrid1->setAccessibleName(TFormMain::tr("不快指数の表"));
    StringGrid1->OnSpokenText = [this](int col, int row) {
        return model_ && row > 0 ? model_->Grid().SpokenCell(col, row) : QString();
    };
    connect(StringGrid1, &StringGrid::CellActivated, this, [this](int, int row) { ShowHourDetails(row); });
}

// An hour's details, which the mouse finds in the row's tooltip, by the keyboard.
void TFormMain::ShowHourDetails(int row) {
    const QString details = model_ ? model_->Grid().HourToolTip(row, JstNow()) : QString();
    if (!details.isEmpty())
        ShowTextWindow(this, TFormMain::tr("%1時の詳細").arg(row), HtmlLines(details));
}

// Every line the window shows, with what its tooltip explains.
void TFormMain::ShowStatusDetails() {
    QStringList parts;
    for (QLabel* label : {Panel1, StatusDanger, StatusWbgt, StatusSource, StatusFailure, StatusLog, StatusSettings}) {
        if (label->isHidden() || label->text().isEmpty())
            continue;
        QString part = QStringLiteral("<p><b>%1</b>").arg(label->text().toHtmlEscaped());
        const QString explained = label->accessibleDescription();
        if (!explained.isEmpty() && explained != label->text())
            part += QStringLiteral("<br>") + HtmlLines(explained);
        parts.append(part + QStringLiteral("</p>"));
    }
    ShowTextWindow(this, TFormMain::tr("状態の説明"), parts.join(QString()));
}

void TFormMain::CreateStatusStrip() {
    StatusSource = new QLabel(this);
    StatusSource->setObjectName(QStringLiteral("StatusSource"));
    // It takes the room the strip leaves and fits its text to it.
    StatusSource->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    StatusSource->installEventFilter(this);
    StatusFailure = new QLabel(this);
    StatusFailure->setObjectName(QStringLiteral("StatusFailure"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(StatusSource, 1);
    statusBar()->addPermanentWidget(StatusFailure);
    StatusLog = new QLabel(this);
    StatusLog->setObjectName(QStringLiteral("StatusLog"));
    StatusLog->hide();
    statusBar()->addPermanentWidget(StatusLog);
    StatusSettings = new QLabel(this);
    StatusSettings->setObjectName(QStringLiteral("StatusSettings"));
    StatusSettings->hide();
    statusBar()->addPermanentWidget(StatusSettings);
    // Texts from files and servers are shown as they are, never as markup;
    // a long one is cut, and never widens the window.
    for (QLabel* label : {Panel1, StatusSource, StatusFailure, StatusLog, StatusSettings, StatusWbgt, StatusDanger})
        label->setTextFormat(Qt::PlainText);
    UpdateStatusInk();
}

// The commands, their shortcuts and the popup menu.
void TFormMain::CreateActions() {
    Act_GetURLData = NamedAction(TFormMain::tr("URLからデーター取込"), QStringLiteral("Act_GetURLData"), this);
    Act_Conf = NamedAction(TFormMain::tr("ポイント設定(&P)"), QStringLiteral("Act_Conf"), this);
    ActEnd = NamedAction(TFormMain::tr("終了(&X)"), QStringLiteral("ActEnd"), this);
    ActEnd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    Act_Conf->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    Act_Refresh = NamedAction(TFormMain::tr("今すぐ更新(&R)"), QStringLiteral("Act_Refresh"), this);
    Act_Refresh->setShortcut(QKeySequence(Qt::Key_F5));
    Act_Legend = NamedAction(TFormMain::tr("色の説明(&L)"), QStringLiteral("Act_Legend"), this);
    Act_Settings = NamedAction(TFormMain::tr("設定(&T)…"), QStringLiteral("Act_Settings"), this);
    Act_Settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    Act_Week = NamedAction(TFormMain::tr("一週間の推移(&G)"), QStringLiteral("Act_Week"), this);
    Act_Week->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    Act_Help = NamedAction(TFormMain::tr("使い方(&H)"), QStringLiteral("Act_Help"), this);
    Act_Help->setShortcut(QKeySequence(Qt::Key_F1));
    Act_About = NamedAction(TFormMain::tr("バージョン情報(&A)"), QStringLiteral("Act_About"), this);
    Act_Details = NamedAction(TFormMain::tr("状態の説明(&I)"), QStringLiteral("Act_Details"), this);
    Act_Details->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // Window-wide shortcuts, whichever child has the focus.
    addActions({Act_Refresh, Act_Conf, Act_Settings, Act_Week, Act_Help, Act_Details, ActEnd});
    connect(Act_Details, &QAction::triggered, this, [this] { ShowStatusDetails(); });
    connect(ActEnd, &QAction::triggered, this, [this] { Guarded([this] { ActEndExecute(); }); });
    connect(Act_Refresh, &QAction::triggered, Act_GetURLData, &QAction::trigger);
    connect(Act_Legend, &QAction::triggered, this,
            [this] { ShowTextWindow(this, TFormMain::tr("色の説明"), LegendText()); });
    connect(Act_Help, &QAction::triggered, this, [this] { ShowTextWindow(this, TFormMain::tr("使い方"), HelpText()); });
    connect(Act_About, &QAction::triggered, this, [this] {
        ShowTextWindow(this, TFormMain::tr("バージョン情報"),
                       AboutText(GetFileVersionValue(ExecutablePath(), QStringLiteral("FileVersion"))));
    });
    Act_Show = NamedAction(TFormMain::tr("表示(&S)"), QStringLiteral("Act_Show"), this);
    connect(Act_Show, &QAction::triggered, this, [this] {
        setWindowState(windowState() & ~Qt::WindowMinimized);
        show();
        raise();
        activateWindow();
    });

    PopupMenu1 = new QMenu(this);
    PlacesMenu = new QMenu(TFormMain::tr("見守る地点(&W)"), PopupMenu1);
    PlacesMenu->setObjectName(QStringLiteral("PlacesMenu"));
    PlacesMenu->menuAction()->setVisible(false);
    PopupMenu1->addMenu(PlacesMenu);
    PopupMenu1->addActions({Act_Refresh, Act_Week, Act_Conf, Act_Settings});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({Act_Details, Act_Legend, Act_Help, Act_About});
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(ActEnd);
    for (QWidget* target : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(StringGrid1)}) {
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(target, &QWidget::customContextMenuRequested, this,
                [this, target](const QPoint& at) { PopupMenu1->popup(target->mapToGlobal(at)); });
    }
}

void TFormMain::FormCreate() {
    InitGrid();
    try {
        RestoreWindowPlacement(this, QStringLiteral("TFormMain"));
    } catch (const std::exception& e) {
        // Then the window system places the window.
        placementFailure_ = ExceptionMessage(e);
    }
    setWindowTitle(GetCaptionText());
}

void TFormMain::Announce(const QString& text) {
    Announcement->Say(text);
}

void TFormMain::ShowPlaces(const QList<TWatchEntry>& places) {
    if (places == shownPlaces_)
        return;
    shownPlaces_ = places;
    PlacesMenu->clear();
    for (const TWatchEntry& place : places) {
        QAction* action = PlacesMenu->addAction(place.MenuText());
        action->setObjectName(QStringLiteral("Place_") + place.station);
        const QString station = place.station;
        connect(action, &QAction::triggered, this, [this, station] { emit PlaceChosen(station); });
    }
    PlacesMenu->menuAction()->setVisible(!places.isEmpty());
}

void TFormMain::ShowSettingsLine(const TStatusLine& line) {
    ShowStatusLine(StatusSettings, line);
    StatusSettings->setVisible(!line.text.isEmpty());
}

void TFormMain::ShowLogUnavailable(const QString& message) {
    StatusLog->setText(TFormMain::tr("ログを書けません"));
    StatusLog->setToolTip(PlainToolTip(message));
    StatusLog->show();
}

// The failure texts read on the window's own background, light or dark. The
// window paints its background in the button colour, so its labels draw with
// the button text role: the ink is set for both roles, or it never shows.
void TFormMain::UpdateStatusInk() {
    const bool dark = palette().color(backgroundRole()).lightnessF() < 0.5;
    const QColor ink = dark ? QColor(0xff, 0x9e, 0x9e) : QColor(0xb0, 0x00, 0x00);
    const auto inked = [&](QPalette colours) {
        colours.setColor(QPalette::WindowText, ink);
        colours.setColor(QPalette::ButtonText, ink);
        return colours;
    };
    for (QLabel* label : {StatusFailure, StatusLog, StatusSettings})
        label->setPalette(inked(label->palette()));
    // An alert or a failure of the heat-stress index reads as the failures do.
    StatusWbgt->setPalette(wbgtWarn_ ? inked(palette()) : palette());
}

void TFormMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && StatusFailure)
        UpdateStatusInk();
    // The desktop's font changed while the program runs.
    if (event->type() == QEvent::FontChange && StringGrid1)
        FitToFont();
}

void TFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Lines are fitted to the width only on screen (hidden, the window has
    // no final layout): any line shown meanwhile is fitted now, before the
    // grid is scrolled for its rows.
    if (model_) {
        ShowDanger(model_->Danger());
        FitWbgtLine();
        FitSourceLine();
        centralWidget()->layout()->activate();
    }
    // The first show is the window's activation; closing one of the program's
    // modal windows is none. Queued, so that the window is on screen first.
    if (!activated_) {
        activated_ = true;
        // The grid hides a scroll bar it no longer needs by a queued call:
        // taken now, the first paint is of the final layout, not followed by another.
        QCoreApplication::sendPostedEvents(StringGrid1, QEvent::MetaCall);
        // Days shown while the window was hidden were scrolled for a grid
        // not laid out yet: the first view brings the latest hour in anew.
        if (model_) {
            StringGrid1->SetTopRow(1);
            ShowLatestRow();
        }
        QTimer::singleShot(0, this, [this] {
            if (!closed_)
                Guarded([this] { FormActivate(); });
        });
    }
}

void TFormMain::FormActivate() {
    setWindowTitle(GetCaptionText());
    emit Activated();
}

void TFormMain::ActEndExecute() {
    if (ShowMessageBox(this, QMessageBox::Question, TFormMain::tr("不快指数表示システム"),
                       TFormMain::tr("終了しますか？"), QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    Quit();
}

void TFormMain::Quit() {
    quitting_ = true;
    close();
}

void TFormMain::closeEvent(QCloseEvent* event) {
    // The title bar's × keeps the program in the tray, where there is one.
    if (!quitting_ && !closed_ && KeepsRunningOnClose && KeepsRunningOnClose()) {
        event->ignore();
        hide();
        emit HiddenToTray();
        return;
    }
    FormClose();
    event->accept();
}

void TFormMain::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    emit Closing();
    try {
        SaveWindowPlacement(this, QStringLiteral("TFormMain"));
    } catch (const std::exception& e) {
        // A placement that cannot be stored must not keep the program open.
        WriteErrorLog(QStringLiteral("TFormMain.FormClose:") + ExceptionMessage(e));
    }
    emit Closed();
}

QString TFormMain::GetCaptionText() {
    return TFormMain::tr("不快指数表示システム Ver.") +
           GetFileVersionValue(ExecutablePath(), QStringLiteral("FileVersion"));
}

void TFormMain::InitGrid() {
    StringGrid1->SetColCount(colCount);
    for (int col = 0; col < colCount; ++col)
        for (int row = 0; row < StringGrid1->RowCount(); ++row)
            StringGrid1->SetCells(col, row, QString());
    for (int col = 0; col < colCount; ++col)
        StringGrid1->SetCells(col, 0, Headings()[col]);
    FitToFont();
    // Every row says its hour, observed or not.
    for (int row = 1; row < StringGrid1->RowCount(); ++row)
        StringGrid1->SetCells(0, row, QString::number(row));
}

void TFormMain::Show(const TWindowModel& model, bool scrollToLatest) {
    // The bars and colours have no text of their own: any change of a row's
    // values (another place, another day, a new hour) repaints the grid whole.
    const bool rowsChanged = !model_ || model.Grid().Rows() != shown_.Grid().Rows();
    // The window paints what it was given, as it was given.
    shown_ = model;
    model_ = &shown_;
    ShowHeader();
    if (ShowGridTexts())
        NotifyCellsChanged(StringGrid1);
    if (rowsChanged)
        StringGrid1->viewport()->update();
    FitColumns();
    FitSourceLine();
    ShowStatusLine(StatusFailure, model.Notice());
    ShowDanger(model.Danger());
    ShowWbgtColumn(model.WbgtColumnShown());
    ShowWbgtLine(model.WbgtLine());
    // A refresh that changes nothing leaves the user's scrolling alone.
    if (scrollToLatest) {
        ShowLatestRow();
        // The newest hour is where a screen reader starts.
        if (const int latest = model.LatestRow(0); latest > 0)
            StringGrid1->SetCurrentCell(StringGrid1->CurrentCol(), latest);
    }
    const QString sentence = model.LatestSentence();
    // The window's alone: a screen reader reads the window and then its focused
    // grid on return, and would say the sentence twice.
    if (accessibleDescription() != sentence)
        setAccessibleDescription(sentence);
}

void TFormMain::ShowStatusLine(QLabel* label, const TStatusLine& line) {
    SetLabelText(label, line.text);
    const QString toolTip = line.text.isEmpty() ? QString() : PlainToolTip(line.toolTip);
    if (label->toolTip() != toolTip) {
        label->setToolTip(toolTip);
        label->setAccessibleDescription(line.text.isEmpty() ? QString() : line.toolTip);
    }
}

// The whole header where it fits; otherwise its middle gives way.
void TFormMain::ShowHeader() {
    const QString header = model_ ? model_->Header() : QString();
    const int room = std::max(0, Panel1->contentsRect().width() - 8);
    // Measuring the header is the costliest step of a refresh that changed nothing.
    if (header == headerShown_ && room == headerRoom_)
        return;
    headerShown_ = header;
    headerRoom_ = room;
    const QString shown = FittedText(QFontMetrics(Panel1->font()), header, room, Qt::ElideMiddle);
    SetLabelText(Panel1, shown);
    Panel1->setToolTip(shown == header ? QString() : PlainToolTip(header));
}

bool TFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Panel1 && event->type() == QEvent::Resize && model_) {
        ShowHeader();
        ShowDanger(model_->Danger());
        FitWbgtLine();
    }
    if (watched == StatusSource && event->type() == QEvent::Resize)
        FitSourceLine();
    // The viewport's own size, which the grid's resize event precedes.
    if (watched == StringGrid1->viewport() && event->type() == QEvent::Resize) {
        FitColumns();
        // Smaller again, the window keeps the latest hour in view.
        ShowLatestRow();
    }
    return QMainWindow::eventFilter(watched, event);
}

// The grid's cells say what the model's rows say; the feeling column grows to
// fit. True when a cell changed.
bool TFormMain::ShowGridTexts() {
    StringGrid& grid = *StringGrid1;
    bool changed = false;
    const auto& rows = model_->Grid().Rows();
    for (int i = 0; i < int(rows.size()); ++i) {
        const QStringList& texts = rows[size_t(i)].texts;
        for (int col = 0; col < colCount; ++col)
            if (grid.Cells(col, i + 1) != texts[col]) {
                grid.SetCells(col, i + 1, texts[col]);
                changed = true;
            }
        const int width = TextWidth(texts[colFeeling]) + 4;
        if (width > naturalWidths_[colFeeling])
            naturalWidths_[colFeeling] = width;
    }
    return changed;
}

void TFormMain::ShowLatestRow() {
    if (!model_)
        return;
    StringGrid& grid = *StringGrid1;
    const int latest = model_->LatestRow(grid.VisibleRowCount());
    grid.SetTopRow(TWindowModel::TopRowShowing(latest, grid.TopRow(), grid.VisibleRowCount()));
}

// The columns as wide as their texts, and the bars take the room left, so
// that 体感 stays in view. Short of room, the bars give way first, down to a
// stub; then 体感 and the headings wider than their numbers narrow to what
// the numbers need (their words end in "…"); only then does the grid scroll.
void TFormMain::FitColumns() {
    StringGrid& grid = *StringGrid1;
    const QFontMetrics metrics(grid.font());
    const int number = metrics.horizontalAdvance(QStringLiteral("-88.8")) + 4;
    std::array<int, colCount> widths = naturalWidths_;
    if (!wbgtColumnShown_)
        widths[colWbgt] = 0;
    std::array<int, colCount> least = widths;
    for (const int col : {int(colTemperature), int(colHumidity), int(colYesterday), int(colToday)})
        least[size_t(col)] = std::min(widths[size_t(col)], number);
    if (widths[colWbgt] != 0)
        least[colWbgt] = std::min(widths[colWbgt], number + metrics.horizontalAdvance(TDayGrid::ForecastMark()) + 6);
    least[colFeeling] = std::min(widths[colFeeling], metrics.horizontalAdvance(QString(4, u'あ')));
    const int lines = colCount * StringGrid::GridLineWidth;
    int others = 0;
    for (int col = 0; col < colCount; ++col)
        if (col != colBar)
            others += widths[size_t(col)];
    const int left = grid.viewport()->width() - lines - others;
    widths[colBar] = std::max(left, kLeastBar);
    // Not even the stub fits: the other columns give what is missing.
    int missing = widths[colBar] - left;
    for (const int col :
         {int(colFeeling), int(colWbgt), int(colYesterday), int(colHumidity), int(colTemperature), int(colToday)}) {
        const int given = std::clamp(missing, 0, widths[size_t(col)] - least[size_t(col)]);
        widths[size_t(col)] -= given;
        missing -= given;
    }
    for (int col = 0; col < colCount; ++col)
        if (grid.ColWidths(col) != widths[size_t(col)])
            grid.SetColWidths(col, widths[size_t(col)]);
}

// The credits give way in their middle: the data's time at the end stays.
void TFormMain::FitSourceLine() {
    const QString source = model_ ? model_->Source() : QString();
    const int room = isVisible() ? StatusSource->contentsRect().width() : 0;
    const QString shown = FittedText(StatusSource->fontMetrics(), source, room, Qt::ElideMiddle);
    SetLabelText(StatusSource, shown);
    const QString toolTip = model_ ? model_->SourceToolTip() : QString();
    const QString wholeToolTip = shown == source ? toolTip : source + QStringLiteral("\n\n") + toolTip;
    if (StatusSource->toolTip() != wholeToolTip)
        StatusSource->setToolTip(wholeToolTip);
}

// The line where it fits; otherwise on more lines, its parts whole where
// they fit, and where one is cut the tooltip starts with the whole line.
void TFormMain::FitWbgtLine() {
    const int room = isVisible() ? std::max(0, Panel1->width() - 12) : 0;
    const QFontMetrics metrics(StatusWbgt->font());
    TStatusLine shown = wbgtLine_;
    shown.text = WrappedText(metrics, wbgtLine_.text, wbgtLine_.parts, room);
    if (shown.text.contains(QChar(0x2026)))
        shown.toolTip = wbgtLine_.text + QStringLiteral("\n\n") + wbgtLine_.toolTip;
    ShowStatusLine(StatusWbgt, shown);
}

// The danger in the level's or the alert's colour, in black or white ink,
// whichever reads on it; a special alert in bold and larger. Cut to the
// width, whole in the tooltip.
void TFormMain::ShowDanger(const TDangerLine& danger) {
    // As wide as the header, also while the banner is still hidden; fitted
    // only once the window is laid out on screen.
    const int room = isVisible() ? std::max(0, Panel1->width() - 16) : 0;
    if (danger.text == dangerShown_.text && danger.color == dangerShown_.color &&
        danger.strong == dangerShown_.strong && danger.toolTip == dangerShown_.toolTip && room == dangerRoom_)
        return;
    dangerShown_ = danger;
    dangerRoom_ = room;
    const bool hiddenBefore = StatusDanger->isHidden();
    if (danger.text.isEmpty()) {
        StatusDanger->hide();
    } else {
        const QColor fill = ColorOf(danger.color);
        QPalette colours = StatusDanger->palette();
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
            colours.setColor(role, fill);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
            colours.setColor(role, ReadableInkOn(fill));
        StatusDanger->setPalette(colours);
        QFont font = this->font();
        font.setBold(true);
        font.setPointSizeF(QFontInfo(font).pointSizeF() * (danger.strong ? kStrongBannerScale : kBannerScale));
        StatusDanger->setFont(font);
        SetLabelText(StatusDanger, WrappedText(QFontMetrics(font), danger.text, danger.parts, room));
        StatusDanger->setToolTip(PlainToolTip(danger.toolTip));
        StatusDanger->setAccessibleDescription(danger.toolTip);
        StatusDanger->show();
    }
    if (hiddenBefore != StatusDanger->isHidden()) {
        // The banner takes room from the grid at once: the latest hour stays in view.
        centralWidget()->layout()->activate();
        ShowLatestRow();
    }
}

// Out of season the heat-stress column leaves the grid; the bars take its room.
void TFormMain::ShowWbgtColumn(bool shown) {
    if (wbgtColumnShown_ == shown)
        return;
    wbgtColumnShown_ = shown;
    FitColumns();
}

// The heat-stress index's line under the grid: bold, and in the failures' ink,
// for an alert or a failure.
void TFormMain::ShowWbgtLine(const TStatusLine& line) {
    const bool warn = line.kind != TStatusLine::Kind::Information;
    if (warn != wbgtWarn_) {
        QFont font = StatusWbgt->font();
        font.setBold(warn);
        StatusWbgt->setFont(font);
        wbgtWarn_ = warn;
        UpdateStatusInk();
    }
    wbgtLine_ = line;
    FitWbgtLine();
    if (StatusWbgt->isHidden() == line.text.isEmpty())
        return;
    // The line takes room from the grid, at once: the latest hour stays in view.
    StatusWbgt->setVisible(!line.text.isEmpty());
    centralWidget()->layout()->activate();
    ShowLatestRow();
}

QString TFormMain::LegendText() {
    const auto table = [](const std::vector<TLegendRow>& legend) {
        QString rows;
        for (const TLegendRow& row : legend) {
            const QColor fill = ColorOf(row.color);
            // Paragraphs, not a table: a screen reader reads a table's cells with
            // the document's frame marks (U+FDD0) between them.
            rows += QStringLiteral("<p style=\"margin:2px 0\"><span style=\"background-color:%1; color:%2\">"
                                   "&nbsp;%3&nbsp;</span>&nbsp; %4&nbsp;&nbsp; %5</p>")
                        .arg(fill.name(), ReadableInkOn(fill).name(), row.range, row.words.toHtmlEscaped(),
                             row.advice.toHtmlEscaped());
        }
        return rows;
    };
    const QString rows = table(DiscomfortLegend());
    const QString levels = table(WbgtLegend());
    return TFormMain::tr("<p><b>不快指数の色と体感</b></p>%1"
                         "<p>本日の不快指数は色の帯で、前日の不快指数は銀色の帯（上半分）で示します。<br>"
                         "帯の長さは指数100で列の幅いっぱいです。</p>"
                         "<p><b>暑さ指数（WBGT）の段階</b></p>%2"
                         "<p>「予」の付いた値は予報です。暑さ指数は4月下旬から10月下旬まで提供されます。<br>"
                         "出典：環境省熱中症予防情報サイト（https://www.wbgt.env.go.jp/）のデータを加工して作成</p>")
        .arg(rows, levels);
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

    // Black or white, whichever reads better on the fill.
    const auto fillWithText = [&](quint32 fill) {
        canvas.fillRect(textRect, ColorOf(fill));
        const QPen pen = canvas.pen();
        canvas.setPen(ReadableInkOn(ColorOf(fill)));
        DrawCellText(canvas, textRect, text, false);
        canvas.setPen(pen);
    };
    // The colours and bars come from the row's values; the texts are only shown.
    if (!model_ || ARow < 1 || ARow > int(model_->Grid().Rows().size()))
        return;
    const TGridRow& values = model_->Grid().Rows()[size_t(ARow - 1)];
    if (ACol == colYesterday && values.yesterdayIndex) {
        fillWithText(clSilver);
    } else if (ACol == colToday && values.todayIndex) {
        fillWithText(values.todayColor);
    } else if (ACol == colWbgt && values.wbgt) {
        // A forecast is drawn in italics as well as marked.
        const QFont font = canvas.font();
        if (values.wbgtForecast) {
            QFont italic = font;
            italic.setItalic(true);
            canvas.setFont(italic);
        }
        // A rounded badge with a dark edge, unlike the discomfort index's flat
        // bands, so that the two colour scales are told apart at a glance.
        canvas.fillRect(textRect, grid.palette().color(QPalette::Base));
        const QColor fill = ColorOf(values.wbgtColor);
        const QRectF badge = QRectF(textRect).adjusted(1.5, 0.5, -0.5, -1.5);
        canvas.save();
        canvas.setRenderHint(QPainter::Antialiasing);
        canvas.setPen(QPen(fill.darker(170), 1.0));
        canvas.setBrush(fill);
        canvas.drawRoundedRect(badge, 4, 4);
        canvas.restore();
        const QPen pen = canvas.pen();
        canvas.setPen(ReadableInkOn(fill));
        // The forecast's mark stands upright at the badge's left, apart from
        // the value, so that the italic never leans over a digit.
        const QString mark = TDayGrid::ForecastMark();
        const bool marked = values.wbgtForecast && text.startsWith(mark);
        DrawCellText(canvas, textRect.adjusted(0, 0, -2, 0), marked ? text.mid(mark.size()) : text, false);
        if (marked) {
            canvas.setFont(font);
            canvas.drawText(textRect.adjusted(4, 0, 0, 0), Qt::TextSingleLine | Qt::AlignBottom | Qt::AlignLeft, mark);
        }
        canvas.setPen(pen);
        canvas.setFont(font);
    } else if (ACol == colBar && values.todayIndex) {
        canvas.fillRect(textRect, grid.palette().color(QPalette::Base));
        const int width = textRect.width();
        const int todayBar = BarLength(width, *values.todayIndex);
        if (todayBar > 0)
            canvas.fillRect(QRect(textRect.left(), textRect.top(), todayBar, textRect.height()),
                            ColorOf(values.todayColor));
        if (values.yesterdayIndex) {
            const int yesterdayBar = BarLength(width, *values.yesterdayIndex);
            if (yesterdayBar > 0)
                canvas.fillRect(QRect(textRect.left(), textRect.top(), yesterdayBar, textRect.height() / 2),
                                ColorOf(clSilver));
        }
    }
}
