#include "platform/HttpClient.h"
#ifdef SULTRIX_TEST_WIDGETS
#include "widgets/Application.h"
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
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
