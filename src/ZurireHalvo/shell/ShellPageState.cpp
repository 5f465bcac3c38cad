#include "ShellPageState.h"

namespace halvo::shell {

void ShellPageState::setSearchQuery(const QString &query)
{
    if (query == m_searchQuery)
        return;
    m_searchQuery = query;
    Q_EMIT searchQueryChanged();
}

void ShellPageState::setCalendarState(const CalendarViewState &state)
{
    if (state == m_calendar)
        return;
    m_calendar = state;
    Q_EMIT calendarStateChanged();
}

} // namespace halvo::shell
