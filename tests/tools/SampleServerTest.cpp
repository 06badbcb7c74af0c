#include "SamplePage.h"

#include "observation/UnitDisComfort.h"
#include "platform/TextLines.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTime>
#include <gtest/gtest.h>

namespace {

int ValidCount(const TDisComfs& comfs) {
    int valid = 0;
    for (int i = 0; i < comfs.Count(); ++i)
        valid += comfs.Items(i)->Valid();
    return valid;
}

TEST(SamplePage, IsReadLikeTheFixturePagesWithLaterHoursNotObserved) {
    const QDate date(2026, 7, 20);
    TDisComfs comfs;
    comfs.SetLines(DecodeUtf8Lines(SamplePage(QStringLiteral("72086"), date, 14)));
    comfs.GetValue();
    ASSERT_EQ(comfs.Count(), 24);
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(comfs.Items(i)->Valid(), i < 14) << i;
    // Cool morning, warm afternoon, humidity the other way round.
    const SampleHour morning = SampleObservation(QStringLiteral("72086"), date, 5);
    const SampleHour afternoon = SampleObservation(QStringLiteral("72086"), date, 14);
    EXPECT_LT(morning.temperature + 3, afternoon.temperature);
    EXPECT_GT(morning.humidity, afternoon.humidity);
    EXPECT_EQ(comfs.Items(4)->Temperature(), float(morning.temperature));
    // The same station and day always give the same page; another station another one.
    EXPECT_EQ(SamplePage(QStringLiteral("72086"), date, 24), SamplePage(QStringLiteral("72086"), date, 24));
    EXPECT_NE(SamplePage(QStringLiteral("72086"), date, 24), SamplePage(QStringLiteral("47401"), date, 24));
}

TEST(SampleServer, ServesTodayAndYesterdayOfAnyCatalogueStationAndStopsOnTerm) {
    QProcess server;
    server.start(QStringLiteral(SULTRIX_SAMPLE_SERVER), {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(server.waitForStarted());
    ASSERT_TRUE(server.waitForReadyRead(5000));
    const QRegularExpressionMatch port =
        QRegularExpression(QStringLiteral("127\\.0\\.0\\.1:(\\d+)")).match(QString::fromUtf8(server.readAll()));
    ASSERT_TRUE(port.hasMatch());
    const QString prefix = QStringLiteral("http://127.0.0.1:%1/jp/amedas_h/").arg(port.captured(1));

    const int hourBefore = QTime::currentTime().hour();
    TDisComfs today, yesterday, missing;
    today.GetURL(prefix + QStringLiteral("today-73442.html?groupCode=55&amp;areaCode=000"));
    today.GetValue();
    yesterday.GetURL(prefix + QStringLiteral("yesterday-73442.html?groupCode=55&amp;areaCode=000"));
    yesterday.GetValue();
    missing.GetURL(prefix + QStringLiteral("other-73442.html"));
    missing.GetValue();
    const int hourAfter = QTime::currentTime().hour();

    EXPECT_EQ(today.Count(), 24);
    EXPECT_GE(ValidCount(today), hourBefore);
    EXPECT_LE(ValidCount(today), hourAfter == 0 && hourBefore != 0 ? 24 : hourAfter);
    EXPECT_EQ(ValidCount(yesterday), 24);
    EXPECT_EQ(missing.Count(), 0);

    server.terminate();
    ASSERT_TRUE(server.waitForFinished(5000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
}

} // namespace
