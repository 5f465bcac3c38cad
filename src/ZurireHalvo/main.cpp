#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Zurire Halvo"));
    QGuiApplication::setOrganizationName(QStringLiteral("Zurire Halvo"));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // Placeholder window until the application shell exists.
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
import QtQuick.Controls.Basic
ApplicationWindow {
    visible: true
    width: 1380; height: 900
    minimumWidth: 1000; minimumHeight: 680
    title: "Zurire Halvo"
    Label {
        anchors.centerIn: parent
        text: "Zurire Halvo — 应用界面尚在建设中 / the application shell is not built yet"
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
