// The shared-project state of a store and how it is remembered in the local store.
#include "store/StoreSharing.h"

#include "model/JsonDom.h"
#include "store/HalvoStore.h"
#include "sync/SyncDatabase.h"

#include <QString>

#include <algorithm>
#include <charconv>

namespace halvo {

namespace {

// Shortest text that reads back as the same double, always with a decimal point.
std::string decimalSeconds(double seconds)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    if (text.find_first_of(".eE") == std::string::npos)
        text += ".0";
    return text;
}

// The seen marks as stored: project id to a decimal sequence; malformed entries are skipped.
void decodeSeen(const std::string &text, std::map<Uuid, std::int64_t> &seen)
{
    const JsonValue object = parseJson(text);
    if (!object.is_object())
        return;
    for (const auto &[key, value] : object.items()) {
        const auto id = Uuid::parse(key);
        if (!id || !value.is_string())
            continue;
        const std::string digits = value.get<std::string>();
        std::int64_t number = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (ec != std::errc() || end != digits.data() + digits.size() || number < 0 || digits.empty())
            continue;
        seen.emplace(*id, number); // the first spelling of a project wins
    }
}

} // namespace

void StoreSharing::read(SyncDatabase &db, State &into)
{
    if (const auto access = db.transferValue("sharing/access")) {
        into.accessList = SharedProjectJson::decodeAccessList(*access);
        SharedProjectAuthorization::validate(into.accessList);
    }
    if (const auto hints = db.transferValue("sharing/hints"))
        into.hints = SharedProjectJson::decodeHints(*hints);
    try {
        if (const auto overview = db.transferValue("sharing/overview")) {
            auto list = SharedProjectJson::decodeOverviewList(*overview);
            SharedProjectReview::validate(list);
            into.overview = std::move(list);
        }
    } catch (const std::exception &) {
    }
    try {
        if (const auto seen = db.transferValue("sharing/seen"))
            decodeSeen(*seen, into.seen);
    } catch (const std::exception &) {
    }
    try {
        if (const auto date = db.transferValue("sharing/overview-date")) {
            bool ok = false;
            const double seconds = QString::fromStdString(*date).toDouble(&ok);
            if (ok)
                into.overviewDate = Date::fromUnixSeconds(seconds);
        }
    } catch (const std::exception &) {
    }
}

std::vector<StoreSharing::Signal> StoreSharing::take(State state)
{
    std::vector<Signal> changed;
    const auto take = [&](auto &field, auto &&value, Signal signal) {
        if (field == value)
            return;
        field = std::move(value);
        changed.push_back(signal);
    };
    take(m_state.accessList, std::move(state.accessList), &StoreSharing::accessListChanged);
    take(m_state.hints, std::move(state.hints), &StoreSharing::hintsChanged);
    take(m_state.overview, std::move(state.overview), &StoreSharing::overviewChanged);
    take(m_state.seen, std::move(state.seen), &StoreSharing::seenChanged);
    take(m_state.overviewDate, std::move(state.overviewDate), &StoreSharing::overviewDateChanged);
    return changed;
}

void StoreSharing::replace(const State &state)
{
    for (const Signal signal : take(state))
        Q_EMIT(this->*signal)();
}

bool StoreSharing::canEdit(const Uuid &projectID) const
{
    return SharedProjectAuthorization::canEdit(projectID, m_state.accessList, m_state.hints);
}

bool StoreSharing::canDelete(const Uuid &projectID) const
{
    return SharedProjectAuthorization::canDelete(projectID, m_state.accessList, m_state.hints);
}

void StoreSharing::rememberHints(const std::set<Uuid> &ids)
{
    std::set<Uuid> next = m_state.hints;
    next.insert(ids.begin(), ids.end());
    if (SyncDatabase *db = m_store.database())
        db->setTransferValue("sharing/hints", SharedProjectJson::encodeHints(next));
    assign(m_state.hints, std::move(next), &StoreSharing::hintsChanged);
}

void StoreSharing::updateAccess(const std::vector<SharedProjectAccess> &list)
{
    m_store.loader().finish();
    SharedProjectAuthorization::validate(list);
    std::set<Uuid> ids;
    for (const SharedProjectAccess &a : list)
        ids.insert(a.projectID);
    rememberHints(ids);
    if (SyncDatabase *db = m_store.database())
        db->setTransferValue("sharing/access", SharedProjectJson::encodeAccessList(list));
    assign(m_state.accessList, list, &StoreSharing::accessListChanged);
}

void StoreSharing::updateOverview(const std::vector<SharedProjectOverview> &list)
{
    m_store.loader().finish();
    SharedProjectReview::validate(list);
    std::set<Uuid> active;
    for (const SharedProjectAccess &a : m_state.accessList)
        if (a.active)
            active.insert(a.projectID);
    std::vector<SharedProjectOverview> kept;
    for (const SharedProjectOverview &o : list)
        if (active.contains(o.projectID))
            kept.push_back(o);
    const Date now = Date::now();
    if (SyncDatabase *db = m_store.database()) {
        db->setTransferValue("sharing/overview", SharedProjectJson::encodeOverviewList(kept));
        db->setTransferValue("sharing/overview-date", decimalSeconds(now.unixSeconds()));
    }
    assign(m_state.overview, std::move(kept), &StoreSharing::overviewChanged);
    assign(m_state.overviewDate, std::optional<Date>(now), &StoreSharing::overviewDateChanged);
}

void StoreSharing::rememberUpdates(const std::vector<SharedProjectUpdate> &updates)
{
    m_store.loader().finish();
    std::vector<SharedProjectOverview> copy = m_state.overview;
    for (const SharedProjectUpdate &u : SharedProjectReview::latest(updates)) {
        const auto it = std::find_if(copy.begin(), copy.end(),
                                     [&](const SharedProjectOverview &o) { return o.projectID == u.projectID; });
        if (it == copy.end())
            continue;
        if (!it->update ? u.sequence >= 1 : u.sequence > it->update->sequence)
            it->update = u;
    }
    updateOverview(copy);
}

void StoreSharing::acknowledgeUpdates(const std::vector<SharedProjectUpdate> &updates)
{
    m_store.loader().finish();
    std::map<Uuid, std::int64_t> next = m_state.seen;
    for (const SharedProjectUpdate &u : updates) {
        std::int64_t &value = next[u.projectID];
        value = std::max(value, u.sequence);
    }
    if (SyncDatabase *db = m_store.database())
        db->setTransferValue("sharing/seen", SharedProjectJson::encodeSeen(next));
    assign(m_state.seen, std::move(next), &StoreSharing::seenChanged);
}

std::vector<SharedProjectUpdate> StoreSharing::updates() const
{
    std::vector<SharedProjectUpdate> notices;
    for (const SharedProjectOverview &o : m_state.overview)
        if (o.update)
            notices.push_back(*o.update);
    const std::map<Uuid, std::int64_t> seen = SharedProjectReview::effectiveSeen(m_state.seen, m_state.overview);
    std::vector<SharedProjectUpdate> result;
    for (const SharedProjectUpdate &u : SharedProjectReview::latest(notices)) {
        const auto s = seen.find(u.projectID);
        const bool unseen = s != seen.end() ? s->second < u.sequence : u.sequence >= 1;
        if (!unseen)
            continue;
        const std::optional<SharedProjectAccess> access = this->access(u.projectID);
        if (access && access->active)
            result.push_back(u);
    }
    return result;
}

std::optional<SharedProjectAccess> StoreSharing::access(const Uuid &projectID) const
{
    for (const SharedProjectAccess &a : m_state.accessList)
        if (a.projectID == projectID)
            return a;
    return std::nullopt;
}

} // namespace halvo
