#include "widgets/MessageBox.h"

#include <QStyle>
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

} // namespace
