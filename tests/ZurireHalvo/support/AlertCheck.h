#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

#include <functional>
#include <string>

namespace halvo::test {

// What is wrong with the shown confirmation of `window` whose accept button is `acceptName`:
// empty when it is a HalvoAlert whose message is the whole `question`, wrapped and not cut,
// inside the window, with no title to elide, and whose accept button is destructive.
inline std::string alertFault(QQuickWindow *window, const QString &question, const QString &acceptName)
{
    if (!window)
        return "no window";
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem(); // the overlay, where popups are, beside the content
    const std::function<QQuickItem *(QQuickItem *, const QString &)> shown = [&](QQuickItem *item, const QString &name) -> QQuickItem * {
        if (!item->isVisible())
            return nullptr;
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = shown(child, name))
                return found;
        return nullptr;
    };
    QQuickItem *accept = shown(root, acceptName);
    if (!accept)
        return "no shown " + acceptName.toStdString();
    QQuickItem *popup = accept;
    while (popup && !popup->inherits("QQuickPopupItem"))
        popup = popup->parentItem();
    if (!popup)
        return "not in a popup";
    QStringList faults;
    QQuickItem *message = shown(popup, QStringLiteral("alert-message"));
    if (!message)
        return "no alert message";
    if (message->property("text").toString() != question)
        faults << QStringLiteral("message is \"%1\"").arg(message->property("text").toString());
    if (message->property("wrapMode").toInt() == 0 || message->property("truncated").toBool())
        faults << QStringLiteral("message not wrapped or cut");
    const QRectF box = message->mapRectToScene(QRectF(0, 0, message->width(), message->height()));
    if (box.left() < 0 || box.right() > window->width())
        faults << QStringLiteral("message outside the window");
    if (QQuickItem *title = shown(popup, QStringLiteral("alert-title")))
        faults << QStringLiteral("a title \"%1\"").arg(title->property("text").toString());
    if (!accept->property("destructive").toBool())
        faults << acceptName + QStringLiteral(" not destructive");
    return faults.join(QStringLiteral("; ")).toStdString();
}

} // namespace halvo::test
