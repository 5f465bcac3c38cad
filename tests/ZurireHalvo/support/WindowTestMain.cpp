#include "QmlWarnings.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "support/SanitizerOptions.h"

namespace {

QtMessageHandler previousHandler = nullptr;

// A QML warning fails the test that caused it; every message is still printed.
void failOnQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler)
        previousHandler(type, context, message);
    if (halvo::test::isQmlWarning(type, context, message))
        ADD_FAILURE() << "QML warning: " << message.toStdString();
}

} // namespace

// The window tests need a QApplication (menus, dialogs); each TestWindow brings its own settings.
int main(int argc, char **argv)
{
    // Test discovery runs without the test environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", "UTC");
    if (!qEnvironmentVariableIsSet("HALVO_SHELL_GRAB_DIR"))
        qputenv("HALVO_SHELL_GRAB_DIR", QDir::current().filePath(QStringLiteral("grabs")).toLocal8Bit());
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    previousHandler = qInstallMessageHandler(failOnQmlWarning);
    return RUN_ALL_TESTS();
}
