#pragma once

// What the window benchmarks share: finding an item of the window by its object name.

#include <QQuickItem>
#include <QString>

namespace halvo::bench {

// The first item named `name` at or below `item` (depth first), or none.
inline QQuickItem *findItem(QQuickItem *item, const QString &name)
{
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

} // namespace halvo::bench
