#pragma once

#ifndef Q_MOC_RUN // moc cannot read the standard library's concepts
#include "WindowState.h"
#endif

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace halvo::shell {

// The window state of the search and calendar pages for QML (`shell.pageState`): it outlives
// the pages, not the root view. Each setter announces only a value that changed.
class ShellPageState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QVariantMap calendarState READ calendarStateMap WRITE setCalendarStateMap NOTIFY calendarStateChanged)

public:
    // `now` starts the calendar state on the current day and month.
    explicit ShellPageState(Date now, QObject *parent = nullptr)
        : QObject(parent), m_calendar(CalendarViewState::startingAt(now))
    {
    }

    QString searchQuery() const { return m_searchQuery; }
    void setSearchQuery(const QString &query);
    const CalendarViewState &calendarState() const { return m_calendar; }
    void setCalendarState(const CalendarViewState &state);
    QVariantMap calendarStateMap() const { return shell::calendarStateMap(m_calendar); }
    void setCalendarStateMap(const QVariantMap &map) { setCalendarState(calendarStateFrom(map, m_calendar)); }

Q_SIGNALS:
    void searchQueryChanged();
    void calendarStateChanged();

private:
    QString m_searchQuery;
    CalendarViewState m_calendar;
};

} // namespace halvo::shell
