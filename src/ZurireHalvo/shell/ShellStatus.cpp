#include "ShellStatus.h"

#include "ShellNavigation.h"
#include "ShellStore.h"
#include "ShellTexts.h"

#include <QDateTime>
#include <QLocale>

namespace halvo::shell {

namespace {
QString qs(const std::string &text) { return QString::fromStdString(text); }

QVariantMap indicatorMap(const SaveIndicator &indicator, const QString &time)
{
    return {{QStringLiteral("symbol"), qs(indicator.symbol)},
            {QStringLiteral("tone"), qs(indicator.tone)},
            {QStringLiteral("text"), qs(indicator.text)},
            {QStringLiteral("time"), time}};
}
} // namespace

ShellStatus::ShellStatus(ShellStore &store, const ShellNavigation &navigation, QObject *parent)
    : QObject(parent), m_store(store), m_navigation(navigation),
      m_announcer(this,
                  {"title", "saveIndicator", "loading", "recordMissing", "rootPath", "sharedUpdateCount",
                   "projectScoped", "projectEditable"})
{
    // The root view connects after this: the indicator is worked out anew before it announces.
    for (auto signal : {&ShellStore::libraryChanged, &ShellStore::stateChanged})
        connect(&store, signal, this, [this] { m_indicator.reset(); });
    connect(&store, &ShellStore::rootChanged, this, [this] { m_announcer.update(); });
}

QString ShellStatus::title() const
{
    return qs(shellTitle(m_store.library(), m_navigation.route(), m_store.english()));
}

QVariantMap ShellStatus::saveIndicatorMap() const
{
    if (m_indicator)
        return *m_indicator;
    const bool english = m_store.english();
    if (m_store.loading()) {
        m_indicator = indicatorMap(loadingIndicator(english), QString());
        return *m_indicator;
    }
    const auto savedAt = m_store.savedAt();
    // While a save waits the answer is known without comparing the whole library.
    const auto known = m_store.knownSaved();
    const bool saved = known ? *known : m_store.library() == m_store.savedLibrary();
    const auto indicator = saveIndicator(m_store.loadFailed(), m_store.saveFailed(), saved, savedAt.has_value(),
                                         english);
    QString time;
    if (indicator.showsTime) {
        const QLocale locale = english ? QLocale(QLocale::English, QLocale::UnitedStates)
                                       : QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
        time = locale.toString(savedAt->toDateTime().toLocalTime().time(), QLocale::ShortFormat);
    }
    m_indicator = indicatorMap(indicator, time);
    return *m_indicator;
}

bool ShellStatus::loading() const { return m_store.loading(); }

bool ShellStatus::recordMissing() const { return !available(m_store.library(), m_navigation.route()); }

QString ShellStatus::rootPath() const { return m_store.rootPath(); }

int ShellStatus::sharedUpdateCount() const { return m_store.sharedUpdateCount(); }

bool ShellStatus::projectScoped() const { return m_navigation.route().isRecord(); }

bool ShellStatus::projectEditable() const
{
    const auto project = m_navigation.route().projectID();
    return !project || m_store.canEditProject(*project);
}

} // namespace halvo::shell
