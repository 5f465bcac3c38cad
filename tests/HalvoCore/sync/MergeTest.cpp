#include "RulesFixtures.h"

#include "sync/Backup.h"
#include "sync/Merge.h"

#include "model/HalvoError.h"

#include <gtest/gtest.h>

using namespace halvo;
using halvo::test::fixedID;

TEST(Merge, IntoEmptyAndRepeated)
{
    const Library source = test::sampleLibrary();
    Library current;
    EXPECT_EQ(Merge::apply(source, current), (MergeReport{2, 0, 0}));
    EXPECT_EQ(current, source);
    EXPECT_EQ(Merge::apply(source, current), (MergeReport{0, 2, 0}));
    EXPECT_EQ(current, source);

    // Through a compatible and a full backup, twice each, into an empty library.
    const MediaMap media = {{Codec::hash(test::imageBytes()), test::imageBytes()},
                            {Codec::hash(test::scriptBytes()), test::scriptBytes()}};
    const Library fromV1 = HalvoBackup::decode(HalvoBackup::make(source, media).encode()).library;
    const Library fromV2 =
        SyncFullBackup::decode(SyncFullBackup::make(source, media, {}, {}, {}, std::nullopt).encode())
            .library;
    for (const Library *backup : {&fromV1, &fromV2}) {
        Library fresh;
        Merge::apply(*backup, fresh);
        Merge::apply(*backup, fresh);
        EXPECT_EQ(fresh, source);
    }
}

TEST(Merge, ChangedTakeKeepsOneCopyBesideTheOriginal)
{
    const Library base = test::sampleLibrary();
    Library incoming = base;
    incoming.projects[0].acts[0].shots[0].takes[0].notes = "另一台设备的不同内容";
    Library current = base;
    const MergeReport report = Merge::apply(incoming, current);
    EXPECT_EQ(report.conflicts, 1);
    EXPECT_EQ(report.added, 0);

    const auto &takes = current.projects[0].acts[0].shots[0].takes;
    ASSERT_EQ(takes.size(), 4u);
    EXPECT_EQ(takes[0], base.projects[0].acts[0].shots[0].takes[0]); // original untouched
    const HalvoTake &copy = takes[1];                                  // directly after it
    EXPECT_EQ(copy.notes, "另一台设备的不同内容");
    const std::string key = Codec::hash(Codec::encode(incoming.projects[0].acts[0].shots[0].takes[0]));
    EXPECT_EQ(copy.conflictKey, key);
    EXPECT_EQ(copy.id, Codec::stableID(key + "|" + fixedID(112).text()));
    EXPECT_EQ(takes[2], base.projects[0].acts[0].shots[0].takes[1]);
    EXPECT_NO_THROW(current.validate());

    // Every other project, act and shot is otherwise unchanged.
    Library withoutCopy = current;
    auto &copyTakes = withoutCopy.projects[0].acts[0].shots[0].takes;
    copyTakes.erase(copyTakes.begin() + 1);
    EXPECT_EQ(withoutCopy, base);

    const Library afterFirst = current;
    for (int i = 0; i < 3; ++i) {
        const MergeReport again = Merge::apply(incoming, current);
        EXPECT_EQ(again.added, 0);
        EXPECT_EQ(again.conflicts, 0);
        EXPECT_EQ(current, afterFirst);
    }
}

TEST(Merge, ChangedProjectFieldRetainsAProjectCopy)
{
    Library current = test::sampleLibrary();
    current.projects[1].director = "unsaved local director";
    Library incoming = test::sampleLibrary();
    Project &remote = incoming.projects[1];
    remote.director = "Remote";
    remote.halvoMembers.reset(); // differs from the present, empty list held locally
    const Project original = current.projects[1];

    const MergeReport report = Merge::apply(incoming, current);
    EXPECT_EQ(report, (MergeReport{0, 1, 1}));
    ASSERT_EQ(current.projects.size(), 3u);
    EXPECT_EQ(current.projects[1], original);
    const Project &copy = current.projects[2];
    EXPECT_EQ(copy.director, "Remote");
    EXPECT_FALSE(copy.halvoMembers.has_value());
    EXPECT_TRUE(copy.conflictKey.has_value());
    EXPECT_NE(copy.id, original.id);

    const Library afterFirst = current;
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Merge::apply(incoming, current), (MergeReport{0, 2, 0}));
        EXPECT_EQ(current, afterFirst);
    }
}

TEST(Merge, ProjectCopyRemapsEveryReference)
{
    Library current = test::sampleLibrary();
    Library incoming = current;
    incoming.projects[0].notes = "changed elsewhere";
    Merge::apply(incoming, current);
    ASSERT_EQ(current.projects.size(), 3u);
    const Project &copy = current.projects[1];
    const Project &original = current.projects[0];
    EXPECT_EQ(copy.notes, "changed elsewhere");
    EXPECT_EQ(copy.acts.size(), original.acts.size());
    EXPECT_NE(copy.acts[0].shots[0].takes[0].id, original.acts[0].shots[0].takes[0].id);
    EXPECT_FALSE(copy.acts[0].conflictKey.has_value()); // the key marks the top copy only

    const CallSheet &sheet = copy.callSheetRecords->at(0);
    const CallSheetPerson &person = sheet.people.at(0);
    EXPECT_NE(person.id, fixedID(141));
    EXPECT_EQ(person.sourceID, copy.halvoMembers->at(0).id); // follows the copied staff member
    EXPECT_EQ(sheet["location"], "Harbour");
    EXPECT_EQ(sheet[CallSheet::personKey(person.id, "pickup")], "06:00");
    EXPECT_EQ(sheet[CallSheet::shotKey(copy.acts[0].shots[0].id, "note")], "golden hour");
    EXPECT_FALSE(sheet.fields.contains(CallSheet::personKey(fixedID(141), "pickup")));
    // Media keys are content, not ids: the copy shows the same image and original.
    EXPECT_EQ(copy.acts[0].shots[0].imageKey, original.acts[0].shots[0].imageKey);
    EXPECT_NO_THROW(current.validate());
}

TEST(Merge, NewRecordsAndReusedIds)
{
    Library current = test::sampleLibrary();
    Library incoming = current;
    Project &project = incoming.projects[0];
    HalvoTake extra;
    extra.id = fixedID(500);
    extra.number = 4;
    project.acts[0].shots[0].takes.push_back(extra);
    Act act3;
    act3.id = fixedID(501);
    act3.title = "Act Three";
    project.acts.push_back(act3);
    // The second shot moved to act two on the other device: its id is already used.
    project.acts[1].shots.push_back(project.acts[0].shots[1]);
    project.acts[0].shots.erase(project.acts[0].shots.begin() + 1);

    const MergeReport report = Merge::apply(incoming, current);
    EXPECT_EQ(report.added, 2);
    EXPECT_EQ(report.conflicts, 1);
    const Project &merged = current.projects[0];
    EXPECT_EQ(merged.acts.size(), 3u);
    EXPECT_EQ(merged.acts[0].shots.size(), 2u);         // the local shot stays
    ASSERT_EQ(merged.acts[1].shots.size(), 1u);         // a copy under the moved-to act
    EXPECT_NE(merged.acts[1].shots[0].id, fixedID(115));
    EXPECT_EQ(merged.acts[0].shots[0].takes.back().id, fixedID(500));
    EXPECT_NO_THROW(current.validate());

    const Library afterFirst = current;
    EXPECT_EQ(Merge::apply(incoming, current).added + Merge::apply(incoming, current).conflicts, 0);
    EXPECT_EQ(current, afterFirst);
}

TEST(Merge, InvalidResultLeavesCurrentUnchanged)
{
    Library current = test::sampleLibrary();
    Library incoming = current;
    HalvoTake bad;
    bad.id = fixedID(600);
    bad.stars = 9;
    incoming.projects[0].acts[0].shots[0].takes.push_back(bad);
    const Library before = current;
    try {
        Merge::apply(incoming, current);
        ADD_FAILURE() << "accepted";
    } catch (const HalvoError &e) {
        EXPECT_EQ(e.errorCase(), HalvoError::Case::invalidBackup);
    }
    EXPECT_EQ(current, before);
}
