#include "model/Codec.h"
#include "model/Records.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace halvo;

namespace {

Library sample()
{
    Library library;
    for (const char *title : {"Film", "Second"}) {
        Project project = Project::make(title);
        for (const char *actTitle : {"Act 1", "Act 2"}) {
            Act act = Act::make(actTitle);
            for (const char *shot : {"Wide", "Close", "Insert"})
                act.insertShot(std::nullopt, {}, shot);
            act.shots[0].newTake();
            act.shots[0].newTake();
            project.acts.push_back(std::move(act));
        }
        CallSheet sheet = CallSheet::make(Date{1000});
        sheet.timeZoneID = "UTC";
        sheet.people.push_back(CallSheetPerson::make());
        project.setCallSheets({sheet});
        library.projects.push_back(std::move(project));
    }
    return library;
}

struct Edit {
    const char *name;
    std::function<void(Library &)> apply;
};

const Edit edits[] = {
    {"project title", [](Library &l) { l.projects[1].title = "Renamed"; }},
    {"act title", [](Library &l) { l.projects[0].acts[1].title = "Renamed"; }},
    {"shot title", [](Library &l) { l.projects[0].acts[0].shots[2].title = "Renamed"; }},
    {"take notes", [](Library &l) { l.projects[0].acts[0].shots[0].takes[1].notes = "Soft"; }},
    {"sheet person", [](Library &l) { l.projects[1].callSheetRecords->front().people[0].name = "Li"; }},
    {"shot through a loop",
     [](Library &l) {
         for (Shot &s : l.projects[0].acts[0].shots)
             s.title += "!";
     }},
    {"shot inserted", [](Library &l) { l.projects[0].acts[0].insertShot(std::nullopt, {}, "New"); }},
    {"shot erased", [](Library &l) { l.projects[0].acts[1].shots.erase(l.projects[0].acts[1].shots.begin()); }},
    {"takes filtered", [](Library &l) { erase_if(l.projects[0].acts[0].shots[0].takes, [](const HalvoTake &t) { return t.number == 1; }); }},
    {"projects reordered",
     [](Library &l) { l.projects.sort([](const Project &a, const Project &b) { return a.title > b.title; }); }},
    {"take moved by swap",
     [](Library &l) {
         auto &takes = l.projects[0].acts[0].shots[0].takes;
         std::swap(takes[0], takes[1]);
     }},
    {"library cleared", [](Library &l) { l.projects.clear(); }},
};

} // namespace

// An edit through one copy of a library never shows in another, whichever copy is edited, and
// the copies compare as their encodings do.
TEST(SharedListTest, EditsOfOneCopyNeverShowInAnother)
{
    const Library original = sample();
    const std::string bytes = Codec::encode(original);
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.name);
        for (bool editCopy : {false, true}) {
            Library first = original;
            Library second = first;
            Library &edited = editCopy ? second : first;
            const Library &kept = editCopy ? first : second;
            edit.apply(edited);
            EXPECT_EQ(Codec::encode(kept), bytes);
            EXPECT_EQ(Codec::encode(original), bytes);
            EXPECT_NE(Codec::encode(edited), bytes);
            EXPECT_FALSE(edited == kept);
            // A value decoded afresh compares equal to the edited copy, field by field.
            EXPECT_EQ(Codec::decode<Library>(Codec::encode(edited)), edited);
        }
    }
}

// A reference taken after the copy writes into the editing side only; reading never detaches.
TEST(SharedListTest, ReadsShareAndWritesCloneOnlyTheirPath)
{
    Library library = sample();
    const Library copy = library;
    const Library &reading = library;
    EXPECT_EQ(&reading.projects[0].acts[0].shots[1], &copy.projects[0].acts[0].shots[1]);

    Shot &shot = library.projects[0].acts[0].shots[1];
    shot.title = "Changed";
    EXPECT_EQ(copy.projects[0].acts[0].shots[1].title, "Close");
    // Everything off the edited path is still the same storage.
    EXPECT_EQ(&reading.projects[0].acts[0].shots[0], &copy.projects[0].acts[0].shots[0]);
    EXPECT_TRUE(reading.projects[0].acts[1].shots.sharesWith(copy.projects[0].acts[1].shots));
    EXPECT_TRUE(reading.projects[1].acts.sharesWith(copy.projects[1].acts));
    EXPECT_TRUE(reading.projects[0].acts[0].shots[1].takes.sharesWith(copy.projects[0].acts[0].shots[1].takes));

    shot.title = "Close";
    EXPECT_EQ(library, copy); // equal again, though no longer shared
}
