#pragma once

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QObject>
#include <QQuickItem>

// Lets a Quick Test drive an input method: composing (marked text) and committing.
class InputMethodDriver : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void compose(QQuickItem *item, const QString &preedit)
    {
        QInputMethodEvent event(preedit, {QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, int(preedit.size()), 1)});
        QCoreApplication::sendEvent(item, &event);
    }
    Q_INVOKABLE void commit(QQuickItem *item, const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(item, &event);
    }
};
