#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <QRectF>
#include <QStringList>

namespace halvo::test {

// The shown one-line fields without focus whose text does not start at their leading edge (a
// field scrolled to the end of a long text shows its last words, the first glyph cut), as
// "objectName: text".
inline QStringList fieldsNotAtStart(QQuickItem *item)
{
    QStringList found;
    if (!item || !item->isVisible())
        return found;
    if (item->inherits("QQuickTextInput") && !item->hasActiveFocus() && !item->property("text").toString().isEmpty()) {
        QRectF first;
        QMetaObject::invokeMethod(item, "positionToRectangle", Q_RETURN_ARG(QRectF, first), Q_ARG(int, 0));
        // The first character's place inside the padding: 0 unless scrolled.
        if (first.x() < -0.5)
            found << item->objectName() + QStringLiteral(": ") + item->property("text").toString();
    }
    for (QQuickItem *child : item->childItems())
        found << fieldsNotAtStart(child);
    return found;
}

} // namespace halvo::test
