#include "CloudTestSupport.h"

#include "model/Codec.h"
#include "sync/SharedProjects.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSslCertificate>

#include <atomic>

namespace halvo::test {

DevBackend::DevBackend(const QJsonObject &overrides)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setWorkingDirectory(QDir::tempPath());
    m_process.start(QStringLiteral("node"),
                    {QStringLiteral(HALVO_DEV_BACKEND_SCRIPT),
                     QString::fromUtf8(QJsonDocument(overrides).toJson(QJsonDocument::Compact))});
    if (!m_process.waitForStarted(30000))
        return;
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(120000))
            return;
    }
    const QJsonObject hello = QJsonDocument::fromJson(m_process.readLine()).object();
    m_url = hello.value(QStringLiteral("url")).toString();
    m_key = hello.value(QStringLiteral("key")).toString();
    m_ca = hello.value(QStringLiteral("ca")).toString();
    m_ok = !m_url.isEmpty() && !m_key.isEmpty() && !m_ca.isEmpty();
}

DevBackend::~DevBackend()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(30000)) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QSslConfiguration DevBackend::ssl() const
{
    QSslConfiguration c = QSslConfiguration::defaultConfiguration();
    c.addCaCertificates(QSslCertificate::fromPath(m_ca));
    return c;
}

QByteArray DevBackend::configurationJson() const
{
    return QJsonDocument(QJsonObject{{QStringLiteral("protocolVersion"), 1},
                                     {QStringLiteral("publishableKey"), m_key},
                                     {QStringLiteral("serviceURL"), m_url}})
        .toJson(QJsonDocument::Compact);
}

HalvoCloudConfiguration DevBackend::configuration() const
{
    return HalvoCloudConfiguration::parse(configurationJson());
}

QJsonObject DevBackend::command(const QJsonObject &command)
{
    m_process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(60000))
            return {};
    }
    return QJsonDocument::fromJson(m_process.readLine()).object();
}

void DevBackend::setFaults(const QJsonObject &faults)
{
    command({{QStringLiteral("cmd"), QStringLiteral("faults")},
             {QStringLiteral("faults"), faults.isEmpty() ? QJsonValue() : QJsonValue(faults)}});
}

int DevBackend::count(const char *table)
{
    return command({{QStringLiteral("cmd"), QStringLiteral("count")},
                    {QStringLiteral("table"), QString::fromLatin1(table)}})
        .value(QStringLiteral("count"))
        .toInt(-1);
}

int DevBackend::liveTokens(const QString &account)
{
    return command({{QStringLiteral("cmd"), QStringLiteral("liveTokens")}, {QStringLiteral("account"), account}})
        .value(QStringLiteral("count"))
        .toInt(-1);
}

Link::Link(const HalvoCloudConfiguration &configuration, const QSslConfiguration &ssl)
    : http(configuration, network)
{
    network.ssl = ssl;
    network.trace = [this](const CloudTrace &t) {
        trace.push_back(t);
        if (onTrace)
            onTrace(t);
    };
}

void writeConfiguration(const QString &folder, const QByteArray &json)
{
    QSaveFile file(QDir(folder).filePath(QString::fromLatin1(HalvoCloudConfiguration::folderFileName)));
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        qFatal("cannot write the cloud configuration: %s", qPrintable(file.errorString()));
}

CloudEnvironment folderEnvironment(const QString &folder, std::shared_ptr<SessionVault> vault,
                                   const QSslConfiguration &ssl,
                                   std::function<void(const CloudTrace &)> trace,
                                   const QString &settingsName)
{
    CloudEnvironment env;
    env.vault = std::move(vault);
    env.settingsFile = QDir(folder).filePath(settingsName);
    env.ssl = ssl;
    env.trace = std::move(trace);
    return env;
}

void waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TestStore::TestStore(const QString &root) : m_root(root), m_db(std::make_unique<SyncDatabase>(root))
{
    library = saved = m_db->read();
}

bool TestStore::flush()
{
    if (failFlush)
        return false;
    if (library == saved)
        return true;
    m_db->commitLocal(saved, library);
    saved = library;
    return true;
}

std::set<Uuid> TestStore::projectIDs() const
{
    std::set<Uuid> ids;
    for (const auto &p : library.projects)
        ids.insert(p.id);
    return ids;
}

std::vector<SharedProjectUpdate> TestStore::sharedUpdates() const
{
    std::vector<SharedProjectUpdate> all;
    for (const auto &o : overview)
        if (o.update)
            all.push_back(*o.update);
    const auto effective = SharedProjectReview::effectiveSeen(seen, overview);
    std::vector<SharedProjectUpdate> out;
    for (const auto &u : SharedProjectReview::latest(all)) {
        const auto s = effective.find(u.projectID);
        if (u.sequence <= (s == effective.end() ? 0 : s->second))
            continue;
        for (const auto &a : access) {
            if (a.projectID == u.projectID) {
                if (a.active)
                    out.push_back(u);
                break;
            }
        }
    }
    return out;
}

void TestStore::updateSharedAccess(const std::vector<SharedProjectAccess> &list)
{
    SharedProjectAuthorization::validate(list);
    for (const auto &a : list)
        hints.insert(a.projectID);
    access = list;
}

void TestStore::updateSharedOverview(const std::vector<SharedProjectOverview> &list)
{
    SharedProjectReview::validate(list);
    overview = list;
}

void TestStore::rememberSharedUpdates(const std::vector<SharedProjectUpdate> &updates)
{
    auto next = overview;
    for (const auto &u : SharedProjectReview::latest(updates))
        for (auto &o : next)
            if (o.projectID == u.projectID && (!o.update || o.update->sequence < u.sequence))
                o.update = u;
    updateSharedOverview(next);
}

void TestStore::acknowledgeSharedUpdates(const std::vector<SharedProjectUpdate> &updates)
{
    for (const auto &u : updates)
        seen[u.projectID] = std::max(seen[u.projectID], u.sequence);
}

void TestStore::receiveCloud(const std::vector<SyncOperation> &operations, std::int64_t cursor,
                             const std::string &account)
{
    if (!flush())
        throw SyncStoreError::concurrentEdit();
    const SyncProjection projection = m_db->accept(account, operations, cursor, saved);
    library = saved = projection.library;
    conflicts = projection.conflicts;
    ++receiveCalls;
    lastCursor = cursor;
    lastReceived = operations.size();
}

void TestStore::edit(const std::function<void(Library &)> &change)
{
    change(library);
    flush();
}

std::string TestStore::addImage(const QByteArray &bytes)
{
    const std::string key = Codec::hash(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    QDir(m_root).mkpath(QStringLiteral("Media"));
    QSaveFile file(QDir(m_root).filePath(QStringLiteral("Media/") + QString::fromStdString(key)));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.commit();
    return key;
}

Space::Space(DevBackend &b, std::shared_ptr<MemorySessionVault> v)
    : vault(v ? std::move(v) : std::make_shared<MemorySessionVault>()), backend(b), ssl(b.ssl())
{
    writeConfiguration(dir.path(), backend.configurationJson());
    store = std::make_unique<TestStore>(dir.path());
    makeClient();
}

Space::~Space()
{
    if (sync)
        sync->detachStore();
    sync.reset();
}

void Space::makeClient(int maxBatches)
{
    if (sync)
        sync->detachStore();
    CloudEnvironment env = folderEnvironment(dir.path(), vault, ssl, [this](const CloudTrace &t) {
        trace.push_back(t);
        if (onTrace)
            onTrace(t);
    });
    env.maxBatches = maxBatches;
    sync = std::make_unique<HalvoCloudSync>(store.get(), env);
}

void Space::route(const QByteArray &configurationJson, const QSslConfiguration &trust)
{
    writeConfiguration(dir.path(), configurationJson);
    ssl = trust;
    makeClient();
}

void Space::signIn(const QString &email, const QString &pw, bool signup)
{
    sync->login(email, pw, signup);
    sync->enable();
}

std::vector<CloudTrace> Space::requests(const QString &path) const
{
    std::vector<CloudTrace> out;
    for (const auto &t : trace)
        if (t.path.endsWith(path))
            out.push_back(t);
    return out;
}

QString uniqueEmail(const char *tag)
{
    static std::atomic<int> counter{0};
    return QStringLiteral("%1%2-%3@example.com")
        .arg(QString::fromLatin1(tag))
        .arg(++counter)
        .arg(QString::fromStdString(Uuid::random().text().substr(0, 6)).toLower());
}

const Project *projectOf(const Library &library, const Uuid &id)
{
    for (const auto &p : library.projects)
        if (p.id == id)
            return &p;
    return nullptr;
}

Project sampleProject(const std::string &title, int acts, int shots)
{
    Project p = Project::make(title);
    for (int a = 0; a < acts; ++a) {
        Act act = Act::make("Act " + std::to_string(a + 1));
        for (int s = 0; s < shots; ++s)
            act.shots.push_back(Shot::make(std::to_string(s + 1), "Shot " + std::to_string(s + 1), {}));
        p.acts.push_back(std::move(act));
    }
    return p;
}

} // namespace halvo::test
