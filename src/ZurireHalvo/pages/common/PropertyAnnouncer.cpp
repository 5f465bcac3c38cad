#include "PropertyAnnouncer.h"

namespace halvo::pages {

PropertyAnnouncer::PropertyAnnouncer(QObject *owner, std::initializer_list<const char *> properties) : m_owner(owner)
{
    const QMetaObject *type = owner->metaObject();
    for (const char *name : properties) {
        const QMetaProperty property = type->property(type->indexOfProperty(name));
        Q_ASSERT_X(property.hasNotifySignal(), "PropertyAnnouncer", name);
        m_watched.push_back({property, property.notifySignal(), {}});
    }
}

void PropertyAnnouncer::update()
{
    ++m_updates;
    for (Watched &watched : m_watched) {
        QVariant now = watched.property.read(m_owner);
        if (watched.shown.isValid() && now == watched.shown)
            continue;
        watched.shown = std::move(now);
        watched.notify.invoke(m_owner, Qt::DirectConnection);
    }
}

void PropertyAnnouncer::announceAll()
{
    for (Watched &watched : m_watched) {
        watched.shown = watched.property.read(m_owner);
        watched.notify.invoke(m_owner, Qt::DirectConnection);
    }
}

void PropertyAnnouncer::write(const std::function<void()> &call)
{
    const int before = m_updates;
    call();
    if (m_updates == before)
        announceAll();
}

} // namespace halvo::pages
