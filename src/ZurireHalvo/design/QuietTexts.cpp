#include "QuietTexts.h"

#include <QTimer>
#include <QtQuick/private/qquicktext_p.h>

void QuietTexts::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    if (m_content)
        disconnect(m_content, nullptr, this, nullptr);
    m_view = view;
    m_content = view ? view->property("contentItem").value<QQuickItem *>() : nullptr;
    if (m_content) {
        connect(m_content, &QQuickItem::childrenChanged, this, &QuietTexts::schedule);
        schedule();
    }
    Q_EMIT viewChanged();
}

void QuietTexts::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // once the new delegate has built its children (a repeater's tiles come after the row)
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        if (m_content)
            quiet(m_content);
    });
}

int QuietTexts::quiet(QQuickItem *item)
{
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
