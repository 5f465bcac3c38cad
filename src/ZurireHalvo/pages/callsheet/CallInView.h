#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace halvo::pages::callsheet {

// Whether a row lies within (or near) the visible part of the scroll view holding it, or holds
// the focus. A long list shows a row's content only then (`visible: shown`, inside an item that
// keeps the content's height): a frame then builds, moves and draws only the rows on screen.
// Follows the view's scrolling and every move of the row or of its containers; outside a scroll
// view the row is always shown.
class CallInView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
public:
    using QObject::QObject;

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);
    bool shown() const { return m_shown; }

    // How far beyond the view's edges a row still counts as shown.
    static constexpr qreal margin = 400;

Q_SIGNALS:
    void targetChanged();
    void shownChanged();

private:
    void rewire();
    void update();

    QPointer<QQuickItem> m_target;
    QPointer<QQuickItem> m_view;
    std::vector<QMetaObject::Connection> m_connections;
    bool m_shown = true;
};

} // namespace halvo::pages::callsheet
