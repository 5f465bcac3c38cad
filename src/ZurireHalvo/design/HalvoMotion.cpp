#include "HalvoMotion.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QSettings>

namespace halvo::design {

const std::array<MotionCurve, 4> &motionCurves()
{
    static const std::array<MotionCurve, 4> curves{{
        {MotionName::Feedback, "feedback", 0.4, 0.0, 0.2, 1.0, 120},
        {MotionName::Selection, "selection", 0.0, 0.0, 0.58, 1.0, 160}, // ease-out
        {MotionName::Disclosure, "disclosure", 0.42, 0.0, 0.58, 1.0, 200}, // ease-in-out
        {MotionName::Arrival, "arrival", 0.0, 0.0, 0.58, 1.0, 180}, // ease-out
    }};
    return curves;
}

const MotionCurve &motion(MotionName name) { return motionCurves()[static_cast<std::size_t>(name)]; }

bool effectiveReduceMotion(bool systemReduced, const std::function<bool()> &readPreference)
{
    return systemReduced || (readPreference && readPreference());
}

namespace {
QSettings settings() { return QSettings(QStringLiteral("ZurireHalvo"), QStringLiteral("ZurireHalvo")); }
} // namespace

bool storedReduceMotionPreference()
{
    return settings().value(QLatin1String(reduceMotionKey.data(), qsizetype(reduceMotionKey.size())), false).toBool();
}

void storeReduceMotionPreference(bool reduced)
{
    QSettings s = settings();
    s.setValue(QLatin1String(reduceMotionKey.data(), qsizetype(reduceMotionKey.size())), reduced);
    s.sync();
}

double arrivalOpacity(bool reduceMotion, bool ready)
{
    if (reduceMotion || ready)
        return 1.0;
    return 0.96;
}

} // namespace halvo::design

using namespace halvo::design;

HalvoMotion::HalvoMotion(QObject *parent) : QObject(parent)
{
    m_preferredReduced = storedReduceMotionPreference();
    recompute();
}

HalvoMotion *HalvoMotion::instance()
{
    static HalvoMotion *motion = [] {
        auto *m = new HalvoMotion(QCoreApplication::instance());
        QJSEngine::setObjectOwnership(m, QJSEngine::CppOwnership);
        return m;
    }();
    return motion;
}

HalvoMotion *HalvoMotion::create(QQmlEngine *, QJSEngine *) { return instance(); }

QVariantMap HalvoMotion::curve(MotionName name)
{
    const MotionCurve &c = motion(name);
    // Easing.bezierCurve takes the two control points and the end point.
    return QVariantMap{
        {QStringLiteral("duration"), c.durationMs},
        {QStringLiteral("bezier"), QVariantList{c.c1x, c.c1y, c.c2x, c.c2y, 1.0, 1.0}},
    };
}

void HalvoMotion::setSystemReduced(bool reduced)
{
    if (reduced == m_systemReduced)
        return;
    m_systemReduced = reduced;
    recompute();
}

void HalvoMotion::setPreferredReduced(bool reduced)
{
    storeReduceMotionPreference(reduced);
    if (reduced == m_preferredReduced)
        return;
    m_preferredReduced = reduced;
    recompute();
}

void HalvoMotion::reloadPreference()
{
    const bool stored = storedReduceMotionPreference();
    if (stored == m_preferredReduced)
        return;
    m_preferredReduced = stored;
    recompute();
}

int HalvoMotion::duration(const QVariantMap &curve) const
{
    return m_reduced ? 0 : curve.value(QStringLiteral("duration")).toInt();
}

void HalvoMotion::recompute()
{
    // Called after one of the inputs changed, so listeners always hear of it.
    m_reduced = effectiveReduceMotion(m_systemReduced, [this] { return m_preferredReduced; });
    Q_EMIT reducedChanged();
}
