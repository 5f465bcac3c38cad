#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "PropertyAnnouncer.h"
#endif

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace halvo::shell {

class ShellNavigation;
class ShellStore;

// The texts of the window's header and status bar for QML (`shell.status`): the title of the
// page shown, the save indicator, whether the data folder is still being read, whether the
// route's record is gone, the data folder, the shared updates waiting and the project scope of
// the page. The root view calls `update` after every change it announces; each property
// follows through its own signal, only when its value changed.
class ShellStatus : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QVariantMap saveIndicator READ saveIndicatorMap NOTIFY saveIndicatorChanged)
    // The data folder is still being read: the window shows that instead of an empty library.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool recordMissing READ recordMissing NOTIFY recordMissingChanged)
    Q_PROPERTY(QString rootPath READ rootPath NOTIFY rootPathChanged)
    Q_PROPERTY(int sharedUpdateCount READ sharedUpdateCount NOTIFY sharedUpdateCountChanged)
    Q_PROPERTY(bool projectScoped READ projectScoped NOTIFY projectScopedChanged)
    Q_PROPERTY(bool projectEditable READ projectEditable NOTIFY projectEditableChanged)

public:
    ShellStatus(ShellStore &store, const ShellNavigation &navigation, QObject *parent = nullptr);

    QString title() const;
    QVariantMap saveIndicatorMap() const;
    bool loading() const;
    bool recordMissing() const;
    QString rootPath() const;
    int sharedUpdateCount() const;
    // Record pages sit in their project's scope, which may forbid editing.
    bool projectScoped() const;
    bool projectEditable() const;

    // Announces the texts that changed since the last call.
    void update() { m_announcer.update(); }

Q_SIGNALS:
    void titleChanged();
    void saveIndicatorChanged();
    void loadingChanged();
    void recordMissingChanged();
    void rootPathChanged();
    void sharedUpdateCountChanged();
    void projectScopedChanged();
    void projectEditableChanged();

private:
    ShellStore &m_store;
    const ShellNavigation &m_navigation;
    // Worked out once per state of the store: comparing whole libraries is not free.
    mutable std::optional<QVariantMap> m_indicator;
    pages::PropertyAnnouncer m_announcer;
};

} // namespace halvo::shell
