#include "CallSheetFixture.h"

#include "CallSheetSync.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace halvo;
using namespace halvo::test;
using halvo::pages::callsheet::CallSheetSync;
using halvo::pages::callsheet::CallSheetSyncReport;

namespace {

CallSheetPerson person(const char *name, const char *role = "")
{
    CallSheetPerson p = CallSheetPerson::make();
    p.name = name;
    p.role = role;
    return p;
}

CallSheetSyncDetail detail(CallSheetSyncDetail::Kind kind, std::vector<CallSheetPerson> before,
                           std::optional<CallSheetPerson> after, bool fromProject = true)
{
    CallSheetSyncDetail d;
    d.kind = kind;
    d.before = std::move(before);
    d.after = after;
    if (fromProject)
        d.projectPerson = after;
    return d;
}

QStringList texts(const QVariantMap &card)
{
    QStringList list;
    for (const QVariant &e : card.value("elements").toList())
        list << e.toMap().value("type").toString() + ":" + e.toMap().value("text").toString();
    return list;
}

class SyncTest : public CallSheetStoreTest {
protected:
    void SetUp() override
    {
        CallSheetStoreTest::SetUp();
        store->preferences().setLanguage("en");
        sheetID = addSheet(sheetOn(at(2026, 6, 14, 12, 0)));
    }
    CallSheetSyncReport report(CallSheetSyncResult result)
    {
        return CallSheetSyncReport(std::move(result), store.get(), projectID, sheetID);
    }
    Uuid sheetID;
};

} // namespace

TEST_F(SyncTest, ReportGroupsCountsAndTexts)
{
    using Kind = CallSheetSyncDetail::Kind;
    CallSheetPerson ada = person("Ada", "Gaffer");
    CallSheetPerson adaBefore = ada;
    adaBefore.phone = "1";
    adaBefore.isCast = true;
    CallSheetPerson bo = person("Bo");
    CallSheetPerson boDuplicate = bo;
    boDuplicate.id = Uuid::random();
    boDuplicate.notes = "second";
    CallSheetPerson boMerged = bo;
    boMerged.notes = "merged notes";
    CallSheetSyncResult result;
    result.added = 1;
    result.updated = 1;
    result.merged = 1;
    result.details = {detail(Kind::updated, {adaBefore}, ada), detail(Kind::added, {}, person("Cy")),
                      detail(Kind::unchanged, {bo, boDuplicate}, boMerged), detail(Kind::unchanged, {bo}, bo),
                      detail(Kind::dayOnly, {person("Day")}, person("Day"), false)};
    const auto r = report(result);
    EXPECT_EQ(r.title(), "This sync");
    EXPECT_EQ(r.counts(), "Added 1 · Updated 1 · Removed 0 · Merged 1 duplicate rows");
    EXPECT_EQ(r.checked(), "Checked 4 project people; kept 1 day-only people.");
    EXPECT_FALSE(r.mergeHint().isEmpty());
    ASSERT_EQ(r.active().size(), 3);
    EXPECT_EQ(r.unchanged().size(), 1);
    EXPECT_EQ(r.dayOnly().size(), 1);
    EXPECT_EQ(r.unchangedLabel(), "Unchanged people (1)");
    EXPECT_EQ(r.dayOnlyLabel(), "Day-only people kept (1)");
    EXPECT_TRUE(r.emptyHint().isEmpty());

    EXPECT_EQ(texts(r.active()[0].toMap()),
              (QStringList{"status:Updated · Gaffer", "heading:Cast member", "detail:Before: Yes", "detail:After: No",
                           "heading:Phone", "detail:Before: 1", "detail:After: (empty)"}));
    const QStringList merged = texts(r.active()[2].toMap());
    EXPECT_EQ(merged[0], "status:Merged duplicate rows");
    EXPECT_EQ(merged[1], "caption:Merged 1 duplicate rows and kept the original call-sheet person ID.");
    EXPECT_TRUE(merged.contains("group:View rows before merging (2)"));
    EXPECT_EQ(merged.back(), "detail:merged notes");
    EXPECT_EQ(texts(r.dayOnly()[0].toMap())[1].left(5), "body:");
}

TEST_F(SyncTest, NothingToSyncExplainsWhy)
{
    store->preferences().setLanguage("zh");
    const auto r = report({});
    EXPECT_EQ(r.title(), "人员信息已是最新");
    EXPECT_EQ(r.counts(), "新增 0 人 · 更新 0 人 · 移除 0 条 · 合并 0 条重复记录");
    EXPECT_FALSE(r.emptyHint().isEmpty());
    EXPECT_TRUE(r.mergeHint().isEmpty());
    EXPECT_EQ(r.dateText(), "2026年6月14日");
    EXPECT_EQ(r.projectTitle(), "Harbour");
}

TEST(SyncDetailText, LongOrMultiLineTextsGetAToggle)
{
    EXPECT_FALSE(CallSheetSyncReport::needsToggle(QString(60, 'a')));
    EXPECT_TRUE(CallSheetSyncReport::needsToggle(QString(61, 'a')));
    EXPECT_FALSE(CallSheetSyncReport::needsToggle(QString(60, QChar(0x4E00))));
    EXPECT_FALSE(CallSheetSyncReport::needsToggle(QString::fromUcs4(std::u32string(60, U'😀').c_str())));
    EXPECT_TRUE(CallSheetSyncReport::needsToggle("a\nb"));
}

TEST_F(SyncTest, ButtonEnablement)
{
    struct Case { const char *name; bool editable; bool readOnly; bool enabled; };
    for (const Case &c : {Case{"editable", true, false, true}, Case{"window not editable", false, false, false},
                          Case{"shared as viewer", true, true, false}}) {
        if (c.readOnly)
            makeReadOnly();
        CallSheetSync sync;
        sync.setStore(store.get());
        sync.setProjectId(qs(projectID));
        sync.setSheetId(qs(sheetID));
        sync.setEditable(c.editable);
        EXPECT_EQ(sync.enabled(), c.enabled) << c.name;
    }
    QDir().mkpath(folder("broken"));
    writeFile(QDir(folder("broken")).filePath("halvo-store.sqlite"), std::string(4096, 'x'));
    auto broken = open("broken");
    CallSheetSync sync;
    sync.setStore(broken.get());
    sync.setProjectId(qs(projectID));
    EXPECT_FALSE(sync.enabled()) << "load failed";
}

TEST_F(SyncTest, RunSavesAndOpensTheReport)
{
    store->updateProject(projectID, [](Project &p) {
        p.castMembers = std::vector<CastMember>{CastMember::make("Captain", "Ada")};
    });
    CallSheetSync sync;
    sync.setStore(store.get());
    sync.setProjectId(qs(projectID));
    sync.setSheetId(qs(sheetID));
    const std::size_t steps = store->undoHistory().count();
    ASSERT_TRUE(sync.run());
    ASSERT_TRUE(sync.report());
    EXPECT_EQ(sync.report()->counts().left(7), "Added 2");
    EXPECT_FALSE(store->hasUnsavedChanges());
    EXPECT_GT(store->undoHistory().count(), steps);
    sync.close();
    EXPECT_FALSE(sync.report());

    sync.setSheetId(qs(Uuid::random()));
    EXPECT_FALSE(sync.run());
    EXPECT_EQ(store->notices().errorText(), "People sync could not be saved. Please retry.");
    store->notices().setError(std::string("earlier"));
    EXPECT_FALSE(sync.run());
    EXPECT_EQ(store->notices().errorText(), "earlier");
}
