#include "mainwindow/MainWindow.h"
#include "mainwindow/Program.h"

#include "SamplePage.h"
#include "SampleWbgt.h"
#include "mainwindow/FileVersion.h"
#include "mainwindow/TrayIcon.h"
#include "mainwindow/WindowPlacement.h"
#include "observation/PageReader.h"
#include "observation/Refresh.h"
#include "observation/WbgtFiles.h"
#include "observation/WindowModel.h"
#include "platform/AppPaths.h"
#include "platform/Autostart.h"
#include "platform/IniFile.h"
#include "platform/JstClock.h"
#include "platform/Language.h"
#include "platform/ScopeGuard.h"
#include "settings/Settings.h"
#include "support/AmedasService.h"
#include "support/PageService.h"
#include "support/TestSupport.h"
#include "widgets/BgrColor.h"
#include "widgets/MessageBox.h"
#include "widgets/SettingsDialog.h"
#include "widgets/StringGrid.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

// The fixture page cut off inside the row of the given hour, after its temperature cell.
QByteArray PageEndingInsideHour(const QByteArray& page, int hour) {
    const QByteArray hourCell = "<td class=\"time left\">" + QByteArray::number(hour) + "</td>";
    const qsizetype at = page.indexOf(hourCell);
    const qsizetype temperatureEnd = page.indexOf("</td>", page.indexOf("block middle", at)) + 5;
    return page.first(temperatureEnd) + "\r\n";
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
        settings.WriteString("URL", "Today", pages.TodayPrefix());
        settings.WriteString("URL", "Yesterday", pages.YesterdayPrefix());
        SetMessageBoxHookForTesting([this](QMessageBox::Icon, const QString& title, const QString& text) {
            boxes.append(title + u'|' + text);
            return boxAnswer;
        });
    }
    void TearDown() override {
        program.reset();
        SetMessageBoxHookForTesting(nullptr);
        if (designedFont)
            QApplication::setFont(*designedFont);
    }

    // The desktop's font at another size, until the test ends.
    void UseDesktopFontPixels(int pixels) {
        if (!designedFont)
            designedFont = QApplication::font();
        QFont font = *designedFont;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
    }
    std::optional<QFont> designedFont;

    // The window's parts, found by their names as a user's tools would.
    template <typename T> T* Find(const char* name) const {
        T* found = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLabel* Label(const char* name) const { return Find<QLabel>(name); }
    QAction* Action(const char* name) const { return Find<QAction>(name); }
    StringGrid& Grid() const { return *Find<StringGrid>("StringGrid1"); }

    // Makes the program and its window, as the main block does, without showing it.
    void StartProgram() {
        program = std::make_unique<TProgram>();
        form = program->FormMain();
    }

    // Creates and shows the window; its first activation refreshes the grid.
    void ShowWindow() {
        StartProgram();
        form->show();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return program->Timer1->isActive() && !program->RefreshRunning(); }, 10000));
    }

    // The settings window with the user's changes, then OK (or Cancel); a
    // window that refuses OK is closed after the change has looked at it.
    void RunSettingsWindow(const std::function<void(TDlgSettings&)>& change, bool ok = true) {
        QTimer::singleShot(0, [&] {
            TDlgSettings& dialog = *program->DlgSettings();
            change(dialog);
            (ok ? dialog.OKBtn : dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel))->click();
            if (dialog.isVisible())
                dialog.reject();
        });
        program->Act_SettingsExecute();
    }

    // A timer tick, waited for until its answers are painted.
    void Tick() {
        program->Timer1Timer();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !program->RefreshRunning(); }, 10000));
    }

    QStringList GridRow(int row) const {
        QStringList texts;
        for (int col = 0; col < Grid().ColCount(); ++col)
            texts.append(Grid().Cells(col, row));
        return texts;
    }
    QList<QStringList> AllRows() const {
        QList<QStringList> rows;
        for (int row = 0; row < Grid().RowCount(); ++row)
            rows.append(GridRow(row));
        return rows;
    }
    QStringList LogLines() const { return DayLogLines(dir.path()); }
    void ExpectAllColumnsInView() const {
        const StringGrid& grid = Grid();
        int right = 0;
        for (int col = 0; col < grid.ColCount(); ++col)
            right += grid.ColWidths(col) + StringGrid::GridLineWidth;
        EXPECT_LE(right, grid.viewport()->width());
        EXPECT_GE(grid.ColWidths(6), 300);
    }
    // The message of each log line (after the time stamp and level).
    QStringList LogMessages() const {
        QStringList messages;
        for (const QString& line : LogLines())
            messages.append(line.isEmpty() ? QString() : line.section(u'\t', 1));
        return messages;
    }

    TemporaryProgramFolder dir;
    PageService pages;
    QStringList boxes;
    QMessageBox::StandardButton boxAnswer = QMessageBox::No;
    std::unique_ptr<TProgram> program;
    TFormMain* form = nullptr;
};

TEST_F(MainWindowTest, TheFirstShowFillsTheGridHeaderAndScrollsTheLatestHourIntoView) {
    ShowWindow();
    const QDate today = JstNow().date();
    EXPECT_EQ(Label("Panel1")->text(),
              QStringLiteral("%1/%2/%3 高松 不快指数").arg(today.year()).arg(today.month()).arg(today.day()));
    EXPECT_EQ(GridRow(0),
              QStringList({"時刻", "気温", "湿度", "前日", "本日", "暑さ指数", "不快指数（銀：前日）", "体感"}));
    EXPECT_EQ(GridRow(1), QStringList({"1", "18.8", "86", "63.6", "65.2", "", "", "快い"}));
    // Hours not observed yet still say their hour.
    EXPECT_EQ(GridRow(15), QStringList({"15", "", "", GridRow(15)[colYesterday], "", "", "", ""}));
    EXPECT_FALSE(GridRow(15)[colYesterday].isEmpty());
    // Hour 24: yesterday's 24:00 index (18.8 °C, 83 %), today not observed yet.
    EXPECT_EQ(GridRow(24), QStringList({"24", "", "", "65.1", "", "", "", ""}));
    // Every column is in view: the bars take the room the others leave.
    ExpectAllColumnsInView();
    // Hour 14, the latest observed, is the bottom fully visible row, or in
    // view with hour 1 where the first window shows that many.
    const int visible = Grid().VisibleRowCount();
    EXPECT_EQ(Grid().TopRow(), std::max(1, 14 - visible + 1));
    EXPECT_TRUE(program->Timer1->isActive());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("不快指数表示システム Ver."));
    EXPECT_TRUE(boxes.isEmpty());
}

// Made taller and back, the window keeps the latest hour in view and every column whole.
TEST_F(MainWindowTest, AfterAnyResizeTheLatestHourStaysInViewAndNoColumnIsCut) {
    ShowWindow();
    const QSize first = form->size();
    for (const QSize& size : {QSize(first.width(), 760), first, QSize(first.width() + 300, first.height()), first}) {
        form->resize(size);
        QCoreApplication::processEvents();
        const StringGrid& grid = Grid();
        EXPECT_LE(grid.TopRow(), 14) << size.width() << "x" << size.height();
        EXPECT_GT(grid.TopRow() + grid.VisibleRowCount(), 14) << size.width() << "x" << size.height();
        ExpectAllColumnsInView();
    }
}

TEST_F(MainWindowTest, CellsArePaintedInBandColoursWithComplementTextAndBars) {
    ShowWindow();
    StringGrid& grid = Grid();
    const int row = 5;
    grid.SetTopRow(row);
    ASSERT_EQ(grid.Cells(colToday, row), QStringLiteral("65.2"));
    const QImage shot = grid.viewport()->grab().toImage();

    const QRect today = grid.CellRect(colToday, row);
    const QColor band(240, 230, 155);
    EXPECT_EQ(shot.pixelColor(today.left() + 1, today.top() + 3), band);
    EXPECT_EQ(shot.pixelColor(today.right(), today.top()), grid.palette().color(QPalette::Base)); // 2-pixel margin
    // The text is black on this light band colour.
    bool inkFound = false;
    for (int x = today.left(); x < today.right() - 1; ++x)
        for (int y = today.top() + 2; y <= today.bottom(); ++y)
            inkFound = inkFound || shot.pixelColor(x, y) == QColor(Qt::black);
    EXPECT_TRUE(inkFound);

    const QRect yesterday = grid.CellRect(colYesterday, row);
    EXPECT_EQ(shot.pixelColor(yesterday.left() + 1, yesterday.top() + 3), QColor(192, 192, 192));

    // Bars: w × index / 100 of the width T; today's 65.2 over the whole
    // height, yesterday's 63.6 over the upper half.
    const QRect bars = grid.CellRect(colBar, row).adjusted(0, 2, -2, 0);
    ASSERT_GT(bars.width(), 300);
    const int todayBar = int(std::lround(bars.width() * 0.652));
    const int yesterdayBar = int(std::lround(bars.width() * 0.636));
    const int lower = bars.bottom() - 1;
    const int upper = bars.top() + 1;
    EXPECT_EQ(shot.pixelColor(bars.left() + todayBar - 1, lower), band);
    EXPECT_NE(shot.pixelColor(bars.left() + todayBar, lower), band);
    EXPECT_EQ(shot.pixelColor(bars.left() + yesterdayBar - 1, upper), QColor(192, 192, 192));
    // Yesterday's bar keeps to the upper half: below it today's bar shows.
    EXPECT_EQ(shot.pixelColor(bars.left() + yesterdayBar - 1, lower), band);
    EXPECT_EQ(shot.pixelColor(bars.left() + 1, bars.top() + bars.height() / 2 + 1), band);
    EXPECT_EQ(shot.pixelColor(bars.left() + yesterdayBar + 1, upper), band);

    // The heading row and hour column are painted in the face colour.
    EXPECT_EQ(shot.pixelColor(grid.CellRect(colHour, 0).topLeft() + QPoint(1, 1)),
              grid.palette().color(QPalette::Button));
}

TEST(MainWindowScroll, TheLatestHourWithTodaysIndexEndsUpTheBottomFullyVisibleRow) {
    struct Case {
        const char* name;
        int latest, top, visible, expectedTop;
    };
    const Case cases[] = {
        {"firstSizeAfternoon", 14, 1, 8, 7},
        {"allDay", 24, 1, 8, 17},
        // Hours 1 to 17 missing: the data in 18 to 20 comes into view.
        {"onlyTheEveningObserved", 20, 1, 8, 13},
        {"alreadyFullyVisibleStays", 10, 5, 8, 5},
        {"atTheBottomEdgeStays", 12, 5, 8, 5},
        {"justBelowTheView", 13, 5, 8, 6},
        {"scrolledPastItComesBack", 3, 10, 8, 1},
        {"tallWindowShowsEverything", 24, 1, 24, 1},
        {"noObservationYetStays", 0, 4, 8, 4},
        {"noFullyVisibleRow", 14, 1, 0, 14},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TWindowModel::TopRowShowing(c.latest, c.top, c.visible), c.expectedTop) << c.name;
}

TEST(MainWindowInk, EveryBandsIndexReadsOnItsColour) {
    for (int band = 0; band < 8; ++band) {
        const QColor fill = ColorOf(TDisComf::BandColors[size_t(band)]);
        EXPECT_GE(ContrastRatio(fill, ReadableInkOn(fill)), 4.5) << band;
    }
    EXPECT_GE(ContrastRatio(QColor(192, 192, 192), ReadableInkOn(QColor(192, 192, 192))), 4.5);
    // The heat-stress index on the ministry's level colours.
    for (int level = 0; level < 5; ++level) {
        const QColor fill = QColor(QRgb(WbgtLevelRgb(level)));
        EXPECT_GE(ContrastRatio(fill, ReadableInkOn(fill)), 4.5) << "level " << level;
    }
}

// The ink a label's text is painted in: of its pixels, the one furthest in
// contrast from the background it is painted on.
QColor PaintedInk(QLabel* label) {
    const QImage image = label->grab().toImage();
    const QColor background = image.pixelColor(0, 0);
    QColor ink = background;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (ContrastRatio(image.pixelColor(x, y), background) > ContrastRatio(ink, background))
                ink = image.pixelColor(x, y);
    return ink;
}

bool Reddish(const QColor& colour) {
    return colour.red() > colour.green() + 60 && colour.red() > colour.blue() + 60;
}

TEST_F(MainWindowTest, TheFailureTextIsPaintedInAnInkThatReadsOnLightAndDarkWindows) {
    StartProgram();
    form->resize(600, 400);
    form->show();
    Label("StatusFailure")->setText(QStringLiteral("更新できませんでした"));
    Label("StatusFailure")->show();
    for (const QColor& window : {QColor(0xef, 0xef, 0xef), QColor(0x35, 0x35, 0x35), QColor(Qt::white)}) {
        SCOPED_TRACE(window.name().toStdString());
        QPalette colours = form->palette();
        for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
            colours.setColor(role, window);
        const QColor text = window.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
            colours.setColor(role, text);
        form->setPalette(colours);
        const QColor ink = PaintedInk(Label("StatusFailure"));
        EXPECT_TRUE(Reddish(ink)) << ink.name().toStdString();
        EXPECT_GE(ContrastRatio(ink, window), 4.5) << ink.name().toStdString();
    }
}

TEST_F(MainWindowTest, EachRowsToolTipGivesBothDaysAndTheHeadingsExplainTheColours) {
    ShowWindow();
    const StringGrid& grid = Grid();
    const QString first = grid.OnToolTip(colHumidity, 1);
    EXPECT_TRUE(first.startsWith(QStringLiteral("1時\n本日　気温 18.8℃　湿度 86%　不快指数 65.2（快い）\n前日　気温 ")))
        << first.toStdString();
    EXPECT_TRUE(first.endsWith(QStringLiteral("不快指数 63.6（何も感じない）"))) << first.toStdString();
    // Today not observed yet at 24, yesterday was.
    const QString last = grid.OnToolTip(colHour, 24);
    EXPECT_TRUE(last.startsWith(QStringLiteral("24時\n本日　観測なし\n前日　気温 18.8℃　湿度 83%　不快指数 65.1")))
        << last.toStdString();

    const QString legend = grid.OnToolTip(colToday, 0);
    for (const QString& word : TDisComf::FeelingWords)
        EXPECT_TRUE(legend.contains(word)) << word.toStdString();
    EXPECT_TRUE(legend.contains(QStringLiteral("銀色")));
    // The same explanation is one menu item away.
    Action("Act_Legend")->trigger();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], QStringLiteral("色の説明|") + legend);
}

TEST_F(MainWindowTest, F5RefreshesAtOnceAndCtrlQAsksToQuit) {
    ShowWindow();
    const size_t before = pages.Requests().size();
    QTest::keyClick(&Grid(), Qt::Key_F5);
    EXPECT_TRUE(program->RefreshRunning());
    // A second F5 while the first runs starts nothing.
    QTest::keyClick(&Grid(), Qt::Key_F5);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !program->RefreshRunning(); }, 10000));
    EXPECT_EQ(pages.Requests().size(), before + 2);

    QTest::keyClick(&Grid(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("不快指数表示システム|終了しますか？")});
    EXPECT_TRUE(form->isVisible()); // answered No
}

TEST_F(MainWindowTest, WithoutTodaysPageNothingChangesAndTheStatusStripSaysSo) {
    pages.SetToday(QByteArray());
    ShowWindow();
    for (int row = 1; row < 25; ++row)
        EXPECT_EQ(GridRow(row), QStringList({QString::number(row), "", "", "", "", "", "", ""})) << row;
    // The header still names the point asked for.
    EXPECT_TRUE(Label("Panel1")->text().endsWith(QStringLiteral(" 高松 不快指数")))
        << Label("Panel1")->text().toStdString();
    // The grid is laid out all the same, every column in view.
    ExpectAllColumnsInView();
    EXPECT_EQ(Label("StatusFailure")->text(),
              QStringLiteral("更新できませんでした（まだ一度も取得できていません）　接続を確かめて F5 で再試行"));
    // A plain sentence first, then the technical detail.
    EXPECT_TRUE(Label("StatusFailure")->toolTip().startsWith(QStringLiteral("更新できませんでした。")));
    EXPECT_TRUE(Label("StatusFailure")->toolTip().endsWith(QStringLiteral("\n\nToday's page: HTTP/1.1 404 Not Found")));
    EXPECT_EQ(Label("StatusSource")->text(), QString());

    // After a good refresh: grid and header stay as they were.
    pages.SetToday(ReadFixture(QStringLiteral("today.html")));
    Tick();
    const QList<QStringList> before = AllRows();
    const QString header = Label("Panel1")->text();
    for (const QByteArray& page : {QByteArray(), QByteArray("<html>maintenance</html>")}) {
        pages.SetToday(page);
        Tick();
        EXPECT_EQ(AllRows(), before);
        EXPECT_EQ(Label("Panel1")->text(), header);
        EXPECT_TRUE(Label("StatusFailure")->text().startsWith(QStringLiteral("更新できませんでした（最終更新 ")));
    }
    EXPECT_TRUE(Label("StatusFailure")
                    ->toolTip()
                    .endsWith(QStringLiteral("Today's page: The page holds no observation table")));
}

// On the darkest band (85 and above) the digits are white, not black.
TEST_F(MainWindowTest, DigitsOnADarkBandArePaintedWhite) {
    QByteArray page = ReadFixture(QStringLiteral("today.html"));
    const qsizetype first = page.indexOf("18.8</td>");
    ASSERT_GE(first, 0);
    page.replace(first, 4, "33.8"); // hour 1: 33.8 °C and 86 % give 90.2
    pages.SetToday(page);
    ShowWindow();
    StringGrid& grid = Grid();
    grid.SetTopRow(1);
    ASSERT_EQ(grid.Cells(colToday, 1), QStringLiteral("90.2"));
    const QImage shot = grid.viewport()->grab().toImage();
    const QRect cell = grid.CellRect(colToday, 1);
    const QColor band = ColorOf(TDisComf::BandColors[7]);
    ASSERT_EQ(shot.pixelColor(cell.left() + 1, cell.top() + 3), band);
    int white = 0;
    int black = 0;
    for (int x = cell.left(); x < cell.right() - 1; ++x)
        for (int y = cell.top() + 2; y <= cell.bottom(); ++y) {
            white += shot.pixelColor(x, y).lightness() > 220;
            black += shot.pixelColor(x, y).lightness() < 40;
        }
    EXPECT_GT(white, 10);
    EXPECT_EQ(black, 0);
}

// Today's columns are always one refresh's; 前日 keeps what it showed for the
// same day, never a mix of two days.
TEST_F(MainWindowTest, WithoutYesterdaysPageTodayIsFilledAndYesterdayKeepsItsIndexes) {
    ShowWindow();
    const QList<QStringList> before = AllRows();
    pages.SetYesterday(QByteArray());
    pages.SetToday(ReadFixture(QStringLiteral("yesterday.html")));
    Tick();
    for (int row = 1; row <= 24; ++row) {
        EXPECT_FALSE(GridRow(row)[colToday].isEmpty()) << row; // yesterday's fixture served as today: 24 hours
        EXPECT_EQ(GridRow(row)[colYesterday], before[row][colYesterday]) << row;
    }
    EXPECT_EQ(GridRow(1)[colTemperature], QStringLiteral("17.8"));
    EXPECT_EQ(GridRow(24)[colHour], QStringLiteral("24"));
    // Today is fresh: the strip says only that yesterday failed, and the tray shows today's index.
    EXPECT_EQ(Label("StatusFailure")->text(), QStringLiteral("前日のデータを取得できませんでした"));
    EXPECT_TRUE(Label("StatusFailure")->toolTip().endsWith(QStringLiteral("Yesterday's page: HTTP/1.1 404 Not Found")));
    EXPECT_FALSE(program->TrayModel().ShowsFailure());
    EXPECT_EQ(LogMessages().filter(QStringLiteral("TFormMain.Act_GetURLDataExecute:Yesterday's page: ")).size(), 1);
}

// The next day without its yesterday: 前日 would otherwise show two days ago.
TEST_F(MainWindowTest, AfterMidnightAFailedYesterdayLeavesThePreviousDayEmpty) {
    ShowWindow();
    ASSERT_FALSE(GridRow(1)[colYesterday].isEmpty());
    auto today = std::make_shared<TDayHours>();
    for (int hour = 1; hour <= 24; ++hour)
        today->AddReading(hour, hour <= 2 ? std::optional<float>(20.0f) : std::nullopt, 50.0f);
    TDayReadings readings;
    readings.failed = TDayReadings::Failed::Yesterday;
    readings.message = QStringLiteral("Yesterday's page: HTTP/1.1 500 Internal Server Error");
    readings.today = today;
    for (const int daysLater : {0, 1}) {
        SCOPED_TRACE(daysLater);
        const QString before = GridRow(1)[colYesterday];
        readings.day = JstNow().date().addDays(daysLater);
        emit program->Refresh()->Answered(readings);
        EXPECT_EQ(GridRow(1)[colToday], QStringLiteral("65.3"));
        // The same day keeps its 前日; the next day has none to keep.
        EXPECT_EQ(GridRow(1)[colYesterday], daysLater == 0 ? before : QString());
    }
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(GridRow(row)[colYesterday], QString()) << row;
}

TEST_F(MainWindowTest, WithoutYesterdaysPageFromTheStartThePreviousDayStaysEmpty) {
    pages.SetYesterday(QByteArray());
    ShowWindow();
    EXPECT_EQ(GridRow(1), QStringList({"1", "18.8", "86", "", "65.2", "", "", "快い"}));
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(GridRow(row)[colYesterday], QString()) << row;
}

TEST_F(MainWindowTest, ATableEndingEarlyLeavesItsLaterHoursEmpty) {
    ShowWindow();
    Grid().SetColWidths(6, 77);
    // Today now has all 24 hours; yesterday's table ends inside hour 20.
    pages.SetToday(ReadFixture(QStringLiteral("yesterday.html")));
    pages.SetYesterday(PageEndingInsideHour(ReadFixture(QStringLiteral("yesterday.html")), 20));
    Tick();
    for (int row = 1; row <= 24; ++row) {
        EXPECT_FALSE(GridRow(row)[colToday].isEmpty()) << row;
        EXPECT_EQ(GridRow(row)[colYesterday].isEmpty(), row >= 20) << row;
    }
    ExpectAllColumnsInView();
    EXPECT_EQ(Grid().TopRow(), 24 - Grid().VisibleRowCount() + 1);
    EXPECT_EQ(Label("StatusFailure")->text(), QString());
}

// Texts from the settings file are shown as text: no markup, no image loaded,
// and a long one does not widen the window.
TEST_F(MainWindowTest, APointNameIsShownAsPlainTextAndALongOneIsCut) {
    const QString image = dir.filePath(QStringLiteral("x.png"));
    IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
    for (const QString& name : {QStringLiteral("<img src=\"%1\"><b>高松</b>").arg(image), QString(300000, u'松')}) {
        settings.WriteString("URL", "PointName", name);
        ShowWindow();
        EXPECT_EQ(Label("Panel1")->textFormat(), Qt::PlainText);
        EXPECT_LE(form->width(), QGuiApplication::primaryScreen()->availableGeometry().width());
        const QString shown = Label("Panel1")->text();
        EXPECT_TRUE(shown.endsWith(QStringLiteral(" 不快指数"))) << shown.left(80).toStdString();
        EXPECT_LE(QFontMetrics(Label("Panel1")->font()).horizontalAdvance(shown), Label("Panel1")->width());
        if (name.size() < 100) {
            EXPECT_TRUE(shown.contains(name));
        }
        program.reset();
        form = nullptr;
    }
}

// A settings file over the size limit is refused like an unreadable one.
TEST_F(MainWindowTest, AHugePlacementFileIsNotReadAndTheWindowStillStarts) {
    WriteBytes(PlacementFileName(), "[TFormMain]\nPlaceShowCmd=1\n" + QByteArray(2 * 1024 * 1024, ';'));
    ShowWindow();
    EXPECT_FALSE(Label("StatusSettings")->isHidden());
    EXPECT_TRUE(Label("StatusSettings")->toolTip().contains(QStringLiteral("is larger than 1048576 bytes")));
    EXPECT_EQ(form->width(), 733);
    EXPECT_FALSE(form->testAttribute(Qt::WA_Moved));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_TRUE(program->TrayIcon() != nullptr); // start-up went on
}

TEST_F(MainWindowTest, TheLogHoldsTheRunInOrder) {
    ShowWindow();
    form->close();
    const QStringList messages = LogMessages();
    ASSERT_GE(messages.size(), 4);
    EXPECT_EQ(messages[0], QString());
    const QRegularExpression eip(QStringLiteral("^EIP=[0-9A-F]{8}："));
    for (const QString& message : messages.sliced(1))
        EXPECT_TRUE(message.section(u'\t', 1).contains(eip)) << message.toStdString();
    const QStringList expected = {
        "起動　　\t" + dir.filePath("Sultrix"),
        "情報　　\t不快指数表示システム Ver.",
        // Offscreen there is no tray: said once, then nothing more about it.
        "情報　　\tTTrayIcon: the desktop has no system tray",
        "処理開始\tTFormMain.Act_GetURLDataExecute",
        "処理開始\tTDisComfs.GetURL",
        "処理開始\tTDisComfs.SetLines",
        "処理終了\tTDisComfs.SetLines",
        "処理終了\tTDisComfs.GetURL",
        "処理開始\tTDisComfs.GetValue",
        "処理終了\tTDisComfs.GetValue",
    };
    QStringList stripped;
    for (const QString& message : messages.sliced(1))
        stripped.append(message.section(u'\t', 0, 0) + u'\t' +
                        message.section(u'\t', 1).section(QStringLiteral("："), 1));
    EXPECT_EQ(stripped.first(expected.size()), expected);
    EXPECT_EQ(stripped[stripped.size() - 2], QStringLiteral("処理終了\tTFormMain.Act_GetURLDataExecute"));
    EXPECT_TRUE(stripped.last().startsWith(QStringLiteral("終了　　\t")));
}

TEST_F(MainWindowTest, AnsweringNoToTheQuitQuestionLeavesEverythingAsItWas) {
    ShowWindow();
    const QList<QStringList> rows = AllRows();
    boxAnswer = QMessageBox::No;
    Action("ActEnd")->trigger();
    EXPECT_EQ(boxes, QStringList({"不快指数表示システム|終了しますか？"}));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(program->Timer1->isActive());
    EXPECT_EQ(AllRows(), rows);
    const auto placed = [] { return IniFile(PlacementFileName()).ReadString("TFormMain", "PlaceShowCmd", "") != ""; };
    EXPECT_FALSE(placed());

    boxAnswer = QMessageBox::Yes;
    Action("ActEnd")->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(program->Timer1->isActive());
    EXPECT_EQ(program->IniFileData(), nullptr);
    EXPECT_TRUE(placed());
}

TEST_F(MainWindowTest, TheCloseButtonAsksNothingButSavesThePlacementAndWritesTheEndLine) {
    ShowWindow();
    form->setGeometry(40, 60, 640, 300);
    form->close();
    EXPECT_TRUE(boxes.isEmpty());
    const QString settings = QString::fromUtf8(ReadBytes(PlacementFileName()));
    EXPECT_EQ(settings.sliced(settings.indexOf(u"[TFormMain]")),
              QStringLiteral("[TFormMain]\nPlaceFlags=0\nPlaceShowCmd=1\nPlaceMinPos.X=-1\nPlaceMinPos.Y=-1\n"
                             "PlaceMaxPos.X=-1\nPlaceMaxPos.Y=-1\nPlaceNormalPos.Left=40\n"
                             "PlaceNormalPos.Top=60\nPlaceNormalPos.Right=680\nPlaceNormalPos.Bottom=360\n"));
    EXPECT_TRUE(LogMessages().last().startsWith(QStringLiteral("終了　　\tEIP=")));
}

TEST_F(MainWindowTest, APlacementFileThatCannotBeWrittenStillLetsTheWindowClose) {
    ShowWindow();
    WriteBytes(PlacementFileName(), "[URL]\nPointName=x\n" + QByteArray(2 * 1024 * 1024, ';'));
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(LogMessages().last().startsWith(QStringLiteral("終了　　\tEIP=")));
}

// Older versions kept the placement in "Sultrix.INI", a file that is the
// settings file itself on a disk that ignores case. Its keys move into the
// settings file once; neither file loses a key.
TEST_F(MainWindowTest, TheOldPlacementFileIsCarriedIntoTheSettingsFileOnce) {
    const QByteArray settings = "; my station\n[URL]\nPointName=高松\n[Alert]\nBand=5\n";
    const QByteArray old = "[TFormMain]\nPlaceShowCmd=1\nPlaceNormalPos.Left=10\nPlaceNormalPos.Top=20\n"
                           "PlaceNormalPos.Right=610\nPlaceNormalPos.Bottom=420\n[Other]\nKey=kept\n";
    WriteBytes(TIniFileData::SettingsFileName(), settings);
    WriteBytes(OldPlacementFileName(), old);
    StartProgram();
    EXPECT_EQ(form->geometry(), QRect(10, 20, 600, 400));
    const QByteArray carried = ReadBytes(TIniFileData::SettingsFileName());
    for (const char* kept : {"; my station", "[URL]\nPointName=高松\n", "[Alert]\nBand=5\n",
                             "[TFormMain]\nPlaceShowCmd=1\nPlaceNormalPos.Left=10\n"})
        EXPECT_TRUE(carried.contains(kept)) << carried.constData();
    EXPECT_EQ(ReadBytes(OldPlacementFileName()), old);
    form->setGeometry(30, 40, 500, 300);
    form->close();
    program.reset();
    form = nullptr;

    // From now on the settings file's placement holds, whatever the old file says.
    StartProgram();
    EXPECT_EQ(form->geometry(), QRect(30, 40, 500, 300));
    EXPECT_EQ(ReadBytes(OldPlacementFileName()), old);
    EXPECT_EQ(program->IniFileData()->AlertBand, 5);
}

TEST_F(MainWindowTest, TheStoredPlacementIsRestored) {
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(available.width(), 733);
    const QSize initial = TFormMain().size();
    struct Case {
        const char* name;
        QByteArray file;
        QRect geometry;
        bool maximized;
    };
    const Case cases[] = {
        // Missing right and bottom keys keep the initial size at 0, 0, as a RECT does.
        {"handEditedSomeKeys", "[TFormMain]\nPlaceNormalPos.Left=100\nPlaceNormalPos.Top=50\n",
         QRect(QPoint(100, 50), QPoint(initial.width() - 1, initial.height() - 1)), false},
        {"full",
         "[TFormMain]\nPlaceShowCmd=1\nPlaceNormalPos.Left=10\nPlaceNormalPos.Top=20\n"
         "PlaceNormalPos.Right=610\nPlaceNormalPos.Bottom=420\n",
         QRect(10, 20, 600, 400), false},
        {"offEveryScreen",
         "[TFormMain]\nPlaceNormalPos.Left=-9000\nPlaceNormalPos.Top=-9000\n"
         "PlaceNormalPos.Right=-8400\nPlaceNormalPos.Bottom=-8700\n",
         QRect(0, 0, 600, 300), false},
        {"maximized",
         "[TFormMain]\nPlaceShowCmd=3\nPlaceNormalPos.Left=10\nPlaceNormalPos.Top=20\n"
         "PlaceNormalPos.Right=610\nPlaceNormalPos.Bottom=420\n",
         QRect(10, 20, 600, 400), true},
        // Larger than the screen: the screen's available area, not a 32767-pixel window.
        {"hugeWindow",
         "[TFormMain]\nPlaceNormalPos.Left=-100000\nPlaceNormalPos.Top=-100000\n"
         "PlaceNormalPos.Right=2000000000\nPlaceNormalPos.Bottom=2000000000\n",
         available, false},
        {"partlyOffTheLeft",
         "[TFormMain]\nPlaceNormalPos.Left=-300\nPlaceNormalPos.Top=10\n"
         "PlaceNormalPos.Right=300\nPlaceNormalPos.Bottom=410\n",
         QRect(available.left(), 10, 600, 400), false},
        // No width: the initial size at the initial position (and no overflow).
        {"rightAtTheSmallestInteger", "[TFormMain]\nPlaceNormalPos.Left=10\nPlaceNormalPos.Right=-2147483648\n",
         QRect(QPoint(0, 0), initial), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(PlacementFileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.file);
        file.close();
        StartProgram();
        EXPECT_EQ(form->isMaximized(), c.maximized);
        EXPECT_EQ(c.maximized ? form->normalGeometry() : form->geometry(), c.geometry);
        // Saving again keeps the normal rectangle, also while maximized.
        const TWindowPlacement placement = GetWindowPlacement(form);
        EXPECT_EQ(placement.showCmd, c.maximized ? 3 : 1);
        EXPECT_EQ(QRect(QPoint(placement.normalLeft, placement.normalTop),
                        QPoint(placement.normalRight - 1, placement.normalBottom - 1)),
                  c.geometry);
        program.reset();
        form = nullptr;
    }
}

TEST_F(MainWindowTest, ATrayClickBringsTheMinimizedWindowBack) {
    ShowWindow();
    form->showMinimized();
    ASSERT_TRUE(form->isMinimized());
    emit program->TrayIcon()->ShowRequested();
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
    form->hide();
    Action("Act_Show")->trigger(); // a second start of the program asks the same
    EXPECT_TRUE(form->isVisible());
}

// Unplaced, the first window shows at least twelve hours under the heading
// (where the screen has room), and leaves the window system room for its frame.
TEST_F(MainWindowTest, WithoutAStoredPlacementTheWindowSystemPlacesTheWindowFittedToTheScreen) {
    StartProgram();
    EXPECT_FALSE(form->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(form->width(), 733);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    EXPECT_GE(form->StringGrid1->VisibleRowCount(), 1 + 12);
    EXPECT_LT(form->height(), QGuiApplication::primaryScreen()->availableGeometry().height());

    QWidget large;
    large.resize(5000, 4000);
    RestoreWindowPlacement(&large, QStringLiteral("Large"));
    EXPECT_FALSE(large.testAttribute(Qt::WA_Moved));
    // Within the screen with its frame, which the window system adds later.
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LT(large.width(), available.width());
    EXPECT_LT(large.height(), available.height());
    EXPECT_GT(large.height(), available.height() - 60);
}

// Under Wayland the compositor places windows and every window reads 0, 0:
// the size is stored and restored, the position stays as stored before.
TEST_F(MainWindowTest, WhereThePlatformPlacesWindowsOnlyTheSizeIsStoredAndApplied) {
    const auto stored = [](const char* key) {
        return IniFile(PlacementFileName()).ReadString("Wayland", QString::fromLatin1(key), "");
    };
    QWidget window;
    window.resize(640, 400);
    // Nothing stored: where a window system puts a window at the top left, inside its frame.
    SaveWindowPlacement(&window, QStringLiteral("Wayland"), false);
    const QRect area = window.screen()->availableGeometry();
    EXPECT_GT(stored("PlaceNormalPos.Left").toInt(), area.left());
    EXPECT_GT(stored("PlaceNormalPos.Top").toInt(), area.top() + 8);
    EXPECT_EQ(stored("PlaceNormalPos.Right").toInt() - stored("PlaceNormalPos.Left").toInt(), 640);

    IniFile(PlacementFileName())
        .WriteStrings("Wayland", {{"PlaceNormalPos.Left", "300"},
                                  {"PlaceNormalPos.Top", "200"},
                                  {"PlaceNormalPos.Right", "1100"},
                                  {"PlaceNormalPos.Bottom", "700"}});
    QWidget restored;
    restored.resize(100, 100);
    RestoreWindowPlacement(&restored, QStringLiteral("Wayland"), false);
    EXPECT_EQ(restored.size(), QSize(800, 500).boundedTo(area.size()));
    EXPECT_FALSE(restored.testAttribute(Qt::WA_Moved));
    restored.resize(700, 450);
    SaveWindowPlacement(&restored, QStringLiteral("Wayland"), false);
    EXPECT_EQ(QStringList({stored("PlaceNormalPos.Left"), stored("PlaceNormalPos.Top"), stored("PlaceNormalPos.Right"),
                           stored("PlaceNormalPos.Bottom")}),
              QStringList({"300", "200", "1000", "650"}));
    // A stored position far off any desktop is not kept.
    IniFile(PlacementFileName()).WriteString("Wayland", "PlaceNormalPos.Left", "2147483000");
    SaveWindowPlacement(&restored, QStringLiteral("Wayland"), false);
    EXPECT_LT(stored("PlaceNormalPos.Left").toInt(), area.right());
    EXPECT_EQ(stored("PlaceNormalPos.Right").toInt() - stored("PlaceNormalPos.Left").toInt(), 700);
    // The platform that places windows is told by its name.
    EXPECT_TRUE(PlatformPlacesWindows()); // offscreen here
}

TEST_F(MainWindowTest, WithoutALogTheRunGoesOnAndSaysWhyOnStandardErrorAndInTheStatusStrip) {
    struct Case {
        const char* name;
        std::function<void(TLogFile&)> block;
        QString reason;
    };
    const Case cases[] = {
        {"aFileWhereTheFolderGoes",
         [this](TLogFile&) {
             QFile blocker(dir.filePath(QStringLiteral("Log")));
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         dir.filePath(QStringLiteral("Log/"))},
        // A second instance of the program in the same folder holds the day's log.
        {"anotherInstanceHoldsTheLog",
         [this](TLogFile& other) {
             ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Log")));
             other.FileName = dir.filePath(QStringLiteral("Log/")) +
                              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
             other.Open();
         },
         QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dir.filePath(QStringLiteral("Log"))).removeRecursively();
        QFile::remove(dir.filePath(QStringLiteral("Log")));
        TLogFile other;
        c.block(other);
        CapturedStderr stderrText;
        ShowWindow();
        const QString written = stderrText.Text();
        EXPECT_FALSE(program->DayLog.Opened());
        EXPECT_EQ(GridRow(1)[colHour], QStringLiteral("1"));
        EXPECT_TRUE(boxes.isEmpty());
        EXPECT_TRUE(written.contains(QStringLiteral("Sultrix: the day's log cannot be opened: ")))
            << written.toStdString();
        EXPECT_TRUE(written.contains(c.reason)) << written.toStdString();
        EXPECT_FALSE(Label("StatusLog")->isHidden());
        EXPECT_TRUE(Label("StatusLog")->toolTip().contains(c.reason));
        program.reset();
        form = nullptr;
    }
}

// The settings are read before the log opens; an unreadable file is reported once it is.
TEST_F(MainWindowTest, AnUnreadableSettingsFileIsReportedInTheLog) {
    struct Case {
        const char* name;
        QByteArray bytes; // null: a folder in the file's place
        QString reason;
    };
    const Case cases[] = {
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), QStringLiteral("is not UTF-8 text")},
        {"utf16", QByteArray("\xff\xfe[\0U\0R\0L\0]\0", 12), QStringLiteral("is not UTF-8 text")},
        {"folder", QByteArray(), QStringLiteral("Cannot read the file")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("Sultrix.ini"));
        QFile::remove(path);
        QDir(path).removeRecursively();
        QDir(dir.filePath(QStringLiteral("Log"))).removeRecursively();
        if (c.bytes.isNull())
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Sultrix.ini")));
        else
            WriteBytes(path, c.bytes);
        StartProgram();
        const QStringList errors = LogMessages().filter(QStringLiteral("TIniFileData.Read:"));
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(c.reason)) << errors[0].toStdString();
        // The user is told at once, not only the log.
        EXPECT_FALSE(Label("StatusSettings")->isHidden());
        EXPECT_EQ(Label("StatusSettings")->text(), QStringLiteral("設定ファイルを読めません"));
        EXPECT_TRUE(Label("StatusSettings")->toolTip().contains(c.reason));
        // The defaults, as with no file: a place to show, not none.
        EXPECT_EQ(program->IniFileData()->PointName, QStringLiteral("高松"));
        EXPECT_EQ(program->IniFileData()->StationCode(), QStringLiteral("72086"));
        program.reset();
        form = nullptr;
    }
}

// A value that cannot be used as written is said in the day's log and the
// status strip, though it is read before the log is open.
TEST_F(MainWindowTest, ValuesReplacedOrTurnedOffAreSaidInTheLogAndTheStrip) {
    WriteBytes(dir.filePath(QStringLiteral("Sultrix.ini")), "[Alert]\nBand=-1\n[WBGT]\nAlert=abc\n");
    StartProgram();
    const QStringList warnings = LogMessages().filter(QStringLiteral("TIniFileData: ["));
    ASSERT_EQ(warnings.size(), 2);
    EXPECT_TRUE(warnings[0].endsWith(QStringLiteral("TIniFileData: [Alert] Band=-1 is below 0: the alert is off")));
    EXPECT_TRUE(warnings[1].endsWith(
        QStringLiteral("TIniFileData: [WBGT] Alert=abc is no heat-stress index 0 to 60: 28 is used")));
    EXPECT_FALSE(Label("StatusSettings")->isHidden());
    EXPECT_EQ(Label("StatusSettings")->text(), QStringLiteral("設定の値を一部使えません"));
    EXPECT_TRUE(Label("StatusSettings")
                    ->toolTip()
                    .endsWith(QStringLiteral("[WBGT] Alert=abc is no heat-stress index 0 to 60: 28 is used")))
        << Label("StatusSettings")->toolTip().toStdString();
}

// Kept running past midnight: yesterday's file ends, today's begins.
TEST_F(MainWindowTest, TheLogFollowsTheDay) {
    ShowWindow();
    const QString today = DayLogPath(dir.path());
    const QString yesterday = dir.filePath(QStringLiteral("Log/")) +
                              QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd")) +
                              QStringLiteral(".log");
    // The open file becomes yesterday's, as if the program had started then.
    ASSERT_TRUE(QFile::rename(today, yesterday));
    program->DayLog.SetDayForTesting(QDate::currentDate().addDays(-1));
    // A log that has grown too old since the start is swept with the new day.
    const QString old = dir.filePath(QStringLiteral("Log/old.log"));
    WriteBytes(old, "x\r\n");
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(oldFile.setFileTime(QDateTime(QDate::currentDate().addDays(-50), QTime(12, 0)),
                                    QFileDevice::FileModificationTime));
    oldFile.close();
    const QStringList before = ::LogLines(yesterday);
    Tick();
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_EQ(::LogLines(yesterday), before);
    const QStringList lines = DayLogLines(dir.path());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.filter(QStringLiteral("処理開始")).size() >= 1);
    EXPECT_TRUE(lines.last().contains(QStringLiteral("処理終了"))) << lines.last().toStdString();
}

TEST_F(MainWindowTest, TheStartSweepsLogsOlderThanFortyNineDays) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Log")));
    const auto make = [this](const char* name, int daysAgo) {
        QFile file(dir.filePath(QStringLiteral("Log/")) + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x\r\n");
        file.flush();
        file.setFileTime(QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(12, 0)),
                         QFileDevice::FileModificationTime);
    };
    make("old.log", 50);
    make("kept.log", 49);
    ShowWindow();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Log/old.log"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Log/kept.log"))));
}

// Started without a display, the program says so on standard error and ends
// with exit code 1, instead of Qt's abort.
TEST(NoDisplay, TheProgramSaysWhyOnStandardErrorAndEndsWithOne) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(SULTRIX_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    const QString said = QString::fromUtf8(program.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("画面（DISPLAY）がありません"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("no display"))) << said.toStdString();
}

TEST(FileVersion, TheCaptionVersionIsReadFromTheExecutable) {
    EXPECT_EQ(GetFileVersionValue(QStringLiteral(SULTRIX_EXECUTABLE), QStringLiteral("FileVersion")),
              QStringLiteral(SULTRIX_PROJECT_VERSION));
    EXPECT_EQ(GetFileVersionValue(QStringLiteral(SULTRIX_EXECUTABLE), QStringLiteral("Missing")), QString());
    EXPECT_EQ(GetFileVersionValue(QCoreApplication::applicationFilePath(), QStringLiteral("FileVersion")), QString());
    EXPECT_EQ(GetFileVersionValue(QStringLiteral(SULTRIX_FIXTURES_DIR "/today.html"), QStringLiteral("FileVersion")),
              QString());
    EXPECT_EQ(GetFileVersionValue(QStringLiteral("/nonexistent/file"), QStringLiteral("FileVersion")), QString());
}

// The window on the agency's observation service.
// Counts a widget's paints; onPaint, where set, looks at each as it comes.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget, std::function<void()> onPaint = {}) : onPaint_(std::move(onPaint)) {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            if (onPaint_)
                onPaint_();
        }
        return false;
    }

private:
    std::function<void()> onPaint_;
};

class AmedasWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
        settings.WriteString("URL", "Source", "amedas");
        settings.WriteString("URL", "AmedasBase", service.Base());
        settings.WriteString("WBGT", "Base", service.WbgtBase());
        service.SetLatest(Jst(2026, 7, 20, 14, 50));
        // The heat-stroke alert area of the station comes from the catalogue.
        for (const QString& table :
             {QStringLiteral("tblAreaMst.xml"), QStringLiteral("tblPrefMst.xml"), QStringLiteral("tblPointMst.xml")})
            QFile::copy(QStringLiteral(SULTRIX_DATA_DIR "/") + table, dir.filePath(table));
    }
    std::vector<std::string> Requests() {
        std::vector<std::string> requests = service.TakeRequests();
        std::sort(requests.begin(), requests.end());
        return requests;
    }
    QStringList ErrorMessages() const {
        return LogMessages().filter(QStringLiteral("TFormMain.Act_GetURLDataExecute:"));
    }

    AmedasService service;
};

// Without the point table and with places watched: no box, the days and
// home's alert shown, the catalogue's failure said once in the window.
TEST_F(AmedasWindowTest, AMissingPointTableIsSaidOnceInTheWindowAndBlocksNothing) {
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("tblPointMst.xml"))));
    IniFile(dir.filePath(QStringLiteral("Sultrix.ini"))).WriteString("Watch", "Points", "44132,62078");
    ShowWindow();
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    EXPECT_FALSE(GridRow(14)[colToday].isEmpty());
    EXPECT_EQ(Label("StatusSettings")->text(), QStringLiteral("地点の一覧を一部読めません"));
    EXPECT_TRUE(Label("StatusSettings")->toolTip().contains(QStringLiteral("tblPointMst.xml")));
    // Home's alert area is stored beside the point: its alert needs no catalogue.
    EXPECT_TRUE(Label("StatusDanger")->text().contains(QStringLiteral("熱中症警戒アラート")))
        << Label("StatusDanger")->text().toStdString();
    EXPECT_EQ(LogMessages().filter(QStringLiteral("tblPointMst.xml: cannot open")).size(), 1);
    EXPECT_TRUE(LogMessages().filter(QStringLiteral("閉じているデータセット")).isEmpty());
}

// 暑さ指数を表示する unticked: on a hot day with an alert out, the ministry is
// asked nothing, and no column, banner or notification of it shows.
TEST_F(AmedasWindowTest, WithTheHeatStressIndexOffTheMinistryIsAskedNothingAndNothingOfItShows) {
    IniFile(dir.filePath(QStringLiteral("Sultrix.ini"))).WriteString("WBGT", "Enabled", "0");
    ShowWindow();
    Tick();
    EXPECT_FALSE(GridRow(14)[colToday].isEmpty());
    EXPECT_TRUE(service.WbgtRequests().empty());
    EXPECT_EQ(Grid().ColWidths(colWbgt), 0);
    EXPECT_TRUE(GridRow(14)[colWbgt].isEmpty());
    EXPECT_TRUE(Label("StatusDanger")->isHidden());
    EXPECT_TRUE(LogMessages().filter(QStringLiteral("TTrayIcon: 通知")).isEmpty())
        << LogMessages().join(u'\n').toStdString();
}

// Started as the program starts: the window shows once the first refresh has
// ended, so that its first paint is a filled grid, or after a moment when the
// service is slow, with the place loading.
TEST_F(AmedasWindowTest, TheFirstWindowShowsFilledOrAfterAMomentWhenTheServiceIsSlow) {
    StartProgram();
    int emptyPaints = 0;
    PaintCounter counter(Grid().viewport(), [&] { emptyPaints += GridRow(14)[colToday].isEmpty(); });
    program->ShowWhenFilled();
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->isVisible(); }, 5000));
    EXPECT_FALSE(program->RefreshRunning());
    EXPECT_FALSE(GridRow(14)[colToday].isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 5000));
    EXPECT_EQ(emptyPaints, 0);
    // Laid out while hidden, the grid still brings the latest hour (and the
    // next forecast) to the bottom of its first view.
    const int visible = Grid().VisibleRowCount();
    ASSERT_GT(visible, 3);
    EXPECT_EQ(Grid().TopRow(), std::max(1, program->WindowModel().LatestRow(visible) - visible + 1));
    program.reset();

    service.HangStation("72086");
    StartProgram();
    QElapsedTimer waited;
    waited.start();
    program->ShowWhenFilled();
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->isVisible(); }, 5000));
    EXPECT_GE(waited.elapsed(), TProgram::FirstShowMs - 50);
    EXPECT_TRUE(program->RefreshRunning());
}

TEST_F(AmedasWindowTest, ShowsTheServicesDaysWithTheCreditAndTheObservationTime) {
    ShowWindow();
    EXPECT_EQ(Label("Panel1")->text(), QStringLiteral("2026/7/20 高松 不快指数"));
    EXPECT_EQ(GridRow(14)[colTemperature],
              QString::number(SampleObservation("72086", QDate(2026, 7, 20), 14).temperature, 'f', 1));
    // An hour to come: yesterday's index, and the heat-stress forecast with its level's word in 体感.
    EXPECT_EQ(GridRow(15),
              QStringList({"15", "", "", GridRow(15)[colYesterday], "", GridRow(15)[colWbgt], "", "警戒"}));
    EXPECT_EQ(GridRow(15)[colWbgt], QStringLiteral("予26.0"));
    EXPECT_FALSE(GridRow(15)[colYesterday].isEmpty()); // yesterday's index
    EXPECT_EQ(Label("StatusSource")->text(),
              QStringLiteral("出典：気象庁ホームページ　出典：環境省熱中症予防情報サイト　14:50現在"));
    EXPECT_EQ(Label("StatusFailure")->text(), QString());
    EXPECT_EQ(Requests().size(), 14u);

    // Nothing new: one small request, the grid as it was.
    const QList<QStringList> before = AllRows();
    Tick();
    EXPECT_EQ(Requests(), std::vector<std::string>{"latest_time.txt"});
    EXPECT_EQ(AllRows(), before);

    service.SetLatest(Jst(2026, 7, 20, 15, 0));
    Tick();
    EXPECT_EQ(Requests(), (std::vector<std::string>{"latest_time.txt", "point/72086/20260720_12.json",
                                                    "point/72086/20260720_15.json"}));
    EXPECT_FALSE(GridRow(15)[colToday].isEmpty());
    EXPECT_EQ(Label("StatusSource")->text(),
              QStringLiteral("出典：気象庁ホームページ　出典：環境省熱中症予防情報サイト　15:00現在"));
    EXPECT_TRUE(ErrorMessages().isEmpty()) << ErrorMessages().join(u'\n').toStdString();
}

TEST_F(AmedasWindowTest, AFailedRefreshKeepsTheGridAndSaysSinceWhenInTheStatusStrip) {
    ShowWindow();
    const QList<QStringList> before = AllRows();
    service.Replace("latest_time.txt", 500, "");
    Tick();
    EXPECT_EQ(AllRows(), before);
    EXPECT_TRUE(Label("StatusFailure")->text().startsWith(QStringLiteral("更新できませんでした（最終更新 ")))
        << Label("StatusFailure")->text().toStdString();
    EXPECT_TRUE(Label("StatusFailure")
                    ->toolTip()
                    .endsWith(QStringLiteral("latest_time.txt: HTTP/1.1 500 Internal Server Error")));
    // The grid still shows the agency's data.
    EXPECT_EQ(Label("StatusSource")->text(),
              QStringLiteral("出典：気象庁ホームページ　出典：環境省熱中症予防情報サイト　14:50現在"));
    ASSERT_EQ(ErrorMessages().size(), 1);

    service.ClearReplacements();
    service.SetLatest(Jst(2026, 7, 20, 15, 0));
    Tick();
    EXPECT_EQ(Label("StatusFailure")->text(), QString());
}

TEST_F(AmedasWindowTest, BlocksTheServiceDoesNotHaveAreSaidInTheStatusStrip) {
    service.Replace("point/72086/20260719_06.json", 404, "");
    service.Replace("point/72086/20260720_09.json", 404, "");
    ShowWindow();
    EXPECT_EQ(Label("StatusFailure")->text(),
              QStringLiteral("前日のデータがありません、本日の一部のデータがありません"));
    EXPECT_TRUE(Label("StatusFailure")->toolTip().contains(QStringLiteral("20260719_06.json: HTTP/1.1 404 Not Found")));
    EXPECT_EQ(GridRow(7)[colYesterday], QString());
    EXPECT_EQ(GridRow(10)[colToday], QString());
    EXPECT_FALSE(GridRow(13)[colToday].isEmpty());

    service.ClearReplacements();
    service.SetLatest(Jst(2026, 7, 20, 15, 0));
    Tick();
    EXPECT_EQ(Label("StatusFailure")->text(), QString());
    EXPECT_EQ(Label("StatusFailure")->toolTip(), QString());
}

TEST_F(AmedasWindowTest, AFailedYesterdayStillShowsTodayAndAnImplausibleTimeNothing) {
    service.Replace("point/72086/20260719_03.json", 500, "");
    ShowWindow();
    EXPECT_FALSE(GridRow(14)[colToday].isEmpty());
    EXPECT_EQ(GridRow(14)[colYesterday], QString());
    // Never fetched before, yet today is fresh: no 「まだ一度も取得できていません」, and both credits stand.
    EXPECT_EQ(Label("StatusFailure")->text(), QStringLiteral("前日のデータを取得できませんでした"));
    EXPECT_TRUE(
        Label("StatusSource")
            ->text()
            .startsWith(QStringLiteral("出典：気象庁ホームページ　出典：環境省熱中症予防情報サイト　14:50現在")))
        << Label("StatusSource")->text().toStdString();

    service.ClearReplacements();
    Tick();
    EXPECT_FALSE(GridRow(14)[colYesterday].isEmpty());
    const QList<QStringList> before = AllRows();
    service.Replace("latest_time.txt", 200, "9999-12-31T23:50:00+09:00");
    Tick();
    EXPECT_EQ(AllRows(), before);
    EXPECT_EQ(Label("Panel1")->text(), QStringLiteral("2026/7/20 高松 不快指数"));
    EXPECT_TRUE(Label("StatusFailure")->text().startsWith(QStringLiteral("気象庁の最新時刻が不自然です")))
        << Label("StatusFailure")->text().toStdString();
}

TEST_F(AmedasWindowTest, APasswordInTheBaseIsNeitherLoggedNorShown) {
    IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
    settings.WriteString("URL", "AmedasBase",
                         service.Base().replace(QStringLiteral("http://"), QStringLiteral("http://user:secret@")));
    service.Replace("latest_time.txt", 500, "");
    ShowWindow();
    ASSERT_FALSE(ErrorMessages().isEmpty());
    EXPECT_FALSE(ReadBytes(DayLogPath(dir.path())).contains("secret"));
    EXPECT_FALSE(Label("StatusFailure")->toolTip().contains(QStringLiteral("secret")));
    EXPECT_TRUE(Label("StatusFailure")->toolTip().contains(QStringLiteral("latest_time.txt")));
}

TEST_F(AmedasWindowTest, TheTrayRecoversWithTheNextSuccessEvenWhenTheLatestTimeHasNotMoved) {
    ShowWindow();
    service.Replace("latest_time.txt", 500, "");
    Tick();
    ASSERT_TRUE(program->TrayModel().ShowsFailure());
    service.ClearReplacements();
    Tick();
    EXPECT_FALSE(program->TrayModel().ShowsFailure());
    EXPECT_TRUE(program->TrayIcon()->ToolTip().contains(QStringLiteral("14:50現在")));
}

TEST_F(AmedasWindowTest, TheLastSuccessIsShownInJapansTime) {
    ShowWindow();
    service.Replace("latest_time.txt", 500, "");
    Tick();
    const QString text = Label("StatusFailure")->text();
    // The clock may pass a minute between the refresh and here.
    EXPECT_TRUE(
        text == QStringLiteral("更新できませんでした（最終更新 %1）").arg(JstNow().toString(QStringLiteral("H:mm"))) ||
        text == QStringLiteral("更新できませんでした（最終更新 %1）")
                    .arg(JstNow().addSecs(-60).toString(QStringLiteral("H:mm"))))
        << text.toStdString();
}

TEST_F(AmedasWindowTest, SettingsThatNameNoStationOrNoKnownSourceAskForNothing) {
    struct Case {
        const char* key;
        const char* value;
        QString logged;
    };
    const Case cases[] = {
        {"URL", "takamatsu.html", QStringLiteral("\"takamatsu.html\"")},
        {"Source", "json", QStringLiteral("\"json\"")},
    };
    for (const Case& c : cases) {
        IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
        settings.WriteString("URL", "Source", "amedas");
        settings.WriteString("URL", "URL", "72086.html");
        settings.WriteString("URL", c.key, c.value);
        ShowWindow();
        EXPECT_TRUE(service.TakeRequests().empty()) << c.key;
        EXPECT_EQ(GridRow(1), QStringList({"1", "", "", "", "", "", "", ""})) << c.key;
        ASSERT_FALSE(ErrorMessages().isEmpty()) << c.key;
        EXPECT_TRUE(ErrorMessages().last().contains(c.logged)) << ErrorMessages().last().toStdString();
        EXPECT_FALSE(Label("StatusFailure")->text().isEmpty());
        program.reset();
        form = nullptr;
    }
}

} // namespace

namespace {

QString WbgtCell(double wbgt) {
    return QString::number(wbgt, 'f', 1);
}

TEST_F(AmedasWindowTest, ShowsTheHeatStressIndexBesideTodayInTheMinistrysColoursWithItsForecast) {
    ShowWindow();
    const QDate day(2026, 7, 20);
    // Estimates up to the latest hour, then the forecast every three hours, marked.
    EXPECT_EQ(GridRow(14)[colWbgt], WbgtCell(SampleWbgt("72086", day, 14)));
    const TWbgtForecast forecast =
        ReadWbgtForecast(SampleWbgtForecast("72086", Jst(2026, 7, 20, 14, 50)), QStringLiteral("f"));
    float at15 = 0;
    for (const TWbgtValue& value : forecast.values)
        if (value.day == day && value.hour == 15)
            at15 = value.wbgt;
    EXPECT_EQ(GridRow(15)[colWbgt], QStringLiteral("予") + WbgtCell(at15));
    EXPECT_EQ(GridRow(16)[colWbgt], QString());
    // The next forecast is in view below the latest hour.
    const StringGrid& grid = Grid();
    EXPECT_EQ(grid.TopRow() + grid.VisibleRowCount() - 1, 15);

    const QImage shot = grid.viewport()->grab().toImage();
    const QRect cell = grid.CellRect(colWbgt, 14);
    const float at14 = float(SampleWbgt("72086", day, 14));
    const quint32 rgb = WbgtLevelRgb(WbgtLevel(at14));
    // A badge of the level's colour with a darker edge; its corner shows the grid's base,
    // unlike the discomfort index's flat bands.
    EXPECT_EQ(shot.pixelColor(cell.left() + 6, cell.center().y()), QColor(QRgb(rgb)));
    EXPECT_EQ(shot.pixelColor(cell.left(), cell.top()), grid.palette().color(QPalette::Base));
    EXPECT_LT(shot.pixelColor(cell.left() + 1, cell.center().y()).lightness(), QColor(QRgb(rgb)).lightness());
    ExpectAllColumnsInView();

    const QString tip = grid.OnToolTip(colWbgt, 15);
    EXPECT_TRUE(tip.contains(QStringLiteral("暑さ指数（予報）") + WbgtCell(at15))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("14:00 発表"))) << tip.toStdString();
    EXPECT_TRUE(grid.OnToolTip(colTemperature, 14).contains(QStringLiteral("前日の暑さ指数 ")))
        << grid.OnToolTip(colTemperature, 14).toStdString();
    EXPECT_TRUE(Label("StatusWbgt")->isVisible());
    EXPECT_TRUE(Label("StatusWbgt")->text().startsWith(QStringLiteral("暑さ指数 本日最高 ")))
        << Label("StatusWbgt")->text().toStdString();
    EXPECT_TRUE(Label("StatusWbgt")->text().contains(QStringLiteral("明日最高 ")));
    EXPECT_TRUE(
        Label("StatusWbgt")->toolTip().contains(QStringLiteral("環境省熱中症予防情報サイトのデータを加工して作成")));
    // The legend gives the five levels with the ministry's advice.
    const QString legend = form->LegendText();
    for (int level = 0; level < 5; ++level) {
        EXPECT_TRUE(legend.contains(WbgtLevelName(level)));
        EXPECT_TRUE(legend.contains(WbgtLevelAdvice(level)));
    }
    EXPECT_TRUE(legend.contains(QStringLiteral("出典：環境省熱中症予防情報サイト")));
}

// Without a mouse: the window's description says the latest hour, the grid
// starts at it, Enter gives an hour's details and Ctrl+I every line's
// explanation, and the heat-stress cells say their level.
TEST_F(AmedasWindowTest, AScreenReaderAndTheKeyboardAloneLearnTheLatestHourAndEveryDetail) {
    ShowWindow();
    const StringGrid& grid = Grid();
    EXPECT_EQ(grid.CurrentRow(), 14);
    const QString sentence = form->accessibleDescription();
    for (const QString& part : {QStringLiteral("高松 14時"), QStringLiteral("不快指数 ") + GridRow(14)[colToday],
                                QStringLiteral("暑さ指数 ") + GridRow(14)[colWbgt] + QStringLiteral("（")})
        EXPECT_TRUE(sentence.contains(part)) << sentence.toStdString() << " lacks " << part.toStdString();
    EXPECT_EQ(grid.accessibleDescription(), sentence);
    EXPECT_EQ(grid.accessibleName(), QStringLiteral("不快指数の表"));
    const float at14 = float(SampleWbgt("72086", QDate(2026, 7, 20), 14));
    EXPECT_EQ(grid.SpokenText(colWbgt, 14), WbgtWithLevel(at14));
    EXPECT_TRUE(grid.SpokenText(colWbgt, 15).startsWith(QStringLiteral("予報 ")))
        << grid.SpokenText(colWbgt, 15).toStdString();
    EXPECT_EQ(grid.SpokenText(colTemperature, 14), GridRow(14)[colTemperature]);

    QTest::keyClick(&Grid(), Qt::Key_Up);
    QTest::keyClick(&Grid(), Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("13時の詳細|13時<br>本日　気温 "))) << boxes[0].toStdString();
    Action("Act_Details")->trigger();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].startsWith(QStringLiteral("状態の説明|"))) << boxes[1].toStdString();
    // The banner's advice and the heat-stress line's credit, which only tooltips held.
    EXPECT_TRUE(boxes[1].contains(Label("StatusDanger")->text().toHtmlEscaped())) << boxes[1].toStdString();
    EXPECT_TRUE(boxes[1].contains(QStringLiteral("環境省熱中症予防情報サイトのデータを加工して作成")))
        << boxes[1].toStdString();
    EXPECT_EQ(Label("StatusWbgt")->accessibleDescription(), Label("StatusWbgt")->toolTip());
    EXPECT_TRUE(form->PopupMenu1->actions().contains(Action("Act_Details")));
    // No watched place: no places in the menu.
    EXPECT_FALSE(form->PlacesMenu->menuAction()->isVisible());

    // News is read out to assistive technology as an alert, besides the notification.
    QAccessibleInterface* announcer = QAccessible::queryAccessibleInterface(Label("Announcement"));
    ASSERT_NE(announcer, nullptr);
    EXPECT_EQ(announcer->role(), QAccessible::AlertMessage);
    emit program->Core().Notify(
        {QStringLiteral("熱中症警戒アラート 香川県"), QStringLiteral("本日。外出を控えて"), true});
    EXPECT_TRUE(Label("Announcement")->isVisible());
    EXPECT_EQ(announcer->text(QAccessible::Name), QStringLiteral("熱中症警戒アラート 香川県。本日。外出を控えて"));
    EXPECT_EQ(Label("Announcement")->height(), 0);
}

// The program's words and Qt's own (a text field's menu) follow the language.
TEST(Language, TheProgramsAndQtsOwnWordsFollowTheLanguage) {
    const auto backToJapanese = qScopeGuard([] { InstallLanguage(TLanguage::Japanese); });
    InstallLanguage(TLanguage::English);
    EXPECT_EQ(CurrentLanguage(), TLanguage::English);
    EXPECT_EQ(TFormMain::tr("終了(&X)"), QStringLiteral("Quit (&X)"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
    InstallLanguage(TLanguage::Japanese);
    EXPECT_EQ(CurrentLanguage(), TLanguage::Japanese);
    EXPECT_EQ(TFormMain::tr("終了(&X)"), QStringLiteral("終了(&X)"));
    EXPECT_TRUE(QCoreApplication::translate("QLineEdit", "&Undo").contains(QStringLiteral("元に戻す")))
        << QCoreApplication::translate("QLineEdit", "&Undo").toStdString();
}

bool HasJapanese(const QString& text) {
    static const QRegularExpression japanese(QStringLiteral("[\\p{Hiragana}\\p{Katakana}\\p{Han}]"));
    return text.contains(japanese);
}

// Under an English setting the whole window speaks English: the header with
// the station's English name and an English date, the headings, the words,
// the lines, the menus and the settings window. Only the data's own names
// (the alert's area as the ministry writes it) stay as published.
TEST_F(AmedasWindowTest, InEnglishEveryTextIsEnglishAndTheStationHasItsEnglishName) {
    IniFile(dir.filePath(QStringLiteral("Sultrix.ini"))).WriteString("Window", "Language", "en");
    const auto backToJapanese = qScopeGuard([] { InstallLanguage(TLanguage::Japanese); });
    ShowWindow();
    EXPECT_EQ(CurrentLanguage(), TLanguage::English);
    EXPECT_EQ(Label("Panel1")->text(), QStringLiteral("20 Jul 2026 Takamatsu discomfort index"));
    EXPECT_EQ(GridRow(0), QStringList({"Hour", "Temp.", "Humidity", "Yesterday", "Today", "Heat stress",
                                       "Index (silver: yesterday)", "Feels"}));
    for (int row = 1; row <= 24; ++row)
        EXPECT_FALSE(HasJapanese(GridRow(row).join(u'|'))) << GridRow(row).join(u'|').toStdString();
    EXPECT_EQ(GridRow(1)[colFeeling], QStringLiteral("Comfortable"));
    EXPECT_TRUE(GridRow(15)[colWbgt].startsWith(u'F')) << GridRow(15)[colWbgt].toStdString();
    EXPECT_TRUE(Grid().SpokenText(colWbgt, 14).contains(QStringLiteral(" (")))
        << Grid().SpokenText(colWbgt, 14).toStdString();
    // The headings fit: in English they are wider than the numbers.
    const QFontMetrics metrics(Grid().font());
    for (int col : {colHumidity, colYesterday})
        EXPECT_GE(Grid().ColWidths(col), metrics.horizontalAdvance(GridRow(0)[col])) << col;

    // 高松's alert area, as the ministry's file names it.
    const QString area = QStringLiteral("香川県");
    QString danger = Label("StatusDanger")->text();
    danger.remove(area);
    EXPECT_FALSE(HasJapanese(danger)) << danger.toStdString();
    EXPECT_TRUE(danger.contains(QStringLiteral("Heat stress "))) << danger.toStdString();
    for (const char* name : {"StatusWbgt", "StatusSource", "StatusFailure", "StatusSettings", "StatusLog"})
        EXPECT_FALSE(HasJapanese(QString(Label(name)->text() + Label(name)->toolTip()).remove(area)))
            << name << ": " << (Label(name)->text() + Label(name)->toolTip()).toStdString();
    EXPECT_FALSE(HasJapanese(form->accessibleDescription().remove(area)))
        << form->accessibleDescription().toStdString();
    EXPECT_TRUE(form->accessibleDescription().startsWith(QStringLiteral("Takamatsu 14:00")))
        << form->accessibleDescription().toStdString();
    for (QAction* action : form->PopupMenu1->actions() + program->TrayIcon()->Menu()->actions())
        EXPECT_FALSE(HasJapanese(action->text())) << action->text().toStdString();
    EXPECT_FALSE(HasJapanese(form->windowTitle())) << form->windowTitle().toStdString();
    EXPECT_FALSE(HasJapanese(program->TrayModel().ToolTip().remove(area)))
        << program->TrayModel().ToolTip().toStdString();
    Action("Act_Help")->trigger();
    Action("Act_Legend")->trigger();
    ASSERT_EQ(boxes.size(), 2);
    for (const QString& box : boxes)
        EXPECT_FALSE(HasJapanese(box)) << box.toStdString();

    RunSettingsWindow(
        [](TDlgSettings& dialog) {
            QStringList texts = {dialog.windowTitle()};
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                texts.append(label->text());
            for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
                texts.append(button->text());
            // The languages are each named in their own.
            for (const QComboBox* box : dialog.findChildren<QComboBox*>())
                for (int i = 0; i < box->count() && box != dialog.LanguageBox; ++i)
                    texts.append(box->itemText(i));
            for (const QString& text : texts)
                EXPECT_FALSE(HasJapanese(text)) << text.toStdString();
            EXPECT_EQ(dialog.LanguageBox->currentData().toString(), QStringLiteral("en"));
        },
        false);
}

TEST_F(AmedasWindowTest, TheStatusLineSaysWhatTheHeatStressIndexServiceSays) {
    const std::string morning = "alert/dl/2026/alert_20260720_05.csv";
    const std::string afternoon = "alert/dl/2026/alert_20260720_14.csv";
    const std::string areaHeader = "府県予報区,a,b,コード,d,e,1,2,m1,m2,m3\n";
    struct Case {
        const char* name;
        QDateTime latest;
        std::vector<std::pair<std::string, std::pair<int, std::string>>> replaced;
        const char* status;        // the start of the line; empty: the line is hidden
        const char* statusToolTip; // a part of its tooltip
        bool columnFilled;
    };
    const Case cases[] = {
        {"alert today",
         Jst(2026, 7, 20, 14, 50),
         {{morning, {200, areaHeader + "香川県,72,0,370000,香川,37,1,0,高松:33,,\n"}},
          {afternoon, {200, areaHeader + "香川県,72,0,370000,香川,37,0,3,高松:35,,\n"}}},
         "暑さ指数 本日最高",
         "14:00 発表）",
         true},
        {"alert both days",
         Jst(2026, 7, 20, 14, 50),
         {{morning, {200, areaHeader + "香川県,72,0,370000,香川,37,1,0,高松:33,,\n"}},
          {afternoon, {200, areaHeader + "香川県,72,0,370000,香川,37,0,1,高松:33,,\n"}}},
         "暑さ指数 本日最高",
         "熱中症警戒アラート：香川県（",
         true},
        {"december", Jst(2026, 12, 16, 11, 40), {}, "暑さ指数は4月下旬から10月下旬まで提供されます", "", false},
        // No values of its own, but its area's alert all the same.
        {"not a point",
         Jst(2026, 7, 20, 14, 50),
         {{"prev15WG/dl/yohou_72086.csv", {404, "Not Found"}}},
         "熱中症警戒アラート 発表中（本日）香川県　この地点の暑さ指数は提供されていません",
         "",
         false},
        {"broken estimates",
         Jst(2026, 7, 20, 14, 50),
         {{"est15WG/dl/wbgt_72086_202607.csv", {200, "<html>maintenance</html>\n"}}},
         "暑さ指数 本日最高",
         "wbgt_72086_202607.csv: the header is not",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service.ClearReplacements();
        for (const auto& [file, answer] : c.replaced)
            service.ReplaceWbgt(file, answer.first, answer.second);
        service.SetLatest(c.latest);
        const size_t before = service.WbgtRequests().size();
        ShowWindow();
        // A line too long for the window is cut on its face and whole in its tooltip's first line.
        QString status = Label("StatusWbgt")->text();
        if (status.endsWith(u'…')) {
            const QString whole = Label("StatusWbgt")->toolTip().section(u'\n', 0, 0);
            EXPECT_TRUE(whole.startsWith(status.chopped(1))) << whole.toStdString();
            status = whole;
        }
        EXPECT_EQ(Label("StatusWbgt")->isVisible(), *c.status != 0) << status.toStdString();
        if (*c.status == 0) {
            EXPECT_TRUE(status.isEmpty()) << status.toStdString();
        } else {
            EXPECT_TRUE(status.startsWith(QString::fromUtf8(c.status))) << status.toStdString();
        }
        EXPECT_TRUE(Label("StatusWbgt")->toolTip().contains(QString::fromUtf8(c.statusToolTip)))
            << Label("StatusWbgt")->toolTip().toStdString();
        bool filled = false;
        for (int row = 1; row <= 24; ++row)
            filled = filled || !GridRow(row)[colWbgt].isEmpty();
        EXPECT_EQ(filled, c.columnFilled);
        // The observations are shown whatever the index does.
        EXPECT_FALSE(GridRow(1)[colToday].isEmpty());
        EXPECT_EQ(Label("StatusSource")->text().contains(QStringLiteral("出典：環境省熱中症予防情報サイト")),
                  c.columnFilled);
        if (std::string(c.name) == "alert today") {
            // The alert is bold and painted in the warning ink, not the plain text colour.
            EXPECT_TRUE(Label("StatusWbgt")->font().bold());
            EXPECT_TRUE(Reddish(PaintedInk(Label("StatusWbgt"))))
                << PaintedInk(Label("StatusWbgt")).name().toStdString();
            EXPECT_TRUE(Label("StatusWbgt")->toolTip().contains(QStringLiteral("熱中症警戒アラート：香川県（")));
            EXPECT_TRUE(status.contains(QStringLiteral("熱中症警戒アラート 発表中（本日）香川県")))
                << status.toStdString();
            EXPECT_TRUE(status.contains(QStringLiteral("熱中症特別警戒アラート 発表中（明日）香川県")))
                << status.toStdString();
            // The banner under the header leads with the stronger alert, on its
            // colour, in an ink that reads on it in a light and a dark window.
            ASSERT_TRUE(Label("StatusDanger")->isVisible());
            EXPECT_TRUE(
                Label("StatusDanger")->text().startsWith(QStringLiteral("熱中症特別警戒アラート（明日）香川県")))
                << Label("StatusDanger")->text().toStdString();
            for (const QColor& window : {QColor(0xef, 0xef, 0xef), QColor(0x35, 0x35, 0x35)}) {
                QPalette colours = form->palette();
                for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
                    colours.setColor(role, window);
                form->setPalette(colours);
                const QImage banner = Label("StatusDanger")->grab().toImage();
                EXPECT_EQ(banner.pixelColor(0, 0), ColorOf(kSpecialAlertColor)) << window.name().toStdString();
                const QColor ink = PaintedInk(Label("StatusDanger"));
                EXPECT_GE(ContrastRatio(ink, ColorOf(kSpecialAlertColor)), 4.5) << ink.name().toStdString();
            }
        }
        if (std::string(c.name) == "alert both days") {
            EXPECT_TRUE(status.endsWith(QStringLiteral("　熱中症警戒アラート 発表中（本日・明日）香川県")))
                << status.toStdString();
        }
        if (std::string(c.name) == "december") {
            // Out of season no banner, and the heat-stress column leaves the grid.
            EXPECT_FALSE(Label("StatusDanger")->isVisible());
            EXPECT_EQ(Grid().ColWidths(colWbgt), 0);
            EXPECT_EQ(service.WbgtRequests().size(), before);
        }
        if (std::string(c.name) == "not a point") {
            EXPECT_EQ(Label("StatusSource")->toolTip(), QStringLiteral("この地点の暑さ指数は提供されていません"));
        }
        if (std::string(c.name) == "broken estimates") {
            EXPECT_TRUE(status.contains(QStringLiteral("暑さ指数を一部読めませんでした"))) << status.toStdString();
        }
        program.reset();
        form = nullptr;
    }
}

} // namespace

namespace {

// A point without a station number (or the index turned off) has no index:
// what the previous point showed goes.
// The days are painted as soon as they come, beside the index as it was; an
// index not read then clears its column and line.
TEST_F(AmedasWindowTest, TheDaysComeFirstAndAnAnswerWithoutTheHeatStressIndexClearsItsColumnAndLine) {
    ShowWindow();
    const QString wbgtAt14 = GridRow(14)[colWbgt];
    ASSERT_FALSE(wbgtAt14.isEmpty());
    ASSERT_TRUE(Label("StatusWbgt")->isVisible());
    auto today = std::make_shared<TDayHours>();
    for (int hour = 1; hour <= 24; ++hour)
        today->AddReading(hour, hour <= 2 ? std::optional<float>(20.0f) : std::nullopt, 50.0f);
    TDayReadings readings;
    readings.today = today;
    readings.day = QDate(2026, 7, 20);
    emit program->Refresh()->Answered(readings);
    EXPECT_TRUE(GridRow(14)[colToday].isEmpty());
    EXPECT_FALSE(GridRow(2)[colToday].isEmpty());
    EXPECT_EQ(GridRow(14)[colWbgt], wbgtAt14);
    emit program->Refresh()->WbgtAnswered(TWbgtReadings{});
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(GridRow(row)[colWbgt], QString()) << row;
    EXPECT_FALSE(Label("StatusWbgt")->isVisible());
    EXPECT_FALSE(program->TrayIcon()->ToolTip().contains(QStringLiteral("暑さ指数")));
}

} // namespace

namespace {

// A window kept open all day must not repaint its grid each minute for nothing.
TEST_F(AmedasWindowTest, ARefreshThatChangesNothingRepaintsNoCell) {
    ShowWindow();
    ASSERT_FALSE(GridRow(14)[colWbgt].isEmpty());
    QTest::qWait(100);
    PaintCounter counter(Grid().viewport());
    Tick();
    QTest::qWait(100);
    EXPECT_EQ(counter.paints, 0);
    // A new hour does repaint.
    service.SetLatest(Jst(2026, 7, 20, 15, 0));
    Tick();
    QTest::qWait(100);
    EXPECT_GT(counter.paints, 0);
}

} // namespace

// The settings window: each choice is stored under its key and takes effect
// at once, without a restart; an address that cannot be used is refused on
// the window and nothing is stored.
TEST_F(MainWindowTest, TheSettingsWindowStoresEachChoiceAndAppliesItAtOnce) {
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    ScopeGuard restore([&] { qputenv("XDG_CONFIG_HOME", savedConfig); });
    ShowWindow();
    const auto select = [](QComboBox* box, const QVariant& value) { box->setCurrentIndex(box->findData(value)); };
    struct Case {
        const char* name;
        std::function<void(TDlgSettings&)> change;
        const char* key; // "Section/Key"
        const char* value;
        std::function<bool()> applied;
    };
    const Case cases[] = {
        {"the discomfort band", [&](TDlgSettings& d) { select(d.AlertBandBox, 7); }, "Alert/Band", "7",
         [&] { return program->TrayModel().Alert.AlertBand == 7; }},
        {"the heat-stress level", [&](TDlgSettings& d) { select(d.WbgtAlertBox, 31.0f); }, "WBGT/Alert", "31",
         [&] { return program->TrayModel().WbgtAlert.AlertValue == 31; }},
        {"no discomfort alert", [&](TDlgSettings& d) { select(d.AlertBandBox, 0); }, "Alert/Band", "0",
         [&] { return program->TrayModel().Alert.AlertBand == 0; }},
        {"area alerts off", [&](TDlgSettings& d) { d.AreaAlertsCheck->setChecked(false); }, "WBGT/AreaAlerts", "0",
         [&] { return !program->TrayModel().AreaAlertsNotified; }},
        {"the tray always discomfort", [&](TDlgSettings& d) { select(d.TrayBox, int(TTrayShows::Discomfort)); },
         "Tray/Shows", "discomfort", [&] { return !program->TrayModel().HeatStressLeads; }},
        {"closing ends the program", [&](TDlgSettings& d) { d.CloseToTrayCheck->setChecked(false); },
         "Window/CloseToTray", "0", [&] { return !program->IniFileData()->CloseToTray; }},
        {"a base typed without its /",
         [&](TDlgSettings& d) { d.WbgtEdit->setText(QStringLiteral("http://127.0.0.1:9/wbgt")); }, "WBGT/Base",
         "http://127.0.0.1:9/wbgt/", [&] { return program->IniFileData()->WbgtBase == u"http://127.0.0.1:9/wbgt/"; }},
        {"the heat-stress index off", [&](TDlgSettings& d) { d.WbgtCheck->setChecked(false); }, "WBGT/Enabled", "0",
         [&] { return program->IniFileData()->WbgtService().isEmpty(); }},
        // Not a key: the user's autostart entry.
        {"started at login", [&](TDlgSettings& d) { d.LoginCheck->setChecked(true); }, nullptr, nullptr,
         [&] { return StartsAtLogin(ExecutablePath()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunSettingsWindow(c.change);
        const QString key = QString::fromLatin1(c.key);
        if (c.key) {
            EXPECT_EQ(IniFile(PlacementFileName()).ReadString(key.section(u'/', 0, 0), key.section(u'/', 1), ""),
                      QString::fromUtf8(c.value));
        }
        EXPECT_TRUE(c.applied());
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
    RunSettingsWindow([](TDlgSettings& d) { d.LoginCheck->setChecked(false); });
    EXPECT_FALSE(StartsAtLogin(ExecutablePath()));

    // An unusable address: the window says why and stays; nothing is stored.
    const QByteArray before = ReadBytes(PlacementFileName());
    QString refusal;
    RunSettingsWindow([&](TDlgSettings& d) {
        d.TodayEdit->setText(QStringLiteral("ftp://127.0.0.1/today-"));
        d.OKBtn->click();
        refusal = d.isVisible() && !d.ProblemLabel->isHidden() ? d.ProblemLabel->text() : QString();
    });
    EXPECT_TRUE(refusal.contains(QStringLiteral("本日のページ"))) << refusal.toStdString();
    EXPECT_EQ(ReadBytes(PlacementFileName()), before);

    // Cancel stores nothing.
    RunSettingsWindow([&](TDlgSettings& d) { select(d.AlertBandBox, 3); }, false);
    EXPECT_EQ(ReadBytes(PlacementFileName()), before);
    EXPECT_EQ(program->TrayModel().Alert.AlertBand, 0);

    // Another address of the source is read at once (as switching the heat-stress index off was).
    ASSERT_TRUE(QTest::qWaitFor([this] { return !program->RefreshRunning(); }, 10000));
    RunSettingsWindow([&](TDlgSettings& d) { d.TodayEdit->setText(d.TodayEdit->text() + QStringLiteral("?again=")); });
    EXPECT_TRUE(program->RefreshRunning());
}

// With a tray, the title bar's × hides the window there (said once) and the
// program goes on; 終了 asks plainly and ends it.
TEST_F(MainWindowTest, WithATrayClosingKeepsTheProgramInItAndQuitEndsIt) {
    ShowWindow();
    program->TrayIcon()->TrayAvailable(true);
    ASSERT_TRUE(program->TrayIcon()->Available());
    const auto told = [&] { return LogLines().filter(QStringLiteral("トレイで動いています")).size(); };
    for (int i = 0; i < 2; ++i) {
        form->close();
        EXPECT_FALSE(form->isVisible());
        EXPECT_NE(program->IniFileData(), nullptr);
        EXPECT_TRUE(program->Timer1->isActive());
        EXPECT_EQ(told(), 1);
        Action("Act_Show")->trigger();
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_FALSE(LogLines().last().contains(QStringLiteral("終了　　")));
    boxAnswer = QMessageBox::Yes;
    Action("ActEnd")->trigger();
    EXPECT_EQ(boxes, QStringList({"不快指数表示システム|終了しますか？"}));
    EXPECT_EQ(program->IniFileData(), nullptr);
    EXPECT_TRUE(LogLines().last().contains(QStringLiteral("終了　　")));
}

// Help and the about box are one step from the popup menu (and the tray's).
TEST_F(MainWindowTest, HelpAndAboutSayTheShortcutsIndexesSourcesAndVersion) {
    ShowWindow();
    const QList<QAction*> menu = form->PopupMenu1->actions();
    for (const char* name : {"Act_Settings", "Act_Legend", "Act_Help", "Act_About"})
        EXPECT_TRUE(menu.contains(Action(name))) << name;
    EXPECT_EQ(Action("Act_Settings")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    EXPECT_EQ(Action("Act_Help")->shortcut(), QKeySequence(Qt::Key_F1));
    Action("Act_Help")->trigger();
    Action("Act_About")->trigger();
    ASSERT_EQ(boxes.size(), 2);
    for (const char* said : {"F5", "Ctrl+P", "Ctrl+,", "Ctrl+Q", "不快指数", "暑さ指数", "厳重警戒"})
        EXPECT_TRUE(boxes[0].contains(QString::fromUtf8(said))) << said;
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("使い方|")));
    for (const char* said : {"出典：気象庁ホームページ", "出典：環境省熱中症予防情報サイト", "LGPL", "バージョン"})
        EXPECT_TRUE(boxes[1].contains(QString::fromUtf8(said))) << said;
}

// The window follows the desktop's font and its size: the header, the rows
// and the columns grow with it, and every text still fits its cell.
TEST_F(MainWindowTest, TheGridHeaderAndRowsFollowTheDesktopsFont) {
    UseDesktopFontPixels(22);
    ShowWindow();
    const auto expectFitted = [&](int pixels) {
        const QFontMetrics metrics(Grid().font());
        EXPECT_EQ(QFontInfo(Grid().font()).pixelSize(), pixels);
        EXPECT_EQ(QFontInfo(Label("Panel1")->font()).pixelSize(), pixels);
        EXPECT_GE(Grid().DefaultRowHeight(), metrics.height() + 6);
        EXPECT_GE(Label("Panel1")->height(), metrics.height());
        for (int col = 0; col < Grid().ColCount(); ++col) {
            if (col == colBar || Grid().ColWidths(col) == 0) // the bars; 暑さ指数 out of season
                continue;
            for (int row = 0; row < Grid().RowCount(); ++row)
                EXPECT_LE(metrics.horizontalAdvance(Grid().Cells(col, row)), Grid().ColWidths(col))
                    << "column " << col << " row " << row << ": " << Grid().Cells(col, row).toStdString();
            EXPECT_GE(Grid().ColWidths(col), metrics.horizontalAdvance(QStringLiteral("-88.8")) / 2);
        }
    };
    expectFitted(22);
    EXPECT_GE(Grid().DefaultRowHeight(), 48);
    // A change of the desktop's font while the program runs.
    UseDesktopFontPixels(16);
    QCoreApplication::sendPostedEvents();
    expectFitted(16);
    EXPECT_LT(Grid().DefaultRowHeight(), 48);
}

// The first size grows with the font, and is fitted to the screen.
TEST_F(MainWindowTest, TheFirstSizeGrowsWithTheFont) {
    UseDesktopFontPixels(14);
    StartProgram();
    const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(form->width(), 733 * 14 / 11);
    EXPECT_GE(form->width(), std::min(733 * 14 / 11, available.width() - 40));
    EXPECT_GE(form->height(), std::min(292 * 14 / 11, available.height() - 40));
}

// Watched places beside the shown one: read at its latest time, listed in
// the tray's tooltip and menu, and one of them shown when chosen there.
TEST_F(AmedasWindowTest, WatchedPlacesAreListedInTheTrayAndOneIsShownWhenChosen) {
    for (const char* table : {"tblAreaMst.xml", "tblPrefMst.xml"})
        QFile::copy(QStringLiteral(SULTRIX_DATA_DIR "/") + table, dir.filePath(table));
    IniFile(dir.filePath(QStringLiteral("Sultrix.ini"))).WriteString("Watch", "Points", "62078,44132,99999,72086");
    ShowWindow();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return !program->Watch()->Running() && program->Watch()->Count() > 0; }, 10000));
    // The unknown number is said and left out; the shown station is read anyway.
    ASSERT_EQ(program->Watch()->Count(), 2);
    EXPECT_EQ(program->Watch()->Place(0).name, QStringLiteral("大阪"));
    EXPECT_EQ(program->Watch()->Place(1).name, QStringLiteral("東京"));
    EXPECT_EQ(LogLines().filter(QStringLiteral("TWatch: station 99999 is not in the catalogue")).size(), 1);
    // Latest time asked once, by the shown station's read.
    const std::vector<std::string> requests = Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), "latest_time.txt"), 1);
    EXPECT_GT(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& file) { return file.starts_with("point/62078/"); }),
              0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return program->TrayModel().ToolTip().contains(u"見守り地点"); }, 5000));
    const QString tip = program->TrayModel().ToolTip();
    EXPECT_TRUE(tip.contains(QStringLiteral("\n大阪 14時 不快指数 "))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("\n東京 14時 不快指数 "))) << tip.toStdString();

    QAction* osaka = program->TrayIcon()->Menu()->findChild<QAction*>(QStringLiteral("Place_62078"));
    ASSERT_NE(osaka, nullptr);
    EXPECT_EQ(program->TrayIcon()->Menu()->actions().first(), osaka);
    const QString takamatsuRow = GridRow(14).join(u'|');
    osaka->trigger();
    // At once 大阪 with what the watch holds of it, and nothing of 高松's.
    EXPECT_EQ(Label("Panel1")->text(), QStringLiteral("2026/7/20 大阪 不快指数"));
    EXPECT_FALSE(GridRow(14)[colToday].isEmpty());
    EXPECT_NE(GridRow(14).join(u'|'), takamatsuRow);
    EXPECT_FALSE(Label("StatusDanger")->text().contains(QStringLiteral("香川県")));
    // Home stays home, in the settings and in their file.
    EXPECT_EQ(program->IniFileData()->PointName, QStringLiteral("高松"));
    EXPECT_NE(IniFile(PlacementFileName()).ReadString("URL", "PointName", ""), QStringLiteral("大阪"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !program->RefreshRunning(); }, 10000));
    EXPECT_EQ(Label("Panel1")->text(), QStringLiteral("2026/7/20 大阪 不快指数"));
    // Now 大阪 is shown: the watch reads 東京 and 高松, home, in the user's order.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !program->Watch()->Running(); }, 10000));
    ASSERT_EQ(program->Watch()->Count(), 2);
    EXPECT_EQ(program->Watch()->Place(0).station, QStringLiteral("44132"));
    EXPECT_EQ(program->Watch()->Place(1).station, QStringLiteral("72086"));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const auto* home = program->TrayIcon()->Menu()->findChild<QAction*>(QStringLiteral("Place_72086"));
            return home && home->text().startsWith(QStringLiteral("ホーム：高松 14時"));
        },
        10000));
    // The window's menu offers the same places: home is one click away there too.
    EXPECT_TRUE(form->PlacesMenu->menuAction()->isVisible());
    QAction* homeInWindow = form->PlacesMenu->findChild<QAction*>(QStringLiteral("Place_72086"));
    ASSERT_NE(homeInWindow, nullptr);
    homeInWindow->trigger();
    EXPECT_EQ(Label("Panel1")->text(), QStringLiteral("2026/7/20 高松 不快指数"));
    EXPECT_EQ(GridRow(14).join(u'|'), takamatsuRow);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !program->RefreshRunning() && !program->Watch()->Running(); }, 10000));
    EXPECT_EQ(program->Watch()->Place(0).station, QStringLiteral("62078"));
}

// The settings window's watched places: found by the station search, ordered,
// removed, stored by station number and watched at once.
TEST_F(AmedasWindowTest, WatchedPlacesAreChosenWithTheStationSearchInTheSettingsWindow) {
    for (const char* table : {"tblAreaMst.xml", "tblPrefMst.xml"})
        QFile::copy(QStringLiteral(SULTRIX_DATA_DIR "/") + table, dir.filePath(table));
    ShowWindow();
    RunSettingsWindow([](TDlgSettings& d) {
        for (const char* reading : {"おおさか", "とうきょう", "おおさか"}) { // the second 大阪 is not added twice
            d.WatchSearch->setText(QString::fromUtf8(reading));              // as an input method commits it
            QTest::keyClick(d.WatchSearch, Qt::Key_Return);
        }
        EXPECT_TRUE(d.isVisible()); // Enter added, and did not close the window
        ASSERT_EQ(d.WatchList->count(), 2);
        EXPECT_EQ(d.WatchList->item(0)->text(), QStringLiteral("大阪（大阪・62078）"));
        d.WatchList->setCurrentRow(1);
        d.WatchUpBtn->click();
    });
    EXPECT_EQ(IniFile(PlacementFileName()).ReadString("Watch", "Points", ""), QStringLiteral("44132,62078"));
    ASSERT_EQ(program->Watch()->Count(), 2);
    EXPECT_EQ(program->Watch()->Place(0).name, QStringLiteral("東京"));

    // Shown again, the list says the places by name; one removed is no longer watched.
    RunSettingsWindow([](TDlgSettings& d) {
        ASSERT_EQ(d.WatchList->count(), 2);
        EXPECT_EQ(d.WatchList->item(0)->text(), QStringLiteral("東京（東京・44132）"));
        d.WatchList->setCurrentRow(0);
        d.WatchRemoveBtn->click();
    });
    EXPECT_EQ(IniFile(PlacementFileName()).ReadString("Watch", "Points", ""), QStringLiteral("62078"));
    ASSERT_EQ(program->Watch()->Count(), 1);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();

    // Five places at most: a sixth is not taken, so none is dropped unseen at the next start.
    RunSettingsWindow([](TDlgSettings& d) {
        for (const char* reading : {"とうきょう", "なは", "さっぽろ", "せんだい", "ふくおか"}) {
            d.WatchSearch->setText(QString::fromUtf8(reading));
            QTest::keyClick(d.WatchSearch, Qt::Key_Return);
        }
        EXPECT_EQ(d.WatchList->count(), TIniFileData::MaxWatched);
    });
    EXPECT_EQ(IniFile(PlacementFileName()).ReadString("Watch", "Points", "").split(u',').size(),
              TIniFileData::MaxWatched);
}

// A level written by hand opens as it is and survives OK for another change:
// heat-stress notifications are never stopped without a word.
TEST_F(MainWindowTest, AHandWrittenHeatStressLevelSurvivesTheSettingsWindow) {
    IniFile(dir.filePath(QStringLiteral("Sultrix.ini"))).WriteString("WBGT", "Alert", "27");
    ShowWindow();
    RunSettingsWindow([](TDlgSettings& d) {
        EXPECT_EQ(d.WbgtAlertBox->currentData().toFloat(), 27.0f);
        EXPECT_EQ(d.WbgtAlertBox->currentText(), QStringLiteral("27以上から"));
        d.CloseToTrayCheck->setChecked(!d.CloseToTrayCheck->isChecked());
    });
    EXPECT_EQ(IniFile(dir.filePath(QStringLiteral("Sultrix.ini"))).ReadString("WBGT", "Alert", ""),
              QStringLiteral("27"));
    EXPECT_EQ(program->IniFileData()->WbgtAlert, 27.0f);
}

// On a screen too low for every choice, the settings window fits it: the
// choices scroll, the opened 詳細設定 comes into view, the buttons stay.
TEST_F(MainWindowTest, TheSettingsWindowFitsTheScreenAndItsChoicesScroll) {
    UseDesktopFontPixels(22); // a large desktop font makes any screen too low
    ShowWindow();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    RunSettingsWindow(
        [&](TDlgSettings& d) {
            d.AdvancedBtn->click();
            QTest::qWait(50);
            EXPECT_TRUE(screen.contains(d.geometry())) << d.height() << " in " << screen.height();
            EXPECT_GT(d.findChild<QScrollArea*>()->widget()->height(),
                      d.findChild<QScrollArea*>()->viewport()->height())
                << "nothing scrolls: the test proves nothing";
            EXPECT_FALSE(d.OKBtn->visibleRegion().isEmpty());
            EXPECT_FALSE(d.WbgtEdit->visibleRegion().isEmpty()); // the last of 詳細設定
        },
        false);
}
