#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "Navigator.h"
#endif

#include <QObject>
#include <QPointF>
#include <QVariant>

namespace halvo::shell {

// The window's page memory for QML (the pages' `HalvoEnv.pageMemory` object): how each page was
// last left, keyed by route text, and that of the page shown. Reads and writes the navigator's
// memory; a route text that names no route reads as nothing and writes nothing.
class PageMemoryModel : public QObject {
    Q_OBJECT
public:
    explicit PageMemoryModel(Navigator &navigator, QObject *parent = nullptr);

    Q_INVOKABLE bool panel(const QVariant &route, const QString &key) const;
    Q_INVOKABLE void setPanel(const QVariant &route, const QString &key, bool value);
    Q_INVOKABLE int choice(const QVariant &route, const QString &key) const;
    Q_INVOKABLE void setChoice(const QVariant &route, const QString &key, int value);
    Q_INVOKABLE QVariant scrollOffset(const QVariant &route, const QString &scope = {}) const; // none: null
    Q_INVOKABLE void setScrollOffset(const QVariant &route, const QPointF &point, const QString &scope = {});
    Q_INVOKABLE void forgetScrollOffset(const QVariant &route);
    Q_INVOKABLE bool isActive(const QVariant &route) const;
    // Page memory of the page shown.
    Q_INVOKABLE bool pageFlag(const QString &key) const;
    Q_INVOKABLE void setPageFlag(const QString &key, bool value);
    Q_INVOKABLE int pageChoice(const QString &key) const;
    Q_INVOKABLE void setPageChoice(const QString &key, int value);

Q_SIGNALS:
    void pageMemoryChanged(); // after each of the two below
    void panelsChanged();
    void choicesChanged();

private:
    PageMemory &memory() { return m_navigator.pageMemory(); }
    const PageMemory &memory() const { return m_navigator.pageMemory(); }

    Navigator &m_navigator;
};

} // namespace halvo::shell
