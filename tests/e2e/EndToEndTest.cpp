// Starts the built program in a real X server against the sample server,
// waits for its first refresh, looks at a screenshot and closes the window
// through the window system.

#include "e2e/CloseWindow.h"
#include "observation/PageReader.h"
#include "points/PointCatalogue.h"
#include "support/AmedasService.h"
#include "support/TestServer.h"
#include "support/TestSupport.h"
#include "support/WaitedGet.h"
#include "widgets/BgrColor.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

class EndToEndTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (QProcess* process : {&program, &tray, &notifications, &bus, &server, &xvfb}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000))
                    process->kill();
                process->waitForFinished(1000);
            }
        }
    }

    // Starts Xvfb on a free display; empty when it cannot run here.
    QByteArray StartXvfb() {
        const QString binary = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (binary.isEmpty())
            return {};
        xvfb.start(binary,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!xvfb.waitForStarted(5000))
            return {};
        QByteArray number;
        const bool answered = QTest::qWaitFor(
            [&] {
                number += xvfb.readAllStandardOutput();
                return number.contains('\n') || xvfb.state() == QProcess::NotRunning;
            },
            10000);
        if (!answered)
            return {};
        number = number.trimmed();
        return number.isEmpty() ? QByteArray() : ":" + number;
    }

    // The sample server's page prefix, every hour of today observed.
    QString StartPageServer() {
        const QString origin = StartSampleServer(server, QStringLiteral(SULTRIX_SAMPLE_SERVER),
                                                 {QStringLiteral("--observed-hours"), QStringLiteral("24")});
        return origin.isEmpty() ? QString() : origin + QStringLiteral("/jp/amedas_h/");
    }

    // Until the program's first refresh has written its end line.
    void WaitForARefresh() {
        const QRegularExpression refreshed(
            QStringLiteral("処理終了\tEIP=[0-9A-F]{8}：TFormMain\\.Act_GetURLDataExecute"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return refreshed.match(LogText()).hasMatch(); }, 30000))
            << LogText().toStdString();
    }

    // Closes the window through the window system (its window may be mapped a
    // moment after the log says so) and expects the program to end normally.
    void CloseTheProgram(const QByteArray& display) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return CloseWindowsOf(display.constData(), program.processId()) >= 1; }, 10000));
        ASSERT_TRUE(program.waitForFinished(15000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    // With a tray, the window system's close hides the window and the
    // program goes on, saying so once; the system's request to end (as at
    // logout) then ends it as 終了 does.
    void HideToTrayThenEnd(const QByteArray& display) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return CloseWindowsOf(display.constData(), program.processId()) >= 1; }, 10000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return LogText().contains(QStringLiteral("トレイで動いています")); }, 10000))
            << LogText().right(500).toStdString();
        EXPECT_EQ(program.state(), QProcess::Running) << "closing the window ended the program";
        program.terminate();
        ASSERT_TRUE(program.waitForFinished(15000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        ExpectACleanEnd();
    }

    // The heat-stress index service is nowhere: this machine has no internet.
    static QString NoWbgt() { return QStringLiteral("[WBGT]\nBase=http://127.0.0.1:%1/\n").arg(UnusedLoopbackPort()); }

    static QString PageSettings(const QString& prefix) {
        return QStringLiteral("[URL]\nToday=%1today-\nYesterday=%1yesterday-\n").arg(prefix) + NoWbgt();
    }

    // A session bus of the test's own, and dunst on it as the desktop's
    // notification service; false when either cannot run.
    bool StartNotificationDaemon(const QByteArray& display) {
        const QString busBinary = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString dunst = QStandardPaths::findExecutable(QStringLiteral("dunst"));
        if (busBinary.isEmpty() || dunst.isEmpty())
            return false;
        bus.start(busBinary,
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray address;
        if (!bus.waitForStarted(5000) || !QTest::qWaitFor(
                                             [&] {
                                                 address += bus.readAllStandardOutput();
                                                 return address.contains('\n');
                                             },
                                             10000))
            return false;
        busAddress = QString::fromLatin1(address.trimmed());
        QProcessEnvironment daemonEnvironment = QProcessEnvironment::systemEnvironment();
        daemonEnvironment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        daemonEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        notifications.setProcessEnvironment(daemonEnvironment);
        notifications.start(dunst, {});
        if (!notifications.waitForStarted(5000))
            return false;
        // Ready once it answers on the bus.
        return QTest::qWaitFor([&] { return Dunstctl({QStringLiteral("is-paused")}).trimmed() == "false"; }, 10000);
    }

    QByteArray Dunstctl(const QStringList& arguments) {
        QProcess control;
        control.setProcessEnvironment(notifications.processEnvironment());
        control.start(QStringLiteral("dunstctl"), arguments);
        if (!control.waitForFinished(5000) || control.exitCode() != 0)
            return {};
        return control.readAllStandardOutput();
    }

    // The program's folder (executable, catalogue and the given settings),
    // started in the X server.
    void StartProgram(const QByteArray& display, const QString& settingsText) {
        const QString executable = folder.filePath(QStringLiteral("Sultrix"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SULTRIX_EXECUTABLE), executable));
        QFile::setPermissions(executable, QFile::permissions(executable) | QFile::ExeOwner);
        for (const char* table : TDM1::TableFiles)
            ASSERT_TRUE(QFile::copy(QStringLiteral(SULTRIX_DATA_DIR "/") + table, folder.filePath(table)));
        QFile settings(folder.filePath(QStringLiteral("Sultrix.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(settingsText.toUtf8());
        settings.close();

        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Finished files are kept in this run's folder, never the user's cache.
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder.filePath(QStringLiteral("cache")));
        if (!busAddress.isEmpty())
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        if (refreshMs > 0)
            environment.insert(QStringLiteral("SULTRIX_REFRESH_MS"), QString::number(refreshMs));
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(executable, {});
        ASSERT_TRUE(program.waitForStarted(5000));
    }

    // The colours of a screenshot of the whole screen, kept at SULTRIX_E2E_SHOT.
    std::set<QRgb> ScreenColours(const QString& shotPath) {
        QFile::remove(shotPath);
        QProcess import;
        import.setProcessEnvironment(environment);
        import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), shotPath});
        std::set<QRgb> colours;
        if (!import.waitForFinished(15000))
            return colours;
        const QImage shot(shotPath);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                colours.insert(shot.pixel(x, y) & 0xFFFFFF);
        return colours;
    }

    // The end line is the log's last, and the ten placement keys are stored.
    void ExpectACleanEnd() {
        const QStringList lines = LogText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines.last().contains(QStringLiteral("\t終了　　\tEIP="))) << lines.last().toStdString();
        const QString settingsText = QString::fromUtf8(ReadBytes(folder.filePath(QStringLiteral("Sultrix.ini"))));
        const QString placementText = settingsText.sliced(std::max<qsizetype>(0, settingsText.indexOf(u"[TFormMain]")));
        EXPECT_TRUE(placementText.startsWith(QStringLiteral("[TFormMain]\nPlaceFlags=0\nPlaceShowCmd=1\n")))
            << settingsText.toStdString();
        EXPECT_EQ(placementText.section(u'[', 1, 1).count(QStringLiteral("=")), 10);
    }

    QString LogText() const { return QString::fromUtf8(ReadBytes(DayLogPath(folder.path()))); }

    QTemporaryDir folder;
    QProcess xvfb, server, program, tray, bus, notifications;
    QString busAddress;
    QProcessEnvironment environment;
    // The refresh interval the program is started with; 0 leaves its minute.
    int refreshMs = 0;
};

TEST_F(EndToEndTest, TheRealWindowShowsTheServedHoursAndClosesCleanly) {
    const QByteArray display = StartXvfb();
    if (display.isEmpty())
        GTEST_SKIP() << "Xvfb cannot run on this machine";
    const QString prefix = StartPageServer();
    ASSERT_FALSE(prefix.isEmpty());

    StartProgram(display, PageSettings(prefix));

    WaitForARefresh();
    QTest::qWait(500); // the repaint after the refresh

    const std::set<QRgb> colours = ScreenColours(QStringLiteral(SULTRIX_E2E_SHOT));
    ASSERT_FALSE(colours.empty()) << "no screenshot";

    // The hours on screen: the grid scrolled to the last hour, 24.
    TDisComfs today;
    ReadPageAt(today, prefix + QStringLiteral("today-72086.html?groupCode=54&amp;areaCode=000"));
    today.GetValue();
    ASSERT_EQ(today.Count(), 24);
    for (int hour = 20; hour <= 23; ++hour) {
        const QColor band = ColorOf(today.Items(hour - 1)->GetColor());
        EXPECT_TRUE(colours.count(band.rgb() & 0xFFFFFF)) << "band colour of hour " << hour << " missing";
    }
    EXPECT_TRUE(colours.count(qRgb(192, 192, 192) & 0xFFFFFF)) << "no silver bar";

    CloseTheProgram(display);

    ExpectACleanEnd();
}

TEST_F(EndToEndTest, WhileTheServerSaysNothingTheWindowPaintsAndClosesAtOnce) {
    const QByteArray display = StartXvfb();
    if (display.isEmpty())
        GTEST_SKIP() << "Xvfb cannot run on this machine";
    // Takes the requests and answers none of them for 20 s.
    std::atomic<bool> released = false;
    TestServer silent;
    silent.Routes().Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        for (int i = 0; i < 2000 && !released; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        res.status = 503;
    });
    silent.Start();
    StartProgram(display, PageSettings(silent.Url(QStringLiteral("/jp/amedas_h/"))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.Requests().size() == 2; }, 30000));
    QTest::qWait(300);

    // The window is painted meanwhile: the heading row in the face colour, the
    // header panel with the point's name.
    const std::set<QRgb> colours = ScreenColours(QStringLiteral(SULTRIX_E2E_SHOT "-waiting.png"));
    EXPECT_GT(colours.size(), 4u) << "the window is not painted";

    QElapsedTimer clock;
    clock.start();
    EXPECT_GE(CloseWindowsOf(display.constData(), program.processId()), 1);
    ASSERT_TRUE(program.waitForFinished(5000));
    EXPECT_LT(clock.elapsed(), 1000);
    released = true;
    EXPECT_EQ(program.exitCode(), 0);
    ExpectACleanEnd();
    EXPECT_TRUE(LogText().contains(QStringLiteral("処理終了\tEIP=")));
}

// A new user's program: no point chosen, no source named. Only the services'
// addresses are moved to loopback, since this machine has no internet.
TEST_F(EndToEndTest, WithoutSettingsTheProgramReadsTheObservationService) {
    const QByteArray display = StartXvfb();
    if (display.isEmpty())
        GTEST_SKIP() << "Xvfb cannot run on this machine";
    AmedasService service;
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    StartProgram(display,
                 QStringLiteral("[URL]\nAmedasBase=%1\n[WBGT]\nBase=%2\n").arg(service.Base(), service.WbgtBase()));

    WaitForARefresh();
    std::vector<std::string> requests = service.TakeRequests();
    std::sort(requests.begin(), requests.end());
    ASSERT_EQ(requests.size(), 14u);
    EXPECT_EQ(requests.front(), "latest_time.txt");
    EXPECT_EQ(requests[1], "point/72086/20260719_00.json");
    EXPECT_EQ(requests.back(), "point/72086/20260720_12.json");
    EXPECT_FALSE(LogText().contains(QStringLiteral("例外"))) << LogText().toStdString();

    QTest::qWait(500);
    const std::set<QRgb> colours = ScreenColours(QStringLiteral(SULTRIX_E2E_SHOT "-amedas.png"));
    EXPECT_TRUE(colours.count(qRgb(192, 192, 192) & 0xFFFFFF)) << "no silver bar";

    CloseTheProgram(display);
    ExpectACleanEnd();
}

// Two starts from one folder: the second brings the first to the front and
// ends; a lock left by a killed program does not keep the next one out.
TEST_F(EndToEndTest, OneProgramPerFolder) {
    const QByteArray display = StartXvfb();
    if (display.isEmpty())
        GTEST_SKIP() << "Xvfb cannot run on this machine";
    const QString prefix = StartPageServer();
    ASSERT_FALSE(prefix.isEmpty());
    StartProgram(display, PageSettings(prefix));
    WaitForARefresh();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(folder.filePath(QStringLiteral("Sultrix")), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(program.state(), QProcess::Running);
    EXPECT_EQ(LogText().count(QStringLiteral("\t起動　　\t")), 1);

    // Killed: its lock stays behind, and the next start takes it over.
    program.kill();
    ASSERT_TRUE(program.waitForFinished(5000));
    ASSERT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Sultrix.lock"))));
    program.start(folder.filePath(QStringLiteral("Sultrix")), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return LogText().count(QStringLiteral("\t起動　　\t")) == 2; }, 30000))
        << LogText().toStdString();
    CloseTheProgram(display);
}

// With a real tray (trayer, an XEmbed tray): the icon shows the latest hour's
// band colour, and a rise into the alert band reaches the user. With an XEmbed
// tray Qt shows the message in a balloon window of its own.
TEST_F(EndToEndTest, TheTrayShowsTheIndexAndARiseIsAnnounced) {
    const QByteArray display = StartXvfb();
    if (display.isEmpty())
        GTEST_SKIP() << "Xvfb cannot run on this machine";
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    ASSERT_FALSE(trayer.isEmpty()) << "trayer is missing (scripts/install-deps installs it)";
    QProcessEnvironment trayEnvironment = QProcessEnvironment::systemEnvironment();
    trayEnvironment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
    tray.setProcessEnvironment(trayEnvironment);
    tray.start(trayer, {"--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "64", "--heighttype",
                        "pixel", "--height", "32", "--SetDockType", "true", "--transparent", "false"});
    ASSERT_TRUE(tray.waitForStarted(5000));
    QTest::qWait(500);

    AmedasService service;
    service.SetLatest(Jst(2026, 7, 20, 8, 0)); // hour 8: band 3
    refreshMs = 2000;                          // the minute's refresh, every two seconds
    StartProgram(display, QStringLiteral("[URL]\nAmedasBase=%1\n[Alert]\nBand=5\n").arg(service.Base()) + NoWbgt());
    WaitForARefresh();
    QTest::qWait(1000);
    const auto trayColours = [&](const QString& shotPath) {
        ScreenColours(shotPath);
        const QImage shot(shotPath);
        std::set<QRgb> colours;
        for (int y = 0; y < 32; ++y)
            for (int x = shot.width() - 64; x < shot.width(); ++x)
                colours.insert(shot.pixel(x, y) & 0xFFFFFF);
        return colours;
    };
    const QRgb band3 = ColorOf(TDisComf::BandColors[3]).rgb() & 0xFFFFFF;
    const QRgb band5 = ColorOf(TDisComf::BandColors[5]).rgb() & 0xFFFFFF;
    EXPECT_TRUE(trayColours(QStringLiteral(SULTRIX_E2E_SHOT "-tray.png")).count(band3)) << "no band-3 icon in the tray";
    const int windowsBefore = CountShownWindowsOf(display.constData(), program.processId());
    EXPECT_FALSE(LogText().contains(QStringLiteral("通知")));

    // The afternoon turns hot: the next refresh announces it once.
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    ASSERT_TRUE(QTest::qWaitFor([&] { return LogText().contains(QStringLiteral("TTrayIcon: 通知 ")); }, 20000));
    const QString announced = LogText().section(QStringLiteral("TTrayIcon: 通知 "), 1).section(u'\r', 0, 0);
    EXPECT_TRUE(announced.startsWith(QStringLiteral("高松 14時 不快指数 7"))) << announced.toStdString();
    EXPECT_TRUE(announced.endsWith(QStringLiteral("やや暑い"))) << announced.toStdString();
    QTest::qWait(500);
    EXPECT_GT(CountShownWindowsOf(display.constData(), program.processId()), windowsBefore) << "no balloon";
    EXPECT_TRUE(trayColours(QStringLiteral(SULTRIX_E2E_SHOT "-tray-hot.png")).count(band5)) << "no band-5 icon";

    HideToTrayThenEnd(display);
}

// A summer day: the heat-stress index already over the alert value at start
// and a heat-stroke alert for the station's area reach the desktop's
// notification service (dunst, on a session bus of the test's own) and the
// log; a click on one brings the window.
TEST_F(EndToEndTest, HeatStressAlertsReachARealNotificationDaemon) {
    const QByteArray display = StartXvfb();
    if (display.isEmpty())
        GTEST_SKIP() << "Xvfb cannot run on this machine";
    ASSERT_TRUE(StartNotificationDaemon(display))
        << "dbus-daemon or dunst cannot run (scripts/install-deps installs them)";

    AmedasService service;
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    service.ReplaceWbgt("alert/dl/2026/alert_20260720_05.csv", 200,
                        "ReportDate,2026/07/20\nReportTime,05:00\nTargetDate1,2026/07/20\nTargetDate2,2026/07/21\n"
                        "府県予報区,a,b,コード,d,e,1,2,m1,m2,m3\n"
                        "香川県,Kagawa,,370000,2026/07/20,05:00,1,0,72086:33.0,72086:30.1,\n");
    StartProgram(
        display,
        QStringLiteral("[URL]\nAmedasBase=%1\n[WBGT]\nBase=%2\nAlert=20\n").arg(service.Base(), service.WbgtBase()));
    WaitForARefresh();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const QString log = LogText();
            return log.contains(QStringLiteral("TTrayIcon: 通知 暑さ指数 ")) &&
                   log.contains(QStringLiteral("TTrayIcon: 通知 熱中症警戒アラート 香川県（高松）：本日 発表中。"));
        },
        20000))
        << LogText().toStdString();
    EXPECT_EQ(LogText().count(QStringLiteral("TTrayIcon: 通知 ")), 2);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return Dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}).trimmed() == "2";
        },
        10000))
        << Dunstctl({QStringLiteral("count"), QStringLiteral("displayed")}).toStdString();

    // A click (the notification's default action) brings the window.
    Dunstctl({QStringLiteral("action"), QStringLiteral("0")});
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return LogText().contains(QStringLiteral("TTrayIcon: a notification was clicked")); }, 10000))
        << LogText().toStdString();

    // What dunst was given, as its history holds it.
    Dunstctl({QStringLiteral("close-all")});
    QString history;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            history = QString::fromUtf8(Dunstctl({QStringLiteral("history")}));
            return history.contains(QStringLiteral("熱中症警戒アラート 香川県"));
        },
        10000))
        << history.toStdString();
    EXPECT_TRUE(history.contains(QStringLiteral("本日 発表中"))) << history.toStdString();
    EXPECT_TRUE(history.contains(QStringLiteral("暑さ指数 ")) && history.contains(QStringLiteral(" 高松")))
        << history.toStdString();
    EXPECT_TRUE(history.contains(QStringLiteral("14時"))) << history.toStdString();
    EXPECT_TRUE(history.contains(QStringLiteral("\"Sultrix\""))) << history.toStdString();

    CloseTheProgram(display);
    ExpectACleanEnd();
}

// Moderate work, not used to the heat: the alert follows the work's
// reference value, 26, and the notification the desktop shows gives the gap to it.
TEST_F(EndToEndTest, AWorkersNotificationGivesTheirLimitAndTheGapToIt) {
    const QByteArray display = StartXvfb();
    if (display.isEmpty())
        GTEST_SKIP() << "Xvfb cannot run on this machine";
    ASSERT_TRUE(StartNotificationDaemon(display))
        << "dbus-daemon or dunst cannot run (scripts/install-deps installs them)";
    AmedasService service;
    service.SetLatest(Jst(2026, 7, 20, 14, 50));
    StartProgram(display, QStringLiteral("[URL]\nAmedasBase=%1\n[WBGT]\nBase=%2\n[Activity]\nFor=work\nWork=moderate\n"
                                         "UsedToHeat=0\n")
                              .arg(service.Base(), service.WbgtBase()));
    WaitForARefresh();
    QString history;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            history = QString::fromUtf8(Dunstctl({QStringLiteral("history")}));
            return history.contains(QStringLiteral("作業（中程度・暑さに不慣れ）の基準値 26 を"));
        },
        20000))
        << history.toStdString() << LogText().toStdString();
    EXPECT_TRUE(history.contains(QStringLiteral("暑さ指数 ")) && history.contains(QStringLiteral(" 高松")))
        << history.toStdString();
    CloseTheProgram(display);
    ExpectACleanEnd();
}

} // namespace
