#include "model/HalvoError.h"
#include "model/RecordDelta.h"

#include <gtest/gtest.h>

using namespace halvo;

namespace {

Library sample()
{
    Library library;
    Project project = Project::make("Film");
    project.director = "Chen";
    project.setDirectorPhone("555");
    Act act = Act::make("Act 1");
    for (const char *title : {"Wide", "Close", "Insert"})
        act.insertShot(std::nullopt, {}, title);
    act.shots[0].newTake();
    act.shots[0].strokes = {Stroke::make({{0.1, 0.1}, {0.2, 0.3}})};
    project.acts = {act, Act::make("Act 2"), Act::make("Act 3")};
    project.setHalvo({HalvoMember::make(HalvoRole::gaffer, "Li")});
    CallSheet sheet = CallSheet::make(Date{1000});
    sheet.timeZoneID = "Europe/Berlin";
    sheet.set("location", "Studio");
    sheet.people.push_back(CallSheetPerson::make());
    project.setCallSheets({sheet});
    project.scriptDocument = ProjectScript{"S", "text", std::nullopt, {}};
    library.projects = {project, Project::make("Second")};
    return library;
}

Project &film(Library &l) { return l.projects[0]; }
Act &act1(Library &l) { return film(l).acts[0]; }

std::vector<std::string> shotTitles(const Library &l)
{
    std::vector<std::string> out;
    for (const Shot &shot : l.projects[0].acts[0].shots)
        out.push_back(shot.title);
    return out;
}

} // namespace

TEST(RecordDelta, TrivialCases)
{
    const Library before = sample();
    Library after = before;
    film(after).title = "Changed";
    EXPECT_EQ(RecordDelta::undo(before, after, after), before);
    Library current = after;
    film(current).notes = "later";
    EXPECT_EQ(RecordDelta::undo(before, before, current), current);
}

TEST(RecordDelta, UndoOfAddedShotKeepsLaterEditOfOlderShot)
{
    const Library before = sample();
    Library after = before;
    act1(after).insertShot(std::nullopt, {}, "Added");
    Library current = after;
    act1(current).shots[1].title = "Close (edited)";

    const Library undone = RecordDelta::undo(before, after, current);
    EXPECT_EQ(shotTitles(undone), (std::vector<std::string>{"Wide", "Close (edited)", "Insert"}));
    Library expected = before;
    act1(expected).shots[1].title = "Close (edited)";
    EXPECT_EQ(undone, expected);
}

TEST(RecordDelta, UndoOfStructuralStepKeepsLaterFieldEdit)
{
    const Library before = sample();
    Library after = before;
    act1(after).insertShot(act1(after).shots[0].id, {}, "Second shot");
    Library current = after;
    act1(current).shots[0].takes[0].notes = "Keep this paragraph";

    const Library undone = RecordDelta::undo(before, after, current);
    ASSERT_EQ(undone.projects[0].acts[0].shots.size(), 3u);
    EXPECT_EQ(undone.projects[0].acts[0].shots[0].takes[0].notes, "Keep this paragraph");
    for (const Shot &shot : undone.projects[0].acts[0].shots)
        EXPECT_NE(shot.title, "Second shot");
}

TEST(RecordDelta, UndoOfDeletionRestoresProjectFieldByField)
{
    const Library before = sample();
    Library after = before;
    after.projects.erase(after.projects.begin());
    Library current = after;
    current.projects[0].notes = "New local work";
    current.projects.push_back(Project::make("Third"));

    const Library undone = RecordDelta::undo(before, after, current);
    ASSERT_EQ(undone.projects.size(), 3u);
    EXPECT_EQ(undone.projects[0], before.projects[0]);
    EXPECT_EQ(undone.projects[1].notes, "New local work");
    EXPECT_EQ(undone.projects[2].title, "Third");
}

TEST(RecordDelta, UndoOfDeletedRecordsPutsThemBackAfterTheirSibling)
{
    const Library before = sample();
    Library after = before;
    act1(after).shots.erase(act1(after).shots.begin() + 1); // "Close"
    film(after).callSheetRecords->front().people.clear();
    Library current = after;
    act1(current).insertShot(std::nullopt, {}, "Later");

    const Library undone = RecordDelta::undo(before, after, current);
    EXPECT_EQ(shotTitles(undone), (std::vector<std::string>{"Wide", "Close", "Insert", "Later"}));
    EXPECT_EQ(undone.projects[0].acts[0].shots[1], before.projects[0].acts[0].shots[1]);
    EXPECT_EQ(undone.projects[0].callSheetRecords, before.projects[0].callSheetRecords);
}

TEST(RecordDelta, UndoOfMoveRestoresOrder)
{
    const Library before = sample();
    Library after = before;
    std::rotate(film(after).acts.begin(), film(after).acts.begin() + 2, film(after).acts.end()); // 3, 1, 2
    Library current = after;
    for (Act &act : film(current).acts)
        if (act.title == "Act 2")
            act.title = "Act 2 (renamed)";

    const Library undone = RecordDelta::undo(before, after, current);
    ASSERT_EQ(undone.projects[0].acts.size(), 3u);
    EXPECT_EQ(undone.projects[0].acts[0].title, "Act 1");
    EXPECT_EQ(undone.projects[0].acts[1].title, "Act 2 (renamed)");
    EXPECT_EQ(undone.projects[0].acts[2].title, "Act 3");

    // A shot moved inside an act, a project moved in the library.
    Library moved = before;
    std::swap(act1(moved).shots[0], act1(moved).shots[2]);
    std::swap(moved.projects[0], moved.projects[1]);
    Library edited = moved;
    edited.projects[1].acts[0].shots[1].description = "kept";
    const Library back = RecordDelta::undo(before, moved, edited);
    EXPECT_EQ(shotTitles(back), (std::vector<std::string>{"Wide", "Close", "Insert"}));
    EXPECT_EQ(back.projects[0].id, before.projects[0].id);
    EXPECT_EQ(back.projects[0].acts[0].shots[1].description, "kept");

    // When the order was changed again since, the later order wins.
    Library reordered = moved;
    std::swap(reordered.projects[1].acts[0].shots[0], reordered.projects[1].acts[0].shots[1]);
    reordered.projects[1].title = "other edit";
    const Library kept = RecordDelta::undo(before, moved, reordered);
    EXPECT_EQ(kept.projects[0].acts[0].shots, reordered.projects[1].acts[0].shots);
}

TEST(RecordDelta, FieldsRevertUnlessChangedAgain)
{
    const Library before = sample();
    Library after = before;
    film(after).title = "Step title";
    film(after).setDirectorPhone("");
    film(after).defaults.set("iso", "800");
    act1(after).shots[0].strokes.push_back(Stroke::make({{0.5, 0.5}}));
    act1(after).shots[0].cancelled = true;
    Library current = after;
    film(current).notes = "later notes";
    act1(current).shots[0].strokes.push_back(Stroke::make({{0.9, 0.9}}));
    act1(current).shots[0].cancelled = false; // set back by hand since: stays
    film(current).defaults.set("iso", "1600"); // changed again since: the later value wins

    const Library undone = RecordDelta::undo(before, after, current);
    const Project &p = undone.projects[0];
    EXPECT_EQ(p.title, "Film");
    EXPECT_EQ(p.directorPhoneNumber, "555");
    EXPECT_EQ(p.notes, "later notes");
    EXPECT_EQ(p.defaults["iso"], "1600");
    ASSERT_EQ(p.acts[0].shots[0].strokes.size(), 2u);
    EXPECT_EQ(p.acts[0].shots[0].strokes[1].points[0].x, 0.9);
    EXPECT_FALSE(p.acts[0].shots[0].cancelled);
}

TEST(RecordDelta, OptionalListsTreatAbsentAsEmpty)
{
    Library before = sample();
    film(before).setHalvo({});
    film(before).scriptDocument.reset();
    Library after = before;
    const HalvoMember first = HalvoMember::make(HalvoRole::grip, "First");
    film(after).setHalvo({first});
    film(after).scriptDocument = ProjectScript{"New", "", std::nullopt, {}};

    Library current = after;
    film(current).setHalvo({first, HalvoMember::make(HalvoRole::editor, "Second")});
    film(current).notes = "n";
    Library undone = RecordDelta::undo(before, after, current);
    ASSERT_EQ(film(undone).halvo().size(), 1u);
    EXPECT_EQ(film(undone).halvo()[0].name, "Second");
    EXPECT_FALSE(film(undone).scriptDocument);

    Library onlyNotes = after;
    film(onlyNotes).notes = "n";
    undone = RecordDelta::undo(before, after, onlyNotes);
    EXPECT_FALSE(film(undone).halvoMembers); // back to absent, not an empty list
    EXPECT_EQ(film(undone).notes, "n");
}

TEST(RecordDelta, AddedRecordsGoEvenWhenEditedSince)
{
    const Library before = sample();
    Library after = before;
    after.projects.push_back(Project::make("Imported"));
    act1(after).shots[0].newTake();
    Library current = after;
    current.projects.back().notes = "edited";
    act1(current).shots[0].takes.back().notes = "edited";
    act1(current).title = "kept";

    const Library undone = RecordDelta::undo(before, after, current);
    EXPECT_EQ(undone.projects.size(), 2u);
    EXPECT_EQ(undone.projects[0].acts[0].shots[0].takes.size(), 1u);
    EXPECT_EQ(undone.projects[0].acts[0].title, "kept");
}

TEST(RecordDelta, UndoOfPeopleSyncAndImportRestoresTheEarlierState)
{
    Library before = sample();
    film(before).callSheetRecords->front().people.push_back(CallSheetPerson::make());
    film(before).callSheetRecords->front().people.back().name = "Typed in";

    // A people sync in one step: a row added and linked, the rows reordered, row texts, the
    // synced baselines and sheet fields rewritten, the staff contact changed.
    Library synced = before;
    CallSheet &sheet = film(synced).callSheetRecords->front();
    HalvoMember &member = film(synced).halvoMembers->front();
    member.setPhone("138");
    CallSheetPerson added = CallSheetPerson::make();
    added.sourceID = member.id;
    added.name = member.name;
    added.syncedContact = PersonContact{"138", "", ""};
    sheet.people.insert(sheet.people.begin(), added);
    std::swap(sheet.people[1], sheet.people[2]);
    sheet.people[1].role = "Gaffer";
    sheet.set(CallSheet::personKey(added.id, "department"), "electric");
    sheet.set("location", "Studio B");
    // An import in the same step: a project and a retained copy of a changed shot.
    synced.projects.push_back(Project::make("Imported"));
    Shot copy = act1(synced).shots[0];
    copy.id = Uuid::random();
    copy.conflictKey = "import";
    copy.title = "Wide (theirs)";
    act1(synced).shots.insert(act1(synced).shots.begin() + 1, copy);

    Library current = synced;
    act1(current).shots[2].title = "Close (later)";
    current.projects[1].notes = "later";

    const Library undone = RecordDelta::undo(before, synced, current);
    Library expected = before;
    act1(expected).shots[1].title = "Close (later)";
    expected.projects[1].notes = "later";
    EXPECT_EQ(undone.projects[0].callSheetRecords, before.projects[0].callSheetRecords);
    EXPECT_EQ(undone.projects[0].halvoMembers, before.projects[0].halvoMembers);
    EXPECT_EQ(undone, expected);
}

TEST(RecordDelta, InvalidResultIsRefused)
{
    // The step deleted a shot; since then a shot with the same id appeared elsewhere.
    const Library before = sample();
    Library after = before;
    const Shot removed = act1(after).shots[2];
    act1(after).shots.pop_back();
    Library current = after;
    film(current).acts[1].shots.push_back(removed);
    try {
        RecordDelta::undo(before, after, current);
        FAIL() << "expected invalidBackup";
    } catch (const HalvoError &error) {
        EXPECT_EQ(error.errorCase(), HalvoError::Case::invalidBackup);
    }

    Library broken = before;
    act1(broken).shots[0].durationMinutes = 0;
    EXPECT_THROW(RecordDelta::undo(broken, after, after), HalvoError);
}
