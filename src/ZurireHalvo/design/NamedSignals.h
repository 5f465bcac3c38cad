#pragma once

#include <QMetaMethod>
#include <QObject>

namespace halvo::design {

// Connections to signals of classes the C++ cannot name: Qt Quick items (Flickable, TextField,
// Popup) and objects of a layer above that reach us as QObject. The methods are looked up in the
// meta-objects by signature, e.g. "contentYChanged()".

// The object's signal, or an invalid method when its class has none of that signature.
QMetaMethod signalNamed(const QObject *object, const char *signature);
// The receiver's method (signal, slot or invokable), or an invalid method.
QMetaMethod methodNamed(const QObject *object, const char *signature);

// Connects the sender's signal to the receiver's method. A missing signal or method is a
// programming error: the program stops with a message naming the class and the signature.
QMetaObject::Connection connectNamed(const QObject *sender, const char *signal, const QObject *receiver,
                                     const char *method);

} // namespace halvo::design
