#pragma once

#include <QMessageLogContext>
#include <QString>

namespace halvo::test {

// True for a message the QML engine or QML code printed: a binding loop, a type error, a
// failed binding, console.warn. Only warnings and worse count.
inline bool isQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return false;
    const QLatin1StringView category(context.category ? context.category : "");
    const QLatin1StringView file(context.file ? context.file : "");
    return category == QLatin1String("qml") || category == QLatin1String("js") || category.startsWith(QLatin1String("qt.qml"))
        || file.endsWith(QLatin1String(".qml")) || message.contains(QLatin1String(".qml:"));
}

} // namespace halvo::test
