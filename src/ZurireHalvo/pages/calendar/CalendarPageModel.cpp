#include "CalendarPageModel.h"

#include "CalendarFormat.h"
#include "CalendarRows.h"
#include "NamedSignals.h"
#include "RouteIds.h"

#include <QDateTime>
#include <QUuid>

#include <set>

namespace halvo::cal {

namespace {
const QString stateProperty = QStringLiteral("calendarState");

using pages::idText;

Date readDate(const QVariant &value, Date fallback)
{
    const QDateTime when = value.toDateTime();
    return when.isValid() ? Date::fromDateTime(when) : fallback;
}

QVariantMap stateMap(Date day, Date month, int mode, const QString &filter)
{
    return {{QStringLiteral("day"), day.toDateTime()},
            {QStringLiteral("month"), month.toDateTime()},
            {QStringLiteral("mode"), mode},
            {QStringLiteral("projectFilter"), filter}};
}
} // namespace

CalendarPageModel::CalendarPageModel(QObject *parent) : QObject(parent), m_cells(cellRoles()), m_agenda(agendaRoles())
{
    const Date now = m_now();
    m_local = {now, now, 0, QStringLiteral("all")};
}

void CalendarPageModel::setStore(HalvoStore *store)
{
    if (!followStore(m_store, m_watch, store, this, &CalendarPageModel::refresh))
        return;
    Q_EMIT storeChanged();
    refresh();
}

void CalendarPageModel::setShell(QObject *shell)
{
    if (shell == m_shell)
        return;
    m_shell = shell;
    Q_EMIT shellChanged();
}

void CalendarPageModel::setPageState(QObject *state)
{
    if (state == m_pageState)
        return;
    if (m_pageState)
        disconnect(m_pageState, nullptr, this, nullptr);
    m_pageState = state;
    if (m_pageState)
        design::connectNamed(m_pageState, "calendarStateChanged()", this, "refresh()");
    Q_EMIT pageStateChanged();
    refresh();
}

void CalendarPageModel::setWidth(qreal width)
{
    const bool was = compact();
    m_width = width;
    if (compact() != was)
        Q_EMIT compactChanged();
}

CalendarPageModel::State CalendarPageModel::state() const
{
    if (!m_pageState)
        return m_local;
    const QVariantMap map = m_pageState->property(stateProperty.toUtf8()).toMap();
    State s = m_local;
    s.day = readDate(map.value(QStringLiteral("day")), s.day);
    s.month = readDate(map.value(QStringLiteral("month")), s.month);
    s.mode = map.value(QStringLiteral("mode"), s.mode).toInt();
    s.filter = map.value(QStringLiteral("projectFilter"), s.filter).toString();
    return s;
}

void CalendarPageModel::setState(const State &s)
{
    if (!m_pageState) {
        m_local = s;
        refresh();
        return;
    }
    // The page state notifies when it changed, which refreshes the page.
    m_pageState->setProperty(stateProperty.toUtf8(), stateMap(s.day, s.month, s.mode, s.filter));
}

int CalendarPageModel::mode() const { return state().mode; }

void CalendarPageModel::setMode(int mode)
{
    State s = state();
    if (s.mode == mode)
        return;
    s.mode = mode;
    setState(s);
}

QString CalendarPageModel::projectFilter() const { return state().filter; }

void CalendarPageModel::setProjectFilter(const QString &filter)
{
    State s = state();
    if (s.filter == filter)
        return;
    s.filter = filter;
    setState(s);
}

bool CalendarPageModel::validateFilter()
{
    State s = state();
    if (!m_store || s.filter == QLatin1String("all"))
        return false;
    for (const Project &project : m_store->library().projects)
        if (idText(project.id) == s.filter)
            return false;
    s.filter = QStringLiteral("all");
    setState(s); // refreshes the page
    return true;
}

QVariantList CalendarPageModel::filterOptions() const
{
    QVariantList options{QVariantMap{{QStringLiteral("value"), QStringLiteral("all")},
                                     {QStringLiteral("title"), pick(english(), "All projects", "全部项目")}}};
    if (m_store)
        for (const Project &project : m_store->library().projects)
            options.push_back(QVariantMap{{QStringLiteral("value"), idText(project.id)},
                                          {QStringLiteral("title"), QString::fromStdString(project.title)}});
    return options;
}

std::vector<ShotLocation> CalendarPageModel::pageShots() const
{
    std::vector<ShotLocation> shots;
    if (!m_store)
        return shots;
    const QString filter = state().filter;
    const bool all = filter == QLatin1String("all");
    for (const ShotLocation &location : m_store->locations())
        if (!location.shot->cancelled && (all || idText(location.project->id) == filter))
            shots.push_back(location);
    return shots;
}

std::vector<CallSheetLocation> CalendarPageModel::pageSheets() const
{
    std::vector<CallSheetLocation> sheets;
    if (!m_store)
        return sheets;
    const QString filter = state().filter;
    const bool all = filter == QLatin1String("all");
    for (const CallSheetLocation &location : m_store->callSheetLocations())
        if (all || idText(location.project->id) == filter)
            sheets.push_back(location);
    return sheets;
}

std::vector<ShotLocation> CalendarPageModel::dailyShots() const
{
    std::vector<ShotLocation> shots;
    for (const AgendaItem &item : m_items)
        if (item.kind == AgendaItem::Kind::shot)
            shots.push_back(item.shot);
    return shots;
}

bool CalendarPageModel::canSchedule() const { return !loadFailed() && !pageShots().empty(); }

QString CalendarPageModel::monthTitle() const { return cal::monthTitle(state().month, english(), pageZone()); }

QString CalendarPageModel::monthKey() const
{
    return dayOf(state().month, pageZone()).toString(QStringLiteral("yyyy-MM"));
}

QStringList CalendarPageModel::weekdays() const
{
    if (english())
        return {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return {"一", "二", "三", "四", "五", "六", "日"};
}

QString CalendarPageModel::dayTitle() const { return cal::dayTitle(state().day, english(), pageZone()); }

QString CalendarPageModel::dayKey() const { return dayOf(state().day, pageZone()).toString(Qt::ISODate); }

QString CalendarPageModel::summary() const
{
    const bool en = english();
    if (m_items.empty())
        return pick(en, "No scheduled events", "暂无安排");
    const int n = m_dayShots, m = m_daySheets;
    if (!en)
        return QStringLiteral("%1 镜 · %2 份通告单 · 按时间排列").arg(n).arg(m);
    return QStringLiteral("%1 %2 · %3 %4 · ordered by time")
        .arg(n)
        .arg(n == 1 ? "shot" : "shots")
        .arg(m)
        .arg(m == 1 ? "call sheet" : "call sheets");
}

// The day's shots, and its call sheets: those with an item of their own or of an entry.
void CalendarPageModel::countDay()
{
    std::set<Uuid> sheets;
    m_dayShots = 0;
    for (const AgendaItem &item : m_items) {
        if (item.kind == AgendaItem::Kind::shot)
            ++m_dayShots;
        else
            sheets.insert(item.sheet.sheet->id);
    }
    m_daySheets = int(sheets.size());
}

void CalendarPageModel::refresh()
{
    if (validateFilter())
        return;
    const State s = state();
    const QTimeZone zone = pageZone();
    const bool en = english();
    const std::vector<ShotLocation> shots = pageShots();
    const std::vector<SheetTimes> sheets = sheetTimes(pageSheets()); // read once for grid and agenda
    m_monthCells = monthGrid(shots, sheets, s.month, s.day, m_now(), zone);
    m_items = daily(shots, sheets, s.day, zone);
    countDay();

    std::vector<QVariantMap> cellRows;
    for (const MonthCell &cell : m_monthCells)
        cellRows.push_back(cellRow(cell, en));
    m_cells.setRows(std::move(cellRows));
    const OverlapIndex overlaps(m_store ? m_store->locations() : std::vector<ShotLocation>{});
    std::vector<QVariantMap> rows;
    for (const AgendaItem &item : m_items)
        rows.push_back(agendaRow(item, rows.empty(), en, overlaps, zone));
    m_agenda.setRows(std::move(rows));
    Q_EMIT changed();
}

} // namespace halvo::cal
