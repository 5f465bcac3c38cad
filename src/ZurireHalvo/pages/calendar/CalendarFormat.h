#pragma once

// Texts of the calendar in the interface language: times and dates in the page zone (the
// computer's, taken once per computation) and the interface locale (en_US or zh_Hans).

#include "model/Records.h"
#include "store/HalvoStore.h"
#include "store/StoreWatch.h"

#include <QDate>
#include <QTimeZone>
#include <QString>

namespace halvo::cal {

inline QString pick(bool english, const char *en, const char *zh) { return QString::fromUtf8(english ? en : zh); }

// Points `held` at `store` and, through `watch`, calls `react` on `receiver` whenever the
// store's library, language or load state changes; answers whether the store changed.
template <class Receiver, class Held>
bool followStore(Held &held, StoreWatch &watch, HalvoStore *store, Receiver *receiver, void (Receiver::*react)())
{
    if (store == held)
        return false;
    watch.clear();
    held = store;
    if (store)
        watch.on(*store, StoreWatch::library | StoreWatch::loadFailed | StoreWatch::language, receiver, react);
    return true;
}

QString clockText(Date instant, bool english, const QTimeZone &zone); // "11:00 PM" / "23:00"
QString dayTitle(Date instant, bool english, const QTimeZone &zone); // "Monday, March 14" / "3月14日 星期一"
QString monthTitle(Date instant, bool english, const QTimeZone &zone); // "March 2026" / "2026年3月"
QString cellDateText(const QDate &day, bool english); // "Mar 14, 2026" / "2026年3月14日"
// "03/14–03/15": the days of a shot's start and end; empty for an unscheduled shot.
QString dateRange(const Shot &shot, const QTimeZone &zone);

} // namespace halvo::cal
