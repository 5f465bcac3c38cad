#include "NamedSignals.h"

#include <QMetaObject>

namespace halvo::design {

QMetaMethod signalNamed(const QObject *object, const char *signature)
{
    const QMetaObject *meta = object->metaObject();
    return meta->method(meta->indexOfSignal(QMetaObject::normalizedSignature(signature).constData()));
}

QMetaMethod methodNamed(const QObject *object, const char *signature)
{
    const QMetaObject *meta = object->metaObject();
    return meta->method(meta->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()));
}

QMetaObject::Connection connectNamed(const QObject *sender, const char *signal, const QObject *receiver,
                                     const char *method)
{
    const QMetaMethod from = signalNamed(sender, signal);
    if (!from.isValid())
        qFatal("%s has no signal %s", sender->metaObject()->className(), signal);
    const QMetaMethod to = methodNamed(receiver, method);
    if (!to.isValid())
        qFatal("%s has no method %s", receiver->metaObject()->className(), method);
    return QObject::connect(sender, from, receiver, to);
}

} // namespace halvo::design
