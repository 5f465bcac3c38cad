#include "CalendarAgenda.h"

#include "callsheet/CallSheetDays.h"
#include "model/Codec.h"
#include "model/Schedule.h"

#include <QString>

#include <algorithm>

namespace halvo::cal {

namespace {

// Runs of digits compare by value; other runs by the locale; nothing but digit runs differs
// when the values are equal, so leading zeros only break ties later.
int compareFolded(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool da = a[i].digitValue() >= 0, db = b[j].digitValue() >= 0;
        const qsizetype si = i, sj = j;
        while (i < a.size() && (a[i].digitValue() >= 0) == da)
            ++i;
        while (j < b.size() && (b[j].digitValue() >= 0) == db)
            ++j;
        const QStringView ra = QStringView(a).mid(si, i - si), rb = QStringView(b).mid(sj, j - sj);
        if (da && db) {
            auto strip = [](QStringView run) {
                qsizetype k = 0;
                while (k + 1 < run.size() && run[k].digitValue() == 0)
                    ++k;
                return run.mid(k);
            };
            const QStringView va = strip(ra), vb = strip(rb);
            if (va.size() != vb.size())
                return va.size() < vb.size() ? -1 : 1;
            for (qsizetype k = 0; k < va.size(); ++k)
                if (va[k].digitValue() != vb[k].digitValue())
                    return va[k].digitValue() < vb[k].digitValue() ? -1 : 1;
            continue;
        }
        if (da != db)
            return da ? -1 : 1; // digits before letters
        if (const int c = QString::localeAwareCompare(ra, rb); c != 0)
            return c < 0 ? -1 : 1;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    return 0;
}

QString folded(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()))
        .normalized(QString::NormalizationForm_KC)
        .toCaseFolded();
}

struct Placed {
    AgendaItem item;
    std::size_t sequence = 0; // place in the concatenation of shots, sheets and entries
};

// Among shots that start together the day order of shots holds; other items keep their places.
void orderShotsWithinTies(std::vector<Placed> &items)
{
    for (std::size_t begin = 0; begin < items.size();) {
        std::size_t end = begin + 1;
        while (end < items.size() && items[end].item.start == items[begin].item.start)
            ++end;
        std::vector<std::size_t> slots;
        std::vector<Placed> shots;
        for (std::size_t k = begin; k < end; ++k)
            if (items[k].item.kind == AgendaItem::Kind::shot) {
                slots.push_back(k);
                shots.push_back(items[k]);
            }
        std::stable_sort(shots.begin(), shots.end(), [](const Placed &a, const Placed &b) {
            const int c = naturalCompare(a.item.shot.shot->code, b.item.shot.shot->code);
            return c != 0 ? c < 0 : a.sequence < b.sequence;
        });
        for (std::size_t k = 0; k < slots.size(); ++k)
            items[slots[k]] = shots[k];
        begin = end;
    }
}

bool spanTouches(const DayInterval &day, Date start, const std::optional<Date> &end)
{
    if (!end)
        return !(start < day.start) && start < day.end;
    return start<day.end && * end> day.start;
}

} // namespace

Uuid planItemID(const Uuid &sheetID, const Uuid &planID) { return Codec::stableID(sheetID.text() + planID.text()); }

Date distantPast()
{
    return Date{-63114076800.0}; // 0001-01-01 00:00:00 UTC
}

std::optional<Date> callTime(const CallSheet &sheet) { return calendarStart(sheet); }

Date itemStart(const AgendaItem &item)
{
    std::optional<Date> start;
    switch (item.kind) {
    case AgendaItem::Kind::shot: start = item.shot.shot->scheduledAt; break;
    case AgendaItem::Kind::callSheet: start = callTime(*item.sheet.sheet); break;
    case AgendaItem::Kind::plan: start = planStart(*item.sheet.sheet, item.plan); break;
    }
    return start.value_or(distantPast());
}

int naturalCompare(std::string_view a, std::string_view b)
{
    if (const int c = compareFolded(folded(a), folded(b)); c != 0)
        return c;
    const int raw = a.compare(b);
    return raw < 0 ? -1 : raw > 0 ? 1 : 0;
}

void sortDayOrder(std::vector<ShotLocation> &shots)
{
    std::stable_sort(shots.begin(), shots.end(), [](const ShotLocation &a, const ShotLocation &b) {
        const Date sa = *a.shot->scheduledAt, sb = *b.shot->scheduledAt;
        if (sa == sb)
            return naturalCompare(a.shot->code, b.shot->code) < 0;
        return sa < sb;
    });
}

std::vector<SheetTimes> sheetTimes(const std::vector<CallSheetLocation> &callSheets)
{
    std::vector<SheetTimes> list;
    list.reserve(callSheets.size());
    for (const CallSheetLocation &location : callSheets) {
        SheetTimes times{location, callTime(*location.sheet), {}};
        for (CallSheetPlan &plan : plans(*location.sheet))
            if (const auto start = planStart(*location.sheet, plan)) {
                const auto end = planEnd(*location.sheet, plan);
                times.entries.push_back({std::move(plan), *start, end});
            }
        list.push_back(std::move(times));
    }
    return list;
}

std::vector<AgendaItem> daily(const std::vector<ShotLocation> &shots, const std::vector<CallSheetLocation> &callSheets,
                              Date day, const QTimeZone &zone)
{
    return daily(shots, sheetTimes(callSheets), day, zone);
}

std::vector<AgendaItem> daily(const std::vector<ShotLocation> &shots, const std::vector<SheetTimes> &sheets, Date day,
                              const QTimeZone &zone)
{
    const auto interval = Calendar::dayInterval(day, zone);
    if (!interval)
        return {};
    std::vector<Placed> items;
    for (const ShotLocation &location : shots) {
        const Shot &shot = *location.shot;
        if (!shot.cancelled && shot.scheduledAt && spanTouches(*interval, *shot.scheduledAt, shot.scheduledEnd()))
            items.push_back(
                {AgendaItem{AgendaItem::Kind::shot, location, {}, {}, shot.id, *shot.scheduledAt}, items.size()});
    }
    for (const SheetTimes &sheet : sheets)
        if (sheet.call && spanTouches(*interval, *sheet.call, std::nullopt))
            items.push_back(
                {AgendaItem{AgendaItem::Kind::callSheet, {}, sheet.location, {}, sheet.location.sheet->id, *sheet.call},
                 items.size()});
    for (const SheetTimes &sheet : sheets)
        for (const SheetTimes::Entry &entry : sheet.entries)
            if (spanTouches(*interval, entry.start, entry.end)) {
                const Uuid id = planItemID(sheet.location.sheet->id, entry.plan.id);
                items.push_back({AgendaItem{AgendaItem::Kind::plan, {}, sheet.location, entry.plan, id, entry.start},
                                 items.size()});
            }
    std::stable_sort(items.begin(), items.end(), [](const Placed &a, const Placed &b) {
        if (a.item.start != b.item.start)
            return a.item.start < b.item.start;
        return a.item.id < b.item.id; // byte order is the order of the upper-case id texts
    });
    orderShotsWithinTies(items);
    std::vector<AgendaItem> result;
    result.reserve(items.size());
    for (Placed &placed : items)
        result.push_back(std::move(placed.item));
    return result;
}

bool sheetOnDay(const CallSheet &sheet, Date day, const QTimeZone &zone)
{
    const auto interval = Calendar::dayInterval(day, zone);
    if (!interval)
        return false;
    if (const auto time = callTime(sheet); time && spanTouches(*interval, *time, std::nullopt))
        return true;
    for (const CallSheetPlan &plan : plans(sheet))
        if (const auto start = planStart(sheet, plan); start && spanTouches(*interval, *start, planEnd(sheet, plan)))
            return true;
    return false;
}

OverlapIndex::OverlapIndex(const std::vector<ShotLocation> &library)
{
    for (const ShotLocation &location : library) {
        const Shot &shot = *location.shot;
        if (!shot.cancelled && shot.scheduledAt)
            m_spans.push_back({*shot.scheduledAt, *shot.scheduledEnd(), shot.id});
    }
    std::sort(m_spans.begin(), m_spans.end(), [](const Span &a, const Span &b) { return a.start < b.start; });
    Best first, second;
    m_prefix.reserve(m_spans.size());
    for (const Span &span : m_spans) {
        if (first.set && first.id == span.id) {
            first.end = std::max(first.end, span.end);
        } else if (second.set && second.id == span.id) {
            second.end = std::max(second.end, span.end);
            if (first.end < second.end)
                std::swap(first, second);
        } else if (!first.set || first.end < span.end) {
            second = first;
            first = {span.end, span.id, true};
        } else if (!second.set || second.end < span.end) {
            second = {span.end, span.id, true};
        }
        m_prefix.emplace_back(first, second);
    }
}

bool OverlapIndex::overlaps(const Shot &shot) const
{
    if (!shot.scheduledAt)
        return false;
    const Date start = *shot.scheduledAt, end = *shot.scheduledEnd();
    // Shots starting before this one ends; of them the latest end among the other ids decides.
    const auto after = std::lower_bound(m_spans.begin(), m_spans.end(), end,
                                        [](const Span &span, Date limit) { return span.start < limit; });
    if (after == m_spans.begin())
        return false;
    const auto &[first, second] = m_prefix[std::size_t(after - m_spans.begin()) - 1];
    const Best &other = first.id != shot.id ? first : second;
    return other.set && start < other.end;
}

} // namespace halvo::cal
