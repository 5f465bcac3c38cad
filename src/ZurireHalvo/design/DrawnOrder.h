#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps the delegates of a list or grid in the order they are drawn, top to bottom and then
// by reading direction. A view keeps its delegates in the order it made them, and Tab follows
// that order: after a move (rows reordered, a shot moved up) it would jump about the view.
class DrawnOrder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged)

public:
    using QObject::QObject;
    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

    // Whether `a` is drawn before `b` among siblings: above it, or level with it and to its left.
    static bool drawnBefore(const QQuickItem *a, const QQuickItem *b);
    // Restacks the children of `content` in drawn order; true when any moved.
    static bool restack(QQuickItem *content);

Q_SIGNALS:
    void viewChanged();

private:
    void watch(QQuickItem *child);
    void schedule();

    QPointer<QQuickItem> m_view;
    QPointer<QQuickItem> m_content;
    bool m_scheduled = false;
};
