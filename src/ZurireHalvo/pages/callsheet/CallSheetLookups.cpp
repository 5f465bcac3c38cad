#include "CallSheetLookups.h"

#include "CallSheetLookupScheduler.h"
#include "CallSheetWorkspace.h"
#include "platform/OpenLocationLookup.h"

namespace halvo::pages::callsheet {

namespace {

std::optional<LookupConfiguration> &configured()
{
    static std::optional<LookupConfiguration> config;
    return config;
}

LocationLookup *&replacement()
{
    static LocationLookup *service = nullptr;
    return service;
}

std::optional<Uuid> idOf(const QString &text) { return Uuid::parse(text.toStdString()); }

} // namespace

CallSheetLookups::CallSheetLookups(QObject *parent) : QObject(parent) { }

CallSheetLookups::~CallSheetLookups()
{
    if (m_scheduler)
        m_scheduler->disappear();
}

void CallSheetLookups::setWorkspace(CallSheetWorkspace *workspace)
{
    if (m_workspace == workspace)
        return;
    m_workspace = workspace;
    rebuild();
    Q_EMIT workspaceChanged();
}

void CallSheetLookups::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (m_scheduler)
        active ? m_scheduler->appear() : m_scheduler->disappear();
    Q_EMIT activeChanged();
}

void CallSheetLookups::rebuild()
{
    m_scheduler.reset();
    if (!m_workspace)
        return;
    m_scheduler = std::make_unique<CallSheetLookupScheduler>(*m_workspace, service());
    connect(m_scheduler.get(), &CallSheetLookupScheduler::lookupStateChanged, this, &CallSheetLookups::changed);
    if (m_active)
        m_scheduler->appear();
}

bool CallSheetLookups::busy(const QString &siteId) const
{
    const auto id = idOf(siteId);
    return m_scheduler && id && m_scheduler->busy(*id);
}

QString CallSheetLookups::message(const QString &siteId) const
{
    const auto id = idOf(siteId);
    const auto text = m_scheduler && id ? m_scheduler->message(*id) : std::nullopt;
    return text ? QString::fromStdString(*text) : QString();
}

bool CallSheetLookups::hasMessage(const QString &siteId) const
{
    const auto id = idOf(siteId);
    return m_scheduler && id && m_scheduler->message(*id).has_value();
}

void CallSheetLookups::startLookup(const QString &siteId)
{
    if (const auto id = idOf(siteId); m_scheduler && id)
        m_scheduler->startLookup(*id);
}

void CallSheetLookups::setExpanded(const QString &siteId, bool open)
{
    if (open ? !m_expanded.insert(siteId).second : m_expanded.erase(siteId) == 0)
        return;
    Q_EMIT changed();
}

LocationLookup &CallSheetLookups::service()
{
    if (replacement())
        return *replacement();
    // Made on first use and kept to the end of the process: running calls point into it, and a
    // static destructor would run after the application object its network manager needs.
    static OpenLocationLookup *open = new OpenLocationLookup(configuration());
    return *open;
}

void CallSheetLookups::useService(LocationLookup *service) { replacement() = service; }

const LookupConfiguration &CallSheetLookups::configuration()
{
    if (!configured())
        configured() = LookupConfiguration::load();
    return *configured();
}

void CallSheetLookups::useConfiguration(const LookupConfiguration &config) { configured() = config; }

} // namespace halvo::pages::callsheet
