#include "PageServices.h"

#include "MediaImages.h"

#include "store/HalvoStore.h"

#include <QHash>
#include <QQmlEngine>

extern void qml_register_types_Halvo_Pages();

namespace halvo::pages {

namespace {
constexpr const char *storeProperty = "halvoPagesStore";

// Route kind -> page file of this module, one row per built page.
const QHash<QString, QString> &pageFiles()
{
    static const QHash<QString, QString> files = {
        {QStringLiteral("library"), QStringLiteral("LibraryPage.qml")},
        {QStringLiteral("act"), QStringLiteral("ActPage.qml")},
        {QStringLiteral("project"), QStringLiteral("ProjectPage.qml")},
    };
    return files;
}
} // namespace

PageServices::PageServices(HalvoStore *store, QObject *parent) : QObject(parent), m_store(store) {}

PageServices *PageServices::create(QQmlEngine *engine, QJSEngine *)
{
    return new PageServices(engine->property(storeProperty).value<HalvoStore *>());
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
    static const bool registered = [] {
        qml_register_types_Halvo_Pages(); // the module's types live in this static library
        return true;
    }();
    (void)registered;
    engine.setProperty(storeProperty, QVariant::fromValue(store));
    engine.addImageProvider(QStringLiteral("media"), new MediaImageProvider(store));
}

} // namespace halvo::pages
