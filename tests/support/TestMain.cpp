#include "platform/AppPaths.h"
#include "platform/HttpClient.h"

#include <QTemporaryDir>
#ifdef SULTRIX_TEST_WIDGETS
#include "widgets/Application.h"

#include <QFont>
#else
#include <QCoreApplication>
#endif
#include <gtest/gtest.h>
#include <memory>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // No test ever reaches a server outside this machine.
    HttpClient::SetLoopbackOnlyForTesting(true);
    // Nor does any notification reach the desktop of the machine running them.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/sultrix-tests");
#ifdef SULTRIX_TEST_WIDGETS
    // Widget tests never need a real display (also when CTest lists the cases).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv);
    // The desktop font the window was designed for; a test of another sets its own.
    QFont designed;
    designed.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")});
    designed.setPixelSize(11);
    TApplication::setFont(designed);
#else
    QCoreApplication app(argc, argv);
#endif
    // Files kept between runs go to this run's own folder, never the user's cache.
    QTemporaryDir kept;
    SetKeptFilesFolderForTesting(kept.path());
    return RUN_ALL_TESTS();
}
