#include "ProgramFixture.h"
#include "mainwindow/HelpText.h"
#include <QAccessibleTextInterface>
#include <QTextBrowser>
#include <algorithm>

namespace {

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
        const QColor fill = ColorOf(WbgtLevelColor(level));
        EXPECT_GE(ContrastRatio(fill, ReadableInkOn(fill)), 4.5) << "level " << level;
    }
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
        program->ShownPlace()->AnswerDays(readings);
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

TEST_F(AmedasWindowTest, ShowsTheServicesDaysWithTheCreditAndTheObservationTime) {
    ShowWindow();
    EXPECT_EQ(Label("Panel1")->text(), QStringLiteral("2026/7/20 高松 不快指数"));
    EXPECT_EQ(GridRow(14)[colTemperature],
              QString::number(SampleObservation("72086", QDate(2026, 7, 20), 14).temperature, 'f', 1));
    // An hour to come: yesterday's index, and the heat-stress forecast, which is no feeling.
    EXPECT_EQ(GridRow(15), QStringList({"15", "", "", GridRow(15)[colYesterday], "", GridRow(15)[colWbgt], "", ""}));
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

TEST_F(AmedasWindowTest, ShowsTheHeatStressIndexBesideTodayInTheMinistrysColoursWithItsForecast) {
    ShowWindow();
    const QDate day(2026, 7, 20);
    // Estimates up to the latest hour, then the forecast every three hours, marked.
    EXPECT_EQ(GridRow(14)[colWbgt], WbgtCell(SampleWbgt("72086", day, 14)));
    const TWbgtForecast forecast =
        ValueOf(ReadWbgtForecast(SampleWbgtForecast("72086", Jst(2026, 7, 20, 14, 50)), QStringLiteral("f")));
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
    const QColor level = ColorOf(WbgtLevelColor(WbgtLevel(at14)));
    // A badge of the level's colour with a darker edge; its corner shows the grid's base,
    // unlike the discomfort index's flat bands.
    EXPECT_EQ(shot.pixelColor(cell.left() + 6, cell.center().y()), level);
    EXPECT_EQ(shot.pixelColor(cell.left(), cell.top()), grid.palette().color(QPalette::Base));
    EXPECT_LT(shot.pixelColor(cell.left() + 1, cell.center().y()).lightness(), level.lightness());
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
// A large font in a window as narrow as a small or scaled screen: the window
// can be that narrow, and every line fits it; the banner and the heat-stress
// line go onto more lines and keep the alert's area and the hour, and the
// source line keeps the data's time.
TEST_F(AmedasWindowTest, NarrowWithALargeFontEveryLineFitsAndKeepsItsAreaAndTime) {
    UseDesktopFontPixels(22);
    ShowWindow();
    ASSERT_TRUE(Label("StatusDanger")->isVisible());
    const QString wholeBanner = program->WindowModel().Danger().text;
    const QString wholeSource = program->WindowModel().Source();
    form->resize(480, form->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(form->width(), 480);
    for (const char* name : {"Panel1", "StatusDanger", "StatusWbgt", "StatusSource"}) {
        const QLabel* label = Label(name);
        for (const QString& line : label->text().split(u'\n'))
            EXPECT_LE(label->fontMetrics().horizontalAdvance(line), label->contentsRect().width())
                << name << ": " << line.toStdString();
    }
    // The bars gave way and the columns narrowed: every column is in view
    // without scrolling, and every number whole.
    const StringGrid& grid = Grid();
    int right = 0;
    for (int col = 0; col < grid.ColCount(); ++col)
        right += grid.ColWidths(col) + StringGrid::GridLineWidth;
    EXPECT_LE(right, grid.viewport()->width());
    EXPECT_LT(grid.ColWidths(colBar), 100);
    EXPECT_GT(grid.ColWidths(colBar), 0);
    const QFontMetrics metrics(grid.font());
    for (int row = 1; row <= 24; ++row)
        for (const int col : {colHour, colTemperature, colHumidity, colYesterday, colToday})
            EXPECT_LE(metrics.horizontalAdvance(GridRow(row)[col]), grid.ColWidths(col) - 2)
                << "column " << col << " row " << row;
    const QString banner = Label("StatusDanger")->text();
    EXPECT_TRUE(banner.contains(u'\n')) << banner.toStdString();
    for (const QString& part : {QStringLiteral("香川県"), QStringLiteral("（14時）")})
        EXPECT_TRUE(banner.contains(part)) << banner.toStdString() << " lacks " << part.toStdString();
    EXPECT_TRUE(Label("StatusWbgt")->text().contains(QStringLiteral("香川県")))
        << Label("StatusWbgt")->text().toStdString();
    const QString source = Label("StatusSource")->text();
    EXPECT_NE(source, wholeSource);
    EXPECT_TRUE(source.endsWith(wholeSource.right(7))) << source.toStdString();
    EXPECT_TRUE(Label("StatusSource")->toolTip().startsWith(wholeSource));

    // Wide again, each line is whole on one line.
    form->resize(1400, form->height());
    QCoreApplication::processEvents();
    EXPECT_EQ(Label("StatusDanger")->text(), wholeBanner);
    EXPECT_EQ(Label("StatusSource")->text(), wholeSource);
    ExpectAllColumnsInView();
}

TEST_F(AmedasWindowTest, AScreenReaderAndTheKeyboardAloneLearnTheLatestHourAndEveryDetail) {
    ShowWindow();
    const StringGrid& grid = Grid();
    EXPECT_EQ(grid.CurrentRow(), 14);
    const QString sentence = form->accessibleDescription();
    for (const QString& part : {QStringLiteral("高松 14時"), QStringLiteral("不快指数 ") + GridRow(14)[colToday],
                                QStringLiteral("暑さ指数 ") + GridRow(14)[colWbgt] + QStringLiteral("（")})
        EXPECT_TRUE(sentence.contains(part)) << sentence.toStdString() << " lacks " << part.toStdString();
    // Said once on return: the window is read before its focused grid.
    EXPECT_EQ(grid.accessibleDescription(), QString());
    EXPECT_EQ(grid.accessibleName(), QStringLiteral("不快指数の表"));
    const float at14 = float(SampleWbgt("72086", QDate(2026, 7, 20), 14));
    EXPECT_EQ(grid.SpokenText(colWbgt, 14), WbgtWithLevel(at14));
    EXPECT_TRUE(grid.SpokenText(colWbgt, 15).startsWith(QStringLiteral("予報 ")))
        << grid.SpokenText(colWbgt, 15).toStdString();
    EXPECT_EQ(grid.SpokenText(colTemperature, 14), GridRow(14)[colTemperature]);
    ASSERT_EQ(GridRow(15)[colTemperature], QString());
    EXPECT_EQ(grid.SpokenText(colTemperature, 15), QStringLiteral("空白"));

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

    // News is read out to assistive technology as a notification object, besides the desktop's notification.
    QAccessibleInterface* announcer = QAccessible::queryAccessibleInterface(Label("Announcement"));
    ASSERT_NE(announcer, nullptr);
    EXPECT_EQ(announcer->role(), QAccessible::Notification);
    emit program->Core().Notify(
        {QStringLiteral("熱中症警戒アラート 香川県"), QStringLiteral("本日。外出を控えて"), true});
    EXPECT_TRUE(Label("Announcement")->isVisible());
    EXPECT_EQ(announcer->text(QAccessible::Name), QStringLiteral("熱中症警戒アラート 香川県。本日。外出を控えて"));
    EXPECT_EQ(Label("Announcement")->height(), 0);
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
    program->ShownPlace()->AnswerDays(readings);
    EXPECT_TRUE(GridRow(14)[colToday].isEmpty());
    EXPECT_FALSE(GridRow(2)[colToday].isEmpty());
    EXPECT_EQ(GridRow(14)[colWbgt], wbgtAt14);
    program->ShownPlace()->AnswerWbgt(TWbgtReadings{});
    for (int row = 1; row <= 24; ++row)
        EXPECT_EQ(GridRow(row)[colWbgt], QString()) << row;
    EXPECT_FALSE(Label("StatusWbgt")->isVisible());
    EXPECT_FALSE(program->TrayIcon()->ToolTip().contains(QStringLiteral("暑さ指数")));
}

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

} // namespace

// A screen reader reads a text window through its text interface, where a
// table's cells are joined by the document's frame marks (U+FDD0, U+FDD1).
TEST(TextWindows, TheLegendAndHelpReachAScreenReaderWithoutFrameMarks) {
    const auto readByScreenReader = [](const QString& html) {
        QTextBrowser browser;
        browser.setHtml(html);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&browser);
        QAccessibleTextInterface* text = face ? face->textInterface() : nullptr;
        return text ? text->text(0, text->characterCount()) : QString();
    };
    const auto hasFrameMarks = [](const QString& text) {
        return std::any_of(text.cbegin(), text.cend(),
                           [](QChar c) { return c.unicode() >= 0xfdd0 && c.unicode() <= 0xfdef; });
    };
    ASSERT_TRUE(hasFrameMarks(readByScreenReader(QStringLiteral("<table><tr><td>F5</td><td>更新</td></tr></table>"))))
        << "the check would find no table's marks";
    for (const QString& html : {TFormMain::LegendText(), HelpText(), AboutText(QStringLiteral("1.0"))}) {
        const QString read = readByScreenReader(html);
        EXPECT_TRUE(read.contains(QStringLiteral("暑さ指数"))) << read.toStdString();
        EXPECT_FALSE(hasFrameMarks(read)) << read.toStdString();
    }
}
