#include "ProgramFixture.h"
#include "widgets/Announcer.h"

namespace {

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
        // Each change of the list is said, for the focus stays in the search field.
        auto* said = d.findChild<Announcer*>(QStringLiteral("ValueSaid"));
        ASSERT_NE(said, nullptr);
        EXPECT_EQ(said->text(), QStringLiteral("東京（東京・44132） を見守る地点に加えました（2 か所）"));
        d.WatchList->setCurrentRow(1);
        d.WatchUpBtn->click();
        EXPECT_EQ(said->text(), QStringLiteral("東京（東京・44132） を 1 番目にしました"));
    });
    EXPECT_EQ(IniFile(PlacementFileName()).ReadString("Watch", "Points", ""), QStringLiteral("44132,62078"));
    ASSERT_EQ(int(program->Core().ListedPlaces().size()), 2);
    EXPECT_EQ(program->Core().ListedPlaces()[0]->Name(), QStringLiteral("東京"));

    // Shown again, the list says the places by name; one removed is no longer watched.
    RunSettingsWindow([](TDlgSettings& d) {
        ASSERT_EQ(d.WatchList->count(), 2);
        EXPECT_EQ(d.WatchList->item(0)->text(), QStringLiteral("東京（東京・44132）"));
        d.WatchList->setCurrentRow(0);
        d.WatchRemoveBtn->click();
        EXPECT_EQ(d.findChild<Announcer*>(QStringLiteral("ValueSaid"))->text(),
                  QStringLiteral("東京（東京・44132） を外しました（1 か所）"));
    });
    EXPECT_EQ(IniFile(PlacementFileName()).ReadString("Watch", "Points", ""), QStringLiteral("62078"));
    ASSERT_EQ(int(program->Core().ListedPlaces().size()), 1);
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

// Heard as well as seen: the first choice has the focus (the area the
// choices scroll in is no stop of its own), each combo box carries its value
// as its description, and a change on the focused box is said at once.
TEST_F(MainWindowTest, TheSettingsWindowsChoicesAreHeardAsTheyChange) {
    ShowWindow();
    RunSettingsWindow(
        [](TDlgSettings& d) {
            QTest::qWait(50);
            EXPECT_EQ(d.focusWidget(), d.AlertBandBox);
            EXPECT_EQ(d.findChild<QScrollArea*>()->focusPolicy(), Qt::NoFocus);
            for (QComboBox* box : {d.AlertBandBox, d.WbgtAlertBox, d.TrayBox, d.LanguageBox})
                EXPECT_EQ(box->accessibleDescription(), box->currentText()) << box->objectName().toStdString();
            auto* said = d.findChild<Announcer*>(QStringLiteral("ValueSaid"));
            ASSERT_NE(said, nullptr);
            QTest::keyClick(d.AlertBandBox, Qt::Key_Up);
            EXPECT_EQ(d.AlertBandBox->accessibleDescription(), d.AlertBandBox->currentText());
            EXPECT_EQ(said->text(), QStringLiteral("不快指数：") + d.AlertBandBox->currentText());
            // Not the focused box: the change is the program's, not the user's, and is not said.
            const QString before = said->text();
            d.WbgtAlertBox->setCurrentIndex(0);
            EXPECT_EQ(said->text(), before);
        },
        false);
}

} // namespace
