#include "widgets/MessageBox.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <QTest>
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
        ASSERT_TRUE(QApplication::setStyle(QString::fromLatin1(styleName)));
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
        QApplication::setStyle(QStringLiteral("Fusion"));
    }
}

} // namespace
