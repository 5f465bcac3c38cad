#include "RecordPageModel.h"

#include "RouteIds.h"

#include <algorithm>

namespace halvo::pages {

namespace {
template <typename List>
const typename List::value_type *byID(const List &list, const Uuid &id)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto &x) { return x.id == id; });
    return found == list.end() ? nullptr : &*found;
}
} // namespace

RecordPageModel::RecordPageModel(QObject *parent) : QObject(parent) { }

void RecordPageModel::setStore(HalvoStore *store)
{
    if (m_store == store)
        return;
    m_watch.clear();
    m_store = store;
    if (store) {
        m_watch.on(*store,
                   StoreWatch::library | StoreWatch::loadFailed | StoreWatch::language | StoreWatch::sharing
                       | StoreWatch::undo,
                   this, &RecordPageModel::libraryMoved);
        m_watch.on(*store, StoreWatch::language, this, &RecordPageModel::textsChanged);
    }
    m_shownState = shownState();
    Q_EMIT storeChanged();
    Q_EMIT changed();
    Q_EMIT textsChanged();
}

void RecordPageModel::setRouteKey(const QString &key)
{
    if (m_routeKey == key)
        return;
    m_routeKey = key;
    m_ids = RouteIds::parse(key);
    m_shownState = shownState();
    Q_EMIT routeKeyChanged();
    Q_EMIT changed();
}

void RecordPageModel::libraryMoved()
{
    QVariant now = shownState();
    if (now.isValid() && now == m_shownState)
        return;
    m_shownState = std::move(now);
    Q_EMIT changed();
}

QString RecordPageModel::language() const
{
    return m_store ? m_store->preferences().languageText() : QStringLiteral("zh");
}

bool RecordPageModel::english() const { return m_store && m_store->preferences().english(); }

bool RecordPageModel::canEdit() const { return m_store && m_store->sharing().canEdit(m_ids.project()); }

bool RecordPageModel::canUndo() const { return m_store && m_store->undoHistory().canUndo(); }

void RecordPageModel::undo()
{
    if (m_store)
        m_store->undo();
    written();
}

void RecordPageModel::recordDefaults(bool recordPresent, const Parameters &values)
{
    const Project *project = findProject();
    if (!store() || !recordPresent || !project)
        return;
    Project adopted = *project;
    adopted.captureFirstValues(values);
    if (adopted.defaults != project->defaults)
        store()->recordDefaults(ids().project(), values);
    written();
}

QString RecordPageModel::tr2(const char *english, const char *chinese) const
{
    return QString::fromUtf8(this->english() ? english : chinese);
}

const Project *RecordPageModel::findProject() const
{
    return m_store && m_ids.count >= 1 ? byID(m_store->library().projects, m_ids.project()) : nullptr;
}

const Act *RecordPageModel::findAct() const
{
    const Project *project = m_ids.count >= 2 ? findProject() : nullptr;
    return project ? byID(project->acts, m_ids.act()) : nullptr;
}

const Shot *RecordPageModel::findShot() const
{
    const Act *act = m_ids.count >= 3 ? findAct() : nullptr;
    return act ? byID(act->shots, m_ids.shot()) : nullptr;
}

QString RecordPageModel::insertShotForEditing()
{
    if (!m_store)
        return {};
    const std::optional<Uuid> id = m_store->insertShotForEditing(m_ids.project(), m_ids.act(), m_ids.shot());
    written();
    const Act *act = findAct();
    if (!id || !act || std::none_of(act->shots.begin(), act->shots.end(), [&](const Shot &s) { return s.id == *id; }))
        return {};
    return shotRoute(m_ids.project(), m_ids.act(), *id);
}

// The gate first; a shot that is gone or cancelled gets no take, so no checkpoint either.
QString RecordPageModel::addTakeToShot()
{
    const Shot *shot = findShot();
    if (!m_store || !m_store->acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::take, m_ids.shot())))
        return {};
    if (!shot || shot->cancelled)
        return {};
    const Uuid id = m_store->addTake(m_ids.project(), m_ids.act(), m_ids.shot());
    written();
    const Shot *after = findShot();
    if (!after
        || std::none_of(after->takes.begin(), after->takes.end(), [&](const HalvoTake &t) { return t.id == id; }))
        return {};
    return takeRoute(m_ids.project(), m_ids.act(), m_ids.shot(), id);
}

} // namespace halvo::pages
