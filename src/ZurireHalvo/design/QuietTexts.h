#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps empty texts in a scrolled view from redrawing on every scroll step. Qt starts each Text
// observing the viewport (for culling very long texts) and reconsiders only when its text is
// set: a Text that stays empty keeps observing, so every move of the view walks down to it and
// rebuilds its node. Taking the flag off an empty text changes nothing it draws; a text set
// later decides again by itself.
class QuietTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    // Stops the empty texts at or below `item` observing the viewport; how many it stopped.
    Q_INVOKABLE static int quiet(QQuickItem *item);
};
