#include "QuietTexts.h"

#include <QtQuick/private/qquicktext_p.h>

int QuietTexts::quiet(QQuickItem *item)
{
    if (!item)
        return 0;
    int stopped = 0;
    auto *text = qobject_cast<QQuickText *>(item);
    if (text && text->text().isEmpty() && text->flags().testFlag(QQuickItem::ItemObservesViewport)) {
        text->setFlag(QQuickItem::ItemObservesViewport, false);
        ++stopped;
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        stopped += quiet(child);
    return stopped;
}
