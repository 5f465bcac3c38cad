#include "ShellController.h"

#include "QuitCheck.h"
#include "Route.h"
#include "ShellStore.h"
#include "ShellWindowTexts.h"

namespace halvo::shell {

namespace {
QString qs(const std::string &text) { return QString::fromStdString(text); }
} // namespace

ShellController::ShellController(ShellStore &store, QObject *parent, Date now)
    : QObject(parent), m_store(store), m_navigation(store), m_pageState(now),
      m_announcer(this, {"english", "canUndo", "appearance", "localeName"})
{
    connect(&store, &ShellStore::libraryChanged, this, &ShellController::libraryChanged);
    connect(&store, &ShellStore::stateChanged, this, &ShellController::changed);
    connect(&m_sidebar, &SidebarState::changed, this, &ShellController::changed);
    connect(this, &ShellController::changed, this, [this] {
        m_sidebar.update(); // first, so the rows are current before anything else hears of a change
        m_navigation.update();
        m_announcer.update();
        m_status.update();
        m_alerts.update();
    });
    m_sidebar.update();
    m_navigation.update();
    m_announcer.update();
    m_status.update();
    m_alerts.update();
}

void ShellController::libraryChanged()
{
    m_navigation.prune();
    Q_EMIT changed();
}

bool ShellController::english() const { return m_store.english(); }

bool ShellController::canUndo() const { return m_store.canUndo(); }

QString ShellController::appearance() const { return qs(m_store.appearance()); }

bool ShellController::go(const QString &key)
{
    const auto route = Route::fromKey(key);
    if (!route)
        return false;
    const bool moved = m_navigation.go(*route);
    Q_EMIT changed();
    return moved;
}

bool ShellController::goBack()
{
    const bool moved = m_navigation.goBack();
    Q_EMIT changed();
    return moved;
}

bool ShellController::acceptsProjectName(const QString &name) const { return !name.trimmed().isEmpty(); }

bool ShellController::createProject(const QString &name, const QString &director)
{
    const std::string title = name.trimmed().toStdString();
    if (!acceptsProjectName(name) || !m_store.acceptProjectCreation())
        return false;
    const auto id = m_store.addProject(title, director.toStdString());
    if (!id)
        return false;
    m_sidebar.setTreeAnimated(false);
    m_sidebar.open(*id);
    go(Route::project(*id).key());
    return true;
}

bool ShellController::newTake(const QString &shotKey)
{
    const auto route = Route::fromKey(shotKey);
    if (!route || route->kind != Route::Kind::shot)
        return false;
    const Shot *shot = findShot(m_store.library(), route->ids[0], route->ids[1], route->ids[2]);
    if (!shot || shot->cancelled || !m_store.acceptTakeCreation(route->ids[2]))
        return false;
    const auto id = m_store.addTake(route->ids[0], route->ids[1], route->ids[2]);
    if (!id)
        return false;
    go(Route::take(route->ids[0], route->ids[1], route->ids[2], *id).key());
    return true;
}

void ShellController::save() { m_store.flush(); }
void ShellController::undo() { m_store.undo(); }
void ShellController::exportBackup() { m_store.exportBackup(); }
void ShellController::importBackup() { m_store.importBackup(); }

QString ShellController::quitQuestion() { return qs(shell::quitQuestion(&m_store).value_or(std::string())); }

QVariantMap ShellController::texts() const { return windowTexts(english()); }

} // namespace halvo::shell
