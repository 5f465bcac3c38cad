#include "FocusController.h"

#include <QGuiApplication>
#include <QQuickItem>

namespace halvo::shell {

std::optional<bool> FocusController::endEditing() const
{
    if (!m_window || QGuiApplication::focusWindow() != m_window)
        return std::nullopt;
    QQuickItem *focused = m_window->activeFocusItem();
    if (focused && focused->property("inputMethodComposing").toBool())
        return false;
    // The content item is a focus scope: it hands active focus back to its focus child unless
    // the chain from the focused item up is cleared first.
    QQuickItem *content = m_window->contentItem();
    for (QQuickItem *item = focused; item && item != content; item = item->parentItem())
        item->setFocus(false, Qt::OtherFocusReason);
    content->forceActiveFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace halvo::shell
