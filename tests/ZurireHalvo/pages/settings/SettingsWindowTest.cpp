#include "StoreFixture.h"
#include "TestWindow.h"

#include "HalvoMotion.h"
#include "sync/SyncDatabase.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

// The settings page in the program's window over a real store, with scripted file panels and
// a folder opener of the test.
class SettingsWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    void start(const QString &root)
    {
        TestWindow::Options options;
        options.platform = [this](StorePlatform &p) {
            p.panels = panels;
            p.openFolder = [this](const QString &path) { opened.append(path); return openSucceeds; };
        };
        w = std::make_unique<TestWindow>(root, options);
        ASSERT_TRUE(w->firstFrame());
        w->window->resize(1380, 1500); // the whole page in view
        ASSERT_TRUE(w->shell()->go("settings"));
        w->settle();
        ASSERT_TRUE(w->find("page-settings"));
    }
    void click(const QString &name) { ASSERT_TRUE(w->click(name)) << name.toStdString(); }
    // Closes one of the shell's alerts, as its OK button does.
    void closeAlert(const char *name)
    {
        QQuickItem *root = w->find("root-view");
        QObject *alert = root ? root->findChild<QObject *>(name) : nullptr;
        ASSERT_TRUE(alert);
        QMetaObject::invokeMethod(alert, "accept");
        w->settle();
    }
    bool enabled(const QString &name) const { return w->find(name) && w->find(name)->isEnabled(); }
    QString navTitle(const QString &route) const
    {
        QQuickItem *row = w->find("nav-" + route);
        return row ? row->property("row").toMap().value("title").toString() : QString();
    }

    QTemporaryDir dir;
    std::shared_ptr<ScriptedPanels> panels = std::make_shared<ScriptedPanels>();
    QStringList opened;
    bool openSucceeds = true;
    std::unique_ptr<TestWindow> w;
};

TEST_F(SettingsWindow, LanguageAndAppearanceSwitchTheWindow)
{
    start(dir.filePath("data"));
    const QString zhSearch = navTitle("search");
    w->grab("settings-light-zh");
    EXPECT_EQ(w->unnamedControls(w->find("settings-workspace-column")), QStringList{});
    EXPECT_EQ(w->unnamedControls(w->find("settings-backup")), QStringList{});
    EXPECT_EQ(w->unnamedControls(w->find("settings-storage")), QStringList{});
    click("settings-language-picker-en");
    EXPECT_EQ(w->store().preferences().languageText(), "en");
    EXPECT_EQ(w->store().platform().settings->value("HalvoLanguage").toString(), "en");
    EXPECT_EQ(navTitle("search"), "Search") << "the sidebar switched with the page";
    EXPECT_NE(navTitle("search"), zhSearch);
    EXPECT_EQ(w->text("settings-footer-version").section(" · ", 2), "Production workspace");
    EXPECT_TRUE(w->find("expand-Storage location"));

    const QColor light = w->window->color();
    click("settings-appearance-picker-dark");
    EXPECT_EQ(w->store().preferences().appearanceText(), "dark");
    EXPECT_EQ(w->store().platform().settings->value("HalvoAppearance").toString(), "dark");
    EXPECT_NE(w->window->color(), light) << "the whole window is dark at once";
    w->grab("settings-dark-en");

    click("settings-reduce-motion");
    EXPECT_TRUE(design::storedReduceMotionPreference());
    click("settings-reduce-motion");
    EXPECT_FALSE(design::storedReduceMotionPreference());

    click("settings-language-picker-zh");
    EXPECT_EQ(w->store().platform().settings->value("HalvoLanguage").toString(), "zh");
    EXPECT_EQ(navTitle("search"), zhSearch);
    w->grab("settings-dark-zh");
    // A store opened again on the same defaults keeps the choices.
    HalvoStore again(dir.filePath("data"), w->store().platform());
    EXPECT_EQ(again.preferences().appearanceText(), "dark");
    EXPECT_EQ(again.preferences().languageText(), "zh");
}

TEST_F(SettingsWindow, BackupsGoThroughTheFilePanels)
{
    start(dir.filePath("data"));
    w->store().addProject("港口夜戏", "Lin");
    w->store().flush();
    panels->saveAnswer = dir.filePath("backup.plovo");
    click("settings-export");
    click("settings-export-full");
    EXPECT_EQ(panels->saved, 1);
    EXPECT_TRUE(panels->proposed.startsWith("ZurireHalvo-"));
    EXPECT_TRUE(QFile::exists(dir.filePath("backup.plovo")));
    EXPECT_FALSE(w->store().notices().noticeText().isEmpty());
    closeAlert("notice-alert");

    panels->openAnswer = dir.filePath("backup.plovo");
    click("settings-import");
    EXPECT_EQ(panels->opened, 1);
    EXPECT_TRUE(w->store().notices().noticeText().startsWith("合并完成")) << w->store().notices().noticeText().toStdString();

    click("settings-save-now");
    EXPECT_FALSE(w->store().hasUnsavedChanges());
    click("expand-存储位置");
    EXPECT_EQ(w->text("settings-root-path"), w->store().root());
    w->grab("settings-storage-open-zh");
}

TEST_F(SettingsWindow, ReadOnlyLibraryAndOpenFolder)
{
    const QString root = dir.filePath("broken");
    QDir().mkpath(root);
    {
        QFile file(root + "/" + QString::fromLatin1(SyncDatabase::fileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database at all, just bytes that sqlite refuses to read");
    }
    start(root);
    ASSERT_TRUE(w->store().loader().failed());
    closeAlert("error-alert"); // the load failure's own
    EXPECT_FALSE(enabled("settings-export"));
    EXPECT_FALSE(enabled("settings-import"));
    EXPECT_FALSE(enabled("settings-save-now"));
    EXPECT_TRUE(enabled("settings-open-folder"));
    EXPECT_TRUE(enabled("settings-language-picker-en"));
    w->grab("settings-read-only-zh");

    click("settings-open-folder");
    EXPECT_EQ(opened, QStringList{root});
    EXPECT_EQ(w->shell()->alerts()->errorText(), "");
    openSucceeds = false;
    click("settings-open-folder");
    EXPECT_EQ(w->store().notices().errorText(), "无法打开数据文件夹。");
}

TEST_F(SettingsWindow, ColumnsStackWhenNarrow)
{
    start(dir.filePath("data"));
    QQuickItem *work = w->find("settings-workspace-column");
    QQuickItem *data = w->find("settings-data-column");
    ASSERT_TRUE(work && data);
    EXPECT_GT(data->x(), work->x()) << "side by side when wide";
    w->window->resize(760, 1500);
    w->settle();
    EXPECT_EQ(data->x(), work->x());
    EXPECT_GT(data->y(), work->y());
    w->store().preferences().setLanguage("en");
    w->grab("settings-narrow-en");
}

} // namespace
} // namespace halvo::test
