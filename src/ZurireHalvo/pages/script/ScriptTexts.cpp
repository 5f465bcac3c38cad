#include "ScriptTexts.h"

#include "BilingualTexts.h"

namespace halvo::pages::ScriptTexts {

namespace {

using Entry = BilingualText;

constexpr Entry workspaceEntries[] = {
    {"title", "Script", "剧本"},
    {"importFile", "Import PDF / Word…", "导入 PDF / Word…"},
    {"save", "Save", "保存"},
    {"headingLanguage", "Heading language", "表头语言"},
    {"exportDraft", "Export script draft PDF", "导出编辑稿 PDF"},
    {"readOnly", "Read-only project: read and export are available; script changes are disabled.",
     "只读项目：可以阅读和导出，不能修改剧本。"},
    {"titlePlaceholder", "Script title (optional)", "剧本标题（可选）"},
    {"editor", "Script", "剧本"},
    {"hint",
     "Autosaved with paragraphs. Editable text limit: 1 MB. Imports are previewed before changing "
     "existing content.",
     "自动保存；保留段落。可编辑文本上限 1 MB。导入文件前会先预览，不会自动覆盖现有内容。"},
    {"noBody", "No draft body to export. View or export an original below, or start writing.",
     "编辑稿没有正文，不能导出编辑稿 PDF。请在下方查看或导出原件，或开始编写。"},
    {"originalsTitle", "Retained originals", "保留的原件"},
    {"originalsNote",
     "Files are copied into project media; moving or deleting the external source does not remove "
     "these originals. Originals are retained in complete backups and supported updated sync clients.",
     "文件已复制到项目资料中；移动或删除外部源文件不会影响这里的原件。原件随完整备份和受支持的新版同步保留。"},
    {"viewOriginal", "View original", "查看原件"},
    {"exportOriginal", "Export original", "导出原件"},
    {"noOriginals", "No originals imported", "尚未导入原件"},
    {"done", "Done", "完成"},
    {"formatNote",
     "The original keeps its format. Export it to read in Word or Files; the in-app editor is the "
     "imported plain-text copy.",
     "原件保持原格式。请导出后使用 Word 或系统文件应用阅读；软件内编辑区为导入的纯文本副本。"},
    {"previewTitle", "Import preview · original retained intact", "导入预览 · 原件将完整保留"},
    {"noText",
     "No text can be imported. You can retain the original only. OCR scanned PDFs in another tool "
     "before importing text.",
     "没有可导入的文字；可以只保存原件。扫描 PDF 请先在其他工具 OCR 后再导入文本。"},
    {"noExtractableText", "No extractable text", "无可提取文字"},
    {"importAction", "Import action", "如何处理"},
    {"replaceNote",
     "Confirmation replaces the full editor text. All originals remain; use Undo to restore the "
     "previous text.",
     "确认后将替换编辑区全文；所有原件保留，可使用撤销恢复。"},
    {"cancel", "Cancel", "取消"},
    {"confirmImport", "Confirm import", "确认导入"},
};

constexpr Entry buttonEntries[] = {
    {"button", "Script draft PDF", "编辑稿 PDF"},
    {"optionsTitle", "Export script independently", "独立导出剧本"},
    {"optionsNote",
     "Exports the complete editor text without translation or rewriting. Export intact originals "
     "from the Script workspace.",
     "导出编辑区完整文字；不会自动翻译或改写。原件可在剧本栏目单独导出。"},
    {"headingLanguage", "Heading language", "表头语言"},
    {"cancel", "Cancel", "取消"},
    {"continue", "Continue to save PDF", "继续保存 PDF"},
};

} // namespace

QVariantMap workspace(bool english) { return textMap(workspaceEntries, english); }

QVariantMap exportButton(bool english) { return textMap(buttonEntries, english); }

QString saveState(SaveState state, bool english)
{
    switch (state) {
    case SaveState::failed:
        return english ? QStringLiteral("Not saved · Retry; your edits remain on this device")
                       : QStringLiteral("保存未完成 · 请重试，编辑内容仍在本机");
    case SaveState::saved:
        return english ? QStringLiteral("Saved on this device · Sync follows your existing settings when online")
                       : QStringLiteral("已保存在本机 · 联网后按原同步设置同步");
    case SaveState::saving: break;
    }
    return english ? QStringLiteral("Saving…") : QStringLiteral("正在保存…");
}

QString sourceLabel(const QString &name, bool english)
{
    return (english ? QStringLiteral("Editable copy source: ") : QStringLiteral("编辑副本来源：")) + name;
}

QString counts(qsizetype existing, qsizetype imported, bool english)
{
    return english ? QStringLiteral("Existing %1 characters · Imported %2 characters").arg(existing).arg(imported)
                   : QStringLiteral("现有 %1 字符 · 导入 %2 字符").arg(existing).arg(imported);
}

QStringList modeTitles(bool english)
{
    if (english)
        return {QStringLiteral("Retain original only; keep current text"), QStringLiteral("Append to current script"),
                QStringLiteral("Replace editable text (retain all originals)")};
    return {QStringLiteral("只保留原件，不改文字"), QStringLiteral("追加到现有剧本"),
            QStringLiteral("替换编辑文字（保留所有原件）")};
}

QVariantList headingOptions()
{
    return {QVariantMap{{QStringLiteral("value"), 0}, {QStringLiteral("title"), QStringLiteral("中文")}},
            QVariantMap{{QStringLiteral("value"), 1}, {QStringLiteral("title"), QStringLiteral("English")}}};
}

QString originalUnavailable(bool english)
{
    return english ? QStringLiteral("Original is unavailable. Sync and retry; existing text is retained.")
                   : QStringLiteral("原件暂不可用，请同步后重试；已有文字不会删除。");
}

} // namespace halvo::pages::ScriptTexts
