#include "CallSheetWorkspace.h"

#include "CallSheetRules.h"
#include "CallSheetTexts.h"

#include <QTimeZone>

namespace halvo::pages::callsheet {

namespace {
QString q(const std::string &text) { return QString::fromStdString(text); }

// Searched without writing: only the sheet taken for the edit leaves the storage it shares.
std::optional<std::size_t> sheetIndex(const Project &project, const Uuid &sheetID)
{
    if (!project.callSheetRecords)
        return std::nullopt;
    const SharedList<CallSheet> &sheets = *project.callSheetRecords;
    for (std::size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].id == sheetID)
            return i;
    return std::nullopt;
}

CallSheet *findSheet(Project &project, const Uuid &sheetID)
{
    const std::optional<std::size_t> i = sheetIndex(project, sheetID);
    return i ? &(*project.callSheetRecords)[*i] : nullptr;
}
} // namespace

CallSheetWorkspace::CallSheetWorkspace(QObject *parent)
    : QObject(parent), m_people(new CallSheetRows({"id", "title", "subtitle", "expanded", "isCast", "role", "name",
                                                   "phone", "email", "callTime", "makeup", "wardrobe", "ready", "notes",
                                                   "department", "departmentKey", "departmentOptions", "identity"},
                                                  this)),
      m_shots(new CallSheetRows({"id", "label"}, this)),
      m_plans(new CallSheetRows({"id", "title", "prefix", "startWarning", "durationWarning", "siteID", "siteOptions",
                                 "placeShown", "placeText"},
                                this)),
      m_memos(new CallSheetRows({"id", "title", "key"}, this)),
      m_sites(new CallSheetRows({"id", "title", "nameKey", "addressKey", "primary"}, this)),
      m_background(new CallSheetRows({"id", "label", "expanded"}, this)),
      m_advance(new CallSheetRows({"id", "label", "expanded"}, this))
{
}

void CallSheetWorkspace::setStore(HalvoStore *store)
{
    if (m_store == store)
        return;
    m_watch.clear();
    m_store = store;
    Q_EMIT languageChanged();
    if (m_store) {
        m_watch.on(*m_store, StoreWatch::language, this, &CallSheetWorkspace::languageChanged);
        m_watch.on(*m_store, StoreWatch::library | StoreWatch::loadFailed | StoreWatch::language | StoreWatch::sharing,
                   this, &CallSheetWorkspace::refresh);
    }
    Q_EMIT identityChanged();
    restoreSection();
    refresh();
}

QString CallSheetWorkspace::projectId() const { return m_projectID ? q(m_projectID->text()) : QString(); }
QString CallSheetWorkspace::sheetId() const { return m_sheetID ? q(m_sheetID->text()) : QString(); }

void CallSheetWorkspace::setProjectId(const QString &id)
{
    m_projectID = Uuid::parse(id.toStdString());
    Q_EMIT identityChanged();
    refresh();
}

void CallSheetWorkspace::setSheetId(const QString &id)
{
    m_sheetID = Uuid::parse(id.toStdString());
    Q_EMIT identityChanged();
    restoreSection();
    refresh();
}

const Project *CallSheetWorkspace::liveProject() const
{
    if (!m_store || !m_projectID)
        return nullptr;
    for (const Project &project : m_store->library().projects)
        if (project.id == *m_projectID)
            return &project;
    return nullptr;
}

const CallSheet *CallSheetWorkspace::sheet() const
{
    const Project *project = liveProject();
    const std::optional<std::size_t> i = project && m_sheetID ? sheetIndex(*project, *m_sheetID) : std::nullopt;
    return i ? &std::as_const(*project->callSheetRecords)[*i] : nullptr;
}

bool CallSheetWorkspace::editable() const { return m_store && m_projectID && m_store->sharing().canEdit(*m_projectID); }

QString CallSheetWorkspace::projectTitle() const
{
    const Project *project = liveProject();
    return project ? q(project->title) : QString();
}

QStringList CallSheetWorkspace::titles() const
{
    QStringList list;
    for (const std::string &title : tabTitles(english()))
        list << q(title);
    return list;
}

QVariantMap CallSheetWorkspace::texts() const { return CallSheetTexts::workspace(english()); }

int CallSheetWorkspace::content() const { return tabContent(m_section); }

namespace {
// By content index: shoot day, locations, people, running order, notes, details.
constexpr const char *tabFiles[] = {"ShootDayTab.qml", "CallSheetLocationsTab.qml",
                                    "PeopleTab.qml",   "RunningOrderTab.qml",
                                    "NotesTab.qml",    "DetailsTab.qml"};
constexpr int locationsTab = 1;
} // namespace

QUrl CallSheetWorkspace::tabSource() const
{
    return QUrl(QStringLiteral("qrc:/Halvo/Pages/") + QLatin1String(tabFiles[content()]));
}

bool CallSheetWorkspace::tabTakesLookups() const { return content() == locationsTab; }

qreal CallSheetWorkspace::enterTab(qreal leftAt)
{
    if (m_shownTab)
        m_tabScroll[*m_shownTab] = leftAt;
    m_shownTab = content();
    const auto kept = m_tabScroll.find(*m_shownTab);
    return kept == m_tabScroll.end() ? 0 : kept->second;
}

QString CallSheetWorkspace::timeZoneId() const
{
    const CallSheet *s = sheet();
    return s ? q(s->timeZoneID) : QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

QDate CallSheetWorkspace::shootDay() const
{
    const CallSheet *s = sheet();
    return s ? sheetDay(*s) : QDate();
}

QDateTime CallSheetWorkspace::shootInstant() const
{
    const CallSheet *s = sheet();
    return s ? s->date.toDateTime() : QDateTime();
}

void CallSheetWorkspace::setShootInstant(const QDateTime &instant)
{
    const CallSheet *s = sheet();
    if (s && instant.isValid())
        setShootDay(instant.toTimeZone(calendar(*s)).date());
}

bool CallSheetWorkspace::callTimeValid() const
{
    const CallSheet *s = sheet();
    return !s || callsheet::callTimeValid(*s);
}

void CallSheetWorkspace::setChoosingZone(bool value)
{
    if (m_choosingZone == value)
        return;
    m_choosingZone = value;
    Q_EMIT choosingZoneChanged();
}

void CallSheetWorkspace::edit(const std::function<void(CallSheet &)> &change)
{
    if (!m_store || !m_projectID || !m_sheetID)
        return;
    const int revision = m_revision;
    m_store->updateProject(*m_projectID, [&](Project &project) {
        CallSheet *target = findSheet(project, *m_sheetID);
        if (!target)
            return;
        const std::string before = halvo::lookupContext(*target);
        change(*target);
        std::string after = halvo::lookupContext(*target);
        if (after != before)
            invalidateLookupContexts(*target);
        // Clearing stale lookups leaves the context as it is: when the change is made on the live
        // library (not on a refused copy), its reading serves the refresh that follows.
        if (&project == liveProject())
            m_editedContext = std::move(after);
    });
    m_editedContext.reset();
    // A refused edit changes nothing: notify all the same so bound fields show the stored text.
    // An accepted one has already been read back (once) through the library's change.
    if (m_revision == revision) {
        ++m_revision;
        Q_EMIT sheetChanged();
    }
}

QString CallSheetWorkspace::field(const QString &key) const
{
    const CallSheet *s = sheet();
    return s ? q((*s)[key.toStdString()]) : QString();
}

void CallSheetWorkspace::setField(const QString &key, const QString &text)
{
    const std::string k = key.toStdString();
    std::string value = text.toStdString();
    const CallSheet *s = sheet();
    if (s && s->fields.contains(k) && s->fields.at(k) == value)
        return;
    edit([&](CallSheet &sheet) { sheet.set(k, std::move(value)); });
}

QStringList CallSheetWorkspace::suggestions(const QString &key, const QString &kind, const QString &current) const
{
    const Project *project = liveProject();
    if (!project || !editable())
        return {};
    const std::string text = current.toStdString();
    const auto values = CallSheetSuggestions::values(*project, suggestionKind(key.toStdString(), kind.toStdString()));
    QStringList list;
    for (const std::string &match : CallSheetSuggestions::matches(text, values, 5))
        if (match != text)
            list << q(match);
    return list;
}

bool CallSheetWorkspace::settle()
{
    // A library that failed to load has nothing to save; leaving must stay possible.
    return m_store && (m_store->loader().failed() || m_store->flush());
}

bool CallSheetWorkspace::selectSection(int index)
{
    if (!settle())
        return false;
    if (m_sheetID)
        m_store->documents().callSheetSections()[*m_sheetID] = index;
    if (m_section != index) {
        m_section = index;
        refreshRows(sheet());
        Q_EMIT sectionChanged();
    }
    return true;
}

void CallSheetWorkspace::restoreSection()
{
    int section = 0;
    if (m_store && m_sheetID) {
        const auto &sections = m_store->documents().callSheetSections();
        const auto it = sections.find(*m_sheetID);
        section = it == sections.end() ? 0 : it->second;
    }
    if (m_section != section) {
        m_section = section;
        refreshRows(sheet());
        Q_EMIT sectionChanged();
    }
}

void CallSheetWorkspace::setTimeZone(const QString &id)
{
    const std::string zone = id.toStdString();
    edit([&](CallSheet &sheet) { halvo::setTimeZone(sheet, zone); });
}

void CallSheetWorkspace::setShootDay(const QDate &day)
{
    const CallSheet *s = sheet();
    const std::optional<Date> noon = s ? shootDate(*s, day) : std::nullopt;
    if (!noon || noon == s->date)
        return;
    edit([&](CallSheet &sheet) { sheet.date = *noon; });
}

const std::string &CallSheetWorkspace::lookupContext() const
{
    if (!m_lookupContext) {
        const CallSheet *s = sheet();
        m_lookupContext = s ? halvo::lookupContext(*s) : std::string();
    }
    return *m_lookupContext;
}

void CallSheetWorkspace::refresh()
{
    m_lookupContext = std::exchange(m_editedContext, std::nullopt);
    refreshFrame();
    refreshRows(sheet());
    const QString line = m_totalLine ? m_totalLine->line : QString();
    ++m_revision;
    Q_EMIT sheetChanged();
    if (backgroundTotalLine() != line)
        Q_EMIT backgroundTotalLineChanged();
}

void CallSheetWorkspace::refreshFrame()
{
    if (const bool value = editable(); value != m_editable) {
        m_editable = value;
        Q_EMIT editableChanged();
    }
    if (const QString title = projectTitle(); title != m_projectTitle) {
        m_projectTitle = title;
        Q_EMIT projectTitleChanged();
    }
}

} // namespace halvo::pages::callsheet
