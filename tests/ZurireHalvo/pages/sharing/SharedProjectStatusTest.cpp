#include "SharedProjectStatusModel.h"
#include "SharingSpace.h"

#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::pages;
using namespace halvo::test;

namespace {

struct Card {
    explicit Card(bool withClient = false) : space(nullptr, withClient)
    {
        project = space.store->addProject("Harbour", "Lin");
        space.attach(model);
        model.setProjectID(QString::fromStdString(project.text()));
    }
    ~Card() { model.setStore(nullptr); }

    SharedProjectAccess share(const char *role, bool active)
    {
        access = SharedProjectAccess{Uuid::random(), project, Uuid::random(), role, active, 1};
        space.store->sharing().updateAccess({access});
        return access;
    }
    // An overview of `count` members ("m1@example.com", ...), the first one editor, then viewers.
    void members(int count, std::optional<std::int64_t> update = std::nullopt)
    {
        SharedProjectOverview o{project, access.sharedID, {}, {}, {}};
        for (int i = 0; i < count; ++i)
            o.members.push_back({Uuid::random(), "m" + std::to_string(i + 1) + "@example.com", i ? "viewer" : "editor", true});
        if (update)
            o.update = SharedProjectUpdate{project, *update, Uuid::random(), "ana@example.com"};
        space.store->sharing().updateOverview({o});
        overview = o;
    }

    SharingSpace space;
    Uuid project;
    SharedProjectAccess access;
    SharedProjectOverview overview;
    SharedProjectStatusModel model;
};

QStringList names(const SharedProjectStatusModel &m)
{
    QStringList out;
    for (const QVariant &row : m.members())
        out << row.toMap().value(QStringLiteral("name")).toString();
    return out;
}

} // namespace

TEST(SharedProjectStatus, ShownOnlyThroughAnActiveShare)
{
    struct Row {
        const char *role; // nullptr: no entry
        bool active, shown;
        const char *english, *chinese;
    };
    const Row rows[] = {
        {nullptr, false, false, "", ""},
        {"owner", false, false, "Owner", "所有者"},
        {"owner", true, true, "Owner", "所有者"},
        {"editor", true, true, "Editor", "可编辑"},
        {"viewer", true, true, "Viewer", "只读"},
    };
    for (const Row &row : rows) {
        Card card;
        if (row.role)
            card.share(row.role, row.active);
        EXPECT_EQ(card.model.visible(), row.shown) << (row.role ? row.role : "none");
        for (const bool english : {true, false}) {
            card.space.store->preferences().setLanguage(english ? "en" : "zh");
            EXPECT_EQ(card.model.role().toStdString(), english ? row.english : row.chinese);
        }
    }
}

// At most five members by name; the line under them counts the rest, in both languages.
TEST(SharedProjectStatus, FiveMembersByNameThenACount)
{
    struct Row {
        int members, rows;
        const char *english, *chinese;
    };
    const Row rows[] = {
        {1, 1, "", ""},
        {5, 5, "", ""},
        {6, 5, "1 more. Open Sharing & members to see everyone.", "另有 1 位，点“共享与成员”查看全部。"},
        {8, 5, "3 more. Open Sharing & members to see everyone.", "另有 3 位，点“共享与成员”查看全部。"},
    };
    for (const Row &row : rows) {
        Card card;
        card.share("viewer", true);
        EXPECT_FALSE(card.model.membersLoaded());
        card.members(row.members);
        EXPECT_TRUE(card.model.membersLoaded());
        EXPECT_EQ(card.model.members().size(), row.rows) << row.members;
        EXPECT_EQ(names(card.model).value(0), QStringLiteral("m1@example.com"));
        EXPECT_EQ(card.model.moreMembers().toStdString(), row.english) << row.members;
        card.space.store->preferences().setLanguage("zh");
        EXPECT_EQ(card.model.moreMembers().toStdString(), row.chinese) << row.members;
    }
}

TEST(SharedProjectStatus, TheSignedInAccountIsMarked)
{
    Card card;
    card.share("viewer", true);
    card.members(3);
    const QString member = QString::fromStdString(card.overview.members[1].userID.text()).toLower();
    card.space.store->syncStatus().setAccount(member.toStdString());
    EXPECT_EQ(names(card.model),
              (QStringList{QStringLiteral("m1@example.com"), QStringLiteral("m2@example.com · You"), QStringLiteral("m3@example.com")}));
    card.space.store->preferences().setLanguage("zh");
    EXPECT_EQ(names(card.model).value(1), QStringLiteral("m2@example.com · 你"));
    EXPECT_EQ(card.model.members()[0].toMap().value(QStringLiteral("roleName")).toString(), QStringLiteral("可编辑"));
}

// The update lines, the member-status date and the offline detail appear only when there is
// something to say.
TEST(SharedProjectStatus, UpdateDateAndOfflineLines)
{
    Card card;
    card.share("viewer", true);
    EXPECT_TRUE(card.model.update().isEmpty());
    EXPECT_TRUE(card.model.statusDate().isEmpty());
    card.members(2, 4);
    EXPECT_EQ(card.model.update(), QStringLiteral("ana@example.com updated this project"));
    EXPECT_TRUE(card.model.statusDate().startsWith(QStringLiteral("Member status: "))) << card.model.statusDate().toStdString();
    card.space.store->sharing().acknowledgeUpdates({*card.overview.update});
    EXPECT_TRUE(card.model.update().isEmpty()) << "accepted";

    struct Row {
        const char *state;
        bool shown;
    };
    const Row rows[] = {{"offline", true}, {"synced", false}, {"pending", false}, {"updates", false}};
    card.space.store->syncStatus().setDetail("Network unreachable");
    for (const Row &row : rows) {
        card.space.store->syncStatus().setState(row.state);
        EXPECT_EQ(card.model.offlineDetail(), row.shown ? QStringLiteral("Network unreachable") : QString()) << row.state;
    }
    EXPECT_FALSE(card.model.available()) << "no client";
}
