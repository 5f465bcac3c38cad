// The end-to-end sync run: three stores of this program and one second client of another kind,
// all devices of the account whose session the demo folder keeps, against the configured backend.

#include "RunSupport.h"
#include "SecondClient.h"
#include "Verification.h"

#include "cloud/CloudConfiguration.h"
#include "cloud/CloudHttp.h"
#include "cloud/CloudSession.h"
#include "cloud/HalvoCloudSync.h"
#include "cloud/StoreCloudBridge.h"
#include "model/Codec.h"
#include "model/Json.h"
#include "model/Records.h"
#include "platform/PrivateFolder.h"
#include "store/HalvoStore.h"
#include "sync/Backup.h"
#include "sync/SyncDatabase.h"
#include "sync/SyncStoreError.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSslCertificate>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace halvo::verify {

namespace {

const char *const sessionRootName = "halvo-personal-sync-demo";
const char *const imageBase64 =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mP8/x8AAwMCAO+aCy8AAAAASUVORK5CYII=";
const std::string initialNotes = "Initial\n\n原始段落";
const std::string noteA = "Mac offline\n\n现场笔记 A";
const std::string noteB = "Phone offline\n\n现场笔记 B";
const std::string resolution = "Resolved\n\n两种现场记录已核对";
const std::string secondClientDirector = "Node / Windows main-process verification";
constexpr double minimumValiditySeconds = 180;

void pass(const char *line)
{
    std::printf("PASS: %s\n", line);
    std::fflush(stdout);
}

void expect(bool condition)
{
    if (!condition)
        throw SyncStoreError::archiveMismatch();
}

// A round that ended in a state other than synced, conflict or pending.
class RoundFailure : public std::runtime_error {
public:
    RoundFailure(int index, const std::string &detail)
        : std::runtime_error("LiveSync error " + std::to_string(index) + ": " + detail)
    {
    }
};

// The trust of every request: the system's, plus the CA file SSL_CERT_FILE names, as OpenSSL
// clients read it.
QSslConfiguration trust()
{
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    const QString file = qEnvironmentVariable("SSL_CERT_FILE");
    if (!file.isEmpty())
        ssl.addCaCertificates(QSslCertificate::fromPath(file));
    return ssl;
}

struct Environment {
    QString sessionRoot;
    QString node;
    QString script;
};

Environment readEnvironment()
{
    const QByteArray root = qgetenv("ZURIRE_LIVE_SESSION_ROOT");
    if (!qEnvironmentVariableIsSet("ZURIRE_LIVE_SESSION_ROOT") || !qEnvironmentVariableIsSet("ZURIRE_VERIFY_NODE")
        || !qEnvironmentVariableIsSet("ZURIRE_VERIFY_NODE_SCRIPT"))
        throw SyncStoreError::invalidSession();
    const QString expected = privateRunFolder(QString::fromLatin1(sessionRootName));
    if (QString::fromLocal8Bit(root) != expected)
        throw SyncStoreError::invalidSession();
    return {expected, qEnvironmentVariable("ZURIRE_VERIFY_NODE"), qEnvironmentVariable("ZURIRE_VERIFY_NODE_SCRIPT")};
}

// One device of the run: a store on its own folder and its verification cloud client, which is
// not the store's own (a save schedules no round).
struct Device {
    std::unique_ptr<HalvoStore> store;
    std::unique_ptr<StoreCloudSide> side;
    std::unique_ptr<HalvoCloudSync> cloud;
};

struct Fixture {
    Project project;
    Uuid act, shot, take;
    QByteArray image;
    std::string imageKey;
};

Fixture makeFixture(const std::string &tag)
{
    Fixture f{Project::make("Live sync verification · synthetic · " + tag), {}, {}, {}, {}, {}};
    f.image = QByteArray::fromBase64(imageBase64);
    f.imageKey = Codec::hash(std::string_view(f.image.constData(), std::size_t(f.image.size())));
    Act act = Act::make("Act");
    Shot shot = Shot::make("01", "Synthetic shot", Parameters{});
    f.take = shot.newTake();
    for (HalvoTake &take : shot.takes)
        take.notes = initialNotes;
    shot.imageKey = f.imageKey;
    f.act = act.id;
    f.shot = shot.id;
    act.shots.push_back(std::move(shot));
    f.project.acts.push_back(std::move(act));
    return f;
}

const Project *projectIn(const HalvoStore &store, const Uuid &id)
{
    for (const Project &p : store.library().projects)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Changes the store's copy of the project directly in its library.
void editProject(HalvoStore &store, const Uuid &id, const std::function<void(Project &)> &change)
{
    Library library = store.library();
    for (Project &p : library.projects)
        if (p.id == id)
            change(p);
    store.setLibrary(std::move(library));
}

HalvoTake &firstTake(Project &project)
{
    expect(!project.acts.empty() && !project.acts.begin()->shots.empty()
           && !project.acts.begin()->shots.begin()->takes.empty());
    return *project.acts.begin()->shots.begin()->takes.begin();
}

class Run {
public:
    Run(const QString &folder, const HalvoCloudSession &session, const QSslConfiguration &ssl)
        : m_folder(folder), m_session(session), m_ssl(ssl)
    {
    }

    void openDevices()
    {
        const std::string account = QString::fromStdString(m_session.user.id).toLower().toStdString();
        for (const char *name : {"mac", "phone", "pad"}) {
            Device device;
            device.store = std::make_unique<HalvoStore>(m_folder + QLatin1Char('/') + QLatin1String(name));
            if (device.store->loader().failed() || !device.store->database())
                throw SyncStoreError::invalidSession();
            device.store->database()->enable(account, {});
            m_devices.push_back(std::move(device));
        }
        for (Device &device : m_devices) {
            CloudEnvironment environment;
            environment.vault = std::make_shared<MemorySessionVault>();
            environment.settingsFile = m_folder + QStringLiteral("/settings.ini");
            environment.ssl = m_ssl;
            device.side = std::make_unique<StoreCloudSide>(device.store.get());
            device.cloud = std::make_unique<HalvoCloudSync>(device.side.get(), environment, m_session);
        }
    }

    HalvoStore &store(int index) { return *m_devices[std::size_t(index)].store; }

    void sync(int index)
    {
        m_devices[std::size_t(index)].cloud->syncNow(std::nullopt, true);
        const std::string &state = store(index).syncStatus().state();
        if (state != "synced" && state != "conflict" && state != "pending")
            throw RoundFailure(index, store(index).syncStatus().detail());
    }

    void round(std::initializer_list<int> order)
    {
        for (int index : order)
            sync(index);
    }

    void flushAll()
    {
        for (int index : {0, 1, 2})
            if (!store(index).flush())
                throw SyncStoreError::concurrentEdit();
    }

    // The project deleted on store 0 and that deletion agreed by every store after one round.
    void deleteProject(const Uuid &id)
    {
        store(0).deletions().deleteProject(id);
        expect(!store(0).notices().error() && !projectIn(store(0), id));
        round({0, 1, 2});
        for (int index : {0, 1, 2})
            expect(!projectIn(store(index), id));
    }

    // After a failure: the project's deletion pushed from store 0 when it still holds it; errors
    // are ignored (the run's own error is the one reported).
    void deleteProjectQuietly(const Uuid &id) noexcept
    {
        try {
            if (m_devices.empty() || !projectIn(store(0), id))
                return;
            store(0).deletions().deleteProject(id);
            m_devices[0].cloud->syncNow(std::nullopt, true);
        } catch (...) {
        }
    }

private:
    QString m_folder;
    HalvoCloudSession m_session;
    QSslConfiguration m_ssl;
    std::vector<Device> m_devices;
};

// The second client's input: configuration, project, working folder and session, as one
// canonical JSON object.
QByteArray secondClientInput(const HalvoCloudConfiguration &config, const Uuid &project, const QString &root,
                             const HalvoCloudSession &session)
{
    JsonValue input = JsonValue::object();
    input["config"] = parseJson(config.encode().toStdString());
    input["projectID"] = project.text();
    input["root"] = root.toStdString();
    input["session"] = parseJson(session.encode().toStdString());
    return QByteArray::fromStdString(encodeJson(input));
}

void runSecondClient(const Environment &environment, const QByteArray &input)
{
    const QByteArray output = SecondClient{environment.node, environment.script}.run(input);
    const QString text = QString::fromUtf8(output);
    if (!text.contains(QStringLiteral("PASS: Node live")))
        throw SyncStoreError::archiveMismatch();
    std::printf("%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void checkRoundA(Run &run, const Fixture &fixture)
{
    for (int index : {0, 1, 2}) {
        HalvoStore &store = run.store(index);
        const Project *copy = projectIn(store, fixture.project.id);
        expect(copy && *copy == fixture.project);
        QFile file(QDir(store.root()).filePath(QStringLiteral("Media/") + QString::fromStdString(fixture.imageKey)));
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        expect(file.readAll() == fixture.image);
    }
}

bool holdsNotes(const SyncConflict &conflict)
{
    bool a = false, b = false;
    for (const SyncOperation &variant : conflict.variants) {
        if (!variant.value.is_string())
            continue;
        a = a || variant.value.get_ref<const std::string &>() == noteA;
        b = b || variant.value.get_ref<const std::string &>() == noteB;
    }
    return a && b;
}

void checkRoundB(Run &run, const Fixture &fixture)
{
    std::array<Project, 3> copies;
    for (int index : {0, 1, 2}) {
        const Project *copy = projectIn(run.store(index), fixture.project.id);
        expect(copy != nullptr);
        copies[std::size_t(index)] = *copy;
    }
    expect(copies[0] == copies[1] && copies[1] == copies[2]);
    const std::vector<Shot> shots = copies[0].shots();
    expect(!shots.empty() && shots.front().parameters["iso"] == "1600");
    const auto &conflicts = run.store(0).syncStatus().conflicts();
    expect(std::any_of(conflicts.begin(), conflicts.end(),
                       [](const SyncConflict &c) { return c.path == "/notes" && holdsNotes(c); }));
}

void resolveNotes(Run &run, const Fixture &fixture)
{
    HalvoStore &store = run.store(0);
    const auto notesConflict = [&]() -> const SyncConflict * {
        for (const SyncConflict &c : store.syncStatus().conflicts())
            if (c.recordID == fixture.take && c.path == "/notes")
                return &c;
        return nullptr;
    };
    const SyncConflict *found = notesConflict();
    expect(found != nullptr && store.database() != nullptr);
    const SyncConflict conflict = *found;
    store.cloudLink().resolve(conflict, SyncValue(resolution), std::nullopt);
    expect(!store.notices().error() && notesConflict() == nullptr);
}

void checkBackups(Run &run)
{
    for (int index : {0, 1, 2}) {
        const SyncFullBackup backup = SyncFullBackup::decode(run.store(index).backups().makeBackupData(true));
        bool a = false, b = false;
        for (const SyncHistory &history : backup.histories)
            for (const SyncOperation &op : history.operations) {
                if (!op.value.is_string())
                    continue;
                a = a || op.value.get_ref<const std::string &>() == noteA;
                b = b || op.value.get_ref<const std::string &>() == noteB;
            }
        expect(a && b);
    }
}

void runChecked()
{
    // 1-3: configuration, environment, borrowed session.
    const HalvoCloudConfiguration config = HalvoCloudConfiguration::load();
    const Environment environment = readEnvironment();
    const QByteArray keyText = (environment.sessionRoot + config.serviceURL.toString()).toUtf8();
    const QString vaultKey = QString::fromStdString(
        Codec::hash(std::string_view(keyText.constData(), std::size_t(keyText.size()))));
    KeychainSessionVault vault;
    const std::optional<HalvoCloudSession> borrowed = vault.load(vaultKey);
    if (!borrowed || borrowed->expires_at.value_or(0) <= cloudNow() + minimumValiditySeconds)
        throw SyncStoreError::invalidSession();

    // Renewed once, here, and handed to every client: with rotated refresh tokens, clients that
    // renewed the one session each on their own would spend each other's token. The demo folder
    // keeps the renewed session, since its old refresh token is spent now.
    const QSslConfiguration ssl = trust();
    CloudNetwork network;
    network.ssl = ssl;
    const HalvoCloudSession session = HalvoCloudHTTP(config, network).refresh(*borrowed);
    vault.save(session, vaultKey);

    // 4: the run folder, removed on every way out from here on.
    const ScratchFolder folder{
        privateRunFolder(QStringLiteral("HalvoLive-") + QString::fromStdString(Uuid::random().text()))};

    // 5-7: stores and clients.
    Run run(folder.path, session, ssl);
    run.openDevices();

    // 8: the fixture, saved in store 0.
    const Fixture fixture = makeFixture(Uuid::random().text().substr(0, 8));
    try {
        HalvoStore &mac = run.store(0);
        const QDir media(QDir(mac.root()).filePath(QStringLiteral("Media")));
        if (!media.mkpath(QStringLiteral(".")))
            throw std::runtime_error("Cannot create " + media.path().toStdString());
        QSaveFile image(media.filePath(QString::fromStdString(fixture.imageKey)));
        if (!image.open(QIODevice::WriteOnly) || image.write(fixture.image) != fixture.image.size() || !image.commit())
            throw std::runtime_error(image.errorString().toStdString());
        Library library = mac.library();
        library.projects.push_back(fixture.project);
        mac.setLibrary(std::move(library));
        if (!mac.flush())
            throw SyncStoreError::concurrentEdit();

        // 9-11: upload and download.
        run.round({0, 1, 2});
        checkRoundA(run, fixture);
        pass("real Supabase native upload/download, private image checksum, three isolated Linux stores");

        // 12-16: offline edits, convergence, the notes conflict.
        editProject(run.store(0), fixture.project.id, [](Project &p) { firstTake(p).notes = noteA; });
        editProject(run.store(1), fixture.project.id, [](Project &p) { firstTake(p).notes = noteB; });
        editProject(run.store(2), fixture.project.id, [](Project &p) {
            expect(!p.acts.empty() && !p.acts.begin()->shots.empty());
            p.acts.begin()->shots.begin()->parameters.set("iso", "1600");
        });
        run.flushAll();
        run.round({0, 1, 2, 0, 1});
        checkRoundB(run, fixture);
        pass("offline field convergence and both concurrent note paragraphs retained");

        // 17-19: the second client's edit reaches every store.
        runSecondClient(environment,
                        secondClientInput(config, fixture.project.id, folder.path + QStringLiteral("/node"), session));
        run.round({0, 1, 2});
        for (int index : {0, 1, 2}) {
            const Project *copy = projectIn(run.store(index), fixture.project.id);
            expect(copy && copy->director == secondClientDirector);
        }

        // 20-23: resolution, history in the full backups.
        resolveNotes(run, fixture);
        run.round({0, 1, 2});
        checkBackups(run);
        pass("Node changes visible on Linux, explicit resolution, full backup retains original conflict history");

        // The synthetic project leaves the account again: its deletion, agreed by every store.
        run.deleteProject(fixture.project.id);
    } catch (...) {
        run.deleteProjectQuietly(fixture.project.id);
        throw;
    }
}

} // namespace

void LiveSyncVerification::run()
{
    try {
        runChecked();
    } catch (const SyncStoreError &error) {
        // The local store's errors print as their case names.
        throw std::runtime_error(error.caseName());
    }
}

} // namespace halvo::verify
