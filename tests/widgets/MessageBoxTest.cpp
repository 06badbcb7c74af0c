#include "widgets/MessageBox.h"

#include "widgets/Application.h"

#include <QApplication>
#include <QDialog>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A short question under a long title: the box is made wide enough for the
// title bar to show the title whole beside its buttons.
TEST(MessageBox, AShortQuestionLeavesTheTitleWhole) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("不快指数表示システム"), QStringLiteral("終了しますか？"),
                    QMessageBox::Yes | QMessageBox::No);
    const int titleBar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int needed = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 3 * titleBar;
    MakeRoomForTitle(box);
    box.adjustSize();
    EXPECT_GE(box.width(), needed);
}

// Enter answers Yes and Escape No under every style: Qt's own choice of the
// default follows the style (No under gtk3, Yes under Fusion).
TEST(MessageBox, AQuestionsDefaultIsYesWhateverTheStyle) {
    for (const char* styleName : {"Fusion", "Windows"}) {
        SCOPED_TRACE(styleName);
        TApplication::UseStyle(QString::fromLatin1(styleName));
        const auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
        ASSERT_NE(proxy, nullptr);
        ASSERT_EQ(proxy->baseStyle()->name().toLower(), QString::fromLatin1(styleName).toLower());
        const std::unique_ptr<QMessageBox> box =
            MakeMessageBox(nullptr, QMessageBox::Question, QStringLiteral("不快指数表示システム"),
                           QStringLiteral("終了しますか？"), QMessageBox::Yes | QMessageBox::No);
        box->show();
        EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
        EXPECT_EQ(box->escapeButton(), box->button(QMessageBox::No));
        EXPECT_EQ(box->button(QMessageBox::Yes)->text(), QStringLiteral("はい"));
        QTest::keyClick(box.get(), Qt::Key_Return);
        EXPECT_EQ(box->result(), QMessageBox::Yes);
        box->show();
        QTest::keyClick(box.get(), Qt::Key_Escape);
        EXPECT_EQ(box->result(), QMessageBox::No);
        TApplication::UseStyle(QStringLiteral("Fusion"));
    }
}

// A text window is heard as it opens: its text is the window's description,
// read with its title; the focus is on OK, where it shows, and Enter closes it.
TEST(MessageBox, ATextWindowIsReadAsItOpensWithTheFocusOnOk) {
    QString description;
    QString focused;
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        ASSERT_NE(window, nullptr);
        description = window->accessibleDescription();
        const auto* button = qobject_cast<QPushButton*>(window->focusWidget());
        focused = button ? button->text() : QString();
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    });
    ShowTextWindow(nullptr, QStringLiteral("14時の詳細"), QStringLiteral("14時<br>本日 気温 30.3℃"));
    EXPECT_EQ(description, QStringLiteral("14時\n本日 気温 30.3℃"));
    EXPECT_EQ(focused, QStringLiteral("OK"));
}

} // namespace
