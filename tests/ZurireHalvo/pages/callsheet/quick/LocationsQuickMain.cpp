// The locations tab in a real window against the fake geocoder and forecast service: the test
// types an address and sees the lookup fill the card. Links go to a recorder instead of a
// desktop.

#include "LookupFakeServer.h"

#include "CallSheetLookups.h"
#include "DesignSetup.h"
#include "InputMethodDriver.h"
#include "QuickTestWarnings.h"
#include "PageServices.h"
#include "callsheet/CallSheetModel.h"
#include "platform/OpenLocationLookup.h"
#include "store/HalvoStore.h"

#include <QAccessible>
#include <QDesktopServices>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtQuickTest>

using namespace halvo;
using namespace std::chrono_literals;

class UrlRecorder : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString last READ last NOTIFY openedChanged)
public:
    QString last() const { return m_last; }
public Q_SLOTS:
    void open(const QUrl &url)
    {
        m_last = url.toString(QUrl::FullyEncoded);
        Q_EMIT openedChanged();
    }
Q_SIGNALS:
    void openedChanged();

private:
    QString m_last;
};

// Interactive controls shown in the item's window that a screen reader would read without a name.
class AccessibilityProbe : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QStringList unnamed(QQuickItem *item) const
    {
        QStringList found;
        if (item && item->window())
            walk(QAccessible::queryAccessibleInterface(item->window()), found);
        return found;
    }

private:
    static void walk(QAccessibleInterface *node, QStringList &found)
    {
        if (!node || node->state().invisible)
            return;
        const QAccessible::Role role = node->role();
        const bool interactive = role == QAccessible::Button || role == QAccessible::EditableText
                                 || role == QAccessible::CheckBox || role == QAccessible::Link;
        if (interactive && node->text(QAccessible::Name).isEmpty())
            found << (node->object() ? node->object()->objectName() : QStringLiteral("?"));
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), found);
    }
};

class Setup : public QObject {
    Q_OBJECT
public:
    QuickTestWarnings warnings;

public Q_SLOTS:
    void applicationAvailable()
    {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.filePath("settings"));
        design::initialiseApplication();
    }

    void qmlEngineAvailable(QQmlEngine *engine)
    {
        warnings.watch(engine);
        design::initialiseEngine(*engine);
        m_store = std::make_unique<HalvoStore>(m_dir.filePath("data"));
        const Uuid project = m_store->addProject("Harbour", "Ada");
        const QTimeZone berlin("Europe/Berlin");
        CallSheet sheet = CallSheet::make(Date::fromUnixSeconds(0));
        sheet.timeZoneID = "Europe/Berlin";
        const QDate day = QDateTime::currentDateTime().toTimeZone(berlin).date().addDays(2);
        sheet.date = Date::fromUnixSeconds(double(QDateTime(day, QTime(12, 0), berlin).toSecsSinceEpoch()));
        m_store->updateProject(project, [&](Project &p) { p.setCallSheets({sheet}); });
        serve(QByteArray::fromStdString(dateKey(sheet)));

        LookupConfiguration config;
        config.geocoderURL = config.forecastURL = m_server->url();
        config.mapLinkTemplate = QStringLiteral("https://maps.example.org/?q={query}");
        pages::callsheet::CallSheetLookups::useConfiguration(config);
        m_lookup = std::make_unique<OpenLocationLookup>(config, LookupTiming{0ms, 10s, 10s});
        pages::callsheet::CallSheetLookups::useService(m_lookup.get());
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_opener, "open");

        pages::initialiseEngine(*engine, m_store.get());
        QQmlContext *context = engine->rootContext();
        context->setContextProperty(QStringLiteral("testProjectId"), QString::fromStdString(project.text()));
        context->setContextProperty(QStringLiteral("testSheetId"), QString::fromStdString(sheet.id.text()));
        context->setContextProperty(QStringLiteral("opener"), &m_opener);
        context->setContextProperty(QStringLiteral("inputMethod"), new InputMethodDriver(engine));
        context->setContextProperty(QStringLiteral("accessibility"), new AccessibilityProbe(engine));
        QAccessible::setActive(true);
        context->setContextProperty(QStringLiteral("grabFolder"), qEnvironmentVariable("HALVO_GRAB_DIR"));
    }

    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        pages::callsheet::CallSheetLookups::useService(nullptr);
    }

private:
    void serve(const QByteArray &day)
    {
        m_server = std::make_unique<test::LookupFakeServer>();
        m_server->handler = [day](const test::LookupRequest &request) -> test::LookupFakeServer::Answer {
            if (request.path == QLatin1String("/v1/forecast"))
                return {200, test::forecastJson(day, "61", "12.4", "19.6", "\"" + day + "T05:42\"",
                                                "\"" + day + "T20:51\"")};
            if (request.item(QStringLiteral("q")) == QLatin1String("hospital"))
                return {200, test::placesJson({test::hospitalJson(52.525, 13.405, "Charite", "+49 30 450")})};
            return {200, test::placesJson({test::placeJson(52.52, 13.405, "Alexanderplatz 1, 10178 Berlin")})};
        };
    }

    QTemporaryDir m_dir;
    std::unique_ptr<HalvoStore> m_store;
    std::unique_ptr<test::LookupFakeServer> m_server; // made once the application runs
    std::unique_ptr<OpenLocationLookup> m_lookup;
    UrlRecorder m_opener;
};

HALVO_QUICK_TEST_MAIN(tst_callsheet_locations_qml, Setup)

#include "LocationsQuickMain.moc"
