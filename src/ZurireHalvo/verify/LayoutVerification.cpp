#include "LayoutVerification.h"

#include "BrandVerification.h"
#include "Verification.h"

#include "DesignSetup.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QUrl>

#include <cstdio>
#include <functional>
#include <memory>

namespace halvo::verify {

namespace {

QString longTitle()
{
    return QStringLiteral("超长镜头标题 Long shot title · ").repeated(50);
}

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

// The height the component needs at a fixed width, built off screen with the given properties.
double fittingHeight(QQmlEngine &engine, const QByteArray &qml, const QVariantMap &properties, double width)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/halvo/verify/LayoutHost.qml")));
    QVariantMap initial = properties;
    initial.insert(QStringLiteral("width"), width);
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.createWithInitialProperties(initial)));
    if (!item)
        throw Failure("Heading could not be built");
    layOut(item.get());
    return item->implicitHeight();
}

void pass(const char *line)
{
    std::printf("PASS: %s\n", line);
    std::fflush(stdout);
}

} // namespace

LayoutVerification::Hosts LayoutVerification::standardHosts()
{
    return {"import Halvo.Design\nPageHeading {}\n", "import Halvo.Design\nWorkspaceHeading {}\n"};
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
            throw Failure("Long workspace subtitle expanded the fixed header: "
                          + shortestDecimal(width).toStdString() + " / " + shortestDecimal(height).toStdString());
    }
    pass("long fixed headings and sheets within presenting window");
}

void LayoutVerification::run()
{
    run(standardHosts());
}

} // namespace halvo::verify
