#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Where a disclosure keeps whether it is open: in the page memory under (route, stateKey) when
// it has a key and the page provides memory and a route, else in itself (starting closed).
// The page memory is any object with
//     Q_INVOKABLE bool panel(const QVariant &route, const QString &key) const;   // false if absent
//     Q_INVOKABLE void setPanel(const QVariant &route, const QString &key, bool value);
//     Q_SIGNAL void panelsChanged();
class DisclosureState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString stateKey READ stateKey WRITE setStateKey NOTIFY expandedChanged)
    Q_PROPERTY(QObject *memory READ memory WRITE setMemory NOTIFY expandedChanged)
    Q_PROPERTY(QVariant route READ route WRITE setRoute NOTIFY expandedChanged)
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    Q_PROPERTY(bool remembered READ remembered NOTIFY expandedChanged)

public:
    using QObject::QObject;

    QString stateKey() const { return m_stateKey; }
    void setStateKey(const QString &key);
    QObject *memory() const { return m_memory; }
    void setMemory(QObject *memory);
    QVariant route() const { return m_route; }
    void setRoute(const QVariant &route);

    // True when the value lives in page memory.
    bool remembered() const;
    bool expanded() const;
    void setExpanded(bool value);
    Q_INVOKABLE void toggle() { setExpanded(!expanded()); }

Q_SIGNALS:
    void expandedChanged();

private:
    QString m_stateKey;
    QPointer<QObject> m_memory;
    QMetaObject::Connection m_memoryWatch;
    QVariant m_route;
    bool m_localExpanded = false;
};

// The text a value menu shows: the title of the first option whose value equals the selection,
// else the menu's own title. Options are {value, title} maps (or two-element lists).
class ValueMenuRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE static QString selectedTitle(const QString &title, const QVariant &selection,
                                             const QVariantList &options);
    Q_INVOKABLE static bool isCurrent(const QVariant &selection, const QVariant &option);
    Q_INVOKABLE static QVariant optionValue(const QVariant &option);
    Q_INVOKABLE static QString optionTitle(const QVariant &option);
};
