#include "DesignSetup.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <gtest/gtest.h>

// Tests that render need a QGuiApplication (offscreen in CTest) with the interface fonts.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery runs this binary outside the test environment: never ask for a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication app(argc, argv);
    halvo::design::initialiseApplication();
    return RUN_ALL_TESTS();
}
