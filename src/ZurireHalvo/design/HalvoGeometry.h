#pragma once

#include <QObject>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// QML singleton over the pure size rules that QML components need directly.
class HalvoGeometry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // windowContent / screenVisible: an empty size means there is none.
    Q_INVOKABLE static QSizeF sheetSize(const QSizeF &requested, const QSizeF &windowContent,
                                        const QSizeF &screenVisible);
    Q_INVOKABLE static qreal completionBarWidth(qreal trackWidth, int done, int total);
    Q_INVOKABLE static int workspaceColumnCount(qreal width, qreal minimum, qreal gap);
};
