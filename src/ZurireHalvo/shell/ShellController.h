#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "PageMemoryModel.h"
#include "PropertyAnnouncer.h"
#include "ShellAlerts.h"
#include "ShellNavigation.h"
#include "ShellPageState.h"
#include "ShellStatus.h"
#include "SidebarState.h"
#endif

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace halvo::shell {

class ShellStore;

// The root view for QML: the route's moves and the window's commands (saving, undo, the backups,
// the quit question), with the window's fixed texts, language, appearance and locale. The rest
// of what the window shows lives in objects of their own, which it has announce after every
// change: the route, its history and the breadcrumbs (`navigation`), the page memory
// (`pageMemory`), the sidebar's rows and outline (`sidebar`), the header and status texts
// (`status`), the alerts and deletion confirmation (`alerts`) and the window state of the search
// and calendar pages (`pageState`).
class ShellController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool english READ english NOTIFY englishChanged)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY englishChanged)
    Q_PROPERTY(bool canUndo READ canUndo NOTIFY canUndoChanged)
    Q_PROPERTY(QString appearance READ appearance NOTIFY appearanceChanged)
    Q_PROPERTY(QString localeName READ localeName NOTIFY localeNameChanged)
    // The route shown, its back history and the breadcrumbs to it.
    Q_PROPERTY(halvo::shell::ShellNavigation *navigation READ navigation CONSTANT)
    // How each page was last left, for the life of this root view.
    Q_PROPERTY(halvo::shell::PageMemoryModel *pageMemory READ pageMemory CONSTANT)
    // The sidebar: its fixed rows, the outline's rows and open nodes, and a row's click.
    Q_PROPERTY(halvo::shell::SidebarState *sidebar READ sidebar CONSTANT)
    // The error, notice and deletion alerts, the load-failure banner and the delete buttons' calls.
    Q_PROPERTY(halvo::shell::ShellAlerts *alerts READ alerts CONSTANT)
    // The search query and calendar state, kept while pages come and go.
    Q_PROPERTY(halvo::shell::ShellPageState *pageState READ pageState CONSTANT)
    // The header's title, the save indicator, the loading state and the page's project scope.
    Q_PROPERTY(halvo::shell::ShellStatus *status READ status CONSTANT)

public:
    // `now` starts the calendar state on the current day and month.
    explicit ShellController(ShellStore &store, QObject *parent = nullptr, Date now = Date::now());

    ShellNavigation *navigation() { return &m_navigation; }
    PageMemoryModel *pageMemory() { return &m_pageMemory; }
    SidebarState *sidebar() { return &m_sidebar; }
    ShellAlerts *alerts() { return &m_alerts; }
    ShellPageState *pageState() { return &m_pageState; }
    ShellStatus *status() { return &m_status; }

    bool english() const;
    bool canUndo() const;
    QString appearance() const;
    // The window's locale: "en_US" for English, "zh_Hans" otherwise.
    QString localeName() const { return english() ? QStringLiteral("en_US") : QStringLiteral("zh_Hans"); }

    Q_INVOKABLE bool go(const QString &routeKey);
    Q_INVOKABLE bool goBack();
    // Whether a new project may take this name: something is left once the white space at its
    // ends is trimmed. The sheet's Create button binds to it; createProject applies it.
    Q_INVOKABLE bool acceptsProjectName(const QString &name) const;
    Q_INVOKABLE bool createProject(const QString &name, const QString &director);
    Q_INVOKABLE bool newTake(const QString &shotRouteKey);
    Q_INVOKABLE void save();
    Q_INVOKABLE void exportBackup();
    Q_INVOKABLE void importBackup();
    Q_INVOKABLE void undo();
    // Empty: quit now; otherwise the text of the quit alert.
    Q_INVOKABLE QString quitQuestion();
    QVariantMap texts() const; // the fixed texts of the window's QML, by name

Q_SIGNALS:
    // After every change of the library, the route or the store's state; the properties here
    // and those of the objects above follow it through their own signals, each only when its
    // value changed (a keystroke in a title wakes the title's bindings, not every text of the
    // window).
    void changed();
    void englishChanged();
    void canUndoChanged();
    void appearanceChanged();
    void localeNameChanged();

private:
    void libraryChanged();

    ShellStore &m_store;
    ShellNavigation m_navigation;
    PageMemoryModel m_pageMemory{m_navigation.navigator()};
    SidebarState m_sidebar{m_store, m_navigation};
    ShellPageState m_pageState;
    ShellAlerts m_alerts{m_store};
    ShellStatus m_status{m_store, m_navigation};
    pages::PropertyAnnouncer m_announcer;
};

} // namespace halvo::shell
