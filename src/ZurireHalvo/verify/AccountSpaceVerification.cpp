#include "AccountSpaceVerification.h"

#include "RunSupport.h"
#include "Verification.h"

#include "cloud/AccountSync.h"
#include "store/HalvoStore.h"
#include "sync/DiskStore.h"
#include "sync/SyncDatabase.h"

#include <QDir>

#include <cstdio>
#include <stdexcept>

namespace halvo::verify {

namespace {

CloudLoginSession syntheticSession(const std::string &account)
{
    CloudLoginSession session;
    session.accessToken = "synthetic-access-token-value";
    session.refreshToken = "offline-refresh-key";
    session.userID = account;
    session.email = "synthetic-" + account + "@example.invalid";
    return session;
}

std::string libraryBytes(const QString &folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(SyncDatabase::libraryFileName));
    const std::optional<std::string> bytes = DiskStore::readBytes(path);
    if (!bytes)
        throw std::runtime_error("Could not read " + path.toStdString() + ": the file does not exist");
    return *bytes;
}

SyncDatabase &databaseOf(const HalvoStore &store)
{
    SyncDatabase *database = store.database();
    check(database != nullptr, "Account space has no local store");
    return *database;
}

bool sameFolder(const QString &a, const QString &b)
{
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

} // namespace

void AccountSpaceVerification::run(const QString &root, const BeforeStep &beforeStep)
{
    const auto step = [&](int number, HalvoStore &store) {
        if (beforeStep)
            beforeStep(number, store);
    };
    HalvoStore store(root);
    AccountSync account(store);
    const std::string first = Uuid::random().text();
    const std::string other = Uuid::random().text();
    const Uuid original = store.addProject("Original account synthetic", "");
    step(1, store);
    check(store.flush(), "Original account save");
    databaseOf(store).enable(first, {original});
    const std::string reference = libraryBytes(root);

    store.cloudLink().openAccountSpace(syntheticSession(other));
    step(4, store);
    check(!sameFolder(store.root(), root) && store.library().projects.empty(),
          "New account mixed the original library");
    databaseOf(store).enable(other, {});
    store.addProject("Other account synthetic", "");
    step(5, store);
    check(store.flush(), "Other account save");
    step(6, store);
    check(libraryBytes(root) == reference, "Account switch changed original JSON");
    account.signOut();

    store.cloudLink().openAccountSpace(syntheticSession(first));
    step(8, store);
    check(sameFolder(store.root(), root), "Return to original account lost its project");
    std::vector<Uuid> projects;
    for (const Project &project : store.library().projects)
        projects.push_back(project.id);
    check(projects == std::vector<Uuid>{original}, "Return to original account lost its project");
    step(9, store);
    check(libraryBytes(store.root()) == reference, "Return changed original JSON");
    account.signOut();
    std::printf("PASS: separate account spaces, no automatic copy/rebind, original JSON preserved and original "
                "account return\n");
    std::fflush(stdout);
}

void Smoke::verifyAccountSpaces(const QString &root) { AccountSpaceVerification::run(root); }

} // namespace halvo::verify
