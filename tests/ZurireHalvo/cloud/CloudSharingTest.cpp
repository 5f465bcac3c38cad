#include "CloudBackendTest.h"

#include "model/Json.h"

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;

using CloudSharing = BackendTest;

TEST_F(CloudSharing, AMemberAddedByBareUsernameEditsButCannotPublish)
{
    Space owner(backend);
    const Project project = sampleProject("Lighthouse", 1, 2);
    Uuid shared;
    ASSERT_NO_FATAL_FAILURE(publishAsOwner(owner, project, "owner", shared));

    const QString name = QStringLiteral("gaffer_") + QString::fromStdString(Uuid::random().text().substr(0, 6)).toLower();
    const QJsonObject user = backend.command({{QStringLiteral("cmd"), QStringLiteral("createUser")},
                                              {QStringLiteral("name"), name},
                                              {QStringLiteral("password"), password}});
    ASSERT_TRUE(user.value(QStringLiteral("ok")).toBool());
    Space editor(backend);
    editor.signIn(name, password, false);
    ASSERT_TRUE(editor.sync->session()) << editor.store->detail.toStdString();

    // An unknown username gets the server's one answer and adds no one.
    try {
        owner.sync->setMember(shared, QStringLiteral("nobody_here"), QStringLiteral("editor"));
        ADD_FAILURE();
    } catch (const CloudFailure &f) {
        EXPECT_EQ(f.code, 400);
        EXPECT_EQ(f.message, "No account with this identity can be added.");
    }
    EXPECT_EQ(owner.sync->members(shared).size(), 1u);

    // The bare name, in capitals and padded, is sent trimmed and lower-cased without a domain.
    owner.trace.clear();
    owner.sync->setMember(shared, QStringLiteral(" \t") + name.toUpper() + QStringLiteral(" \n"),
                          QStringLiteral("editor"));
    const auto sent = owner.requests(QStringLiteral("/halvo_shared_set_member"));
    ASSERT_EQ(sent.size(), 1u);
    const JsonValue body = parseJson(sent[0].body.toStdString());
    EXPECT_EQ(body["identity"], name.toStdString());
    EXPECT_EQ(body["member_role"], "editor");
    const auto members = owner.sync->members(shared);
    ASSERT_EQ(members.size(), 2u);
    bool found = false;
    for (const auto &m : members) {
        if (lowerText(m.userID.text()) == user.value(QStringLiteral("id")).toString().toLower().toStdString()) {
            found = true;
            EXPECT_EQ(m.role, "editor");
            EXPECT_TRUE(m.active);
            EXPECT_EQ(QString::fromStdString(m.identity), user.value(QStringLiteral("email")).toString());
        }
    }
    EXPECT_TRUE(found);

    // The editor receives the project and its edits go up.
    editor.run(true);
    ASSERT_TRUE(projectOf(editor.store->library, project.id)) << editor.store->detail.toStdString();
    ASSERT_EQ(editor.store->access.size(), 1u);
    EXPECT_EQ(editor.store->access[0].role, "editor");
    const int before = backend.count("ops");
    editor.store->edit([&](Library &l) {
        for (auto &p : l.projects)
            if (p.id == project.id)
                p.notes = "editor note";
    });
    editor.run(true);
    EXPECT_GT(backend.count("ops"), before) << editor.store->detail.toStdString();

    // Publishing is the owner's: refused before any request, nothing changed.
    editor.trace.clear();
    const auto accessBefore = editor.store->access;
    const QString stateBefore = editor.store->state;
    try {
        editor.sync->publishProject(project.id);
        ADD_FAILURE();
    } catch (const SyncStoreError &e) {
        EXPECT_EQ(e.errorCase(), SyncStoreError::Case::invalidSession);
    }
    EXPECT_TRUE(editor.trace.empty());
    EXPECT_EQ(editor.store->access, accessBefore);
    EXPECT_EQ(editor.store->state, stateBefore);
    EXPECT_FALSE(editor.sync->running());
}

// Refusals of the client itself and a store that cannot save are told as what they are, never as
// a session to sign in again or another process's change.
TEST_F(CloudSharing, RefusalsAndSaveFailuresSayWhatWentWrong)
{
    Space owner(backend);
    const Project project = sampleProject("Harbour", 1, 1);
    Uuid shared;
    ASSERT_NO_FATAL_FAILURE(publishAsOwner(owner, project, "refusals", shared));

    const auto refusal = [](const std::function<void()> &call) -> std::string {
        try {
            call();
        } catch (const CloudSharingRefusal &e) {
            return e.what();
        } catch (const std::exception &e) {
            return std::string("other error: ") + e.what();
        }
        return "no error";
    };
    owner.trace.clear();
    for (const char *role : {"owner", "Editor", ""})
        EXPECT_EQ(refusal([&] { owner.sync->setMember(shared, QStringLiteral("someone"), QString::fromUtf8(role)); }),
                  CloudSharingRefusal::roleText) << role;
    EXPECT_TRUE(owner.trace.empty());

    // A space missing from the stored overview whose refresh is skipped (sync paused) or runs
    // while another run holds the client cannot be listed; one the refresh does not find is
    // not the account's.
    const Uuid unknown = Uuid::random();
    owner.sync->pause();
    EXPECT_EQ(refusal([&] { owner.sync->members(unknown); }), CloudSharingRefusal::membersText);
    EXPECT_TRUE(owner.trace.empty());
    EXPECT_EQ(owner.sync->members(shared).size(), 1u); // the stored list needs no refresh
    owner.enable();
    owner.sync->suspend();
    bool inRun = false;
    std::string during;
    owner.onTrace = [&](const CloudTrace &) {
        if (inRun || !owner.sync->running())
            return;
        inRun = true;
        during = refusal([&] { owner.sync->members(unknown); });
    };
    owner.run();
    owner.onTrace = {};
    EXPECT_EQ(during, CloudSharingRefusal::membersText);
    try {
        owner.sync->members(unknown);
        ADD_FAILURE();
    } catch (const SyncStoreError &e) {
        EXPECT_EQ(e.errorCase(), SyncStoreError::Case::invalidSession);
    }

    // A store that cannot save: the run (before it starts or when a pull is handed over), the
    // refresh and a sharing change show the store's text.
    owner.onTrace = [&](const CloudTrace &t) {
        if (t.path.endsWith(QStringLiteral("/halvo_sync_pull_review")))
            owner.store->failFlush = true;
    };
    owner.run();
    owner.onTrace = {};
    EXPECT_EQ(owner.store->state, QStringLiteral("offline"));
    EXPECT_EQ(owner.store->detail.toStdString(), owner.store->flushFailure);
    owner.store->failFlush = true;
    owner.run();
    EXPECT_EQ(owner.store->state, QStringLiteral("offline"));
    EXPECT_EQ(owner.store->detail.toStdString(), owner.store->flushFailure);
    owner.store->detail.clear();
    owner.sync->refreshSharing();
    EXPECT_EQ(owner.store->detail.toStdString(), owner.store->flushFailure);
    owner.trace.clear();
    try {
        owner.sync->setMember(shared, QStringLiteral("someone"), QStringLiteral("viewer"));
        ADD_FAILURE();
    } catch (const CloudSaveFailure &e) {
        EXPECT_EQ(e.what(), owner.store->flushFailure);
    }
    EXPECT_TRUE(owner.trace.empty());
    EXPECT_FALSE(owner.sync->running());
    EXPECT_FALSE(owner.store->syncing);
}
