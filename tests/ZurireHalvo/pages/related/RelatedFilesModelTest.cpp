#include "RelatedFixture.h"

#include "RelatedDesktop.h"
#include "RelatedFilesModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace halvo::test {
namespace {

class RelatedPage : public RelatedTest {
protected:
    void SetUp() override
    {
        RelatedTest::SetUp();
        store->preferences().setLanguage("en");
        page.setStore(store.get());
        page.setProjectText(pid());
    }
    QStringList shown() const
    {
        QStringList out;
        const pages::RecordListModel &rows = const_cast<pages::RelatedFilesModel &>(page).rowList();
        for (int i = 0; i < rows.count(); ++i)
            out << rows.row(i).value("name").toString();
        return out;
    }
    pages::RelatedFilesModel page;
};

TEST_F(RelatedPage, SearchesNamesPathsAndNotesInStoredOrder)
{
    EXPECT_EQ(page.total(), 0);
    EXPECT_FALSE(page.noMatch());
    link(RelatedFileKind::file, file("Zebra Café.pdf"));
    link(RelatedFileKind::folder, folder("stills/Day 2"), "  wide shots");
    webLink("港口参考", "https://example.com/harbour");
    EXPECT_EQ(page.total(), 3);
    struct Step {
        const char *query;
        QStringList shown;
    } steps[] = {
        {"", {"Zebra Café.pdf", "Day 2", "港口参考"}},
        {"CAFE", {"Zebra Café.pdf"}},     // case and accents ignored
        {"stills/", {"Day 2"}},           // the path
        {"Wide", {"Day 2"}},              // the notes
        {"港口", {"港口参考"}},
        {"  ", {"Day 2"}},                // spaces are not trimmed
        {"nothing", {}},
        {"", {"Zebra Café.pdf", "Day 2", "港口参考"}},
    };
    for (const Step &s : steps) {
        page.setQuery(s.query);
        EXPECT_EQ(shown(), s.shown) << s.query;
        EXPECT_EQ(page.noMatch(), s.shown.isEmpty()) << s.query;
        EXPECT_EQ(page.total(), 3) << "the count is of every reference";
    }
}

TEST_F(RelatedPage, LinksChosenItemsOnceEachBehindOneUndoStep)
{
    const QString a = file("a.txt"), b = file("b.txt");
    refs->answer = {a, b};
    page.choose(false, {});
    ASSERT_EQ(refs->asked.size(), 1u);
    EXPECT_FALSE(refs->asked[0].folders);
    EXPECT_FALSE(refs->asked[0].single);
    EXPECT_EQ(refs->asked[0].message, "Link the original without copying or moving it.");
    EXPECT_EQ(page.importStatus(), "Added 2. Existing references were skipped.");
    ASSERT_EQ(files().size(), 2u);
    EXPECT_EQ(files()[0].name, "a.txt");
    EXPECT_EQ(files()[0].location, a.toStdString());
    EXPECT_EQ(files()[0].bookmark, pages::RelatedFileAccess::bookmark(a));
    EXPECT_EQ(files()[0].kind, RelatedFileKind::file);

    settle();
    page.applySelection({a, dir.filePath("files/./b.txt")}, false, {});
    EXPECT_EQ(page.importStatus(), "Added 0. Existing references were skipped.");
    EXPECT_EQ(files().size(), 2u);
    // The same folder as a folder reference is another kind: it is added.
    page.applySelection({folder("set"), file("c.txt")}, true, {});
    EXPECT_EQ(files().size(), 4u);
    EXPECT_EQ(files()[2].kind, RelatedFileKind::folder);
    store->undo();
    EXPECT_EQ(files().size(), 2u) << "the whole selection is one undo step";
}

TEST_F(RelatedPage, ANameThatIsNotTextIsNotLinked)
{
    // The file panel shows a name whose bytes are not UTF-8 with replacement marks: that path
    // names nothing, so a reference to it could never be found.
    const QByteArray bytes = QFile::encodeName(folder("odd")) + "/bad\xff\xfe.txt";
    const int fd = ::open(bytes.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const QString shown = QFile::decodeName(bytes);
    page.applySelection({shown, file("odd/good.txt")}, false, {});
    ASSERT_EQ(files().size(), 1u);
    EXPECT_EQ(files()[0].name, "good.txt");
    EXPECT_EQ(page.importStatus(), "Added 1. Existing references were skipped. "
                                   "1 not linked: the name is not valid UTF-8 text. Rename it and link it again.");
    // Relinking to it changes nothing.
    page.applySelection({shown}, false, idOf(files()[0]));
    EXPECT_EQ(files()[0].location, dir.filePath("files/odd/good.txt").toStdString());
    EXPECT_EQ(page.importStatus(), "1 not linked: the name is not valid UTF-8 text. Rename it and link it again.");
    // A name that holds the replacement character itself is text, and is linked.
    page.applySelection({file("odd/mark \uFFFD.txt")}, false, {});
    EXPECT_EQ(files().size(), 2u);
}

TEST_F(RelatedPage, RelinkingChangesOnlyLocationAndBookmark)
{
    const RelatedFile before = link(RelatedFileKind::folder, folder("old"), "keep");
    refs->answer = {folder("new")};
    page.choose(true, idOf(before));
    EXPECT_TRUE(refs->asked.back().folders);
    EXPECT_TRUE(refs->asked.back().single);
    EXPECT_EQ(page.importStatus(), "Reference location updated");
    const RelatedFile after = files().front();
    EXPECT_EQ(after.id, before.id);
    EXPECT_EQ(after.name, "old");
    EXPECT_EQ(after.notes, "keep");
    EXPECT_EQ(after.location, dir.filePath("files/new").toStdString());
    EXPECT_EQ(after.bookmark, pages::RelatedFileAccess::bookmark(dir.filePath("files/new")));
    store->undo();
    EXPECT_EQ(files().front(), before);

    // A reference removed meanwhile: the item is attached as a new one.
    page.applySelection({file("x.txt")}, false, QString::fromStdString(Uuid::random().text()));
    EXPECT_EQ(files().size(), 2u);
    EXPECT_EQ(page.importStatus(), "Reference location updated");
}

TEST_F(RelatedPage, RemovingLeavesTheFileOnDiskAndUndoBringsTheReferenceBack)
{
    const QString path = file("keep.mov", "frames");
    const RelatedFile f = link(RelatedFileKind::file, path, "notes");
    webLink("Site", "https://site.example");
    page.remove(idOf(f));
    EXPECT_EQ(shown(), QStringList({"Site"}));
    EXPECT_TRUE(QFileInfo::exists(path));
    store->undo();
    EXPECT_EQ(files().front(), f) << "with its bookmark and notes";
}

TEST_F(RelatedPage, ShowsAnItemInTheFileManagerWhereItIsNow)
{
    QStringList revealed;
    bool reveals = true;
    const pages::RelatedDesktop saved = pages::RelatedDesktop::current();
    pages::RelatedDesktop::current().reveal = [&](const QString &p, const pages::RelatedDesktop::Done &done) {
        revealed << p;
        done(reveals);
    };
    const QString old = file("r/Draft.txt");
    const RelatedFile f = link(RelatedFileKind::file, old);
    QFile::rename(old, dir.filePath("files/r/Final.txt"));
    page.reveal(idOf(f));
    page.reveal(idOf(webLink("Site", "https://site.example")));
    EXPECT_EQ(revealed, QStringList({dir.filePath("files/r/Final.txt")}));
    EXPECT_TRUE(page.importStatus().isEmpty());
    // A failure says so on the status line.
    reveals = false;
    page.reveal(idOf(f));
    pages::RelatedDesktop::current() = saved;
    EXPECT_EQ(page.importStatus(), "Could not show it in the file manager. Check that a file manager is installed.");
}

TEST_F(RelatedPage, AReadOnlyProjectDisablesChangesAndTheStoreHoldsThemBack)
{
    link(RelatedFileKind::file, file("a.txt"));
    EXPECT_TRUE(page.editable());
    makeReadOnly(project);
    EXPECT_FALSE(page.editable());
    page.applySelection({file("b.txt")}, false, {});
    EXPECT_EQ(page.importStatus(), "Added 1. Existing references were skipped.");
    EXPECT_EQ(files().size(), 1u);
    page.remove(idOf(files().front()));
    EXPECT_EQ(files().size(), 1u);
}

TEST_F(RelatedPage, AMissingProjectShowsNothing)
{
    page.setProjectText(QString::fromStdString(Uuid::random().text()));
    page.applySelection({file("a.txt")}, false, {});
    EXPECT_EQ(page.total(), 0);
    EXPECT_EQ(page.importStatus(), "Added 0. Existing references were skipped.");
}

} // namespace
} // namespace halvo::test
