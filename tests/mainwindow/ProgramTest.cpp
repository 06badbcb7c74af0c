#include "ProgramFixture.h"
#include "core/SummerReadings.h"

namespace {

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

// The program's words and Qt's own (a text field's menu) follow the language.
TEST(Language, TheProgramsAndQtsOwnWordsFollowTheLanguage) {
    const auto backToJapanese = qScopeGuard([] { InstallLanguage(TLanguage::Japanese); });
    InstallLanguage(TLanguage::English);
    EXPECT_EQ(CurrentLanguage(), TLanguage::English);
    EXPECT_EQ(TFormMain::tr("終了(&X)"), QStringLiteral("&Quit"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), QStringLiteral("&Undo"));
    // The tray before the first refresh.
    EXPECT_EQ(TTrayModel().ToolTip(), QStringLiteral("Discomfort Index Monitor"));
    // An area's alert in English word order, its line with an English colon.
    TWbgtReadings wbgt = SummerAfternoon();
    wbgt.alertToday = wbgt.alertTomorrow = TWbgtAlertArea::Issued;
    wbgt.alertTodayIssuedAt = JstAt(wbgt.day, 5, 0);
    wbgt.alertTomorrowIssuedAt = JstAt(wbgt.day, 17, 0);
    TTrayModel tray;
    const QList<TNotification> said = tray.WbgtRefreshed(QStringLiteral("Takamatsu"), wbgt, JstAt(wbgt.day, 15, 0));
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.back().body.startsWith(QStringLiteral("In force today and tomorrow. ")))
        << said.back().body.toStdString();
    EXPECT_TRUE(said.back().Line().contains(QStringLiteral(": In force today"))) << said.back().Line().toStdString();
    // The area by the agency's English name; the ministry's advice as published, said to be so.
    EXPECT_EQ(said.back().title, QStringLiteral("Heat Stroke Alert Kagawa"));
    EXPECT_TRUE(
        said.back().body.endsWith(QStringLiteral("\nThe ministry's advice, in Japanese: ") + wbgt.alertTodayAdvice))
        << said.back().body.toStdString();
    InstallLanguage(TLanguage::Japanese);
    EXPECT_EQ(WbgtAreaShownName(QStringLiteral("香川県")), QStringLiteral("香川県"));
    EXPECT_EQ(CurrentLanguage(), TLanguage::Japanese);
    EXPECT_EQ(TFormMain::tr("終了(&X)"), QStringLiteral("終了(&X)"));
    EXPECT_TRUE(QCoreApplication::translate("QLineEdit", "&Undo").contains(QStringLiteral("元に戻す")))
        << QCoreApplication::translate("QLineEdit", "&Undo").toStdString();
}

// Under an English setting the whole window speaks English: the header with
// the station's English name and an English date, the headings, the words,
// the lines, the menus and the settings window, and the alert's area by its
// English name. Only the ministry's advice stays as published.
TEST_F(AmedasWindowTest, InEnglishEveryTextIsEnglishAndTheStationHasItsEnglishName) {
    IniFile(dir.filePath(QStringLiteral("Sultrix.ini"))).WriteString("Window", "Language", "en");
    const auto backToJapanese = qScopeGuard([] { InstallLanguage(TLanguage::Japanese); });
    ShowWindow();
    EXPECT_EQ(CurrentLanguage(), TLanguage::English);
    EXPECT_EQ(Label("Panel1")->text(), QStringLiteral("20 Jul 2026 Takamatsu discomfort index"));
    EXPECT_EQ(GridRow(0), QStringList({"Hour", "Temp.", "Humidity", "Yesterday", "Today", "Heat stress",
                                       "Index (grey bar: yesterday)", "Feels"}));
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

    // 高松's alert area by the agency's English name.
    const QString danger = Label("StatusDanger")->text();
    EXPECT_FALSE(HasJapanese(danger)) << danger.toStdString();
    EXPECT_TRUE(danger.contains(QStringLiteral("Kagawa"))) << danger.toStdString();
    EXPECT_TRUE(danger.contains(QStringLiteral("Heat stress "))) << danger.toStdString();
    // The later days' forecast by English dates.
    EXPECT_TRUE(Label("StatusWbgt")->toolTip().contains(QStringLiteral("\n21 Jul (tomorrow)  3:00 ")))
        << Label("StatusWbgt")->toolTip().toStdString();
    for (const char* name : {"StatusWbgt", "StatusSource", "StatusFailure", "StatusSettings", "StatusLog"})
        EXPECT_FALSE(HasJapanese(QString(Label(name)->text() + Label(name)->toolTip())))
            << name << ": " << (Label(name)->text() + Label(name)->toolTip()).toStdString();
    EXPECT_FALSE(HasJapanese(form->accessibleDescription())) << form->accessibleDescription().toStdString();
    EXPECT_TRUE(form->accessibleDescription().startsWith(QStringLiteral("Takamatsu 14:00")))
        << form->accessibleDescription().toStdString();
    for (QAction* action : form->PopupMenu1->actions() + program->TrayIcon()->Menu()->actions())
        EXPECT_FALSE(HasJapanese(action->text())) << action->text().toStdString();
    EXPECT_FALSE(HasJapanese(form->windowTitle())) << form->windowTitle().toStdString();
    EXPECT_FALSE(HasJapanese(program->TrayModel().ToolTip())) << program->TrayModel().ToolTip().toStdString();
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

// Watched places beside the shown one: read at its latest time, listed in
// the tray's tooltip and menu, and one of them shown when chosen there.
TEST_F(AmedasWindowTest, WatchedPlacesAreListedInTheTrayAndOneIsShownWhenChosen) {
    for (const char* table : {"tblAreaMst.xml", "tblPrefMst.xml"})
        QFile::copy(QStringLiteral(SULTRIX_DATA_DIR "/") + table, dir.filePath(table));
    IniFile(dir.filePath(QStringLiteral("Sultrix.ini"))).WriteString("Watch", "Points", "62078,44132,99999,72086");
    ShowWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return !program->Core().Reading() && int(program->Core().ListedPlaces().size()) > 0; }, 10000));
    // The unknown number is said and left out; the shown station is read anyway.
    ASSERT_EQ(int(program->Core().ListedPlaces().size()), 2);
    EXPECT_EQ(program->Core().ListedPlaces()[0]->Name(), QStringLiteral("大阪"));
    EXPECT_EQ(program->Core().ListedPlaces()[1]->Name(), QStringLiteral("東京"));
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
    ASSERT_TRUE(QTest::qWaitFor([this] { return !program->Core().Reading(); }, 10000));
    ASSERT_EQ(int(program->Core().ListedPlaces().size()), 2);
    EXPECT_EQ(program->Core().ListedPlaces()[0]->Station(), QStringLiteral("44132"));
    EXPECT_EQ(program->Core().ListedPlaces()[1]->Station(), QStringLiteral("72086"));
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
    ASSERT_TRUE(QTest::qWaitFor([this] { return !program->RefreshRunning() && !program->Core().Reading(); }, 10000));
    EXPECT_EQ(program->Core().ListedPlaces()[0]->Station(), QStringLiteral("62078"));
}

// The bars have no text: after a switch to another place what reaches the
// screen (the window's backing store, not a fresh rendering) draws each
// visible row's bar in its own 本日 cell's colour.
TEST_F(AmedasWindowTest, ASwitchRepaintsEveryBarInItsOwnRowsColour) {
    IniFile(dir.filePath(QStringLiteral("Sultrix.ini"))).WriteString("Watch", "Points", "44132");
    ShowWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const QList<TPlace*> listed = program->Core().ListedPlaces();
            return listed.size() == 1 && listed[0]->HasDays() && !program->Core().Reading();
        },
        10000));
    StringGrid& grid = Grid();
    for (const char* station : {"44132", "72086", "44132"}) {
        SCOPED_TRACE(station);
        program->ShowPlace(QString::fromLatin1(station));
        QTest::qWait(100);
        const QImage screen = form->screen()->grabWindow(form->winId()).toImage();
        const QPoint origin = grid.viewport()->mapTo(form, QPoint(0, 0));
        int compared = 0;
        for (int row = grid.TopRow(); row < grid.TopRow() + grid.VisibleRowCount() && row <= 24; ++row) {
            SCOPED_TRACE(row);
            if (grid.Cells(colToday, row).isEmpty())
                continue;
            const QRect bar = grid.CellRect(colBar, row).adjusted(0, 2, -2, 0).translated(origin);
            const QRect today = grid.CellRect(colToday, row).translated(origin);
            EXPECT_EQ(screen.pixelColor(bar.left() + 1, bar.bottom() - 1),
                      screen.pixelColor(today.left() + 1, today.top() + 3));
            ++compared;
        }
        EXPECT_GT(compared, 0);
    }

    // A new day with two hours so far: no row below them keeps a bar of the day before.
    auto today = std::make_shared<TDayHours>();
    for (int hour = 1; hour <= 2; ++hour)
        today->AddReading(hour, 20.0f, 50.0f);
    TDayReadings readings;
    readings.today = today;
    readings.day = QDate(2026, 7, 21);
    program->ShownPlace()->AnswerDays(readings);
    QTest::qWait(100);
    const QImage screen = form->screen()->grabWindow(form->winId()).toImage();
    const QPoint origin = grid.viewport()->mapTo(form, QPoint(0, 0));
    const QColor base = grid.palette().color(QPalette::Base);
    for (int row = std::max(3, grid.TopRow()); row < grid.TopRow() + grid.VisibleRowCount() && row <= 24; ++row) {
        SCOPED_TRACE(row);
        const QRect bar = grid.CellRect(colBar, row).adjusted(0, 2, -2, 0).translated(origin);
        EXPECT_EQ(screen.pixelColor(bar.left() + 1, bar.bottom() - 1), base);
    }
}

} // namespace
