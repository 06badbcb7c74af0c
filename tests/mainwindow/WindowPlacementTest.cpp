#include "ProgramFixture.h"

namespace {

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

} // namespace
