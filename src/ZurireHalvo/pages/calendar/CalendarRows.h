#pragma once

// The rows the calendar's QML shows: one map per month cell and per agenda item, every text
// already in the interface language.

#include "CalendarAgenda.h"
#include "CalendarMonth.h"

#include <QByteArrayList>
#include <QVariantMap>

namespace halvo::cal {

QByteArrayList cellRoles();
QByteArrayList agendaRoles();

QVariantMap cellRow(const MonthCell &cell, bool english);
QVariantMap agendaRow(const AgendaItem &item, bool first, bool english, const OverlapIndex &overlaps,
                      const QTimeZone &zone);

} // namespace halvo::cal
