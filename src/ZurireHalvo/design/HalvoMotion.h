#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <functional>
#include <string_view>

namespace halvo::design {

enum class MotionName { Feedback, Selection, Disclosure, Arrival };

// A cubic timing curve through (0,0), c1, c2, (1,1), and its duration.
struct MotionCurve {
    MotionName name;
    std::string_view key;
    double c1x, c1y, c2x, c2y;
    int durationMs;
};

const std::array<MotionCurve, 4> &motionCurves();
const MotionCurve &motion(MotionName name);

// The user-default key of the program's own reduce-motion preference.
inline constexpr std::string_view reduceMotionKey = "HalvoReduceMotion";

// The effective switch: the system setting, or else the stored preference (read only then).
bool effectiveReduceMotion(bool systemReduced, const std::function<bool()> &readPreference);

// Reads the stored preference from the application's settings (false when absent).
bool storedReduceMotionPreference();
void storeReduceMotionPreference(bool reduced);

// Opacity of content under the page-arrival fade.
double arrivalOpacity(bool reduceMotion, bool ready);

} // namespace halvo::design

// QML singleton: the four animations and the window-wide reduce-motion switch. Every animated
// component disables its animation while `reduced` is true.
class HalvoMotion : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantMap feedback READ feedback CONSTANT)
    Q_PROPERTY(QVariantMap selection READ selection CONSTANT)
    Q_PROPERTY(QVariantMap disclosure READ disclosure CONSTANT)
    Q_PROPERTY(QVariantMap arrival READ arrival CONSTANT)
    Q_PROPERTY(bool systemReduced READ systemReduced WRITE setSystemReduced NOTIFY reducedChanged)
    Q_PROPERTY(bool preferredReduced READ preferredReduced WRITE setPreferredReduced NOTIFY reducedChanged)
    Q_PROPERTY(bool reduced READ reduced NOTIFY reducedChanged)

public:
    // No default constructor: QML must use create(), so QML and C++ share one instance.
    explicit HalvoMotion(QObject *parent);
    static HalvoMotion *instance();
    static HalvoMotion *create(class QQmlEngine *, class QJSEngine *);

    QVariantMap feedback() const { return curve(halvo::design::MotionName::Feedback); }
    QVariantMap selection() const { return curve(halvo::design::MotionName::Selection); }
    QVariantMap disclosure() const { return curve(halvo::design::MotionName::Disclosure); }
    QVariantMap arrival() const { return curve(halvo::design::MotionName::Arrival); }

    bool systemReduced() const { return m_systemReduced; }
    void setSystemReduced(bool reduced);
    bool preferredReduced() const { return m_preferredReduced; }
    // Stores the preference under "HalvoReduceMotion" and applies it at once.
    void setPreferredReduced(bool reduced);
    bool reduced() const { return m_reduced; }

    // Re-reads the stored preference (after another part of the program wrote it).
    Q_INVOKABLE void reloadPreference();
    // Duration to animate with: 0 while motion is reduced.
    Q_INVOKABLE int duration(const QVariantMap &curve) const;

Q_SIGNALS:
    void reducedChanged();

private:
    static QVariantMap curve(halvo::design::MotionName name);
    void recompute();

    bool m_systemReduced = false;
    bool m_preferredReduced = false;
    bool m_reduced = false;
};
