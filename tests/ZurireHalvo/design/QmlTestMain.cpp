#include "DesignSetup.h"
#include "InputMethodDriver.h"
#include "QuickTestWarnings.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

class Setup : public QObject
{
    Q_OBJECT
public:
    QuickTestWarnings warnings;

public Q_SLOTS:
    void applicationAvailable()
    {
        // The user's own settings (a stored reduce-motion preference, say) never reach the tests.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        halvo::design::initialiseApplication();
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        warnings.watch(engine);
        halvo::design::initialiseEngine(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("inputMethod"), new InputMethodDriver(engine));
    }

private:
    QTemporaryDir m_settings;
};

HALVO_QUICK_TEST_MAIN(tst_app_design_qml, Setup)

#include "QmlTestMain.moc"
