#include "RelatedFixture.h"

#include "RelatedFormModel.h"
#include "RelatedTexts.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

class RelatedForm : public RelatedTest {
protected:
    void SetUp() override
    {
        RelatedTest::SetUp();
        store->preferences().setLanguage("en");
        form.setStore(store.get());
    }
    bool add(const QString &name, const QString &location, const QString &notes = {})
    {
        form.begin(pid(), {});
        form.setName(name);
        form.setLocation(location);
        form.setNotes(notes);
        return form.save();
    }
    pages::RelatedFormModel form;
};

TEST_F(RelatedForm, AddsValidatedWebLinksNamedAfterTheirAddress)
{
    struct Case {
        const char *name, *typedName, *typed;
        const char *location, *stored; // empty location: refused as invalid
    };
    const Case cases[] = {
        {"no scheme gets https", "", "  example.com/story  ", "https://example.com/story", "example.com"},
        {"typed name is trimmed", "  Reference board \n", "https://boards.example.org", "https://boards.example.org", "Reference board"},
        {"an app's own link with a host", "", "myapp://open/scene", "myapp://open/scene", "open"},
        {"an app's own link without a host", "", "notesapp:folder/42", "notesapp:folder/42", "42"},
        {"mail link", "", "mailto:lin@example.com", "mailto:lin@example.com", "lin@example.com"},
        {"javascript", "", "javascript:alert(1)", "", ""},
        {"file, in capitals", "", "FILE:///etc/passwd", "", ""},
        {"data", "", "data:text/plain,hi", "", ""},
        {"http without host", "", "http://", "", ""},
        {"empty", "x", "   ", "", ""},
    };
    for (const Case &c : cases) {
        const std::size_t before = files().size();
        const bool closed = add(c.typedName, c.typed);
        if (*c.location == 0) {
            EXPECT_FALSE(closed) << c.name;
            EXPECT_EQ(form.error(), pages::RelatedTexts::invalidLink(true)) << c.name;
            EXPECT_EQ(files().size(), before) << c.name;
            continue;
        }
        EXPECT_TRUE(closed) << c.name;
        EXPECT_TRUE(form.error().isEmpty()) << c.name;
        ASSERT_EQ(files().size(), before + 1) << c.name;
        EXPECT_EQ(files().back().kind, RelatedFileKind::link) << c.name;
        EXPECT_EQ(files().back().location, c.location) << c.name;
        EXPECT_EQ(files().back().name, c.stored) << c.name;
    }
    EXPECT_EQ(pages::RelatedTexts::invalidLink(true), "Enter a valid URL, e.g. https://www.example.com");
}

TEST_F(RelatedForm, RefusesASecondReferenceToTheSameLocation)
{
    ASSERT_TRUE(add("", "https://example.com/a"));
    EXPECT_FALSE(add("again", "example.com/a"));
    EXPECT_EQ(form.error(), "This location is already linked.");
    EXPECT_EQ(files().size(), 1u);

    // Editing a reference does not count itself; editing it onto another's location does.
    ASSERT_TRUE(add("", "https://example.com/b"));
    form.begin(pid(), idOf(files()[0]));
    form.setName("Renamed");
    EXPECT_TRUE(form.save());
    EXPECT_EQ(files()[0].name, "Renamed");
    form.begin(pid(), idOf(files()[1]));
    form.setLocation("https://example.com/a");
    EXPECT_FALSE(form.save());
    EXPECT_EQ(files()[1].location, "https://example.com/b");
}

TEST_F(RelatedForm, EditingAFileChangesOnlyItsNameAndNotes)
{
    const RelatedFile original = link(RelatedFileKind::file, file("Lookbook.pdf"));
    form.begin(pid(), idOf(original));
    EXPECT_FALSE(form.isLink());
    EXPECT_EQ(form.title(), "Edit reference");
    EXPECT_EQ(form.location(), QString::fromStdString(original.location));
    form.setLocation("https://elsewhere.example"); // not editable for files; ignored
    form.setName("  ");
    form.setNotes("  keep\n  spaces \n");
    ASSERT_TRUE(form.save());
    const RelatedFile now = files().front();
    EXPECT_EQ(now.id, original.id);
    EXPECT_EQ(now.location, original.location);
    EXPECT_EQ(now.bookmark, original.bookmark);
    EXPECT_EQ(now.name, "Lookbook.pdf"); // the blank name falls back to the file's name
    EXPECT_EQ(now.notes, "  keep\n  spaces \n");
}

TEST_F(RelatedForm, TypingIsAnnouncedOnceSoTheFieldsReadItBack)
{
    form.begin(pid(), {});
    QSignalSpy spy(&form, &pages::RelatedFormModel::fieldsChanged);
    form.setLocation("example.com");
    form.setLocation("example.com");
    form.setName("港口");
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(form.location(), "example.com");
    EXPECT_EQ(form.name(), "港口");
}

TEST_F(RelatedForm, SavingTakesOneUndoStepAndSavesAtOnce)
{
    ASSERT_TRUE(add("Site", "https://site.example"));
    EXPECT_TRUE(store->undoHistory().canUndo());
    EXPECT_FALSE(store->hasUnsavedChanges());
    store->undo();
    EXPECT_TRUE(files().empty());
}

TEST_F(RelatedForm, AFailedSaveKeepsTheSheetOpenWithTheSaveFailedText)
{
    breakSaving();
    EXPECT_FALSE(add("Site", "https://site.example"));
    EXPECT_EQ(form.error(), "Save failed. Please retry.");
    EXPECT_EQ(form.location(), "https://site.example");
}

TEST_F(RelatedForm, AReadOnlyProjectIsHeldBackByTheStore)
{
    makeReadOnly(project);
    EXPECT_TRUE(add("Site", "https://site.example"));
    EXPECT_TRUE(files().empty());
}

} // namespace
} // namespace halvo::test
