#include "LayoutVerification.h"

#include "BrandVerification.h"
#include "RunSupport.h"
#include "Verification.h"

#include "DesignSetup.h"
#include "PageServices.h"
#include "model/Uuid.h"
#include "platform/PrivateFolder.h"
#include "store/HalvoStore.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

void qml_register_types_Halvo_Shell();

namespace halvo::verify {

namespace {

QString longTitle() { return QStringLiteral("超长镜头标题 Long shot title · ").repeated(50); }

// Lays out a tree that is in no window: innermost items first, until the sizes settle (a
// container's width decides its children's heights, which decide its own).
void layOut(QQuickItem *item)
{
    const std::function<void(QQuickItem *)> polish = [&polish](QQuickItem *at) {
        for (QQuickItem *child : at->childItems())
            polish(child);
        at->ensurePolished();
    };
    for (int pass = 0; pass < 4; ++pass) {
        const QSizeF before(item->implicitWidth(), item->implicitHeight());
        polish(item);
        if (QSizeF(item->implicitWidth(), item->implicitHeight()) == before && pass > 0)
            return;
    }
}

// The component built off screen at a fixed width with the given properties, laid out.
std::unique_ptr<QQuickItem> built(QQmlEngine &engine, const QByteArray &qml, const QVariantMap &properties,
                                  double width)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/halvo/verify/LayoutHost.qml")));
    QVariantMap initial = properties;
    initial.insert(QStringLiteral("width"), width);
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.createWithInitialProperties(initial)));
    if (!item)
        throw Failure("Layout view could not be built");
    layOut(item.get());
    return item;
}

// The height the component needs at a fixed width (its implicit height).
double fittingHeight(QQmlEngine &engine, const QByteArray &qml, const QVariantMap &properties, double width)
{
    return built(engine, qml, properties, width)->implicitHeight();
}

// The height the search page's layout takes: the header above the results list, then the
// list's whole content (the hint or the sections, the shot cards, the empty card). Not a number
// when the page has no results list.
double searchLayoutHeight(QQuickItem *page)
{
    for (QQuickItem *child : page->childItems())
        if (child->objectName() == QLatin1String("search-results"))
            return child->y() + child->property("contentHeight").toDouble();
    return std::nan("");
}

void searchChecks(QQmlEngine &engine, const QByteArray &searchPage)
{
    static const bool shellTypes = [] {
        qml_register_types_Halvo_Shell(); // the search page's scroll memory; the window registers them too
        return true;
    }();
    (void)shellTypes;
    HalvoStore store(privateRunFolder(QStringLiteral("SearchLayout-") + QString::fromStdString(Uuid::random().text())));
    pages::initialiseEngine(engine, &store);
    const RestoredLanguage restore(store);
    for (const char *language : {"zh", "en"}) {
        store.preferences().setLanguage(language);
        for (double width : {640.0, 720.0, 1100.0}) {
            for (const char *query : {"", "10", "no matching record"}) {
                const double height = searchLayoutHeight(
                    built(engine, searchPage, {{"query", QString::fromUtf8(query)}}, width).get());
                if (!(std::isfinite(height) && height < 600))
                    throw Failure(std::string("Search minimum height exceeds a compact window: ") + language + " / "
                                  + shortestDecimal(width).toStdString() + " / "
                                  + shortestDecimal(height).toStdString());
            }
        }
    }
}

void pass(const char *line)
{
    std::printf("PASS: %s\n", line);
    std::fflush(stdout);
}

} // namespace

LayoutVerification::Hosts LayoutVerification::standardHosts()
{
    // The search page as a window shows it, with navigation that does nothing, a fixed query, a
    // fresh focus, the scope choice and no remembered scroll offset.
    static const QByteArray search = R"(
import QtQuick
import Halvo.Pages
SearchPage {
    id: page
    property string query
    shell: QtObject {
        property QtObject pageState: QtObject { property string searchQuery: page.query }
        property QtObject pageMemory: QtObject {
            property var choices: ({})
            function pageChoice(key) { return choices[key] || 0 }
            function setPageChoice(key, value) { choices[key] = value }
            function forgetScrollOffset(scope) {}
        }
        function go(route) {}
    }
}
)";
    return {"import Halvo.Design\nPageHeading {}\n", "import Halvo.Design\nWorkspaceHeading {}\n", search};
}

void LayoutVerification::run(const Hosts &hosts)
{
    QQmlEngine engine;
    design::initialiseEngine(engine);
    const QString title = longTitle();

    const double page = fittingHeight(engine, hosts.pageHeading,
                                      {{"eyebrow", title}, {"title", title}, {"titleLines", 2}, {"subtitleLines", 0}},
                                      430);
    if (!(page > 0 && page < 140))
        throw Failure("Long fixed heading consumed the editing viewport: " + shortestDecimal(page).toStdString());
    for (double width : {430.0, 640.0, 1100.0}) {
        const double height = fittingHeight(
            engine, hosts.workspaceHeading,
            {{"section", title}, {"title", title}, {"subtitle", title}, {"subtitleLines", 2}}, width);
        if (!(height < 240))
            throw Failure("Long workspace subtitle expanded the fixed header: " + shortestDecimal(width).toStdString()
                          + " / " + shortestDecimal(height).toStdString());
    }
    pass("long fixed headings and sheets within presenting window");
    searchChecks(engine, hosts.searchPage);
    pass("search empty/results layout stays bounded at supported narrow and wide proposals in both languages");
}

void LayoutVerification::run() { run(standardHosts()); }

} // namespace halvo::verify
