#include "PageFixture.h"

#include "SettingsPageModel.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace halvo::test {
namespace {

using pages::SettingsPageModel;

class SettingsModel : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        model.setStore(store.get());
    }
    SettingsPageModel model;
};

TEST_F(SettingsModel, TextsFollowTheLanguage)
{
    struct Case {
        const char *stored;
        QString language, identity, footerEnd, aboutStart;
    };
    const std::vector<Case> cases = {
        {"en", "en", "expand-Storage location", " · Production workspace", "About Tesmo · Version "},
        {"zh", "zh", "expand-存储位置", " · 剧组工作版", "关于 Tesmo · 版本 "},
        {"fr", "zh", "expand-存储位置", " · 剧组工作版", "关于 Tesmo · 版本 "}, // anything else is Chinese
    };
    for (const Case &c : cases) {
        model.setLanguage(c.stored);
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(model.language(), c.language);
        EXPECT_EQ(model.storageIdentity(), c.identity);
        EXPECT_TRUE(model.footerText().startsWith("Linux · " + SettingsPageModel::version()));
        EXPECT_TRUE(model.footerText().endsWith(c.footerEnd));
        EXPECT_TRUE(model.aboutText().startsWith(c.aboutStart));
        EXPECT_EQ(model.languageOptions().at(0).toMap().value("title").toString(), "简体中文");
    }
    EXPECT_EQ(settings->value("HalvoLanguage").toString(), "fr");
    const QString build = SettingsPageModel::build().isEmpty() ? "development" : SettingsPageModel::build();
    EXPECT_TRUE(model.aboutText().endsWith(" (" + build + ")"));
}

TEST_F(SettingsModel, AppearanceIsStoredAtOnce)
{
    QSignalSpy changed(&model, &SettingsPageModel::changed);
    model.setAppearance("dark");
    EXPECT_EQ(store->preferences().appearanceText(), "dark");
    EXPECT_EQ(settings->value("HalvoAppearance").toString(), "dark");
    EXPECT_EQ(changed.count(), 1);
    model.setAppearance("light");
    EXPECT_EQ(model.appearance(), "light");
}

TEST_F(SettingsModel, OpenDataFolder)
{
    QStringList asked;
    bool answer = true;
    StorePlatform p = platform();
    p.openFolder = [&](const QString &path) { asked.append(path); return answer; };
    const QString root = dir.filePath("deep/er/data");
    store = std::make_unique<HalvoStore>(root, std::move(p));
    model.setStore(store.get());
    QDir(root).removeRecursively();
    model.openDataFolder();
    EXPECT_TRUE(QDir(root).exists()) << "created with its parents";
    EXPECT_EQ(asked, QStringList{root});
    EXPECT_EQ(store->notices().errorText(), "");
    answer = false;
    model.openDataFolder();
    EXPECT_EQ(store->notices().errorText(), "无法打开数据文件夹。");
    store->preferences().setLanguage("en");
    model.openDataFolder();
    EXPECT_EQ(store->notices().errorText(), "The data folder could not be opened.");

    QFile blocker(dir.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where a parent folder should be
    blocker.close();
    store = std::make_unique<HalvoStore>(dir.filePath("blocked/data"), platform());
    model.setStore(store.get());
    store->notices().setError(std::nullopt);
    model.openDataFolder();
    EXPECT_TRUE(store->notices().errorText().startsWith("无法创建数据文件夹") || store->notices().errorText().startsWith("The data folder could not be created"));
}

TEST_F(SettingsModel, LoadFailedKeepsDataActionsOff)
{
    EXPECT_TRUE(model.dataActionsEnabled());
    model.setStore(nullptr);
    store.reset();
    {
        QFile file(folder("broken") + "/" + QString::fromLatin1(SyncDatabase::fileName));
        QDir().mkpath(folder("broken"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database at all, just bytes that sqlite refuses to read");
    }
    store = openPages("broken");
    ASSERT_TRUE(store->loader().failed());
    model.setStore(store.get());
    EXPECT_FALSE(model.dataActionsEnabled());
    panels->saveAnswer = dir.filePath("out.plovo");
    panels->openAnswer = dir.filePath("out.plovo");
    model.exportBackup(true);
    model.importBackup();
    EXPECT_EQ(panels->saved + panels->opened, 0) << "no panel while read-only";
}

} // namespace
} // namespace halvo::test
