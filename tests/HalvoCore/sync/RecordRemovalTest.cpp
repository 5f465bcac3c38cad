#include "RulesFixtures.h"

#include "sync/RecordRemoval.h"
#include "sync/SyncGraph.h"
#include "sync/SyncReview.h"
#include "sync/SyncStoreError.h"

#include "model/HalvoError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace halvo;
using halvo::test::fixedID;

namespace {

std::string countsText(const RecordRemoval &removal)
{
    std::string out;
    for (const auto &[kind, count] : removal.counts)
        out += kind + "=" + std::to_string(count) + " ";
    return out;
}

void expectConcurrentEdit(const std::function<void()> &f)
{
    try {
        f();
        ADD_FAILURE() << "no error";
    } catch (const SyncStoreError &e) {
        EXPECT_EQ(e.errorCase(), SyncStoreError::Case::concurrentEdit);
    }
}

} // namespace

TEST(RecordRemoval, PlanCountsAndTitles)
{
    const Library library = test::sampleLibrary();
    struct Row {
        int id;
        const char *counts;
        const char *english, *chinese;
    } rows[] = {
        {100, "act=2 cast=1 halvo=1 person=1 project=1 related=1 sheet=1 shot=2 take=3 ",
         "夜行 Night Walk", "夜行 Night Walk"},
        {110, "act=1 shot=2 take=3 ", "Act One", "Act One"},
        {111, "shot=1 take=3 ", "1 Opening", "1 Opening"},
        {112, "take=1 ", "Take 1", "Take 1"},
        {120, "act=1 ", "Act Two", "Act Two"},
        {130, "halvo=1 ", "Chen", "Chen"},
        {131, "cast=1 ", "Mei / Zhou", "Mei / Zhou"},
        {140, "person=1 sheet=1 ", "2023-03-10", "2023-03-10"},
        {141, "person=1 ", "Chen", "Chen"},
        {150, "related=1 ", "Moodboard", "Moodboard"},
        {200, "project=1 ", "Second", "Second"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.id);
        const auto english = RecordRemoval::plan(library, fixedID(row.id), true);
        ASSERT_TRUE(english.has_value());
        EXPECT_EQ(countsText(*english), row.counts);
        EXPECT_EQ(english->title, row.english);
        EXPECT_EQ(english->record.id, fixedID(row.id));
        EXPECT_EQ(english->fingerprint.size(), 64u);
        EXPECT_EQ(RecordRemoval::plan(library, fixedID(row.id), false)->title, row.chinese);
    }
    EXPECT_FALSE(RecordRemoval::plan(library, fixedID(999), true));
    EXPECT_FALSE(RecordRemoval::plan(library, SyncGraph::libraryRootID(), true));

    // A nameless record is named by its kind.
    Library unnamed = library;
    unnamed.projects[0].acts[1].title = " ";
    EXPECT_EQ(RecordRemoval::plan(unnamed, fixedID(120), true)->title, "Act");
    EXPECT_EQ(RecordRemoval::plan(unnamed, fixedID(120), false)->title, "幕");
}

TEST(RecordRemoval, ApplyingRemovesTheSubtree)
{
    const Library library = test::sampleLibrary();
    auto removed = [&](int id) { return RecordRemoval::plan(library, fixedID(id), true)->applying(library); };

    Library expected = library;
    expected.projects[0].acts[0].shots.erase(expected.projects[0].acts[0].shots.begin());
    EXPECT_EQ(removed(111), expected);

    expected = library;
    expected.projects.erase(expected.projects.begin());
    EXPECT_EQ(removed(100), expected);

    expected = library;
    expected.projects[0].acts[0].shots[0].takes.erase(expected.projects[0].acts[0].shots[0].takes.begin() + 1);
    EXPECT_EQ(removed(113), expected);

    expected = library;
    expected.projects[0].callSheetRecords->at(0).people.clear();
    EXPECT_EQ(removed(141), expected);

    expected = library;
    expected.projects[0].setHalvo({}); // the last member: stored as no list
    EXPECT_EQ(removed(130), expected);

    const std::size_t total = SyncGraph::flatten(library).size();
    for (int id : {110, 120, 131, 140, 150, 200}) {
        SCOPED_TRACE(id);
        const RecordRemoval removal = *RecordRemoval::plan(library, fixedID(id), true);
        const auto after = SyncGraph::flatten(removal.applying(library));
        EXPECT_FALSE(after.contains(fixedID(id)));
        std::int64_t planned = 0;
        for (const auto &[kind, count] : removal.counts)
            planned += count;
        EXPECT_EQ(static_cast<std::int64_t>(after.size()), static_cast<std::int64_t>(total) - planned);
    }
}

TEST(RecordRemoval, StalePlansAreRefused)
{
    const Library library = test::sampleLibrary();
    const RecordRemoval shot = *RecordRemoval::plan(library, fixedID(111), true);
    const RecordRemoval project = *RecordRemoval::plan(library, fixedID(100), true);

    // Any edit anywhere in the subtree changes the fingerprint.
    std::vector<std::pair<const char *, std::function<void(Library &)>>> edits = {
        {"take notes", [](Library &l) { l.projects[0].acts[0].shots[0].takes[2].notes += "!"; }},
        {"take order", [](Library &l) {
             auto &t = l.projects[0].acts[0].shots[0].takes;
             std::swap(t[0], t[1]);
         }},
        {"stroke point", [](Library &l) { l.projects[0].acts[0].shots[0].strokes[0].points[0].x = 0.11; }},
        {"new take", [](Library &l) {
             HalvoTake take;
             take.id = fixedID(700);
             l.projects[0].acts[0].shots[0].takes.push_back(take);
         }},
        {"shot title", [](Library &l) { l.projects[0].acts[0].shots[0].title = "Opening 2"; }},
    };
    for (const auto &[name, edit] : edits) {
        SCOPED_TRACE(name);
        Library changed = library;
        edit(changed);
        EXPECT_NE(RecordRemoval::plan(changed, fixedID(111), true)->fingerprint, shot.fingerprint);
        EXPECT_NE(RecordRemoval::plan(changed, fixedID(100), true)->fingerprint, project.fingerprint);
        expectConcurrentEdit([&] { shot.applying(changed); });
        expectConcurrentEdit([&] { project.applying(changed); });
    }

    // An edit outside the subtree does not.
    Library outside = library;
    outside.projects[0].acts[0].shots[1].title = "Street 2";
    EXPECT_EQ(RecordRemoval::plan(outside, fixedID(111), true)->fingerprint, shot.fingerprint);
    EXPECT_NO_THROW(shot.applying(outside));

    // The record is gone.
    Library gone = shot.applying(library);
    expectConcurrentEdit([&] { shot.applying(gone); });
}

TEST(RecordRemoval, OrderChangeOfTheParentIsNotInTheSubtree)
{
    // Moving the act's shots changes the act's order path, part of the act's subtree only.
    const Library library = test::sampleLibrary();
    const RecordRemoval take = *RecordRemoval::plan(library, fixedID(112), true);
    const RecordRemoval act = *RecordRemoval::plan(library, fixedID(110), true);
    Library moved = library;
    auto &shots = moved.projects[0].acts[0].shots;
    std::swap(shots[0], shots[1]);
    EXPECT_NO_THROW(take.applying(moved));
    expectConcurrentEdit([&] { act.applying(moved); });
}
