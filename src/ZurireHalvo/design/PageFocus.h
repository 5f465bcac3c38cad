#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps the keyboard focus on something when the page changes or the focused control goes
// (a deletion, a rebuilt list, a closed panel): the focus then goes to the page's heading,
// else its first control. A focus elsewhere that still stands (the sidebar, a sheet, a menu)
// is left alone. Whatever takes the focus in the window is scrolled into sight.
class PageFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *page READ page WRITE setPage NOTIFY pageChanged)

public:
    using QObject::QObject;
    QQuickItem *page() const { return m_page; }
    void setPage(QQuickItem *page);

    // The page's heading (the first item with the heading role), else its first tab stop.
    static QQuickItem *target(QQuickItem *page);

Q_SIGNALS:
    void pageChanged();

private:
    void arrive();
    void watch();
    void recover();
    bool lost(QQuickItem *focus) const;

    QPointer<QQuickItem> m_page;
    QPointer<QQuickItem> m_previous;
    QPointer<QQuickWindow> m_window;
    bool m_arriving = false;
};
