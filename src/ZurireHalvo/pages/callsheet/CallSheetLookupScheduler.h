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

namespace halvo {

class HalvoStore;

// The sheet's one edit path: the change through the store's edit entry point, with stale lookup
// values cleared in the same change when the lookup context moved.
void editCallSheet(HalvoStore &store, const Uuid &projectID, const Uuid &sheetID,
                   const std::function<void(CallSheet &)> &change);
// The live sheet in the store's library, none when it or its project is gone.
const CallSheet *liveCallSheet(const HalvoStore &store, const Uuid &projectID, const Uuid &sheetID);

namespace LookupMessages {
std::string progress(bool english);
std::string completion(bool english);
std::string noHospital(bool english);
std::string failurePrefix(bool english); // ends with a space
} // namespace LookupMessages

class CallSheetLookupScheduler final : public QObject {
    Q_OBJECT
public:
    using Edit = std::function<void(const std::function<void(CallSheet &)> &)>;
    static constexpr std::chrono::milliseconds defaultPause{1400};

    CallSheetLookupScheduler(HalvoStore &store, const Uuid &projectID, const Uuid &sheetID, LocationLookup &lookup,
                             QObject *parent = nullptr);
    ~CallSheetLookupScheduler() override;

    // The workspace's edit path; editCallSheet on the store until one is given.
    void setEdit(Edit edit) { m_edit = std::move(edit); }
    void setEditable(bool editable) { m_editable = editable; }
    bool editable() const { return m_editable; }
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
    void finished(const Uuid &siteID, const Uuid &token, const std::string &weatherContext,
                  const std::string &address, LookupOutcome outcome);
    void apply(const Uuid &siteID, const std::string &weatherContext, const std::string &address,
               const CallSheetLookupResult &result);
    bool stillApplies(const Uuid &siteID, const std::string &weatherContext) const;
    bool current(const Uuid &siteID, const Uuid &token) const;
    void endTask(const Uuid &siteID, const Uuid &token);
    void setMessage(const Uuid &siteID, std::optional<std::string> text);
    void edit(const std::function<void(CallSheet &)> &change);
    const CallSheet *sheet() const;
    std::string context() const;
    bool english() const;

    HalvoStore &m_store;
    Uuid m_projectID;
    Uuid m_sheetID;
    LocationLookup &m_lookup;
    Edit m_edit;
    bool m_editable = true;
    bool m_shown = false;
    std::function<QDateTime()> m_now = &QDateTime::currentDateTime;
    QTimer m_pause;
    std::optional<std::string> m_context;

    std::set<Uuid> m_busy;
    std::map<Uuid, std::string> m_messages;
    std::set<std::string> m_attempted;
    std::map<Uuid, Task> m_tasks; // the generation token and the running call of each site
};

} // namespace halvo
