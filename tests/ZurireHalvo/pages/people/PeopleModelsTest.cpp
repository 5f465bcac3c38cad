#include "PageFixture.h"

#include "CastEditorModel.h"
#include "StaffEditorModel.h"

namespace halvo::test {
namespace {

HalvoMember named(const std::string &name, HalvoRole role = HalvoRole::gaffer)
{
    return HalvoMember::make(role, name);
}

std::vector<std::string> sameNames(const std::vector<HalvoMember> &all, std::size_t index)
{
    std::vector<std::string> names;
    for (const HalvoMember &m : pages::StaffEditorModel::sameName(all, all[index].id))
        names.push_back(m.name);
    return names;
}

TEST(SameName, TrimmedCaseInsensitiveBlankNeverMatches)
{
    struct Case { std::string a, b; bool same; };
    for (const Case &c : {Case{"Lin Mei", "lin mei", true}, Case{"Lin Mei", "  Lin Mei\n", true},
                          Case{"Lin Mei", "Lin  Mei", false}, Case{"", "", false}, Case{"  ", " ", false},
                          Case{"王小明", "王小明 ", true}, Case{"Lin", "Ling", false}}) {
        const std::vector<HalvoMember> all{named(c.a), named(c.b)};
        EXPECT_EQ(sameNames(all, 0).size(), c.same ? 1u : 0u) << c.a << " / " << c.b;
        EXPECT_EQ(sameNames(all, 1).size(), c.same ? 1u : 0u);
    }
    const std::vector<HalvoMember> three{named("Ana"), named("ana"), named(" ANA ")};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(sameNames(three, i).size(), 2u);
}

TEST(SameName, MergeDescriptionListsTargetFirst)
{
    Project p = Project::make("P");
    const HalvoMember a = named("Ana", HalvoRole::gaffer);
    const HalvoMember b = named("ana", HalvoRole::grip);
    p.setHalvo({a, b});
    const QString text = pages::StaffEditorModel::mergeDescription(p, b.id, a.id, true);
    const QStringList paragraphs = text.split("\n\n");
    ASSERT_EQ(paragraphs.size(), 3);
    EXPECT_TRUE(paragraphs[0].startsWith("Keep the name, all roles"));
    EXPECT_EQ(paragraphs[1], "ana · Grip");
    EXPECT_EQ(paragraphs[2], "Ana · Gaffer");
    EXPECT_EQ(pages::StaffEditorModel::mergeDescription(p, b.id, Uuid::random(), false).split("\n\n").size(), 2);
}

class StaffTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        project = store->addProject("P", "");
        settle();
        staff.setStore(store.get());
        staff.setProjectText(QString::fromStdString(project.text()));
        cast.setStore(store.get());
        cast.setProjectText(QString::fromStdString(project.text()));
    }
    QVariantMap member(int i) { return staff.memberRows().row(i); }
    Uuid project;
    pages::StaffEditorModel staff;
    pages::CastEditorModel cast;
};

TEST_F(StaffTest, AddedMemberIsLastUnnamedAndOneUndoStep)
{
    store->updateProject(project, [](Project &p) { p.setHalvo({HalvoMember::make(HalvoRole::gaffer, "Lin")}); });
    settle();
    const QString id = staff.addMember();
    EXPECT_TRUE(staff.addMember().isEmpty()); // a double click adds one
    ASSERT_EQ(staff.memberRows().count(), 2);
    EXPECT_EQ(member(1).value("id").toString(), id);
    EXPECT_EQ(member(1).value("rolesText").toString(), "选择职位（可多选）");
    EXPECT_EQ(member(1).value("nameLabel").toString(), "姓名");
    EXPECT_EQ(staff.summary().at(2).toMap().value("name").toString(), "待填写");
    EXPECT_EQ(staff.summary().at(2).toMap().value("role").toString(), "");
    store->preferences().setLanguage("en");
    EXPECT_EQ(member(1).value("nameLabel").toString(), " name");
    EXPECT_EQ(member(0).value("nameLabel").toString(), "Gaffer name");
    EXPECT_TRUE(store->undoHistory().canUndo());
    store->undo();
    EXPECT_EQ(staff.memberRows().count(), 1);
}

TEST_F(StaffTest, RemovingTheLastMemberStoresAbsent)
{
    const QString id = staff.addMember();
    staff.requestRemoval(id);
    EXPECT_TRUE(staff.removalPending());
    staff.confirmRemoval();
    EXPECT_FALSE(staff.removalPending());
    EXPECT_FALSE(store->project(project)->halvoMembers.has_value());

    cast.addMember();
    ASSERT_EQ(cast.memberRows().count(), 1);
    cast.requestRemoval(cast.memberRows().row(0).value("id").toString());
    cast.confirmRemoval();
    EXPECT_FALSE(store->project(project)->castMembers.has_value());
    EXPECT_TRUE(cast.empty());
}

TEST_F(StaffTest, RolesInTickOrderAndCustomText)
{
    const QString id = staff.addMember();
    staff.setRole(id, 4, true);  // cinematographer
    staff.setRole(id, 0, true);  // producer
    EXPECT_EQ(member(0).value("rolesText").toString(), "摄影指导 / 制片人");
    staff.setRole(id, 4, false);
    EXPECT_EQ(store->project(project)->halvo()[0].role, HalvoRole::producer);
    EXPECT_FALSE(store->project(project)->halvo()[0].roles.has_value());
    staff.setRole(id, 17, true);
    EXPECT_TRUE(member(0).value("hasCustom").toBool());
    EXPECT_EQ(member(0).value("rolesText").toString(), "制片人 / 自定义职位");
    staff.setMemberField(id, "customRole", " DIT / Data ");
    EXPECT_EQ(member(0).value("rolesText").toString(), "制片人 /  DIT / Data ");
    const QVariantList choices = staff.roleChoices(id);
    ASSERT_EQ(choices.size(), 18);
    EXPECT_TRUE(choices[0].toMap().value("checked").toBool());
    EXPECT_FALSE(choices[4].toMap().value("checked").toBool());
    staff.setRole(id, 0, false);
    staff.setRole(id, 17, false);
    EXPECT_EQ(member(0).value("rolesText").toString(), "选择职位（可多选）");
    EXPECT_FALSE(staff.roleChoices(Uuid::random().text().c_str()).at(0).toMap().value("checked").toBool());
}

TEST_F(StaffTest, MergeIsOneUndoStep)
{
    HalvoMember a = named("Ana", HalvoRole::gaffer);
    a.setPhone("1");
    HalvoMember b = named(" ana ", HalvoRole::grip);
    b.setPhone("2");
    store->updateProject(project, [&](Project &p) { p.setHalvo({a, b}); });
    settle();
    const QVariantList offers = member(0).value("sameName").toList();
    ASSERT_EQ(offers.size(), 1);
    EXPECT_EQ(offers[0].toMap().value("text").toString(), "合并同名记录：器械师");
    staff.startMerge(member(1).value("id").toString(), member(0).value("id").toString());
    staff.startMerge(member(0).value("id").toString(), member(1).value("id").toString()); // replaces the pair
    EXPECT_EQ(staff.mergeTarget(), QString::fromStdString(a.id.text()));
    EXPECT_TRUE(staff.mergeDescription().endsWith("Ana · 灯光师\n\n ana  · 器械师"));
    staff.confirmMerge();
    const auto merged = store->project(project)->halvo();
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].id, a.id);
    EXPECT_EQ(merged[0].phone(), "1 / 2");
    EXPECT_TRUE(staff.mergeTarget().isEmpty());
    store->undo();
    EXPECT_EQ(store->project(project)->halvo().size(), 2u);
}

TEST_F(StaffTest, ContactsStoreAbsentAndSummaryLines)
{
    staff.setDirectorField("phone", "123");
    staff.setDirectorField("name", " Lin ");
    EXPECT_EQ(staff.summary().at(0).toMap().value("contact").toMap().value("phone").toString(), "123");
    EXPECT_EQ(staff.summary().at(0).toMap().value("name").toString(), " Lin ");
    staff.setDirectorField("phone", "");
    EXPECT_FALSE(store->project(project)->directorPhoneNumber.has_value());
    EXPECT_TRUE(staff.summary().at(0).toMap().value("contact").toMap().isEmpty());
    staff.setDirectorField("name", "  ");
    EXPECT_EQ(staff.summary().at(0).toMap().value("name").toString(), "待填写");

    cast.addMember();
    const QString id = cast.memberRows().row(0).value("id").toString();
    cast.setField(id, "character", " A ");
    cast.setField(id, "email", "a@b");
    cast.setField(id, "email", "");
    EXPECT_FALSE(store->project(project)->cast()[0].emailAddress.has_value());
    EXPECT_EQ(cast.memberRows().row(0).value("roleLine").toString(), " A ");
    EXPECT_EQ(cast.memberRows().row(0).value("nameLine").toString(), "演员待定");
    cast.setField(id, "character", "\n");
    store->preferences().setLanguage("en");
    EXPECT_EQ(cast.memberRows().row(0).value("roleLine").toString(), "Character not set");
    EXPECT_EQ(cast.memberRows().row(0).value("nameLine").toString(), "Not cast yet");
}

// A read-only project refuses every write: the rows keep the stored values, which the fields show again.
TEST_F(StaffTest, ReadOnlyWritesAreRefused)
{
    const QString id = staff.addMember();
    staff.setMemberField(id, "name", "Lin");
    cast.addMember();
    settle();
    makeReadOnly(project);
    const Project before = *store->project(project);
    QSignalSpy data(&staff.memberRows(), &QAbstractItemModel::dataChanged);
    staff.setMemberField(id, "name", "Linx");
    staff.setDirectorField("name", "X");
    staff.setRole(id, 1, true);
    cast.setField(cast.memberRows().row(0).value("id").toString(), "actor", "Y");
    EXPECT_EQ(*store->project(project), before);
    EXPECT_EQ(member(0).value("name").toString(), "Lin");
    EXPECT_EQ(data.count(), 0);
    EXPECT_TRUE(store->notices().error().has_value());
    clock += 1;
    store->notices().setError(std::nullopt);
    EXPECT_TRUE(staff.addMember().isEmpty());
    EXPECT_EQ(store->notices().error(), std::optional<std::string>("此项目为只读。"));
}

TEST_F(StaffTest, DoneStaysWhenTheSaveFails)
{
    EXPECT_TRUE(staff.finishEditing());
    store->updateProject(project, [](Project &p) { p.director = "pending"; });
    breakSaving();
    EXPECT_FALSE(staff.finishEditing());
    EXPECT_FALSE(cast.finishEditing());
}

} // namespace
} // namespace halvo::test
