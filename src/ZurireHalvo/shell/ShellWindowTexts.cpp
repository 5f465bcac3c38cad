#include "ShellWindowTexts.h"

#include "BilingualTexts.h"
#include "ShellTexts.h"

namespace halvo::shell {

namespace {

constexpr pages::BilingualText entries[] = {
    {"contents", "Contents", "目录"},
    {"expandAll", "Expand all", "全部展开"},
    {"collapse", "Collapse", "收起"},
    {"newProject", "New project", "新建项目"},
    {"projectName", "Project name", "项目名称"},
    {"director", "Director", "导演"},
    {"cancel", "Cancel", "取消"},
    {"create", "Create", "创建"},
    {"errorTitle", "Operation could not complete", "操作未完成"},
    {"noticeTitle", "Done", "完成"},
    {"ok", "OK", "好"},
    {"back", "Back", "返回"},
    {"library", "Library", "资料库"},
    {"undo", "Undo structure change", "撤销结构修改"},
    {"save", "Save", "保存"},
    {"exportBackup", "Export backup…", "导出备份…"},
    {"importMerge", "Import and merge…", "导入并合并…"},
    {"quit", "Quit", "退出"},
    {"file", "File", "文件"},
    {"go", "Go", "前往"},
    {"search", "Search", "搜索"},
    {"calendar", "Calendar", "日历"},
    {"settings", "Settings", "设置"},
    {"undoDeletion", "Undo deletion", "撤销删除"},
    {"dismiss", "Dismiss message", "关闭提示"},
    {"confirmDeletion", "Delete", "确认删除"},
    {"missingTitle", "This record was deleted", "这条记录已删除"},
    {"missingText", "Return to the library or undo the structure change.", "返回资料库，或撤销刚才的结构修改。"},
    {"backToLibrary", "Back to library", "返回资料库"},
    {"pageSoon", "This page opens here once it is built.", "此页面完成后将在这里打开。"},
};

} // namespace

QVariantMap windowTexts(bool english)
{
    QVariantMap texts = pages::textMap(entries, english);
    texts.insert(QStringLiteral("loading"), QString::fromStdString(loadingText(english)));
    return texts;
}

} // namespace halvo::shell
