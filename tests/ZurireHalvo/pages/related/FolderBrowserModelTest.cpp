#include "RelatedFixture.h"

#include "FolderBrowserModel.h"

#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace halvo::test {
namespace {

class FolderBrowser : public RelatedTest {
protected:
    void SetUp() override
    {
        RelatedTest::SetUp();
        browser.setStore(store.get());
    }
    void list(const QString &path)
    {
        browser.setFolder(path);
        EXPECT_TRUE(browser.loading());
        EXPECT_FALSE(browser.showsEmpty()) << "no empty text while loading";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !browser.loading(); }, 10000));
    }
    QStringList names() const
    {
        QStringList out;
        const pages::FolderRows &rows = const_cast<pages::FolderBrowserModel &>(browser).rowList();
        for (int i = 0; i < rows.count(); ++i)
            out << rows.entry(i).name;
        return out;
    }
    pages::FolderBrowserModel browser;
};

TEST_F(FolderBrowser, ListsTheFolderAwayFromTheMainThreadAndSearchesItsNames)
{
    file("shoot/Café Plan.PDF");
    file("shoot/call.txt");
    file("shoot/.hidden");
    folder("shoot/Stills");
    list(dir.filePath("files/shoot"));
    EXPECT_EQ(names(), QStringList({"Stills", "Café Plan.PDF", "call.txt"}));
    const pages::FolderRows &rows = browser.rowList();
    EXPECT_EQ(rows.data(rows.index(1), pages::FolderRows::Path).toString(), dir.filePath("files/shoot/Café Plan.PDF"));
    EXPECT_FALSE(browser.showsEmpty());
    // Searching works on what the listing read: the disk is not asked again.
    ASSERT_TRUE(QDir(dir.filePath("files/shoot/Stills")).removeRecursively());

    struct Step {
        const char *query;
        QStringList shown;
    } steps[] = {{"cafe plan", {"Café Plan.PDF"}}, {"ST", {"Stills"}}, {" ", {"Café Plan.PDF"}}, {"  ", {}}, {"zzz", {}}, {"", {"Stills", "Café Plan.PDF", "call.txt"}}};
    for (const Step &s : steps) {
        browser.setQuery(s.query);
        EXPECT_FALSE(browser.loading()) << s.query;
        EXPECT_EQ(names(), s.shown) << s.query;
        if (!s.shown.isEmpty() && s.shown[0] == "Stills") {
            EXPECT_TRUE(rows.data(rows.index(0), pages::FolderRows::IsFolder).toBool()) << "the type the listing read";
        }
    }
    EXPECT_FALSE(browser.showsEmpty()) << "a search that matches nothing shows no text";
}

TEST_F(FolderBrowser, AnEmptyFolderAndAFailedListingShowOneTextEach)
{
    list(folder("nothing"));
    EXPECT_TRUE(browser.showsEmpty());
    EXPECT_TRUE(browser.error().isEmpty());

    list(dir.filePath("files/gone"));
    EXPECT_FALSE(browser.error().isEmpty());
    EXPECT_FALSE(browser.showsEmpty());
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(FolderBrowser, AnotherFolderNeverShowsThePreviousFoldersRows)
{
    const QString shoot = folder("shoot");
    file("shoot/one.txt");
    file("shoot/two.txt");
    list(shoot);
    ASSERT_EQ(names(), QStringList({"one.txt", "two.txt"}));

    browser.setFolder(dir.filePath("files/missing"));
    EXPECT_TRUE(names().isEmpty()) << "no rows of the previous folder while the new one loads";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser.loading(); }, 10000));
    EXPECT_FALSE(browser.error().isEmpty());
    EXPECT_TRUE(names().isEmpty()) << "a failed listing of another folder shows none of the previous rows";

    // The same folder listed again and failing keeps the rows it showed.
    list(shoot);
    ASSERT_TRUE(QDir(shoot).removeRecursively());
    list(shoot);
    EXPECT_FALSE(browser.error().isEmpty());
    EXPECT_EQ(names(), QStringList({"one.txt", "two.txt"}));
}

TEST_F(FolderBrowser, ANameThatIsNotTextIsListedAsNotOpenable)
{
    const QString shoot = folder("shoot");
    file("shoot/good.txt");
    const QByteArray bad = QFile::encodeName(shoot) + "/bad\xff\xfe.txt";
    const int fd = ::open(bad.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    list(shoot);
    const pages::FolderRows &rows = browser.rowList();
    ASSERT_EQ(rows.count(), 2);
    EXPECT_EQ(rows.entry(0).name, QString::fromUtf8("bad\xff\xfe.txt")) << "shown with replacement marks";
    EXPECT_FALSE(rows.data(rows.index(0), pages::FolderRows::Openable).toBool());
    EXPECT_EQ(rows.entry(1).name, "good.txt");
    EXPECT_TRUE(rows.data(rows.index(1), pages::FolderRows::Openable).toBool());
}

TEST_F(FolderBrowser, ALateListingIsDropped)
{
    file("first/a.txt");
    file("second/b.txt");
    browser.setFolder(dir.filePath("files/first"));
    list(dir.filePath("files/second"));
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(names(), QStringList({"b.txt"}));

    // A browser that goes away while its folder is listed: the result arrives to nobody.
    auto gone = std::make_unique<pages::FolderBrowserModel>();
    gone->setFolder(dir.filePath("files/first"));
    gone.reset();
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
}

} // namespace
} // namespace halvo::test
