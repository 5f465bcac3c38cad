#include "sync/SharedProjects.h"

#include "model/HalvoError.h"

#include <gtest/gtest.h>

#include <random>

using namespace halvo;

namespace {

Uuid id(int n)
{
    return *Uuid::parse("00000000-0000-0000-0000-" + std::string(12 - std::to_string(n).size(), '0')
                        + std::to_string(n));
}

SharedProjectAccess entry(int project, std::string role, bool active, std::int64_t revision = 1)
{
    return {id(900), id(project), id(800), std::move(role), active, revision};
}

SharedProjectMember person(int user, std::string role = "editor", bool active = true)
{
    return {id(user), "user" + std::to_string(user) + "@example.org", std::move(role), active};
}

SharedProjectOverview overviewOf(int project)
{
    SharedProjectOverview o;
    o.projectID = id(project);
    o.sharedID = id(900 + project);
    o.members = {person(500), person(501, "viewer", false)};
    return o;
}

} // namespace

TEST(SharedProjectAuthorization, EditAndDeleteRules)
{
    const std::set<Uuid> hints = {id(3), id(4)};
    struct Row {
        const char *name;
        std::vector<SharedProjectAccess> access;
        int project;
        bool edit, remove;
    } rows[] = {
        {"owner", {entry(1, "owner", true)}, 1, true, true},
        {"editor", {entry(1, "editor", true)}, 1, true, false},
        {"viewer", {entry(1, "viewer", true)}, 1, false, false},
        {"inactive owner", {entry(1, "owner", false)}, 1, false, false},
        {"inactive editor", {entry(1, "editor", false)}, 1, false, false},
        {"unknown role", {entry(1, "Owner", true)}, 1, false, false},
        {"no entry, no hint", {entry(1, "viewer", true)}, 2, true, true},
        {"no entry, hinted", {entry(1, "owner", true)}, 3, false, false},
        {"entry overrides hint", {entry(4, "owner", true)}, 4, true, true},
        {"first entry decides (viewer first)",
         {entry(1, "viewer", true), entry(1, "owner", true)}, 1, false, false},
        {"first entry decides (owner first)",
         {entry(1, "owner", true), entry(1, "viewer", true)}, 1, true, true},
        {"first entry decides (inactive first)",
         {entry(1, "editor", false), entry(1, "editor", true)}, 1, false, false},
        {"empty list", {}, 9, true, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SharedProjectAuthorization::canEdit(id(row.project), row.access, hints), row.edit);
        EXPECT_EQ(SharedProjectAuthorization::canDelete(id(row.project), row.access, hints),
                  row.remove);
    }
    EXPECT_TRUE(entry(1, "editor", true).canEdit());
    EXPECT_FALSE(entry(1, "editor", false).canEdit());
    EXPECT_FALSE(entry(1, "viewer", true).canEdit());
}

TEST(SharedProjectAuthorization, Validate)
{
    struct Row {
        const char *name;
        std::vector<SharedProjectAccess> access;
        bool valid;
    } rows[] = {
        {"empty", {}, true},
        {"three roles", {entry(1, "owner", true), entry(2, "editor", false), entry(3, "viewer", true, 7)}, true},
        {"duplicate project", {entry(1, "owner", true), entry(1, "viewer", true)}, false},
        {"role Owner", {entry(1, "Owner", true)}, false},
        {"empty role", {entry(1, "", true)}, false},
        {"revision 0", {entry(1, "owner", true, 0)}, false},
        {"negative revision", {entry(1, "owner", true, -5)}, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.valid) {
            EXPECT_NO_THROW(SharedProjectAuthorization::validate(row.access));
        } else {
            try {
                SharedProjectAuthorization::validate(row.access);
                ADD_FAILURE() << "accepted";
            } catch (const HalvoError &e) {
                EXPECT_EQ(e.errorCase(), HalvoError::Case::invalidBackup);
            }
        }
    }
}

TEST(SharedProjectReview, Validate)
{
    auto tooManyActive = overviewOf(1);
    tooManyActive.members.clear();
    for (int i = 0; i < 10001; ++i)
        tooManyActive.members.push_back(person(100000 + i));
    auto manyInactive = tooManyActive;
    manyInactive.members.back().active = false; // 10,000 active, one inactive
    auto longIdentity = overviewOf(1);
    longIdentity.members[0].identity = std::string(320, 'a');
    auto cjkIdentity = overviewOf(1);
    cjkIdentity.members[0].identity.clear();
    for (int i = 0; i < 320; ++i)
        cjkIdentity.members[0].identity += "名"; // 320 characters, 960 bytes
    auto tooLongIdentity = longIdentity;
    tooLongIdentity.members[0].identity += "a";
    auto duplicateUser = overviewOf(1);
    duplicateUser.members[1].userID = duplicateUser.members[0].userID;
    auto badRole = overviewOf(1);
    badRole.members[0].role = "admin";
    auto goodUpdate = overviewOf(1);
    goodUpdate.update = SharedProjectUpdate{id(1), 1, id(500), "a@b"};
    goodUpdate.approvedSequence = 0;
    auto otherProjectUpdate = goodUpdate;
    otherProjectUpdate.update->projectID = id(2);
    auto zeroSequence = goodUpdate;
    zeroSequence.update->sequence = 0;
    auto negativeApproved = overviewOf(1);
    negativeApproved.approvedSequence = -1;
    std::vector<SharedProjectOverview> tenThousand;
    for (int i = 0; i < 10000; ++i)
        tenThousand.push_back(overviewOf(i));
    auto tenThousandAndOne = tenThousand;
    tenThousandAndOne.push_back(overviewOf(20000));

    struct Row {
        const char *name;
        std::vector<SharedProjectOverview> list;
        bool valid;
    } rows[] = {
        {"empty", {}, true},
        {"two projects", {overviewOf(1), overviewOf(2)}, true},
        {"10,000 entries", tenThousand, true},
        {"10,001 entries", tenThousandAndOne, false},
        {"duplicate project", {overviewOf(1), overviewOf(1)}, false},
        {"10,001 active members", {tooManyActive}, false},
        {"10,000 active and one inactive", {manyInactive}, true},
        {"identity of 320 characters", {longIdentity}, true},
        {"identity of 320 CJK characters", {cjkIdentity}, true},
        {"identity of 321 characters", {tooLongIdentity}, false},
        {"duplicate user", {duplicateUser}, false},
        {"unknown member role", {badRole}, false},
        {"update of the project", {goodUpdate}, true},
        {"update of another project", {otherProjectUpdate}, false},
        {"update with sequence 0", {zeroSequence}, false},
        {"approved sequence -1", {negativeApproved}, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        bool accepted = true;
        try {
            SharedProjectReview::validate(row.list);
        } catch (const HalvoError &e) {
            EXPECT_EQ(e.errorCase(), HalvoError::Case::invalidBackup);
            accepted = false;
        }
        EXPECT_EQ(accepted, row.valid);
    }
}

TEST(SharedProjectReview, Latest)
{
    const std::vector<SharedProjectUpdate> updates = {
        {id(2), 3, id(500), "first three"},
        {id(1), 0, id(500), "ignored zero"},
        {id(2), 5, id(501), "five"},
        {id(2), 5, id(502), "second five"},
        {id(1), 1, id(503), "one"},
        {id(3), -4, id(503), "ignored negative"},
        {id(2), 4, id(504), "four"},
    };
    const auto result = SharedProjectReview::latest(updates);
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].projectID, id(1));
    EXPECT_EQ(result[0].identity, "one");
    EXPECT_EQ(result[1].projectID, id(2));
    EXPECT_EQ(result[1].identity, "five"); // first of the two highest
    EXPECT_TRUE(SharedProjectReview::latest({}).empty());

    // Ordering is by the upper-case id text, not by input order.
    const auto a = *Uuid::parse("b0000000-0000-0000-0000-000000000000");
    const auto b = *Uuid::parse("A0000000-0000-0000-0000-000000000000");
    const auto ordered = SharedProjectReview::latest({{a, 1, id(1), "b"}, {b, 1, id(1), "a"}});
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(ordered[0].projectID, b);
}

TEST(SharedProjectReview, EffectiveSeen)
{
    auto withApproved = [](int project, std::optional<std::int64_t> approved) {
        auto o = overviewOf(project);
        o.approvedSequence = approved;
        return o;
    };
    const std::map<Uuid, std::int64_t> seen = {{id(1), 5}, {id(2), 2}, {id(9), 7}};
    const auto result = SharedProjectReview::effectiveSeen(
        seen, {withApproved(1, 3), withApproved(2, 4), withApproved(3, std::nullopt),
               withApproved(4, 6)});
    const std::map<Uuid, std::int64_t> want = {
        {id(1), 5}, {id(2), 4}, {id(3), 0}, {id(4), 6}, {id(9), 7}};
    EXPECT_EQ(result, want);
    EXPECT_EQ(SharedProjectReview::effectiveSeen(seen, {}), seen);
}

TEST(SharedProjectReview, Held)
{
    const std::vector<SharedProjectUpdate> updates = {
        {id(1), 5, id(500), "a"}, {id(2), 2, id(500), "b"}, {id(3), 1, id(500), "c"}};
    const std::map<Uuid, std::int64_t> seen = {{id(1), 4}, {id(2), 2}};
    using Set = std::set<Uuid>;
    EXPECT_EQ(SharedProjectReview::held(updates, seen, false, std::nullopt), (Set{id(1), id(3)}));
    EXPECT_EQ(SharedProjectReview::held(updates, seen, false, id(1)), (Set{id(1), id(3)}));
    EXPECT_EQ(SharedProjectReview::held(updates, seen, true, std::nullopt), Set{});
    EXPECT_EQ(SharedProjectReview::held(updates, seen, true, id(1)), Set{id(3)});
    EXPECT_EQ(SharedProjectReview::held(updates, seen, true, id(7)), (Set{id(1), id(3)}));
    EXPECT_EQ(SharedProjectReview::held({}, seen, false, std::nullopt), Set{});
}

TEST(SharedProjectJson, TransferValues)
{
    const std::vector<SharedProjectAccess> access = {entry(2, "editor", true, 3),
                                                     entry(1, "owner", false)};
    const std::string accessText = SharedProjectJson::encodeAccessList(access);
    EXPECT_EQ(accessText.rfind(
                  "[{\"active\":true,\"ownerID\":\"00000000-0000-0000-0000-000000000800\","
                  "\"projectID\":\"00000000-0000-0000-0000-000000000002\",\"revision\":3,"
                  "\"role\":\"editor\",\"sharedID\":\"00000000-0000-0000-0000-000000000900\"},{",
                  0),
              0u);
    EXPECT_EQ(SharedProjectJson::decodeAccessList(accessText), access);

    auto full = overviewOf(1);
    full.update = SharedProjectUpdate{id(1), 9, id(500), "名字@example.org"};
    full.approvedSequence = 4;
    const std::vector<SharedProjectOverview> overview = {full, overviewOf(2)};
    const std::string overviewText = SharedProjectJson::encodeOverviewList(overview);
    EXPECT_EQ(overviewText.rfind("[{\"approvedSequence\":4,\"members\":[{\"active\":true,", 0), 0u);
    EXPECT_NE(overviewText.find("\"update\":{\"actorID\":"), std::string::npos);
    // The second entry has neither approvedSequence nor update.
    const std::string second = overviewText.substr(overviewText.find("},{\"members\""));
    EXPECT_EQ(second.find("approvedSequence"), std::string::npos);
    EXPECT_EQ(second.find("update"), std::string::npos);
    EXPECT_EQ(SharedProjectJson::decodeOverviewList(overviewText), overview);

    const std::set<Uuid> hints = {id(3), id(1)};
    EXPECT_EQ(SharedProjectJson::encodeHints(hints),
              "[\"00000000-0000-0000-0000-000000000001\",\"00000000-0000-0000-0000-000000000003\"]");
    EXPECT_EQ(SharedProjectJson::decodeHints(SharedProjectJson::encodeHints(hints)), hints);

    const std::map<Uuid, std::int64_t> seen = {{id(10), 12}, {id(2), 0}};
    EXPECT_EQ(SharedProjectJson::encodeSeen(seen),
              "{\"00000000-0000-0000-0000-000000000002\":\"0\","
              "\"00000000-0000-0000-0000-000000000010\":\"12\"}");
    EXPECT_EQ(SharedProjectJson::decodeSeen(SharedProjectJson::encodeSeen(seen)), seen);
}

TEST(SharedProjectJson, BackendTextsAndBrokenInput)
{
    // Lower-case ids and extra keys from the backend are read.
    const auto list = SharedProjectJson::decodeAccessList(
        R"([{"sharedID":"0f000000-0000-0000-0000-0000000000aa","projectID":"0f000000-0000-0000-0000-0000000000bb",)"
        R"("ownerID":"0f000000-0000-0000-0000-0000000000cc","role":"viewer","active":false,"revision":2,"extra":1}])");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].projectID.text(), "0F000000-0000-0000-0000-0000000000BB");
    EXPECT_EQ(list[0].revision, 2);

    const char *broken[] = {
        "",
        "{}",
        "[1]",
        "[{}]",
        R"([{"sharedID":"x","projectID":"0f000000-0000-0000-0000-0000000000bb","ownerID":"0f000000-0000-0000-0000-0000000000cc","role":"viewer","active":false,"revision":2}])",
        R"([{"sharedID":"0f000000-0000-0000-0000-0000000000aa","projectID":"0f000000-0000-0000-0000-0000000000bb","ownerID":"0f000000-0000-0000-0000-0000000000cc","role":"viewer","active":"no","revision":2}])",
        R"([{"sharedID":"0f000000-0000-0000-0000-0000000000aa","projectID":"0f000000-0000-0000-0000-0000000000bb","ownerID":"0f000000-0000-0000-0000-0000000000cc","role":"viewer","active":false,"revision":2.0}])",
        R"([{"sharedID":"0f000000-0000-0000-0000-0000000000aa","projectID":"0f000000-0000-0000-0000-0000000000bb","ownerID":"0f000000-0000-0000-0000-0000000000cc","role":"viewer","active":false,"revision":18446744073709551615}])",
        R"([{"sharedID":"0f000000-0000-0000-0000-0000000000aa","projectID":"0f000000-0000-0000-0000-0000000000bb","ownerID":"0f000000-0000-0000-0000-0000000000cc","role":7,"active":false,"revision":2}])",
    };
    for (const char *text : broken) {
        SCOPED_TRACE(text);
        EXPECT_THROW(SharedProjectJson::decodeAccessList(text), DecodingError);
    }
    EXPECT_THROW(SharedProjectJson::decodeOverviewList(R"([{"projectID":"0f000000-0000-0000-0000-0000000000bb","sharedID":"0f000000-0000-0000-0000-0000000000aa"}])"),
                 DecodingError);
    EXPECT_THROW(SharedProjectJson::decodeHints(R"(["nope"])"), DecodingError);
    EXPECT_THROW(SharedProjectJson::decodeSeen(R"({"0f000000-0000-0000-0000-0000000000aa":3})"),
                 DecodingError);
    EXPECT_THROW(SharedProjectJson::decodeSeen(R"({"0f000000-0000-0000-0000-0000000000aa":"3x"})"),
                 DecodingError);
}

// Backend texts are outside input: random edits give a decoded list or a DecodingError.
TEST(SharedProjectJson, MutationFuzz)
{
    auto full = overviewOf(1);
    full.update = SharedProjectUpdate{id(1), 9, id(500), "名字@example.org"};
    full.approvedSequence = 4;
    const std::string texts[] = {
        SharedProjectJson::encodeAccessList({entry(2, "editor", true, 3), entry(1, "owner", false)}),
        SharedProjectJson::encodeOverviewList({full, overviewOf(2)}),
        SharedProjectJson::encodeSeen({{id(1), 3}}),
        SharedProjectJson::encodeHints({id(1), id(2)}),
    };
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const char interesting[] = {'"', '{', '}', '[', ']', ',', ':', '\\', '0', '-', 'e', '\xff'};
    for (int round = 0; round < 8000; ++round) {
        const int which = round % 4;
        std::string bytes = texts[which];
        const std::size_t at = random() % bytes.size();
        switch (random() % 3) {
        case 0: bytes[at] = interesting[random() % sizeof interesting]; break;
        case 1: bytes.erase(at, 1 + random() % 6); break;
        default: bytes.insert(at, 1, interesting[random() % sizeof interesting]); break;
        }
        try {
            switch (which) {
            case 0: SharedProjectJson::decodeAccessList(bytes); break;
            case 1: SharedProjectJson::decodeOverviewList(bytes); break;
            case 2: SharedProjectJson::decodeSeen(bytes); break;
            default: SharedProjectJson::decodeHints(bytes); break;
            }
        } catch (const DecodingError &) {
        } catch (const std::exception &e) {
            FAIL() << "round " << round << ": " << e.what() << " for " << bytes;
        }
    }
}
