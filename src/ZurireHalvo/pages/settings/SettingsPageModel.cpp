#include "SettingsPageModel.h"

#include <QDir>

#ifndef HALVO_VERSION
#define HALVO_VERSION ""
#endif
#ifndef HALVO_BUILD
#define HALVO_BUILD ""
#endif

namespace halvo::pages {

SettingsPageModel::SettingsPageModel(QObject *parent) : StorePageModel(parent)
{
    connect(this, &StorePageModel::storeChanged, this, &SettingsPageModel::watchStore);
}

void SettingsPageModel::watchStore()
{
    m_watch.clear();
    if (!store())
        return;
    m_watch.add(connect(&store()->preferences(), &StorePreferences::appearanceChanged, this, &StorePageModel::changed));
    m_watch.on(*store(), StoreWatch::loadFailed, this, &StorePageModel::changed);
    m_watch.add(connect(store(), &HalvoStore::rootChanged, this, &StorePageModel::changed));
    Q_EMIT changed();
}

QString SettingsPageModel::language() const { return english() ? QStringLiteral("en") : QStringLiteral("zh"); }

void SettingsPageModel::setLanguage(const QString &value)
{
    if (store())
        store()->preferences().setLanguageText(value);
}

QString SettingsPageModel::appearance() const
{
    return store() ? store()->preferences().appearanceText() : QStringLiteral("system");
}

void SettingsPageModel::setAppearance(const QString &value)
{
    if (store())
        store()->preferences().setAppearanceText(value);
}

QString SettingsPageModel::version() { return QStringLiteral(HALVO_VERSION); }
QString SettingsPageModel::build() { return QStringLiteral(HALVO_BUILD); }

QString SettingsPageModel::aboutText() const
{
    const QString v = version().isEmpty() ? QStringLiteral("Development") : version();
    const QString b = build().isEmpty() ? QStringLiteral("development") : build();
    return pick("关于 Tesmo · 版本 ", "About Tesmo · Version ") + v + QStringLiteral(" (") + b + QStringLiteral(")");
}

QString SettingsPageModel::footerText() const
{
    const QString v = version().isEmpty() ? QStringLiteral("0.11.3") : version();
    return QStringLiteral("Linux · ") + v + QStringLiteral(" · ") + pick("剧组工作版", "Production workspace");
}

QVariantList SettingsPageModel::languageOptions() const
{
    return {QVariantMap{{"value", "zh"}, {"title", "简体中文"}}, QVariantMap{{"value", "en"}, {"title", "English"}}};
}

QVariantList SettingsPageModel::appearanceOptions() const
{
    return {QVariantMap{{"value", "system"}, {"title", pick("跟随系统", "System")}},
            QVariantMap{{"value", "light"}, {"title", pick("浅色", "Light")}},
            QVariantMap{{"value", "dark"}, {"title", pick("深色", "Dark")}}};
}

void SettingsPageModel::exportBackup(bool full)
{
    if (dataActionsEnabled())
        store()->backups().exportBackup(full);
}

void SettingsPageModel::importBackup()
{
    if (dataActionsEnabled())
        store()->backups().importBackup();
}

void SettingsPageModel::saveNow()
{
    if (dataActionsEnabled())
        store()->flush();
}

void SettingsPageModel::openDataFolder()
{
    if (!store())
        return;
    const QString root = store()->root();
    if (!QDir().mkpath(root)) {
        store()->notices().setError(pick("无法创建数据文件夹：", "The data folder could not be created: ").toStdString()
                                    + QDir::toNativeSeparators(root).toStdString());
        return;
    }
    const auto &open = store()->platform().openFolder;
    if (!open || !open(root))
        store()->notices().setError(pick("无法打开数据文件夹。", "The data folder could not be opened.").toStdString());
}

QVariantMap SettingsPageModel::texts() const
{
    return {
        {"title", pick("设置", "Settings")},
        {"subtitle", pick("工作习惯与本机数据，分开管理。", "Your workspace preferences and your local data.")},
        {"workspace", pick("使用偏好", "Your workspace")},
        {"language", pick("语言", "Language")},
        {"languageNote",
         pick("只切换界面语言，你输入的笔记保持原样。",
              "Only the interface changes. Your notes stay exactly as written.")},
        {"appearance", pick("外观", "Appearance")},
        {"reduceMotion", pick("减少动效", "Reduce motion")},
        {"motionNote",
         pick("减少页面与控件的过渡。系统开启“减少动态效果”时也会自动遵守。",
              "Keep page and control changes immediate. The system’s Reduce Motion setting is always respected.")},
        {"data", pick("数据与备份", "Data & backups")},
        {"sync", pick("个人自动同步", "Personal automatic sync")},
        {"backup", pick("备份与数据互联", "Backup & data exchange")},
        {"backupText",
         pick("把项目与分镜图片一起导出，在另一台设备导入。相同记录只保留一份；有差异的版本一并保留，方便核对。",
              "Export projects with their storyboard images, then import on another device. Identical records stay "
              "single; different versions are kept together for review.")},
        {"export", pick("导出备份…", "Export backup…")},
        {"exportFull", pick("完整备份 v2（含版本历史）", "Full backup v2 (with history)")},
        {"exportCompatible", pick("兼容备份 v1", "Compatible backup v1")},
        {"import", pick("导入并合并…", "Import and merge…")},
        {"backupNote",
         pick("手动备份独立于自动同步。完整 v2 包含同步历史，旧版软件只能读取兼容 v1。原版 Zurire 笔记备份仍独立。",
              "Manual backups are independent of automatic sync. Full v2 includes revision history; older apps require "
              "compatible v1. Original Zurire backups remain separate.")},
        {"storage", pick("本机保存", "Saved on this computer")},
        {"storageText",
         pick("编辑会自动保存。上一份记录会保留在本机，定期导出备份可为项目多留一份保障。",
              "Edits save automatically. The previous saved record is kept on this computer; export a backup regularly "
              "to keep another copy.")},
        {"openFolder", pick("打开数据文件夹", "Open data folder")},
        {"saveNow", pick("立即保存", "Save now")},
        {"location", pick("存储位置", "Storage location")},
    };
}

} // namespace halvo::pages
