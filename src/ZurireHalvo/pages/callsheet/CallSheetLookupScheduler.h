#pragma once

// Looks up every location of one call sheet by itself, 1.4 s after the workspace appears and
// after each change of the shoot day, the time zone or an address, and one location at a time
// on request. Results fill only fields that are empty or still hold their automatic value.
// Main thread only; lives as long as the workspace's view state.

#ifndef Q_MOC_RUN
#include "model/Records.h"
#include "platform/LocationLookup.h"
#endif

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace halvo::pages::callsheet {

class CallSheetWorkspace;

namespace LookupMessages {
std::string progress(bool english);
std::string completion(bool english);
std::string noHospital(bool english);
std::string failurePrefix(bool english); // ends with a space
} // namespace LookupMessages

class CallSheetLookupScheduler final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultPause{1400};

    // Reads and edits the sheet through the workspace, which must outlive it.
    CallSheetLookupScheduler(CallSheetWorkspace &workspace, LocationLookup &lookup, QObject *parent = nullptr);
    ~CallSheetLookupScheduler() override;

    void setPause(std::chrono::milliseconds pause) { m_pause.setInterval(pause); }
    // The moment a result is applied, stamped into the source texts.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

    // The workspace came on screen / went away.
    void appear();
    void disappear();
    // Starts the lookup of one location; nothing when not editable, already running, or the
    // location or its address is gone.
    void startLookup(const Uuid &siteID);

    bool busy(const Uuid &siteID) const { return m_busy.count(siteID) > 0; }
    std::optional<std::string> message(const Uuid &siteID) const;

Q_SIGNALS:
    // busy or a message changed.
    void lookupStateChanged();

private:
    struct Task {
        Uuid token;
        std::unique_ptr<LookupCall> call;
    };
    void contextMaybeChanged();
    void restartPass();
    void cancelAll();
    void runPass();
    void finished(const Uuid &siteID, const Uuid &token, const std::string &weatherContext, const std::string &address,
                  LookupOutcome outcome);
    void apply(const Uuid &siteID, const std::string &weatherContext, const std::string &address,
               const CallSheetLookupResult &result);
    bool stillApplies(const Uuid &siteID, const std::string &weatherContext) const;
    bool current(const Uuid &siteID, const Uuid &token) const;
    void endTask(const Uuid &siteID, const Uuid &token);
    void setMessage(const Uuid &siteID, std::optional<std::string> text);
    std::string context() const;
    bool english() const;

    CallSheetWorkspace &m_workspace;
    LocationLookup &m_lookup;
    bool m_shown = false;
    std::function<QDateTime()> m_now = &QDateTime::currentDateTime;
    QTimer m_pause;
    std::optional<std::string> m_context;

    std::set<Uuid> m_busy;
    std::map<Uuid, std::string> m_messages;
    std::set<std::string> m_attempted;
    std::map<Uuid, Task> m_tasks; // the generation token and the running call of each site
};

} // namespace halvo::pages::callsheet
