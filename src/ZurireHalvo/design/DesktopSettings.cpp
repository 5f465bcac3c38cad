#include "DesktopSettings.h"

#include "HalvoMotion.h"
#include "Palette.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace halvo::design {

namespace {
const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString path = QStringLiteral("/org/freedesktop/portal/desktop");
const QString interface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");

// The portal wraps the value in one or two variants.
QVariant unwrap(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

std::optional<QVariant> read(const QString &nameSpace, const QString &key)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, QStringLiteral("Read"));
    call << nameSpace << key;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 1000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    return unwrap(reply.arguments().first());
}
} // namespace

DesktopSettings::DesktopSettings(QObject *parent) : QObject(parent)
{
    refresh();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.connect(service, path, interface, QStringLiteral("SettingChanged"), this,
                    SLOT(settingChanged(QString, QString, QDBusVariant)));
}

void DesktopSettings::refresh()
{
    if (auto scheme = read(appearance, QStringLiteral("color-scheme")))
        m_colorScheme = scheme->toInt();
    if (auto animations = read(gnomeInterface, QStringLiteral("enable-animations")))
        m_reduceMotion = !animations->toBool();
}

void DesktopSettings::settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    const QVariant v = unwrap(value.variant());
    if (nameSpace == appearance && key == QLatin1String("color-scheme"))
        m_colorScheme = v.toInt();
    else if (nameSpace == gnomeInterface && key == QLatin1String("enable-animations"))
        m_reduceMotion = !v.toBool();
    else
        return;
    Q_EMIT changed();
}

void followDesktopSettings(QObject *owner)
{
    auto *settings = new DesktopSettings(owner);
    auto apply = [settings] {
        Palette::instance()->setDesktopColorScheme(settings->colorScheme().value_or(0));
        HalvoMotion::instance()->setSystemReduced(settings->reduceMotion().value_or(false));
    };
    apply();
    QObject::connect(settings, &DesktopSettings::changed, settings, apply);
}

} // namespace halvo::design
