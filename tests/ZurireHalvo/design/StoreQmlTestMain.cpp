#include "DesignSetup.h"
#include "InputMethodDriver.h"
#include "QuickTestWarnings.h"

#include "store/HalvoStore.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtQuickTest>

#include <memory>

using namespace halvo;

// A project of a real store as a page model shows it: values re-read from the store, writes
// through its edit entry point, and the values notified after every write, refused or not.
class StoredProject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString notes READ notes NOTIFY changed)
    Q_PROPERTY(QVariantMap defaults READ defaults NOTIFY changed)
    Q_PROPERTY(bool editable READ editable CONSTANT)
public:
    StoredProject(HalvoStore &store, Uuid id, QObject *parent)
        : QObject(parent), m_store(store), m_id(id)
    {
    }
    QString title() const { return QString::fromStdString(record().title); }
    QString notes() const { return QString::fromStdString(record().notes); }
    QVariantMap defaults() const
    {
        QVariantMap map;
        for (const auto &[key, value] : record().defaults.values)
            map.insert(QString::fromStdString(key), QString::fromStdString(value));
        return map;
    }
    bool editable() const { return m_store.sharing().canEdit(m_id); }

    Q_INVOKABLE void setTitle(const QString &text)
    {
        write([&](Project &p) { p.title = text.toStdString(); });
    }
    Q_INVOKABLE void setNotes(const QString &text)
    {
        write([&](Project &p) { p.notes = text.toStdString(); });
    }
    Q_INVOKABLE void setDefaults(const QVariantMap &map)
    {
        write([&](Project &p) {
            for (auto it = map.begin(); it != map.end(); ++it)
                p.defaults.set(it.key().toStdString(), it.value().toString().toStdString());
        });
    }

Q_SIGNALS:
    void changed();

private:
    Project record() const { return m_store.project(m_id).value_or(Project{}); }
    void write(const std::function<void(Project &)> &change)
    {
        m_store.updateProject(m_id, change);
        Q_EMIT changed();
    }

    HalvoStore &m_store;
    Uuid m_id;
};

// A store with two projects: one of this account, and one shared with it to view only.
class Setup : public QObject
{
    Q_OBJECT
public:
    QuickTestWarnings warnings;

public Q_SLOTS:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
        design::initialiseApplication();
        m_store = std::make_unique<HalvoStore>(m_folder.path());
        m_own = m_store->addProject("Harbour", "");
        m_shared = m_store->addProject("Harbour", "");
        for (const Uuid &id : {m_own, m_shared})
            m_store->updateProject(id, [](Project &p) {
                p.notes = "Dusk on the pier";
                p.defaults.set("manufacturer", "ARRI");
            });
        SharedProjectAccess viewer;
        viewer.sharedID = Uuid::random();
        viewer.projectID = m_shared;
        viewer.ownerID = Uuid::random();
        viewer.role = "viewer";
        viewer.active = true;
        m_store->sharing().updateAccess({viewer});
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        warnings.watch(engine);
        design::initialiseEngine(*engine);
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("inputMethod"), new InputMethodDriver(engine));
        context->setContextProperty(QStringLiteral("ownProject"), new StoredProject(*m_store, m_own, engine));
        context->setContextProperty(QStringLiteral("sharedProject"), new StoredProject(*m_store, m_shared, engine));
    }
    void cleanupTestCase() { m_store.reset(); }

private:
    QTemporaryDir m_settings, m_folder;
    std::unique_ptr<HalvoStore> m_store;
    Uuid m_own, m_shared;
};

HALVO_QUICK_TEST_MAIN(tst_app_design_store_qml, Setup)

#include "StoreQmlTestMain.moc"
