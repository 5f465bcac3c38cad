#include "RelatedFixture.h"

#include "RelatedDesktop.h"
#include "RelatedPreviewModel.h"

#include <QImage>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace halvo::test {
namespace {

using Preview = pages::RelatedPreviewModel;

// Records what the desktop was asked to open or show; answers `opens`.
class RelatedPreview : public RelatedTest {
protected:
    void SetUp() override
    {
        RelatedTest::SetUp();
        saved = pages::RelatedDesktop::current();
        pages::RelatedDesktop::current() = {
            [this](const QUrl &u, const pages::RelatedDesktop::Done &done) { opened.append(u.toString()); done(opens); },
            [this](const QString &p, const pages::RelatedDesktop::Done &done) { revealed.append(p); done(reveals); }};
        store->preferences().setLanguage("en");
        preview.setStore(store.get());
    }
    void TearDown() override { pages::RelatedDesktop::current() = saved; }
    // Opens the preview and waits for the shown file to be read.
    void show(const RelatedFile &f)
    {
        ASSERT_TRUE(preview.begin(pid(), idOf(f)));
        settleRead();
    }
    void settleRead()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return preview.fileFormat() != Preview::Reading; }, 10000));
    }
    QString pdfFile(const QString &rel)
    {
        const QString source = file(rel + ".txt", "Call sheet\n");
        const QString path = dir.filePath("files/" + rel);
        EXPECT_EQ(QProcess::execute("pango-view", {"--no-display", "--output=" + path, source}), 0);
        return path;
    }
    QString pngFile(const QString &rel)
    {
        const QString path = file(rel);
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(path, "PNG");
        return path;
    }

    pages::RelatedDesktop saved;
    QStringList opened, revealed;
    bool opens = true, reveals = true;
    Preview preview;
};

TEST_F(RelatedPreview, ChoosesThePreviewFromTheLocationAsItIsNow)
{
    struct Case {
        const char *name;
        std::function<RelatedFile()> make;
        int area, format;
    };
    const std::vector<Case> cases = {
        {"folder", [&] { return link(RelatedFileKind::folder, folder("Stills")); }, Preview::Folder, Preview::Other},
        {"text", [&] { return link(RelatedFileKind::file, file("notes.txt", "第一场\n")); }, Preview::File, Preview::PlainText},
        {"image", [&] { return link(RelatedFileKind::file, pngFile("board.png")); }, Preview::File, Preview::Image},
        {"pdf", [&] { return link(RelatedFileKind::file, pdfFile("sheet.pdf")); }, Preview::File, Preview::Pdf},
        {"other", [&] { return link(RelatedFileKind::file, file("cut.bin", std::string("\0\1\2\3", 4))); }, Preview::File, Preview::Other},
        {"a file reference whose place now holds a folder",
         [&] {
             const QString p = file("swap/item");
             RelatedFile f = link(RelatedFileKind::file, p);
             QFile::remove(p);
             QDir().mkpath(p);
             return f;
         },
         Preview::Folder, Preview::Other},
        {"missing",
         [&] {
             const QString p = file("gone.mov");
             RelatedFile f = link(RelatedFileKind::file, p);
             QFile::remove(p);
             return f;
         },
         Preview::Missing, Preview::Other},
        {"web, scheme in capitals", [&] { return webLink("Site", "HTTPS://example.com/board"); }, Preview::Web, Preview::Other},
        {"mail link", [&] { return webLink("Mail", "mailto:lin@example.com"); }, Preview::AppLink, Preview::Other},
        {"app link", [&] { return webLink("App", "notesapp://open/42"); }, Preview::AppLink, Preview::Other},
        {"invalid link", [&] { return webLink("Bad", "javascript:x"); }, Preview::Loading, Preview::Other},
    };
    for (const Case &c : cases) {
        show(c.make());
        EXPECT_EQ(preview.area(), c.area) << c.name;
        EXPECT_EQ(preview.fileFormat(), c.format) << c.name;
    }
    // The invalid link: nothing to open or show in the file manager, the stored text as subtitle.
    EXPECT_FALSE(preview.canOpen());
    EXPECT_FALSE(preview.canReveal());
    EXPECT_EQ(preview.subtitle(), "javascript:x");
    EXPECT_EQ(preview.title(), "Bad");
}

TEST_F(RelatedPreview, ShowsTheFileItself)
{
    show(link(RelatedFileKind::file, pdfFile("sheet.pdf")));
    EXPECT_TRUE(preview.fileBytes().startsWith("%PDF"));
    EXPECT_TRUE(preview.fileText().isEmpty());
    show(link(RelatedFileKind::file, file("scene.txt", "INT. HARBOUR – NIGHT\n")));
    EXPECT_EQ(preview.fileText(), "INT. HARBOUR – NIGHT\n");
    EXPECT_TRUE(preview.fileBytes().isEmpty());
}

TEST_F(RelatedPreview, ReadsOnlyRegularFilesWithABoundAndAwayFromTheMainThread)
{
    // A regular file is read on a worker: the area waits for it, then shows what was read.
    ASSERT_TRUE(preview.begin(pid(), idOf(link(RelatedFileKind::file, file("scene.txt", "INT. HARBOUR\n")))));
    EXPECT_EQ(preview.fileFormat(), Preview::Reading);
    EXPECT_TRUE(preview.fileText().isEmpty());
    settleRead();
    EXPECT_EQ(preview.fileFormat(), Preview::PlainText);
    EXPECT_EQ(preview.fileText(), "INT. HARBOUR\n");

    // Opening a FIFO to read waits for a writer for ever; a device never ends. Neither is read:
    // the plain panel shows.
    const QString fifo = dir.filePath("files/pipe.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("files/to-pipe.pdf")));
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("files/zeros.txt")));
    // A PDF past the size bound (sparse: it takes no room).
    const QString huge = file("huge.pdf", "%PDF-1.4\n");
    ASSERT_TRUE(QFile(huge).resize(qint64(257) * 1024 * 1024));
    for (const QString &path : {fifo, dir.filePath("files/to-pipe.pdf"), dir.filePath("files/zeros.txt"), huge}) {
        show(link(RelatedFileKind::file, path));
        EXPECT_EQ(preview.area(), Preview::File) << path.toStdString();
        EXPECT_EQ(preview.fileFormat(), Preview::Other) << path.toStdString();
        EXPECT_TRUE(preview.fileBytes().isEmpty() && preview.fileText().isEmpty()) << path.toStdString();
    }
}

TEST_F(RelatedPreview, LinksThatNameNothingAreMissingAndAFailedReadSaysSo)
{
    folder(".");
    ASSERT_TRUE(QFile::link(dir.filePath("files/nowhere.pdf"), dir.filePath("files/dangling.pdf")));
    ASSERT_TRUE(QFile::link(dir.filePath("files/loop-b.txt"), dir.filePath("files/loop-a.txt")));
    ASSERT_TRUE(QFile::link(dir.filePath("files/loop-a.txt"), dir.filePath("files/loop-b.txt")));
    for (const char *name : {"dangling.pdf", "loop-a.txt"}) {
        show(link(RelatedFileKind::file, dir.filePath(QStringLiteral("files/") + name)));
        EXPECT_EQ(preview.area(), Preview::Missing) << name;
        EXPECT_TRUE(preview.canReveal()) << name;
    }

    // A read that fails: the start of /proc/self/mem is no mapped memory. And, where permissions
    // hold (not for root), a file that may not be read.
    ASSERT_TRUE(QFile::link("/proc/self/mem", dir.filePath("files/broken.txt")));
    QStringList unreadable = {dir.filePath("files/broken.txt")};
    if (::geteuid() != 0) {
        unreadable << file("locked.txt", "secret");
        QFile::setPermissions(unreadable.back(), QFileDevice::Permissions());
    }
    for (const QString &path : unreadable) {
        show(link(RelatedFileKind::file, path));
        EXPECT_EQ(preview.area(), Preview::File) << path.toStdString();
        EXPECT_EQ(preview.fileFormat(), Preview::Unreadable) << path.toStdString();
        EXPECT_FALSE(preview.readError().isEmpty()) << path.toStdString();
    }
    preview.reload();
    EXPECT_EQ(preview.fileFormat(), Preview::Reading) << "a reload reads again";
    EXPECT_TRUE(preview.readError().isEmpty());
    settleRead();
    EXPECT_EQ(preview.fileFormat(), Preview::Unreadable);
    EXPECT_FALSE(preview.readError().isEmpty());
}

TEST_F(RelatedPreview, WalksIntoFoldersAndBackAlongTheTrail)
{
    const QString top = folder("Shoot");
    file("Shoot/A/B/take.txt");
    RelatedFile ref = link(RelatedFileKind::folder, top);
    show(ref);
    EXPECT_EQ(preview.title(), "Shoot");
    preview.openItem(top + "/A");
    preview.openItem(top + "/A/B");
    preview.openItem(top + "/A/B/take.txt");
    EXPECT_EQ(preview.title(), "take.txt");
    EXPECT_EQ(preview.area(), Preview::File);
    const QString key = preview.areaKey();
    preview.reload();
    EXPECT_NE(preview.areaKey(), key);
    EXPECT_EQ(preview.path(), top + "/A/B/take.txt") << "reload keeps the trail";

    const QStringList expected = {top + "/A/B", top + "/A", top};
    for (const QString &path : expected) {
        EXPECT_TRUE(preview.canGoBack());
        preview.back();
        EXPECT_EQ(preview.path(), path);
    }
    EXPECT_FALSE(preview.canGoBack());
    EXPECT_EQ(preview.title(), "Shoot");
}

TEST_F(RelatedPreview, AFailedOpenStaysUntilReloadOrBack)
{
    const QString top = folder("Shoot");
    folder("Shoot/A");
    show(link(RelatedFileKind::folder, top));
    opens = false;
    preview.openDefault();
    EXPECT_EQ(preview.failure(), "Could not open. Check that an associated app is installed.");
    preview.openItem(top + "/A");
    EXPECT_FALSE(preview.failure().isEmpty()) << "opening an item keeps the failure";
    preview.back();
    EXPECT_TRUE(preview.failure().isEmpty());
    preview.openDefault();
    preview.reload();
    EXPECT_TRUE(preview.failure().isEmpty());

    preview.reveal();
    EXPECT_EQ(revealed, QStringList({top}));
    EXPECT_EQ(opened, QStringList({QUrl::fromLocalFile(top).toString(), QUrl::fromLocalFile(top).toString()}));
}

TEST_F(RelatedPreview, AWebLinkOpensItsStoredAddressAndOffersNoFileManager)
{
    show(webLink("Board", "example.com/board"));
    EXPECT_EQ(preview.subtitle(), "https://example.com/board");
    EXPECT_FALSE(preview.canReveal());
    preview.openInBrowser();
    EXPECT_TRUE(preview.failure().isEmpty());
    EXPECT_EQ(opened, QStringList({"https://example.com/board"}));
}

TEST_F(RelatedPreview, EveryOpenAndRevealReportsItsFailure)
{
    const QString path = file("sheet.txt");
    show(link(RelatedFileKind::file, path));
    reveals = false;
    preview.reveal();
    EXPECT_EQ(revealed, QStringList({path}));
    EXPECT_EQ(preview.failure(), "Could not show it in the file manager. Check that a file manager is installed.");

    show(webLink("Board", "https://example.com/board"));
    EXPECT_TRUE(preview.failure().isEmpty());
    opens = false;
    preview.openInBrowser();
    EXPECT_EQ(preview.failure(), "Could not open. Check that an associated app is installed.");
    EXPECT_TRUE(preview.webMessage().isEmpty());

    // Open in browser takes only web pages; another scheme is refused and handed to nothing.
    opened.clear();
    show(webLink("App", "notesapp://open/42"));
    preview.openInBrowser();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(preview.webMessage(), "该链接需在浏览器或对应应用中打开 / Open this link in a browser or its associated app.");
    preview.reload();
    EXPECT_TRUE(preview.webMessage().isEmpty());

    // An answer that comes after the sheet moved on to another reference is dropped.
    pages::RelatedDesktop::Done late;
    pages::RelatedDesktop::current().open = [&](const QUrl &, const pages::RelatedDesktop::Done &done) { late = done; };
    preview.openDefault();
    show(link(RelatedFileKind::file, file("other.txt")));
    late(false);
    EXPECT_TRUE(preview.failure().isEmpty());
}

} // namespace
} // namespace halvo::test
