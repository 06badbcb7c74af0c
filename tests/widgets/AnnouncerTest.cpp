#include "widgets/Announcer.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A screen reader reads only what is on screen: news given while the window is
// hidden (at start, in the tray) is said, together and once, when it shows.
TEST(Announcer, NewsWhileTheWindowIsHiddenIsSaidWhenItShows) {
    QWidget window;
    auto* announcer = new Announcer(&window);
    announcer->Say(QStringLiteral("熱中症警戒アラート 香川県（高松）"));
    announcer->Say(QStringLiteral("暑さ指数 厳重警戒 高松"));
    EXPECT_TRUE(announcer->text().isEmpty());
    EXPECT_EQ(announcer->Pending().size(), 2);

    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcer->Pending().isEmpty(); }));
    EXPECT_EQ(announcer->text(), QStringLiteral("熱中症警戒アラート 香川県（高松）\n暑さ指数 厳重警戒 高松"));
    EXPECT_TRUE(announcer->isVisible());
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(announcer);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->role(), QAccessible::Notification);
    EXPECT_EQ(spoken->text(QAccessible::Name), announcer->text());

    // Shown, news is said at once; hidden again, it waits once more.
    announcer->Say(QStringLiteral("不快指数 80.1 暑くて汗が出る 高松"));
    EXPECT_EQ(announcer->text(), QStringLiteral("不快指数 80.1 暑くて汗が出る 高松"));
    window.hide();
    announcer->Say(QStringLiteral("熱中症特別警戒アラート 香川県（高松）"));
    EXPECT_EQ(announcer->Pending().size(), 1);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcer->Pending().isEmpty(); }));
    EXPECT_EQ(announcer->text(), QStringLiteral("熱中症特別警戒アラート 香川県（高松）"));

    // Days in the tray gather no more than the newest five.
    window.hide();
    for (int hour = 9; hour <= 16; ++hour)
        announcer->Say(QStringLiteral("暑さ指数 %1時").arg(hour));
    EXPECT_EQ(announcer->Pending(), QStringList({QStringLiteral("暑さ指数 12時"), QStringLiteral("暑さ指数 13時"),
                                                 QStringLiteral("暑さ指数 14時"), QStringLiteral("暑さ指数 15時"),
                                                 QStringLiteral("暑さ指数 16時")}));
}

// The line is never seen: however long the notice, the window it sits in can
// still be as narrow as the screen needs.
TEST(Announcer, ALongNoticeDoesNotWidenItsWindow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* announcer = new Announcer(&window);
    layout->addWidget(announcer);
    window.show();
    const int narrowest = layout->minimumSize().width();
    announcer->Say(
        QStringLiteral("暑さの知らせ 大阪・札幌。熱中症警戒アラート 大阪府（大阪）：本日 発表中。").repeated(4));
    ASSERT_TRUE(announcer->isVisible());
    EXPECT_EQ(layout->minimumSize().width(), narrowest);
    EXPECT_LT(narrowest, 100);
}

} // namespace
