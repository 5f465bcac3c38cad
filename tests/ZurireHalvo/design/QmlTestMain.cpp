#include "DesignSetup.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtQuickTest>

// Lets a test drive an input method: composing (marked text) and committing.
class InputMethodDriver : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void compose(QQuickItem *item, const QString &preedit)
    {
        QInputMethodEvent event(preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1)});
        QCoreApplication::sendEvent(item, &event);
    }
    Q_INVOKABLE void commit(QQuickItem *item, const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(item, &event);
    }
};

class Setup : public QObject
{
    Q_OBJECT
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
        halvo::design::initialiseEngine(*engine);
        engine->rootContext()->setContextProperty(QStringLiteral("inputMethod"), new InputMethodDriver(engine));
    }

private:
    QTemporaryDir m_settings;
};

QUICK_TEST_MAIN_WITH_SETUP(tst_app_design_qml, Setup)

#include "QmlTestMain.moc"
