#include "DesignSetup.h"
#include "Palette.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

// Loads the gallery of every design component and grabs it in the light and the dark
// appearance: halvo-design-gallery <light.png> <dark.png>. Fails on any QML warning.
int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <light.png> <dark.png>\n", argv[0]);
        return 2;
    }
    halvo::design::initialiseApplication();
    QQmlApplicationEngine engine;
    halvo::design::initialiseEngine(engine);
    int warnings = 0;
    QObject::connect(&engine, &QQmlEngine::warnings, [&](const QList<QQmlError> &list) {
        for (const QQmlError &e : list)
            std::fprintf(stderr, "QML: %s\n", qPrintable(e.toString()));
        warnings += int(list.size());
    });
    engine.load(QUrl::fromLocalFile(QStringLiteral(HALVO_GALLERY_QML)));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    const QString outputs[2] = {QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2])};
    int step = 0;
    int rc = 0;
    auto grabNext = [&] {
        const QImage image = window->grabWindow();
        if (image.isNull() || !image.save(outputs[step]))
            rc = 1;
        if (++step == 2) {
            app.exit(rc || warnings ? 1 : 0);
            return;
        }
        Palette::instance()->setDark(true);
    };
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        static bool pending = false;
        if (pending)
            return;
        pending = true;
        QTimer::singleShot(300, &app, [&] {
            grabNext();
            pending = false;
            window->update();
        });
    });
    window->show();
    return app.exec();
}
