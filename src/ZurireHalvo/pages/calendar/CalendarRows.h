#pragma once

// The rows the calendar's QML shows: one map per month cell and per agenda item, every text
// already in the interface language.

#include "CalendarAgenda.h"
#include "CalendarMonth.h"

#include <QStringList>
#include <QVariantMap>

namespace halvo::cal {

QStringList cellRoles();
QStringList agendaRoles();

QVariantMap cellRow(const MonthCell &cell, bool english);
QVariantMap agendaRow(const AgendaItem &item, bool first, bool english, const OverlapIndex &overlaps,
                      const QTimeZone &zone);

} // namespace halvo::cal
