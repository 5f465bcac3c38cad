#include "ElidedTextLink.h"

#include <QQmlContext>
#include <QQmlProperty>

namespace halvo::design {

void ElidedTextLink::setSource(QObject *source)
{
    if (m_source == source)
        return;
    m_source = source;
    watchSource();
    Q_EMIT sourceChanged();
}

void ElidedTextLink::setField(const QString &field)
{
    if (m_field == field)
        return;
    m_field = field;
    watchSource();
    Q_EMIT fieldChanged();
}

void ElidedTextLink::setTarget(QQuickItem *target)
{
    if (m_target == target)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_targetConnections))
        disconnect(c);
    m_targetConnections.clear();
    m_target = target;
    m_named = false;
    if (target) {
        m_targetConnections << connect(target, &QQuickItem::widthChanged, this, &ElidedTextLink::update);
        const int font = target->metaObject()->indexOfSignal("fontChanged(QFont)");
        if (font >= 0)
            m_targetConnections << connect(target, target->metaObject()->method(font), this,
                                           metaObject()->method(metaObject()->indexOfSlot("update()")));
    }
    update();
    Q_EMIT targetChanged();
}

void ElidedTextLink::setLines(int lines)
{
    if (m_lines == lines)
        return;
    m_lines = lines;
    update();
    Q_EMIT linesChanged();
}

void ElidedTextLink::watchSource()
{
    disconnect(m_sourceConnection);
    m_property = QMetaProperty();
    if (m_source && !m_field.isEmpty()) {
        const int index = m_source->metaObject()->indexOfProperty(m_field.toUtf8().constData());
        if (index >= 0) {
            m_property = m_source->metaObject()->property(index);
            if (m_property.hasNotifySignal())
                m_sourceConnection = connect(m_source, m_property.notifySignal(), this,
                                             metaObject()->method(metaObject()->indexOfSlot("update()")));
        }
    }
    update();
}

void ElidedTextLink::update()
{
    if (!m_target)
        return;
    const QString whole = m_source && m_property.isValid() ? m_property.read(m_source).toString() : QString();
    const double width = m_target->width();
    const QFont font = m_target->property("font").value<QFont>();
    // Typing on at the end of a title already cut leaves the cut as it was.
    const bool sameCut = width == m_cutWidth && font == m_cutFont && m_lines == m_cutLines
        && m_cut.holdsFor(m_whole, whole);
    if (!sameCut) {
        m_cut = width > 0 ? elideToLinesFrom(whole, font, width, m_lines, elideHead) : ElidedLines{};
        m_cutWidth = width;
        m_cutFont = font;
        m_cutLines = m_lines;
    }
    if (m_target->property("text").toString() != m_cut.text)
        m_target->setProperty("text", m_cut.text);
    if (whole != m_whole || !m_named) {
        // Written in C++ too: the attached property takes the text without a script copy.
        m_named = QQmlProperty(m_target, QStringLiteral("Accessible.name"), qmlContext(m_target)).write(whole);
    }
    m_whole = whole;
}

} // namespace halvo::design
