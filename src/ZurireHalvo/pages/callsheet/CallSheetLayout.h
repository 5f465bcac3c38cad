#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace halvo::pages::callsheet {

// The layout rules the call sheet QML needs directly.
class CallSheetLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // The one-or-two column grid of the tabs' inputs: {count, width}.
    Q_INVOKABLE static QVariantMap columns(double width, double minimum);
};

} // namespace halvo::pages::callsheet
