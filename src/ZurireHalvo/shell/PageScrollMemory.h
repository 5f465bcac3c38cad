#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace halvo::shell {

// Invisible item placed behind the content of a Flickable: remembers the Flickable's scroll
// position per page (and per scope, for pages with several scrolled bodies) in the window's page
// memory, and puts it back when the page is built again.
//
// The page memory and the route are taken from HalvoEnv once and kept: a page gets a new probe
// when its route or scope changes. One event-loop turn after the probe enters a window it attaches
// (only while its route is the active page); one turn later it lays the page out and restores the
// saved position. Positions are recorded only after that restore and only while the route is
// active, so a page being torn down cannot overwrite what it saved. The probe takes no mouse
// buttons, so clicks pass through it to the page.
class PageScrollMemory : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString scope READ scope WRITE setScope NOTIFY scopeChanged)
    Q_PROPERTY(bool attached READ isAttached NOTIFY stateChanged)
    Q_PROPERTY(bool restoring READ restoring NOTIFY stateChanged)

public:
    explicit PageScrollMemory(QQuickItem *parent = nullptr);
    ~PageScrollMemory() override;

    QString scope() const { return m_scope; }
    void setScope(const QString &scope);
    bool isAttached() const { return bool(m_observation); }
    bool restoring() const { return m_restoring; }

Q_SIGNALS:
    void scopeChanged();
    void stateChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private Q_SLOTS:
    void scrolled();

private:
    void takeEnvironment();
    void attach(quint64 generation);
    void restore(quint64 generation, std::optional<QPointF> point);
    void detach();
    bool active() const;
    void setRestoring(bool restoring);

    QPointer<QObject> m_memory;
    QVariant m_route;
    QString m_scope;
    bool m_environmentTaken = false;
    QPointer<QQuickItem> m_scroll;
    QMetaObject::Connection m_observation;
    QMetaObject::Connection m_observationX;
    bool m_restoring = false;
    quint64 m_generation = 0;
};

} // namespace halvo::shell
