#pragma once

#include <QDBusVariant>
#include <QObject>

#include <optional>

namespace halvo::design {

// What the desktop reports through the settings portal (org.freedesktop.portal.Settings):
// the preferred colour scheme and whether animations are enabled. Absent when there is no
// session bus, no portal or no such setting. Changes are announced while the object lives.
class DesktopSettings : public QObject {
    Q_OBJECT

public:
    explicit DesktopSettings(QObject *parent = nullptr);

    // 0 no preference, 1 prefer dark, 2 prefer light.
    std::optional<int> colorScheme() const { return m_colorScheme; }
    // The system's reduce-motion setting: true when the desktop turned animations off.
    std::optional<bool> reduceMotion() const { return m_reduceMotion; }

    // Reads both settings from the portal again (a short call; nothing when it does not answer).
    void refresh();

Q_SIGNALS:
    void changed();

private Q_SLOTS:
    void settingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    std::optional<int> m_colorScheme;
    std::optional<bool> m_reduceMotion;
};

// Applies the desktop's report to the palette (for the "system" appearance) and to the motion
// switch, now and whenever it changes.
void followDesktopSettings(QObject *owner);

} // namespace halvo::design
