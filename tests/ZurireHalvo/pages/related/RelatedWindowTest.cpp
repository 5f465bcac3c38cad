#include "AlertCheck.h"
#include "RelatedFixture.h"
#include "TestWindow.h"

#include "RelatedDesktop.h"
#include "RelatedFilesModel.h"

#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

// The Related section of a project page in the program's window over a real store, with files
// and folders on disk and a scripted open panel.
class RelatedWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        TestWindow::Options options;
        options.platform = [this](StorePlatform &p) { p.panels = panels; };
        w = std::make_unique<TestWindow>(dir.filePath("data"), options);
        ASSERT_TRUE(w->firstFrame());
        project = w->store().addProject("港口夜戏 / Harbour Night", "林导演 Lin");
        w->store().flush();
        saved = pages::RelatedDesktop::current();
        pages::RelatedDesktop::current() = {[](const QUrl &, const pages::RelatedDesktop::Done &done) { done(true); },
                                             [](const QString &, const pages::RelatedDesktop::Done &done) { done(true); }};
        w->settle();
    }
    void TearDown() override { pages::RelatedDesktop::current() = saved; }
    QString pid() const { return QString::fromStdString(project.text()); }
    QString make(const QString &rel, bool isFolder = false)
    {
        const QString path = dir.filePath("disk/" + rel);
        QDir().mkpath(isFolder ? path : QFileInfo(path).path());
        if (!isFolder)
            writeFile(path, "第一场 日 内 港口\nINT. HARBOUR – DAY\n");
        return path;
    }
    void openRelated()
    {
        w->shell()->pageMemory()->setChoice("project/" + pid(), "project-section", 4);
        ASSERT_TRUE(w->shell()->go("project/" + pid()));
        w->settle();
        ASSERT_TRUE(w->find("project-related"));
    }
    void click(const QString &name) { ASSERT_TRUE(w->click(name)) << name.toStdString(); }
    bool shown(const QString &name) const
    {
        QQuickItem *item = w->find(name);
        return item && item->isVisible();
    }

    QTemporaryDir dir;
    std::shared_ptr<ReferencePanels> panels = std::make_shared<ReferencePanels>();
    std::unique_ptr<TestWindow> w;
    pages::RelatedDesktop saved;
    Uuid project;
};

TEST_F(RelatedWindow, LinksAFileAndAFolderAndBrowsesTheFolder)
{
    openRelated();
    EXPECT_TRUE(shown("related-empty"));
    EXPECT_FALSE(shown("related-search"));
    w->grab("related-empty-zh");

    panels->answer = {make("剧本 Draft.txt")};
    click("related-add");
    click("related-link-files");
    ASSERT_EQ(panels->asked.size(), 1u);
    EXPECT_FALSE(panels->asked[0].folders);
    const QString stills = make("Stills", true);
    make("Stills/Day 2", true);
    make("Stills/board 01.txt");
    panels->answer = {stills};
    click("related-add");
    click("related-link-folders");
    EXPECT_TRUE(panels->asked.back().folders);
    ASSERT_EQ(w->store().project(project)->relatedFiles().size(), 2u);
    EXPECT_TRUE(shown("related-search"));
    EXPECT_FALSE(shown("related-empty"));
    EXPECT_EQ(w->text("related-status"), "已添加 1 项，重复关联会跳过。");
    w->grab("related-list-zh");

    click("related-open-1");
    ASSERT_TRUE(shown("related-preview-sheet"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("folder-entry-1"); }, 5000));
    EXPECT_EQ(w->text("related-preview-title"), "Stills");
    w->grab("related-folder-zh");
    click("folder-entry-1");
    EXPECT_EQ(w->text("related-preview-title"), "board 01.txt");
    EXPECT_TRUE(shown("related-preview-text"));
    EXPECT_TRUE(shown("related-preview-back"));
    w->grab("related-text-zh");
    click("related-preview-back");
    EXPECT_EQ(w->text("related-preview-title"), "Stills");
    QTest::keyClick(w->window, Qt::Key_Escape);
    w->settle();
    EXPECT_FALSE(shown("related-preview-sheet"));
}

TEST_F(RelatedWindow, AddsAWebLinkThroughTheFormAndPreviewsIt)
{
    w->store().preferences().setLanguage("en");
    w->store().preferences().setAppearance("dark");
    openRelated();
    click("related-add");
    click("related-add-link");
    ASSERT_TRUE(shown("related-form-sheet"));
    QQuickItem *field = w->find("related-form-location")->property("field").value<QQuickItem *>();
    ASSERT_TRUE(field);
    QTest::mouseClick(w->window, Qt::LeftButton, {}, field->mapToScene(QPointF(20, field->height() / 2)).toPoint());
    w->settle();
    w->type("example.com/harbour");
    EXPECT_EQ(field->property("text").toString(), "example.com/harbour");
    click("related-form-save");
    EXPECT_FALSE(shown("related-form-sheet"));
    ASSERT_EQ(w->store().project(project)->relatedFiles().size(), 1u);
    EXPECT_EQ(w->store().project(project)->relatedFiles()[0].name, "example.com");
    w->grab("related-list-en-dark");

    click("related-open-0");
    EXPECT_TRUE(shown("web-reference"));
    EXPECT_FALSE(shown("related-preview-reveal"));
    w->grab("related-web-en-dark");
    QTest::keyClick(w->window, Qt::Key_Escape);
    w->settle();

    click("related-menu-0");
    EXPECT_FALSE(shown("related-relink-item")) << "web links cannot be relinked";
    click("related-remove-item");
    ASSERT_TRUE(shown("related-remove-confirm-remove"));
    EXPECT_EQ(alertFault(w->window,
                         "Remove this reference? The original file stays on your computer.",
                         "related-remove-confirm-remove"),
              "");
    w->grab("related-remove-alert-en-dark");
    click("related-remove-confirm-remove");
    EXPECT_TRUE(w->store().project(project)->relatedFiles().empty());
    EXPECT_TRUE(shown("related-empty"));
}

TEST_F(RelatedWindow, PreviewsImagesPdfsAndMissingItems)
{
    const QString image = make("board.png");
    QImage frame(640, 360, QImage::Format_RGB32);
    frame.fill(QColor("#3a6ea5"));
    ASSERT_TRUE(frame.save(image, "PNG"));
    const QString pdf = dir.filePath("disk/call.pdf");
    ASSERT_EQ(QProcess::execute("pango-view", {"--no-display", "--font=Noto Sans CJK SC 14", "--output=" + pdf,
                                               make("call.txt")}), 0);
    const QString gone = make("gone.mov");
    // A link that names nothing, and a file whose start cannot be read.
    const QString dangling = dir.filePath("disk/dangling.pdf"), broken = dir.filePath("disk/broken.txt");
    ASSERT_TRUE(QFile::link(dir.filePath("disk/nowhere.pdf"), dangling));
    ASSERT_TRUE(QFile::link("/proc/self/mem", broken));
    panels->answer = {image, pdf, gone, dangling, broken};
    openRelated();
    auto *page = qobject_cast<pages::RelatedFilesModel *>(w->find("project-related")->property("model").value<QObject *>());
    ASSERT_TRUE(page);
    page->choose(false, {});
    w->settle();
    QFile::remove(gone);
    EXPECT_EQ(w->unnamedControls(w->find("project-related")), QStringList{}) << "every control has a name";

    struct Case {
        int row;
        const char *shows, *grab;
        const char *language, *appearance;
    } cases[] = {
        {0, "related-preview-image", "related-image-zh", "zh", "light"},
        {1, "related-preview-pdf", "related-pdf-en-dark", "en", "dark"},
        {2, "related-preview-unavailable", "related-missing-zh-dark", "zh", "dark"},
        {2, "related-preview-unavailable", "related-missing-en", "en", "light"},
        {3, "related-preview-unavailable", "related-dangling-en", "en", "light"},
        {4, "related-preview-unavailable", "related-unreadable-zh", "zh", "light"},
    };
    for (const Case &c : cases) {
        w->store().preferences().setLanguage(c.language);
        w->store().preferences().setAppearance(c.appearance);
        w->settle();
        click("related-open-" + QString::number(c.row));
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown(c.shows); }, 5000)) << c.grab;
        EXPECT_TRUE(shown("related-preview-reveal")) << c.grab;
        w->grab(c.grab);
        click("related-preview-close");
        EXPECT_FALSE(shown("related-preview-sheet")) << c.grab;
    }
}

} // namespace
} // namespace halvo::test
