#include "RelatedTexts.h"

namespace halvo::pages::RelatedTexts {

namespace {

struct Entry {
    const char *key, *zh, *en;
};

template <std::size_t N>
QVariantMap table(const Entry (&entries)[N], bool english)
{
    QVariantMap map;
    for (const Entry &e : entries)
        map.insert(QString::fromLatin1(e.key), QString::fromUtf8(english ? e.en : e.zh));
    return map;
}

QString pick(bool english, const char *zh, const char *en) { return QString::fromUtf8(english ? en : zh); }

constexpr const char *exampleLink = "https://www.example.com";

} // namespace

QVariantMap page(bool english)
{
    static const Entry entries[] = {
        {"title", "相关文件", "Related Files"},
        {"subtitle", "文件、文件夹与网页集中在这里。备份保留关联，不包含原文件。",
         "Files, folders and links in one place. Backups keep references, not original files."},
        {"add", "添加资料", "Add reference"},
        {"linkFiles", "关联文件…", "Link files…"},
        {"linkFolders", "关联文件夹…", "Link folders…"},
        {"addLink", "添加链接…", "Add link…"},
        {"search", "搜索资料名称、路径或备注", "Search names, paths or notes"},
        {"empty", "剧本、参考图、表格、音乐、视频与网页，都可以放在这里。",
         "Keep scripts, images, spreadsheets, music, videos and web references here."},
        {"noMatch", "没有找到匹配的资料", "No matching references"},
        {"rowHelp", "打开大预览", "Open large preview"},
        {"preview", "预览", "Preview"},
        {"edit", "编辑名称与备注", "Edit name and notes"},
        {"relink", "重新定位…", "Relink…"},
        {"reveal", "在文件管理器中显示", "Show in file manager"},
        {"remove", "移除关联", "Remove reference"},
        {"removeQuestion", "移除这条关联？电脑上的原文件不会删除。",
         "Remove this reference? The original file stays on your computer."},
        {"cancel", "取消", "Cancel"},
        {"panelMessage", "关联原文件，不复制或移动它。", "Link the original without copying or moving it."},
    };
    return table(entries, english);
}

QVariantMap form(bool english)
{
    static const Entry entries[] = {
        {"addTitle", "添加链接", "Add link"},
        {"editTitle", "编辑资料", "Edit reference"},
        {"name", "名称", "Name"},
        {"location", "网址／链接", "URL / link"},
        {"hint", "网页在大窗口中预览；应用专用链接可用对应应用打开。",
         "Webpages open in a large preview; app-specific links can open in their associated app."},
        {"notes", "备注", "Notes"},
        {"cancel", "取消", "Cancel"},
        {"save", "保存", "Save"},
    };
    return table(entries, english);
}

QVariantMap preview(bool english)
{
    static const Entry entries[] = {
        {"back", "返回文件夹", "Back to folder"},
        {"reload", "刷新预览", "Reload preview"},
        {"open", "用默认应用打开", "Open in default app"},
        {"close", "关闭", "Close"},
        {"missingTitle", "找不到原文件，或存储设备尚未连接。", "The original file or storage device is unavailable."},
        {"missingDetail", "关闭预览，在资料的菜单中选择「重新定位」。",
         "Close this preview and choose Relink in the reference menu."},
        {"appTitle", "这是应用专用链接", "This link opens in an app"},
        {"appDetail", "点「用默认应用打开」交给对应应用处理。", "Choose Open in default app to continue."},
        {"otherTitle", "此文件无法在这里预览", "This file cannot be previewed here"},
        {"otherDetail", "点「用默认应用打开」查看。", "Choose Open in default app to view it."},
        {"readTitle", "无法读取此文件", "This file could not be read"},
        {"footer", "原文件关联 · 预览效果取决于文件格式；无法预览时可用默认应用打开。",
         "Linked original · Preview depends on the file format. Use the default app if needed."},
        {"reveal", "在文件管理器中显示", "Show in file manager"},
    };
    return table(entries, english);
}

QVariantMap folder(bool english)
{
    static const Entry entries[] = {
        {"search", "搜索此文件夹", "Search this folder"},
        {"empty", "文件夹为空", "This folder is empty"},
        {"notText", "名称不是有效的 UTF-8 文本，重命名后才能打开",
         "The name is not valid UTF-8 text. Rename it to open it."},
    };
    return table(entries, english);
}

QVariantMap web(bool english)
{
    static const Entry entries[] = {
        {"open", "在浏览器中打开", "Open in browser"},
        {"note", "网页在浏览器中打开，这里只显示链接地址。",
         "Web pages open in your browser; this preview shows the address."},
    };
    return table(entries, english);
}

QString added(int count, bool english)
{
    return english ? QStringLiteral("Added %1. Existing references were skipped.").arg(count)
                   : QStringLiteral("已添加 %1 项，重复关联会跳过。").arg(count);
}

QString relinked(bool english) { return pick(english, "关联位置已更新", "Reference location updated"); }

QString invalidLink(bool english)
{
    return pick(english, "请输入有效链接，如 ", "Enter a valid URL, e.g. ") + QString::fromLatin1(exampleLink);
}

QString duplicate(bool english) { return pick(english, "这个位置已在资料区中。", "This location is already linked."); }
QString saveFailed(bool english) { return pick(english, "保存失败，请重试。", "Save failed. Please retry."); }

QString openFailed(bool english)
{
    return pick(english, "无法打开，请确认已安装对应应用。",
                "Could not open. Check that an associated app is installed.");
}

QString notText(int count, bool english)
{
    return english
        ? QStringLiteral("%1 not linked: the name is not valid UTF-8 text. Rename it and link it again.").arg(count)
        : QStringLiteral("%1 项未关联：名称不是有效的 UTF-8 文本，请重命名后再关联。").arg(count);
}

QString revealFailed(bool english)
{
    return pick(english, "无法在文件管理器中显示，请确认已安装文件管理器。",
                "Could not show it in the file manager. Check that a file manager is installed.");
}

QString refusedScheme()
{
    return QString::fromUtf8("该链接需在浏览器或对应应用中打开 / Open this link in a browser or its associated app.");
}

QString rowMenu(const QString &name, bool english) { return pick(english, "资料操作：", "Reference actions: ") + name; }

} // namespace halvo::pages::RelatedTexts
