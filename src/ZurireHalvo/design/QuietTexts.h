#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps the empty texts of a view's delegates from redrawing on every scroll step. Qt starts
// each Text observing the viewport (for culling very long texts) and reconsiders only when its
// text is set: a Text that stays empty keeps observing, so every move of the view walks down to
// it and rebuilds its node. Taking the flag off an empty text changes nothing it draws; a text
// set later decides again by itself.
class QuietTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    using QObject::QObject;
    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

    // Stops the empty texts at or below `item` observing the viewport; how many it stopped.
    static int quiet(QQuickItem *item);

Q_SIGNALS:
    void viewChanged();

private:
    void schedule();

    QPointer<QQuickItem> m_view;
    QPointer<QQuickItem> m_content;
    bool m_scheduled = false;
};
