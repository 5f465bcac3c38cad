#include "ShellController.h"

#include "QuitCheck.h"
#include "ShellStore.h"
#include "ShellTexts.h"
#include "ShellWindowTexts.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace halvo::shell {

namespace {
QString qs(const std::string &text) { return QString::fromStdString(text); }
} // namespace

ShellController::ShellController(ShellStore &store, QObject *parent, Date now)
    : QObject(parent), m_store(store), m_navigation(store), m_pageState(now),
      m_announcer(this,
                  {"english", "title", "canUndo", "saveIndicator", "loading", "recordMissing", "appearance",
                   "sharedUpdateCount", "localeName", "projectScoped", "projectEditable"})
{
    connect(&store, &ShellStore::libraryChanged, this, &ShellController::libraryChanged);
    connect(&store, &ShellStore::stateChanged, this, [this] {
        invalidate();
        Q_EMIT changed();
    });
    connect(&store, &ShellStore::rootChanged, this, &ShellController::rootChanged);
    connect(&m_sidebar, &SidebarState::changed, this, &ShellController::changed);
    connect(this, &ShellController::changed, this, [this] {
        m_sidebar.update(); // first, so the rows are current before anything else hears of a change
        m_navigation.update();
        m_announcer.update();
        m_alerts.update();
    });
    m_sidebar.update();
    m_navigation.update();
    m_announcer.update();
    m_alerts.update();
}

void ShellController::libraryChanged()
{
    invalidate();
    m_navigation.prune();
    Q_EMIT changed();
}

bool ShellController::english() const { return m_store.english(); }

QString ShellController::title() const { return qs(shellTitle(m_store.library(), m_navigation.route(), english())); }

bool ShellController::canUndo() const { return m_store.canUndo(); }

QVariantMap ShellController::saveIndicatorMap() const
{
    if (m_indicator)
        return *m_indicator;
    if (m_store.loading()) {
        const auto indicator = loadingIndicator(english());
        m_indicator = QVariantMap{{QStringLiteral("symbol"), qs(indicator.symbol)},
                                  {QStringLiteral("tone"), qs(indicator.tone)},
                                  {QStringLiteral("text"), qs(indicator.text)},
                                  {QStringLiteral("time"), QString()}};
        return *m_indicator;
    }
    const auto savedAt = m_store.savedAt();
    // While a save waits the answer is known without comparing the whole library.
    const auto known = m_store.knownSaved();
    const bool saved = known ? *known : m_store.library() == m_store.savedLibrary();
    const auto indicator = saveIndicator(m_store.loadFailed(), m_store.saveFailed(), saved, savedAt.has_value(),
                                         english());
    QString time;
    if (indicator.showsTime) {
        const QLocale locale = english() ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
        time = locale.toString(savedAt->toDateTime().toLocalTime().time(), QLocale::ShortFormat);
    }
    m_indicator = QVariantMap{{QStringLiteral("symbol"), qs(indicator.symbol)},
                              {QStringLiteral("tone"), qs(indicator.tone)},
                              {QStringLiteral("text"), qs(indicator.text)},
                              {QStringLiteral("time"), time}};
    return *m_indicator;
}

bool ShellController::loading() const { return m_store.loading(); }

bool ShellController::recordMissing() const { return !available(m_store.library(), m_navigation.route()); }

QString ShellController::appearance() const { return qs(m_store.appearance()); }
QString ShellController::rootPath() const { return m_store.rootPath(); }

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

bool ShellController::projectEditable() const
{
    const auto project = m_navigation.route().projectID();
    return !project || m_store.canEditProject(*project);
}

int ShellController::sharedUpdateCount() const { return m_store.sharedUpdateCount(); }

QString ShellController::quitQuestion() { return qs(shell::quitQuestion(&m_store).value_or(std::string())); }

QVariantMap ShellController::texts() const { return windowTexts(english()); }

} // namespace halvo::shell
