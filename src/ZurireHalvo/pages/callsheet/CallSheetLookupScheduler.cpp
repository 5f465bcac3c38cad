#include "CallSheetLookupScheduler.h"

#include "CallSheetWorkspace.h"

#include "callsheet/CallSheetModel.h"
#include "model/Text.h"
#include "store/HalvoStore.h"

#include <QLocale>

namespace halvo::pages::callsheet {

namespace LookupMessages {
std::string progress(bool english)
{
    return english ? "Looking up address, weather and nearby hospital…" : "正在查询地址、天气和附近医院…";
}
std::string completion(bool english)
{
    return english ? "Lookup complete; manual entries were kept." : "查询完成；手填内容已保留。";
}
std::string noHospital(bool english)
{
    return english ? "No nearby hospital found; enter one manually." : "未找到附近医院，请手动填写。";
}
std::string failurePrefix(bool english)
{
    return english ? "Lookup failed; manual entries were kept. Retry online. "
                   : "查询失败，现有手填内容已保留。可联网后重试。 ";
}
} // namespace LookupMessages

namespace {

std::string lookupKey(const CallSheet &sheet, const CallSheetSite &site)
{
    return site.id.text() + "|" + dateKey(sheet) + "|" + sheet.timeZoneID + "|" + site["address"];
}

std::optional<CallSheetSite> siteOf(const CallSheet &sheet, const Uuid &siteID)
{
    for (CallSheetSite &site : sites(sheet))
        if (site.id == siteID)
            return std::move(site);
    return std::nullopt;
}

std::string joined(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string &part : parts) {
        if (part.empty())
            continue;
        text += (text.empty() ? "" : " ") + part;
    }
    return text;
}

} // namespace

CallSheetLookupScheduler::CallSheetLookupScheduler(CallSheetWorkspace &workspace, LocationLookup &lookup,
                                                   QObject *parent)
    : QObject(parent), m_workspace(workspace), m_lookup(lookup)
{
    m_pause.setSingleShot(true);
    m_pause.setTimerType(Qt::PreciseTimer);
    m_pause.setInterval(defaultPause);
    connect(&m_pause, &QTimer::timeout, this, &CallSheetLookupScheduler::runPass);
    connect(&workspace, &CallSheetWorkspace::sheetChanged, this, &CallSheetLookupScheduler::contextMaybeChanged);
}

CallSheetLookupScheduler::~CallSheetLookupScheduler() = default;

void CallSheetLookupScheduler::appear()
{
    m_shown = true;
    m_context = context();
    restartPass();
}

void CallSheetLookupScheduler::disappear()
{
    m_shown = false;
    m_pause.stop();
    cancelAll();
}

std::optional<std::string> CallSheetLookupScheduler::message(const Uuid &siteID) const
{
    const auto found = m_messages.find(siteID);
    return found == m_messages.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void CallSheetLookupScheduler::contextMaybeChanged()
{
    if (!m_shown || context() == m_context)
        return;
    m_context = context();
    restartPass();
}

void CallSheetLookupScheduler::restartPass()
{
    for (const Uuid &siteID : m_busy) {
        const std::string prefix = siteID.text() + "|";
        std::erase_if(m_attempted, [&](const std::string &key) { return key.starts_with(prefix); });
    }
    cancelAll();
    m_pause.start();
}

// Stops every running lookup. Their progress messages go too: nothing runs for them any more.
void CallSheetLookupScheduler::cancelAll()
{
    const bool changed = !m_busy.empty();
    for (const Uuid &siteID : m_busy)
        m_messages.erase(siteID);
    m_tasks.clear();
    m_busy.clear();
    if (changed)
        Q_EMIT lookupStateChanged();
}

void CallSheetLookupScheduler::runPass()
{
    if (!m_workspace.editable() || !m_workspace.sheet())
        return;
    m_workspace.edit([](CallSheet &s) { invalidateLookupContexts(s); });
    const CallSheet *live = m_workspace.sheet();
    if (!live)
        return;
    for (const CallSheetSite &site : sites(*live)) {
        if (Text::isBlank(site["address"]))
            continue;
        if (m_attempted.insert(lookupKey(*live, site)).second)
            startLookup(site.id);
    }
}

void CallSheetLookupScheduler::startLookup(const Uuid &siteID)
{
    const CallSheet *live = m_workspace.sheet();
    if (!m_workspace.editable() || busy(siteID) || !live)
        return;
    const auto site = siteOf(*live, siteID);
    if (!site || Text::isBlank((*site)["address"]))
        return;
    const Uuid token = Uuid::random();
    const std::string weather = weatherContext(*live, siteID);
    const std::string address = (*site)["address"];
    m_busy.insert(siteID);
    m_tasks[siteID].token = token;
    setMessage(siteID, LookupMessages::progress(english()));
    m_workspace.edit([&](CallSheet &s) {
        clearStaleLookup(s, siteID, weather, weatherGroup, lookupKeys(weatherGroup));
        clearStaleLookup(s, siteID, address, hospitalGroup, lookupKeys(hospitalGroup));
    });
    const CallSheet *now = m_workspace.sheet();
    if (!now)
        return endTask(siteID, token);
    auto call = m_lookup.fetch(address, *now, english(), [this, siteID, token, weather, address](LookupOutcome o) {
        finished(siteID, token, weather, address, std::move(o));
    });
    if (current(siteID, token))
        m_tasks[siteID].call = std::move(call);
}

void CallSheetLookupScheduler::finished(const Uuid &siteID, const Uuid &token, const std::string &weatherContext,
                                        const std::string &address, LookupOutcome outcome)
{
    if (!current(siteID, token))
        return; // replaced or stopped: its successor owns the site's state
    if (outcome.kind == LookupOutcome::Kind::cancelled) {
        setMessage(siteID, std::nullopt);
    } else if (outcome.kind == LookupOutcome::Kind::failed) {
        setMessage(siteID, LookupMessages::failurePrefix(english()) + outcome.error);
    } else if (!stillApplies(siteID, weatherContext)) {
        setMessage(siteID, std::nullopt); // dropped: the sheet moved on or may no longer be edited
    } else {
        apply(siteID, weatherContext, address, outcome.result);
        const bool en = english();
        setMessage(siteID,
                   joined({LookupMessages::completion(en), outcome.result.notice,
                           outcome.result.hospital.empty() ? LookupMessages::noHospital(en) : ""}));
    }
    endTask(siteID, token);
}

bool CallSheetLookupScheduler::stillApplies(const Uuid &siteID, const std::string &weatherContext) const
{
    const CallSheet *live = m_workspace.sheet();
    return live && siteOf(*live, siteID) && halvo::weatherContext(*live, siteID) == weatherContext
        && m_workspace.editable();
}

void CallSheetLookupScheduler::apply(const Uuid &siteID, const std::string &weatherContext, const std::string &address,
                                     const CallSheetLookupResult &result)
{
    const bool en = english();
    const QString stamp = QLocale().toString(m_now(), QLocale::ShortFormat);
    const std::string when = stamp.toStdString();
    const std::string attribution = en ? "© OpenStreetMap contributors" : "© OpenStreetMap 贡献者";
    const auto write = [&](CallSheet &s) {
        applyLookup(s, siteID, weatherContext, result.weather, "Open-Meteo · " + dateKey(s) + " · " + when,
                    weatherGroup);
        applyLookup(s, siteID, address, result.hospital, "OpenStreetMap · " + when + " · " + attribution,
                    hospitalGroup);
        s.set(siteKey(s, siteID, "resolvedAddress"), result.resolvedAddress);
    };
    // A result that changes no value leaves the sheet alone, its sources' stamps too: reopening
    // a sheet looks its places up again and must not make an edit of it.
    if (const CallSheet *live = m_workspace.sheet()) {
        CallSheet trial = *live;
        write(trial);
        bool changes = false;
        for (const auto &[key, value] : trial.fields)
            changes = changes || (!std::string_view(key).ends_with("Source") && (*live)[key] != value);
        if (!changes)
            return;
    }
    m_workspace.edit(write);
}

bool CallSheetLookupScheduler::current(const Uuid &siteID, const Uuid &token) const
{
    const auto found = m_tasks.find(siteID);
    return found != m_tasks.end() && found->second.token == token;
}

void CallSheetLookupScheduler::endTask(const Uuid &siteID, const Uuid &token)
{
    if (!current(siteID, token))
        return;
    m_tasks.erase(siteID); // a call may be destroyed from its own report
    m_busy.erase(siteID);
    Q_EMIT lookupStateChanged();
}

void CallSheetLookupScheduler::setMessage(const Uuid &siteID, std::optional<std::string> text)
{
    const auto old = message(siteID);
    if (old == text)
        return;
    if (text)
        m_messages[siteID] = std::move(*text);
    else
        m_messages.erase(siteID);
    Q_EMIT lookupStateChanged();
}

std::string CallSheetLookupScheduler::context() const { return m_workspace.lookupContext(); }

bool CallSheetLookupScheduler::english() const { return m_workspace.english(); }

} // namespace halvo::pages::callsheet
