#include "ShotListTexts.h"

#include "BilingualTexts.h"

#include "documents/ShotListContent.h"

namespace halvo::pages::ShotListTexts {

namespace {

using Entry = BilingualText;

constexpr Entry sheetEntries[] = {
    {"button", "Shot List PDF", "Shot List PDF"},
    {"title", "Shot List PDF", "Shot List PDF"},
    {"close", "Close", "关闭"},
    {"note", "Exports in project shooting order. This is a project snapshot; reopen to include later edits.",
     "按项目拍摄顺序导出。当前项目快照；重新打开可获取后续修改。"},
    {"language", "Export language", "导出语言"},
    {"images", "Include storyboard images and drawings", "包含分镜图片和绘图"},
    {"translate", "Automatically translate user text (this export only)", "自动翻译用户输入文本（仅本次导出）"},
    {"unavailable",
     "Automatic translation needs an on-device translation engine, which this system does not have. "
     "Original-text PDF export remains available.",
     "自动翻译需要本机翻译引擎，本系统未提供。原文 PDF 导出仍可使用。"},
    {"preview", "Preview PDF…", "预览 PDF…"},
    {"originalNote",
     "With translation off, titles, descriptions and actions retain their original text. Only export labels "
     "change language.",
     "关闭翻译时，名称、描述与 Actions 均保留原文；只改变导出标签语言。"},
    {"source", "Source language", "原文语言"},
    {"targets", "Targets: ", "目标："},
    {"detectionNote",
     "Detection uses each field's dominant language; review mixed-language text carefully. Same-language text "
     "is retained. The system checks support for other pairs. Shot codes, IDs, paths, media names, dates and "
     "technical values are excluded. Language packs use the normal system download request.",
     "自动识别每段的主要语言；混合语言请逐项核对。相同语种保留原文；其他语言由系统检查支持范围。镜号、ID、路径、素材名"
     "、"
     "日期和技术数值不参与翻译。语言包通过系统正常请求下载。"},
    {"start", "Start translation", "开始翻译"},
    {"retry", "Retry unfinished fields", "重试未完成项"},
    {"cancel", "Cancel translation", "取消翻译"},
    {"continue", "Continue with original text for unfinished fields", "明确以原文补足未完成项并继续"},
    {"sourcePrefix", "Source: ", "原文："},
    {"back", "Back to options", "返回选项"},
    {"save", "Save PDF…", "保存 PDF…"},
};

} // namespace

QVariantMap sheet(bool english) { return textMap(sheetEntries, english); }

QVariantList sourceOptions(bool english)
{
    QVariantList options{
        QVariantMap{{"value", "auto"}, {"title", QString::fromUtf8(english ? "Detect each field" : "逐字段自动识别")}}};
    const std::pair<const char *, const char *> languages[] = {{"zh", "中文"},   {"en", "English"},  {"ja", "日本語"},
                                                               {"ko", "한국어"}, {"fr", "Français"}, {"de", "Deutsch"},
                                                               {"es", "Español"}};
    for (const auto &[code, name] : languages)
        options.append(QVariantMap{{"value", code}, {"title", QString::fromUtf8(name)}});
    return options;
}

QVariantList languageOptions()
{
    QVariantList options;
    for (const ShotListLanguage::Case c : ShotListLanguage::allCases)
        options.append(QVariantMap{{"value", static_cast<int>(c)},
                                   {"title", QString::fromStdString(ShotListLanguage(c).title())}});
    return options;
}

} // namespace halvo::pages::ShotListTexts
