#pragma once

// A development backend started per test and a store side over a real SQLite data folder.

#include "cloud/HalvoCloudSync.h"
#include "model/HalvoError.h"
#include "model/Records.h"
#include "sync/SyncStoreError.h"
#include "sync/SyncDatabase.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace halvo::test {

// node dev-backend.mjs: a fresh cluster and HTTPS server; stopped (stdin closed, then killed
// after a bound) when this object goes.
class DevBackend {
public:
    explicit DevBackend(const QJsonObject &overrides = {});
    ~DevBackend();
    bool ok() const { return m_ok; }
    QString url() const { return m_url; }
    QString key() const { return m_key; }
    QString caPath() const { return m_ca; } // the test CA's certificate file
    QSslConfiguration ssl() const;
    HalvoCloudConfiguration configuration() const;
    QByteArray configurationJson() const;
    QJsonObject command(const QJsonObject &command);
    void setFaults(const QJsonObject &faults);
    int count(const char *table);
    // Access and refresh tokens of the account that the server would still take.
    int liveTokens(const QString &account);

private:
    QProcess m_process;
    bool m_ok = false;
    QString m_url, m_key, m_ca;
};

// The transport of one test: a network trusting `ssl`, the trace of every request sent through it
// and one HalvoCloudHTTP on the configuration.
struct Link {
    Link(const HalvoCloudConfiguration &configuration, const QSslConfiguration &ssl);
    explicit Link(const DevBackend &backend) : Link(backend.configuration(), backend.ssl()) {}
    Link(const Link &) = delete;
    Link &operator=(const Link &) = delete;

    CloudNetwork network;
    std::vector<CloudTrace> trace;
    std::function<void(const CloudTrace &)> onTrace; // called after each request is traced
    HalvoCloudHTTP http;
};

// Writes the client configuration file into a data folder.
void writeConfiguration(const QString &folder, const QByteArray &json);

// A client environment for one data folder: the vault, the sync switch in `settingsName` inside
// the folder, the TLS configuration and, when given, a sink for the request trace.
CloudEnvironment folderEnvironment(const QString &folder, std::shared_ptr<SessionVault> vault,
                                   const QSslConfiguration &ssl,
                                   std::function<void(const CloudTrace &)> trace = {},
                                   const QString &settingsName = QStringLiteral("settings.ini"));

// Runs the event loop until `done` holds or `ms` have passed.
void waitUntil(const std::function<bool()> &done, int ms = 60000);

// The store side of one data folder, holding its library in memory.
class TestStore final : public CloudStoreSide {
public:
    explicit TestStore(const QString &root);
    QString root() const override { return m_root; }
    SyncDatabase *database() override { return m_db.get(); }
    bool loadFailed() const override { return false; }
    bool flush() override;
    std::string saveFailure() const override { return flushFailure; }
    std::string language() const override { return "en"; }
    std::set<Uuid> projectIDs() const override;
    QString syncState() const override { return state; }
    void setSyncState(const QString &word) override { state = word; states.push_back(word); }
    void setSyncDetail(const QString &text) override { detail = text; }
    void setSyncAccount(const QString &a) override { account = a; }
    void setSyncing(bool s) override { syncing = s; }
    std::vector<SharedProjectAccess> sharedProjects() const override { return access; }
    std::set<Uuid> sharedProjectHints() const override { return hints; }
    std::vector<SharedProjectOverview> sharedOverview() const override { return overview; }
    std::map<Uuid, std::int64_t> sharedSeen() const override { return seen; }
    std::vector<SharedProjectUpdate> sharedUpdates() const override;
    std::vector<SyncConflict> syncConflicts() const override { return conflicts; }
    void updateSharedAccess(const std::vector<SharedProjectAccess> &list) override;
    void updateSharedOverview(const std::vector<SharedProjectOverview> &list) override;
    void rememberSharedUpdates(const std::vector<SharedProjectUpdate> &updates) override;
    void acknowledgeSharedUpdates(const std::vector<SharedProjectUpdate> &updates) override;
    void receiveCloud(const std::vector<SyncOperation> &operations, std::int64_t cursor,
                      const std::string &account) override;
    void openAccountSpace(const HalvoCloudSession &session) override { openedSpaces.push_back(session); }

    // Applies the change to the library and commits it.
    void edit(const std::function<void(Library &)> &change);
    // Writes an image into Media and returns its key.
    std::string addImage(const QByteArray &bytes);

    Library library, saved;
    QString state = QStringLiteral("local"), detail, account;
    std::vector<QString> states;
    bool syncing = false;
    bool failFlush = false;
    std::string flushFailure = "disk full / 磁盘已满";
    std::vector<SharedProjectAccess> access;
    std::set<Uuid> hints;
    std::vector<SharedProjectOverview> overview;
    std::map<Uuid, std::int64_t> seen;
    std::vector<SyncConflict> conflicts;
    std::vector<HalvoCloudSession> openedSpaces;
    int receiveCalls = 0;
    std::int64_t lastCursor = -1;
    std::size_t lastReceived = 0;

private:
    QString m_root;
    std::unique_ptr<SyncDatabase> m_db;
};

// One library space with its client, a shared vault and a request trace.
struct Space {
    Space(DevBackend &backend, std::shared_ptr<MemorySessionVault> vault = {});
    ~Space();
    void makeClient(int maxBatches = 500);
    // Points the folder's configuration and the client's TLS trust elsewhere (a proxy) and
    // makes a new client.
    void route(const QByteArray &configurationJson, const QSslConfiguration &ssl);
    // Signs up (or in) through the client and switches sync on.
    void signIn(const QString &email, const QString &password, bool signup);
    void enable() { sync->enable(); }
    void run(bool userInitiated = true, std::optional<Uuid> project = std::nullopt)
    {
        sync->syncNow(project, userInitiated);
    }
    std::vector<CloudTrace> requests(const QString &path) const;

    QTemporaryDir dir;
    std::shared_ptr<MemorySessionVault> vault;
    DevBackend &backend;
    std::unique_ptr<TestStore> store;
    std::unique_ptr<HalvoCloudSync> sync;
    std::vector<CloudTrace> trace;
    std::function<void(const CloudTrace &)> onTrace; // called after each request is traced
    QSslConfiguration ssl;
};

QString uniqueEmail(const char *tag);
inline std::string lowerText(std::string s)
{
    for (char &c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
inline const QString password = QStringLiteral("correct horse battery");

// A project with `acts` acts of `shots` shots each.
Project sampleProject(const std::string &title, int acts, int shots);

// The project of the library with this id, or none.
const Project *projectOf(const Library &library, const Uuid &id);

} // namespace halvo::test
