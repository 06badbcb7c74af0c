/*
 * Runs the program in a temporary folder and checks what it says about itself in the day's log, on
 * standard error and in the status strip. A test first prepares the folder (settings, old logs,
 * something in the log's way), then starts the program through the fixture, with or without
 * showing the window. It then reads the log file back from disk and compares its lines. Since a
 * start reads what lies in the folder, the preparation must come first. Tests that loop over cases
 * also clear the folder and destroy the program between passes.
 */
#include "ProgramFixture.h"

namespace {

TEST_F(MainWindowTest, TheLogHoldsTheRunInOrder) {
    ShowWindow();
    form->close();
    const QStringList messages = LogMessages();
    ASSERT_GE(messages.size(), 4);
    EXPECT_EQ(messages[0], QString());
    // LogMessages has cut the time stamp, so a message is a level, a tab, then EIP= with eight hex
    // digits and a full-width colon before the text. The blank first line has none of this and is
    // sliced off.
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
    // Takes the EIP prefix out so that fixed texts can be compared:
    // "処理開始\tEIP=0012AB34：TDisComfs.GetURL" becomes "処理開始\tTDisComfs.GetURL". Section 1 runs to
    // the end, so a later colon in the text is kept.
    QStringList stripped;
    for (const QString& message : messages.sliced(1))
        stripped.append(message.section(u'\t', 0, 0) + u'\t' +
                        message.section(u'\t', 1).section(QStringLiteral("："), 1));
    EXPECT_EQ(stripped.first(expected.size()), expected);
    // The refresh that began among the first lines ends just before the closing line. What lies
    // between the two compared ends is left open.
    EXPECT_EQ(stripped[stripped.size() - 2], QStringLiteral("処理終了\tTFormMain.Act_GetURLDataExecute"));
    EXPECT_TRUE(stripped.last().startsWith(QStringLiteral("終了　　\t")));
}

// Each case supplies a block that spoils the log's place and a reason that must turn up both on
// standard error and in the tooltip.
TEST_F(MainWindowTest, WithoutALogTheRunGoesOnAndSaysWhyOnStandardErrorAndInTheStatusStrip) {
    struct Case {
        const char* name;
        std::function<void(TLogFile&)> block;
        QString reason;
    };
    const Case cases[] = {
        {"aFileWhereTheFolderGoes",
         [this](TLogFile&) {
             // Opening for writing creates an ordinary file called Log. It stays after the handle
             // closes, so no folder of that name can be made.
             QFile blocker(dir.filePath(QStringLiteral("Log")));
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         dir.filePath(QStringLiteral("Log/"))},
        // A second instance of the program in the same folder holds the day's log.
        {"anotherInstanceHoldsTheLog",
         [this](TLogFile& other) {
             // This runs before the program starts in this pass, and the loop has just removed the
             // folder, so it is made here.
             ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Log")));
             other.FileName = dir.filePath(QStringLiteral("Log/")) +
                              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log");
             other.Open();
         },
         QDate::currentDate().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".log")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pass before may have left Log as a file or as a folder; each call removes one kind.
        QDir(dir.filePath(QStringLiteral("Log"))).removeRecursively();
        QFile::remove(dir.filePath(QStringLiteral("Log")));
        // Lives to the end of the pass, so a log opened by the block is still held while the
        // program starts.
        TLogFile other;
        c.block(other);
        // Capturing has to begin before ShowWindow, which makes the program and so includes its
        // attempt to open the log.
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
        // The form was obtained from this program, so the pointer is cleared along with it before
        // the next pass.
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
    // The lengths are given because QByteArray would otherwise stop at the first NUL: the utf16
    // case would keep 3 of its 12 bytes.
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
        // Without this, lines from an earlier pass could be counted among this pass's errors, of
        // which exactly one is expected.
        QDir(dir.filePath(QStringLiteral("Log"))).removeRecursively();
        if (c.bytes.isNull())
            ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Sultrix.ini")));
        else
            WriteBytes(path, c.bytes);
        // The window stays hidden: its first activation would refresh, and the local page
        // addresses from SetUp went with the settings file.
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
    // The bracket picks out messages about a single key; a failure to read the whole file is
    // logged as "TIniFileData.Read:" and does not match.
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
    // The rename changed only the name on disk. The log's own idea of its day must go back too, or
    // the tick would see no change of date.
    program->DayLog.SetDayForTesting(QDate::currentDate().addDays(-1));
    // A log that has grown too old since the start is swept with the new day.
    const QString old = dir.filePath(QStringLiteral("Log/old.log"));
    WriteBytes(old, "x\r\n");
    QFile oldFile(old);
    ASSERT_TRUE(oldFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(oldFile.setFileTime(QDateTime(QDate::currentDate().addDays(-50), QTime(12, 0)),
                                    QFileDevice::FileModificationTime));
    oldFile.close();
    // The leading :: reaches the free function that takes a path; the fixture's LogLines, which
    // takes none, would hide it.
    const QStringList before = ::LogLines(yesterday);
    Tick();
    EXPECT_FALSE(QFile::exists(old));
    // Nothing may be added to yesterday's file: the tick's lines, from its start to its end,
    // belong in today's.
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
        // Written out before the time is set; otherwise the buffered bytes would reach the disk on
        // closing and make the file look new.
        file.flush();
        file.setFileTime(QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(12, 0)),
                         QFileDevice::FileModificationTime);
    };
    // The two ages lie on either side of the limit: 50 days is swept, 49 is kept.
    make("old.log", 50);
    make("kept.log", 49);
    ShowWindow();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("Log/old.log"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("Log/kept.log"))));
}

TEST_F(AmedasWindowTest, APasswordInTheBaseIsNeitherLoggedNorShown) {
    IniFile settings(dir.filePath(QStringLiteral("Sultrix.ini")));
    settings.WriteString("URL", "AmedasBase",
                         service.Base().replace(QStringLiteral("http://"), QStringLiteral("http://user:secret@")));
    // The failure makes the program report on the address, in the log and in the strip, where the
    // password could appear.
    service.Replace("latest_time.txt", 500, "");
    ShowWindow();
    // Without a logged error, the absence of the password below would prove nothing.
    ASSERT_FALSE(ErrorMessages().isEmpty());
    EXPECT_FALSE(ReadBytes(DayLogPath(dir.path())).contains("secret"));
    EXPECT_FALSE(Label("StatusFailure")->toolTip().contains(QStringLiteral("secret")));
    EXPECT_TRUE(Label("StatusFailure")->toolTip().contains(QStringLiteral("latest_time.txt")));
}

} // namespace
