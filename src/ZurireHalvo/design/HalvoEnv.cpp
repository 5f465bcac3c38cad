#include "HalvoEnv.h"

#include <QtQml/qqml.h>

namespace {
// Every attached object listens here and re-resolves when a value is set anywhere.
class EnvBus : public QObject {
    Q_OBJECT
public:
    static EnvBus *instance()
    {
        static EnvBus bus;
        return &bus;
    }
Q_SIGNALS:
    void changed();
};
} // namespace

HalvoEnvAttached::HalvoEnvAttached(QObject *owner) : QObject(owner), m_item(qobject_cast<QQuickItem *>(owner))
{
    for (int k = 0; k < KeyCount; ++k)
        m_seen[k] = resolved(Key(k));
    connect(EnvBus::instance(), &EnvBus::changed, this, &HalvoEnvAttached::refresh);
    watchParents();
}

HalvoEnvAttached::~HalvoEnvAttached()
{
    for (const auto &c : std::as_const(m_parentWatch))
        disconnect(c);
}

QVariant HalvoEnvAttached::fallback(Key key)
{
    switch (key) {
    case ProjectEditable: return true;
    case ShellTitleHosted: return false;
    case PageMemory: return QVariant::fromValue<QObject *>(nullptr);
    case Language: return QString();
    default: return {};
    }
}

QVariant HalvoEnvAttached::resolved(Key key) const
{
    if (m_own[key].isValid())
        return m_own[key];
    for (QQuickItem *item = m_item ? m_item->parentItem() : nullptr; item; item = item->parentItem()) {
        auto *env = qobject_cast<HalvoEnvAttached *>(qmlAttachedPropertiesObject<HalvoEnv>(item, false));
        if (env && env->m_own[key].isValid())
            return env->m_own[key];
    }
    return fallback(key);
}

void HalvoEnvAttached::setOwn(Key key, const QVariant &value)
{
    if (m_own[key].isValid() && m_own[key] == value)
        return;
    m_own[key] = value;
    Q_EMIT EnvBus::instance()->changed();
}

void HalvoEnvAttached::refresh()
{
    for (int k = 0; k < KeyCount; ++k) {
        const QVariant now = resolved(Key(k));
        if (now == m_seen[k] && now.metaType() == m_seen[k].metaType())
            continue;
        m_seen[k] = now;
        switch (Key(k)) {
        case ProjectEditable: Q_EMIT projectEditableChanged(); break;
        case ShellTitleHosted: Q_EMIT shellTitleHostedChanged(); break;
        case PageMemory: Q_EMIT pageMemoryChanged(); break;
        case PageRoute: Q_EMIT pageRouteChanged(); break;
        case Language: Q_EMIT languageChanged(); break;
        default: break;
        }
    }
}

void HalvoEnvAttached::watchParents()
{
    for (const auto &c : std::as_const(m_parentWatch))
        disconnect(c);
    m_parentWatch.clear();
    for (QQuickItem *item = m_item; item; item = item->parentItem()) {
        // Every attached object below a moved item watches it too, so each re-resolves itself.
        m_parentWatch << connect(item, &QQuickItem::parentChanged, this, [this] {
            watchParents();
            refresh();
        });
    }
}

bool HalvoEnvAttached::projectEditable() const { return resolved(ProjectEditable).toBool(); }
void HalvoEnvAttached::setProjectEditable(bool value) { setOwn(ProjectEditable, value); }
bool HalvoEnvAttached::shellTitleHosted() const { return resolved(ShellTitleHosted).toBool(); }
void HalvoEnvAttached::setShellTitleHosted(bool value) { setOwn(ShellTitleHosted, value); }
QObject *HalvoEnvAttached::pageMemory() const { return resolved(PageMemory).value<QObject *>(); }
void HalvoEnvAttached::setPageMemory(QObject *value) { setOwn(PageMemory, QVariant::fromValue(value)); }
QVariant HalvoEnvAttached::pageRoute() const { return resolved(PageRoute); }
void HalvoEnvAttached::setPageRoute(const QVariant &value) { setOwn(PageRoute, value.isValid() ? value : QVariant()); }

QString HalvoEnvAttached::language() const { return resolved(Language).toString(); }
void HalvoEnvAttached::setLanguage(const QString &value) { setOwn(Language, value); }

#include "HalvoEnv.moc"
