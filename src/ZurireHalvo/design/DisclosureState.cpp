#include "DisclosureState.h"

#include "NamedSignals.h"

#include <QJSValue>
#include <QMetaMethod>

void DisclosureState::setStateKey(const QString &key)
{
    if (key == m_stateKey)
        return;
    m_stateKey = key;
    Q_EMIT expandedChanged();
}

void DisclosureState::setMemory(QObject *memory)
{
    if (memory == m_memory)
        return;
    disconnect(m_memoryWatch);
    m_memory = memory;
    if (const QMetaMethod changed = memory ? halvo::design::signalNamed(memory, "panelsChanged()") : QMetaMethod();
        changed.isValid())
        m_memoryWatch = connect(memory, changed, this, QMetaMethod::fromSignal(&DisclosureState::expandedChanged));
    Q_EMIT expandedChanged();
}

void DisclosureState::setRoute(const QVariant &route)
{
    if (route == m_route && route.metaType() == m_route.metaType())
        return;
    m_route = route;
    Q_EMIT expandedChanged();
}

bool DisclosureState::remembered() const
{
    return !m_stateKey.isEmpty() && m_route.isValid() && !m_route.isNull() && m_memory;
}

namespace {
// Page memories written in C++ take (QVariant, QString[, bool]); those written in QML take
// variants throughout.
bool typedSignature(QObject *memory, const char *signature)
{
    return memory->metaObject()->indexOfMethod(signature) >= 0;
}
} // namespace

bool DisclosureState::expanded() const
{
    if (!remembered())
        return m_localExpanded;
    if (typedSignature(m_memory, "panel(QVariant,QString)")) {
        bool value = false;
        QMetaObject::invokeMethod(m_memory, "panel", Qt::DirectConnection, Q_RETURN_ARG(bool, value),
                                  Q_ARG(QVariant, m_route), Q_ARG(QString, m_stateKey));
        return value;
    }
    QVariant value;
    QMetaObject::invokeMethod(m_memory, "panel", Qt::DirectConnection, Q_RETURN_ARG(QVariant, value),
                              Q_ARG(QVariant, m_route), Q_ARG(QVariant, QVariant(m_stateKey)));
    return value.toBool();
}

void DisclosureState::setExpanded(bool value)
{
    if (remembered()) {
        if (expanded() == value)
            return;
        if (typedSignature(m_memory, "setPanel(QVariant,QString,bool)"))
            QMetaObject::invokeMethod(m_memory, "setPanel", Qt::DirectConnection, Q_ARG(QVariant, m_route),
                                      Q_ARG(QString, m_stateKey), Q_ARG(bool, value));
        else
            QMetaObject::invokeMethod(m_memory, "setPanel", Qt::DirectConnection, Q_ARG(QVariant, m_route),
                                      Q_ARG(QVariant, QVariant(m_stateKey)), Q_ARG(QVariant, QVariant(value)));
        Q_EMIT expandedChanged(); // memories that do not announce changes still redraw this one
        return;
    }
    if (value == m_localExpanded)
        return;
    m_localExpanded = value;
    Q_EMIT expandedChanged();
}

namespace {
// A script value handed over as it is (one option of a delegate's modelData, say) as a plain
// variant: objects become maps, arrays lists.
QVariant plain(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}
} // namespace

QVariant ValueMenuRules::optionValue(const QVariant &given)
{
    const QVariant option = plain(given);
    if (option.metaType().id() == QMetaType::QVariantMap)
        return plain(option.toMap().value(QStringLiteral("value")));
    const QVariantList pair = option.toList();
    return pair.isEmpty() ? QVariant() : plain(pair.first());
}

QString ValueMenuRules::optionTitle(const QVariant &given)
{
    const QVariant option = plain(given);
    if (option.metaType().id() == QMetaType::QVariantMap)
        return option.toMap().value(QStringLiteral("title")).toString();
    const QVariantList pair = option.toList();
    return pair.size() < 2 ? QString() : pair.at(1).toString();
}

bool ValueMenuRules::isCurrent(const QVariant &given, const QVariant &option)
{
    const QVariant selection = plain(given);
    const QVariant value = optionValue(option);
    return value.isValid() && selection.isValid() && value == selection;
}

QString ValueMenuRules::selectedTitle(const QString &title, const QVariant &selection, const QVariantList &options)
{
    for (const QVariant &option : options)
        if (isCurrent(selection, option))
            return optionTitle(option);
    return title;
}
