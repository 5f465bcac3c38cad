#include "WindowState.h"

#include <QDateTime>

namespace halvo::shell {

QVariantMap calendarStateMap(const CalendarViewState &state)
{
    return {
        {QStringLiteral("day"), state.day.toDateTime()},
        {QStringLiteral("month"), state.month.toDateTime()},
        {QStringLiteral("mode"), state.mode},
        {QStringLiteral("projectFilter"), QString::fromStdString(state.projectFilter)},
    };
}

namespace {
void readDate(const QVariantMap &map, const QString &key, Date &into)
{
    const QVariant value = map.value(key);
    if (value.metaType().id() != QMetaType::QDateTime)
        return;
    const QDateTime when = value.toDateTime();
    if (when.isValid())
        into = Date::fromDateTime(when);
}
} // namespace

CalendarViewState calendarStateFrom(const QVariantMap &map, const CalendarViewState &current)
{
    CalendarViewState state = current;
    readDate(map, QStringLiteral("day"), state.day);
    readDate(map, QStringLiteral("month"), state.month);
    const QVariant mode = map.value(QStringLiteral("mode"));
    bool isInt = false;
    const int modeValue = mode.toInt(&isInt);
    if (mode.isValid() && isInt)
        state.mode = modeValue;
    const QVariant filter = map.value(QStringLiteral("projectFilter"));
    if (filter.metaType().id() == QMetaType::QString)
        state.projectFilter = filter.toString().toStdString();
    return state;
}

} // namespace halvo::shell
