#include "RulesFixtures.h"

#include "sync/SyncGraph.h"
#include "sync/SyncReview.h"

#include <gtest/gtest.h>

using namespace halvo;
using halvo::test::fixedID;

namespace {

SyncOperation op(int id, int record, int parent, std::string kind, std::string path, SyncValue value,
                 std::vector<Uuid> parents = {})
{
    SyncOperation o;
    o.id = fixedID(id);
    o.deviceID = fixedID(8000);
    o.recordID = fixedID(record);
    o.projectID = fixedID(100);
    o.parentID = fixedID(parent);
    o.kind = std::move(kind);
    o.path = std::move(path);
    o.parents = std::move(parents);
    o.value = std::move(value);
    return o;
}

} // namespace

TEST(SyncReview, KindNames)
{
    const char *table[][3] = {
        {"library", "Library", "资料库"},     {"project", "Project", "项目"},
        {"act", "Act", "幕"},                 {"shot", "Shot", "分镜"},
        {"take", "Take", "Take"},             {"sheet", "Call sheet", "通告单"},
        {"person", "Call-sheet person", "通告人员"}, {"halvo", "Halvo member", "剧组人员"},
        {"cast", "Cast member", "演员"},      {"related", "Related file", "相关资料"},
        {"memo", "memo", "memo"},             {"", "", ""},
    };
    const SyncReview english(Library(), {}, true);
    const SyncReview chinese(Library(), {}, false);
    for (const auto &row : table) {
        EXPECT_EQ(english.kindName(row[0]), row[1]);
        EXPECT_EQ(chinese.kindName(row[0]), row[2]);
    }
    EXPECT_TRUE(english.english());
    EXPECT_FALSE(chinese.english());
}

TEST(SyncReview, RecordsFromOperationsAndLibrary)
{
    const Library library = test::sampleLibrary();
    // Take 112: two concurrent notes (heads 9002, 9003; 9001 superseded) and a logged deletion.
    // Take 900 exists only in the log (deleted from the library).
    const std::vector<SyncOperation> ops = {
        op(9001, 112, 111, "take", "/notes", "old"),
        op(9003, 112, 111, "take", "/notes", "phone", {fixedID(9001)}),
        op(9002, 112, 111, "take", "/notes", "mac", {fixedID(9001)}),
        op(9004, 112, 111, "take", "@deleted", true),
        op(9005, 900, 111, "take", "/notes", "gone take"),
        op(9006, 900, 111, "take", "/number", 7),
        op(9006, 900, 111, "take", "/number", 8), // a repeated id counts once
    };
    const SyncReview review(library, ops, true);
    const auto &records = review.records();
    EXPECT_EQ(records.size(), SyncGraph::flatten(library).size() + 1);

    const SyncRecord &take = records.at(fixedID(112));
    EXPECT_EQ(take.fields.at("/notes"), "take 1");       // the library's value wins
    EXPECT_EQ(take.fields.at("@deleted"), true);          // logged paths the library lacks stay
    EXPECT_EQ(take.kind, "take");

    const SyncRecord &logged = records.at(fixedID(900));
    EXPECT_EQ(logged.fields.at("/notes"), "gone take");
    EXPECT_EQ(logged.fields.at("/number"), 7);
    EXPECT_EQ(logged.parentID, fixedID(111));
    EXPECT_EQ(review.context(fixedID(900)), "Library › 夜行 Night Walk › Act One › 1 Opening › Take 7");

    // Without the library, the first current version is the smallest id among the heads.
    const SyncReview onlyLog(Library(), ops, false);
    EXPECT_EQ(onlyLog.records().at(fixedID(112)).fields.at("/notes"), "mac");
    EXPECT_EQ(onlyLog.context(fixedID(900)), "Take 7"); // the walk stops at the missing shot

    // A library that cannot be flattened (duplicate ids) leaves the logged records.
    Library broken = library;
    broken.projects[1].id = fixedID(100);
    const SyncReview fallback(broken, ops, true);
    EXPECT_EQ(fallback.records().size(), 2u);
}

TEST(SyncReview, ContextWalk)
{
    const SyncReview review(test::sampleLibrary(), {}, true);
    EXPECT_EQ(review.context(fixedID(113)), "Library › 夜行 Night Walk › Act One › 1 Opening › Take 2");
    EXPECT_EQ(review.context(fixedID(141)), "Library › 夜行 Night Walk › 2023-03-10 › Chen");
    EXPECT_EQ(review.context(fixedID(100)), "Library › 夜行 Night Walk");
    EXPECT_EQ(review.context(SyncGraph::libraryRootID()), "Library");
    EXPECT_EQ(review.context(fixedID(999)), "");
    const SyncReview chinese(test::sampleLibrary(), {}, false);
    EXPECT_EQ(chinese.context(fixedID(120)), "资料库 › 夜行 Night Walk › Act Two");

    // Parent links that loop end the walk at the first record met again.
    const std::vector<SyncOperation> loop = {op(9001, 1, 2, "act", "/title", "A"),
                                             op(9002, 2, 1, "act", "/title", "B")};
    const SyncReview looped(Library(), loop, true);
    EXPECT_EQ(looped.context(fixedID(1)), "B › A");
}

TEST(SyncReview, FieldNames)
{
    const SyncReview english(test::sampleLibrary(), {}, true);
    const SyncReview chinese(test::sampleLibrary(), {}, false);
    struct Row {
        const char *path;
        int record;
        const char *en, *zh;
    } rows[] = {
        {"@deleted", 112, "Deletion and edits", "删除与修改"},
        {"@delete-edit", 100, "Deletion and edits", "删除与修改"},
        {"/notes", 112, "Notes", "备注"},
        {"/title", 100, "Project name", "项目名称"},
        {"/title", 110, "Title", "名称"},
        {"@order/takes", 111, "Order: Takes", "顺序：Take"},
        {"/somethingNew", 111, "somethingNew", "somethingNew"},
        {"/notes", 999, "Notes", "备注"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(english.fieldName(row.path, fixedID(row.record)), row.en);
        EXPECT_EQ(chinese.fieldName(row.path, fixedID(row.record)), row.zh);
    }
}

TEST(SyncReview, ValueTexts)
{
    const SyncReview en(test::sampleLibrary(), {}, true);
    const SyncReview zh(test::sampleLibrary(), {}, false);
    const SyncValue order = SyncValue::array({fixedID(113).text(), fixedID(112).text(), fixedID(999).text()});
    struct Row {
        SyncValue value;
        const char *path;
        std::string en, zh;
    } rows[] = {
        {"plain text\nsecond line", "/notes", "plain text\nsecond line", "plain text\nsecond line"},
        {true, "/cancelled", "Yes", "是"},
        {false, "/cancelled", "No", "否"},
        {true, "@deleted", "Deleted", "已删除"},
        {false, "@delete-edit", "Kept", "保留"},
        {42, "/stars", "42", "42"},
        {2.5, "/x", "2.5", "2.5"},
        {nullptr, "/imageKey", "", ""},
        {"mos", "/soundMode", "MOS", "MOS"},
        {"sync", "/soundMode", "Sync sound", "同期声"},
        {"good", "/result", "Good", "Good"},
        {"must", "/priorityValue", "Must", "必拍"},
        {"gaffer", "/role", "Gaffer", "灯光师"},
        {"DP", "/role", "DP", "DP"},
        {order, "@order/takes", "Take 2\nTake 1\n" + fixedID(999).text(),
         "Take 2\nTake 1\n" + fixedID(999).text()},
        {SyncValue::object({{"values", {{"lens", "35mm"}, {"fps", "24"}}}}), "/parameters",
         "fps: 24\nlens: 35mm", "fps: 24\nlens: 35mm"},
        {SyncValue::object({{"b", 1}, {"a", "x"}}), "/fields", "a: x\nb: 1", "a: x\nb: 1"},
        {SyncValue::array({"one", "two"}), "/list", "one\ntwo", "one\ntwo"},
        {0.0, "/createdAt", "2001-01-01 00:00", "2001-01-01 00:00"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(en.text(row.value, row.path), row.en);
        EXPECT_EQ(zh.text(row.value, row.path), row.zh);
    }
    EXPECT_EQ(en.text(SyncValue::array({SyncValue::object({{"id", "s"}})}), "/strokes"), "1 stroke");
}

TEST(SyncReview, PreviewFields)
{
    const SyncReview review(test::sampleLibrary(), {op(9004, 112, 111, "take", "@deleted", true)}, true);
    const auto preview = review.previewFields(fixedID(112), "/notes", "chosen");
    std::vector<std::string> paths;
    for (const auto &[path, value] : preview)
        paths.push_back(path);
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end()));
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "@deleted"), 0);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), "/conflictKey"), 0);
    const auto notes = std::find(paths.begin(), paths.end(), "/notes");
    ASSERT_NE(notes, paths.end());
    EXPECT_EQ(preview[notes - paths.begin()].second, "chosen");
    EXPECT_EQ(preview.size(), review.records().at(fixedID(112)).fields.size() - 1); // minus @deleted

    // "@delete-edit" goes under "@deleted", which is left out.
    EXPECT_EQ(review.previewFields(fixedID(112), "@delete-edit", false).size(), preview.size());
    // A record that is not there has only the given value.
    const auto lone = review.previewFields(fixedID(999), "/notes", "x");
    ASSERT_EQ(lone.size(), 1u);
    EXPECT_EQ(lone[0].first, "/notes");
}

// A sheet's zone name from a record is a name, never a path into the zone database.
TEST(SyncReview, SheetNamesReadZonesByNameOnly)
{
    const auto sheet = [](const char *zone) {
        SyncRecord record;
        record.id = fixedID(1);
        record.kind = "sheet";
        record.fields["/date"] = SyncValue(Date::fromUnixSeconds(1704139200.0).seconds); // 2024-01-01 20:00 UTC
        record.fields["/timeZoneID"] = SyncValue(zone);
        return SyncReview::recordName(record, true);
    };
    EXPECT_EQ(sheet("Asia/Tokyo"), "2024-01-02");
    EXPECT_EQ(sheet("../../../usr/share/zoneinfo/Asia/Tokyo"), "2024-01-01");
    EXPECT_EQ(sheet("/usr/share/zoneinfo/Asia/Tokyo"), "2024-01-01");
}
