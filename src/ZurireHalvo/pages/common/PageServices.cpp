#include "PageServices.h"

#include "documents/HeifImages.h"

#include "MediaImages.h"
#include "NamedSignals.h"

#include "store/HalvoStore.h"

#include <QHash>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

extern void qml_register_types_Halvo_Pages();

namespace halvo::pages {

namespace {
constexpr const char *storeProperty = "halvoPagesStore";

// Route kind -> page file of this module, one row per built page.
const QHash<QString, QString> &pageFiles()
{
    static const QHash<QString, QString> files = {
        {QStringLiteral("library"), QStringLiteral("LibraryPage.qml")},
        {QStringLiteral("shot"), QStringLiteral("ShotPage.qml")},
        {QStringLiteral("take"), QStringLiteral("TakePage.qml")},
        {QStringLiteral("act"), QStringLiteral("ActPage.qml")},
        {QStringLiteral("project"), QStringLiteral("ProjectPage.qml")},
        {QStringLiteral("calendar"), QStringLiteral("CalendarPage.qml")},
        {QStringLiteral("search"), QStringLiteral("SearchPage.qml")},
        {QStringLiteral("settings"), QStringLiteral("SettingsPage.qml")},
    };
    return files;
}
} // namespace

PageServices::PageServices(HalvoStore *store, QObject *parent)
    : QObject(parent), m_store(store), m_account(store ? new AccountSync(*store, this) : nullptr)
{
}

PageServices *PageServices::create(QQmlEngine *engine, QJSEngine *)
{
    auto *services = new PageServices(engine->property(storeProperty).value<HalvoStore *>());
    services->m_engine = engine;
    return services;
}

QObject *PageServices::openDetached(const QString &file, QQuickItem *from, const QVariantMap &properties)
{
    if (!m_engine || !from || !from->window())
        return nullptr;
    QQmlComponent component(m_engine, QUrl(QStringLiteral("qrc:/Halvo/Pages/") + file));
    QVariantMap initial = properties;
    initial.insert(QStringLiteral("parent"), QVariant::fromValue<QObject *>(from->window()->contentItem()));
    QObject *popup = component.createWithInitialProperties(initial, m_engine->rootContext());
    if (!popup) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    popup->setParent(from->window()->contentItem());
    design::connectNamed(popup, "closed()", popup, "deleteLater()");
    QMetaObject::invokeMethod(popup, "open");
    return popup;
}

QUrl PageServices::pageUrl(const QString &routeKind) const
{
    const auto file = pageFiles().constFind(routeKind);
    if (file == pageFiles().cend())
        return {};
    return QUrl(QStringLiteral("qrc:/Halvo/Pages/") + *file);
}

void initialiseEngine(QQmlEngine &engine, HalvoStore *store)
{
    registerHeifImages(); // the pages' images (previews, storyboards) include HEIC
    static const bool registered = [] {
        qml_register_types_Halvo_Pages(); // the module's types live in this static library
        return true;
    }();
    (void)registered;
    engine.setProperty(storeProperty, QVariant::fromValue(store));
    engine.addImageProvider(QStringLiteral("media"), new MediaImageProvider(store ? &store->media() : nullptr));
}

} // namespace halvo::pages
