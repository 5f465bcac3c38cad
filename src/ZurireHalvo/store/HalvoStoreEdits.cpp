// Record lookup, structural edits and the creation gate.
#include "store/HalvoStore.h"

#include <algorithm>

namespace halvo {

namespace {

// Searched without writing, so that a shared list clones only the element found.
template <class List, class Id>
auto findByID(List &list, const Id &id) -> decltype(&list[0])
{
    const auto it = std::find_if(list.cbegin(), list.cend(), [&](const auto &e) { return e.id == id; });
    return it == list.cend() ? nullptr : &list[static_cast<std::size_t>(it - list.cbegin())];
}

} // namespace

std::optional<Project> HalvoStore::project(const Uuid &projectID) const
{
    if (const Project *p = findByID(m_library.projects, projectID))
        return *p;
    return std::nullopt;
}

std::optional<Act> HalvoStore::act(const Uuid &projectID, const Uuid &actID) const
{
    if (const Project *p = findByID(m_library.projects, projectID))
        if (const Act *a = findByID(p->acts, actID))
            return *a;
    return std::nullopt;
}

std::optional<Shot> HalvoStore::shot(const Uuid &projectID, const Uuid &actID, const Uuid &shotID) const
{
    if (const Project *p = findByID(m_library.projects, projectID))
        if (const Act *a = findByID(p->acts, actID))
            if (const Shot *s = findByID(a->shots, shotID))
                return *s;
    return std::nullopt;
}

std::optional<HalvoTake> HalvoStore::take(const Uuid &projectID, const Uuid &actID, const Uuid &shotID,
                                          const Uuid &takeID) const
{
    if (const auto s = shot(projectID, actID, shotID))
        if (const HalvoTake *t = findByID(s->takes, takeID))
            return *t;
    return std::nullopt;
}

void HalvoStore::updateAct(const Uuid &projectID, const Uuid &actID, const std::function<void(Act &)> &change)
{
    m_loader.finish();
    updateProject(projectID, [&](Project &p) {
        if (Act *a = findByID(p.acts, actID))
            change(*a);
    });
}

void HalvoStore::updateShot(const Uuid &projectID, const Uuid &actID, const Uuid &shotID,
                            const std::function<void(Shot &)> &change)
{
    m_loader.finish();
    updateAct(projectID, actID, [&](Act &a) {
        if (Shot *s = findByID(a.shots, shotID))
            change(*s);
    });
}

void HalvoStore::updateTake(const Uuid &projectID, const Uuid &actID, const Uuid &shotID, const Uuid &takeID,
                            const std::function<void(HalvoTake &)> &change)
{
    m_loader.finish();
    updateShot(projectID, actID, shotID, [&](Shot &s) {
        if (HalvoTake *t = findByID(s.takes, takeID))
            change(*t);
    });
}

Uuid HalvoStore::addProject(const std::string &title, const std::string &director)
{
    m_loader.finish();
    if (m_loader.failed())
        return Uuid::random();
    checkpoint();
    Project project = Project::make(title);
    project.director = director;
    const Uuid id = project.id;
    m_library.projects.push_back(std::move(project));
    libraryEdited();
    flush();
    return id;
}

// Structural edits take their undo checkpoint only when they will create something: a refused
// edit would otherwise end the previous undo step and clear its notice for nothing.
bool HalvoStore::creates(const Uuid &projectID) const
{
    return !m_loader.failed() && project(projectID) && m_sharing.canEdit(projectID);
}

Uuid HalvoStore::addAct(const Uuid &projectID)
{
    m_loader.finish();
    Uuid result = Uuid::random();
    if (!creates(projectID))
        return result;
    checkpoint();
    updateProject(projectID, [&](Project &p) {
        const std::string number = std::to_string(p.acts.size() + 1);
        Act act = Act::make(m_preferences.english() ? "Act " + number : "第 " + number + " 幕");
        result = act.id;
        p.acts.push_back(std::move(act));
    });
    return result;
}

Uuid HalvoStore::addShot(const Uuid &projectID, const Uuid &actID, const std::optional<Uuid> &after)
{
    m_loader.finish();
    Uuid result = Uuid::random();
    if (!creates(projectID) || !act(projectID, actID))
        return result;
    checkpoint();
    const Parameters defaults = project(projectID) ? project(projectID)->defaults : Parameters();
    updateAct(projectID, actID, [&](Act &a) {
        result = a.insertShot(after, defaults, m_preferences.english() ? "Untitled shot" : "未命名镜头");
    });
    return result;
}

std::optional<Uuid> HalvoStore::insertShotForEditing(const Uuid &projectID, const Uuid &actID, const Uuid &after)
{
    m_loader.finish();
    if (m_platform.endTextEditing) {
        const std::optional<bool> ended = m_platform.endTextEditing();
        if (ended && !*ended) {
            m_notices.setError(m_preferences.english() ? "Finish the current edit first." : "请先完成当前输入。");
            return std::nullopt;
        }
    }
    if (m_loader.failed() || !m_sharing.canEdit(projectID) || !shot(projectID, actID, after))
        return std::nullopt;
    if (!flush())
        return std::nullopt;
    if (!acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::shot, actID)))
        return std::nullopt;
    const Uuid id = addShot(projectID, actID, after);
    if (!shot(projectID, actID, id) || !flush())
        return std::nullopt;
    return id;
}

Uuid HalvoStore::addTake(const Uuid &projectID, const Uuid &actID, const Uuid &shotID)
{
    m_loader.finish();
    Uuid result = Uuid::random();
    const auto target = shot(projectID, actID, shotID);
    if (!creates(projectID) || !target || target->cancelled)
        return result;
    checkpoint();
    updateProject(projectID, [&](Project &p) {
        Act *a = findByID(p.acts, actID);
        Shot *s = a ? findByID(a->shots, shotID) : nullptr;
        if (!s || s->cancelled)
            return;
        p.captureFirstValues(s->parameters);
        s->parameters = s->parameters.fillingDefaults(p.defaults);
        result = s->newTake();
    });
    return result;
}

void HalvoStore::moveShot(const Uuid &projectID, const Uuid &actID, const Uuid &shotID, int offset)
{
    m_loader.finish();
    checkpoint();
    updateAct(projectID, actID, [&](Act &a) {
        const auto it = std::find_if(a.shots.begin(), a.shots.end(), [&](const Shot &s) { return s.id == shotID; });
        if (it == a.shots.end())
            return;
        const auto i = static_cast<std::ptrdiff_t>(it - a.shots.begin());
        const std::ptrdiff_t j = i + offset;
        if (j < 0 || j >= static_cast<std::ptrdiff_t>(a.shots.size()))
            return;
        std::swap(a.shots[static_cast<std::size_t>(i)], a.shots[static_cast<std::size_t>(j)]);
    });
}

void HalvoStore::moveShotBefore(const Uuid &projectID, const Uuid &actID, const Uuid &shotID, const Uuid &target)
{
    m_loader.finish();
    checkpoint();
    updateAct(projectID, actID, [&](Act &a) {
        if (shotID == target)
            return;
        const auto it = std::find_if(a.shots.begin(), a.shots.end(), [&](const Shot &s) { return s.id == shotID; });
        if (it == a.shots.end())
            return;
        const auto i = static_cast<std::size_t>(it - a.shots.begin());
        Shot moving = std::move(*it);
        a.shots.erase(it);
        const auto t = std::find_if(a.shots.begin(), a.shots.end(), [&](const Shot &s) { return s.id == target; });
        const std::size_t j = t == a.shots.end() ? i : static_cast<std::size_t>(t - a.shots.begin());
        a.shots.insert(a.shots.begin() + static_cast<std::ptrdiff_t>(j), std::move(moving));
    });
}

void HalvoStore::changeActions(const Uuid &projectID, const Uuid &actID, const Uuid &shotID,
                               const std::function<void(std::vector<ShotAction> &)> &change)
{
    m_loader.finish();
    if (!m_sharing.canEdit(projectID) || !shot(projectID, actID, shotID))
        return;
    checkpoint();
    updateShot(projectID, actID, shotID, [&](Shot &s) {
        std::vector<ShotAction> actions = s.actions();
        change(actions);
        s.setActions(std::move(actions));
    });
}

void HalvoStore::recordDefaults(const Uuid &projectID, const Parameters &values)
{
    m_loader.finish();
    updateProject(projectID, [&](Project &p) { p.captureFirstValues(values); });
}

std::vector<ShotLocation> HalvoStore::locations() const
{
    std::vector<ShotLocation> list;
    for (const Project &p : m_library.projects)
        for (const Act &a : p.acts)
            for (const Shot &s : a.shots)
                list.push_back({&p, &a, &s});
    return list;
}

std::vector<CallSheetLocation> HalvoStore::callSheetLocations() const
{
    std::vector<CallSheetLocation> list;
    for (const Project &p : m_library.projects)
        if (p.callSheetRecords)
            for (const CallSheet &sheet : *p.callSheetRecords)
                list.push_back({&p, &sheet});
    return list;
}

// --- Creation gate -----------------------------------------------------------------------------

std::optional<Uuid> HalvoStore::projectOwning(const HalvoCreationAction &action) const
{
    using Kind = HalvoCreationAction::Kind;
    switch (action.kind) {
    case Kind::project: return std::nullopt;
    case Kind::act:
    case Kind::callSheet:
    case Kind::halvo:
    case Kind::cast: return action.place;
    case Kind::shot:
        for (const Project &p : m_library.projects)
            if (findByID(p.acts, action.place))
                return p.id;
        return std::nullopt;
    case Kind::take:
        for (const Project &p : m_library.projects)
            for (const Act &a : p.acts)
                if (findByID(a.shots, action.place))
                    return p.id;
        return std::nullopt;
    default:
        for (const Project &p : m_library.projects)
            if (p.callSheetRecords && findByID(*p.callSheetRecords, action.place))
                return p.id;
        return std::nullopt;
    }
}

bool HalvoStore::keyRepeat() const { return m_platform.input && m_platform.input->isKeyRepeat(); }

bool HalvoStore::acceptCreation(const HalvoCreationAction &action)
{
    m_loader.finish();
    if (m_loader.failed())
        return false;
    if (const auto owner = projectOwning(action); owner && !m_sharing.canEdit(*owner)) {
        m_notices.setError(m_preferences.english() ? "This project is read only." : "此项目为只读。");
        return false;
    }
    const double time = m_platform.uptime();
    const double interval = std::max(m_platform.doubleClickInterval(), 0.5);
    const bool accepted = m_creationGate.accept(action, time, interval);
    if (keyRepeat())
        return false;
    return accepted;
}

} // namespace halvo
