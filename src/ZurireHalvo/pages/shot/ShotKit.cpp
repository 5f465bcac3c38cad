#include "ShotKit.h"

#include "ShotRules.h"

namespace halvo::pages {

namespace {
bool isEnglish(const QString &language) { return language == QLatin1String("en"); }

QString pick(const QString &language, const char *en, const char *zh)
{
    return QString::fromUtf8(isEnglish(language) ? en : zh);
}

QVariantMap option(int value, const QString &title)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("title"), title}};
}
} // namespace

QVariantList ShotKit::soundOptions(const QString &language)
{
    return {option(0, pick(language, "Sync sound", "同期声")), option(1, QStringLiteral("MOS")),
            option(2, QStringLiteral("Room Tone"))};
}

QString ShotKit::soundLabel(const QString &language) { return pick(language, "Sound", "声音"); }

QString ShotKit::soundHelp(const QString &language)
{
    return pick(language, "MOS is a silent take. Room Tone records sound only.",
                "MOS 为无声拍摄，Room Tone 仅记录声音");
}

QVariantList ShotKit::resultOptions(const QString &language)
{
    return {option(0, pick(language, "Pending", "待定")), option(1, QStringLiteral("Good")),
            option(2, QStringLiteral("NG"))};
}

int ShotKit::starsAfterPress(int current, int n) { return pages::starsAfterPress(current, n); }

QVariantMap ShotKit::starTexts(int n, int value, const QString &language)
{
    return {{QStringLiteral("name"), QString::number(n) + pick(language, " stars", " 星")},
            {QStringLiteral("value"),
             n <= value ? pick(language, "Selected", "已选择") : pick(language, "Not selected", "未选择")},
            {QStringLiteral("hint"), pick(language, "Activate again to clear the rating", "再次点击清除推荐程度")}};
}

QString ShotKit::parameterSummary(const QVariantMap &parameters)
{
    return pages::parameterSummary(parametersFrom(parameters));
}

QVariantMap ShotKit::storyboardTexts(const QString &language)
{
    const auto t = [&](const char *en, const char *zh) { return QVariant(pick(language, en, zh)); };
    return {
        {QStringLiteral("placeholder"), t("Import or draw a storyboard", "导入图片或绘制分镜")},
        {QStringLiteral("enlarge"), t("Enlarge storyboard", "放大分镜图片")},
        {QStringLiteral("enlargeHelp"), t("Click to enlarge", "点击放大查看")},
        {QStringLiteral("zoomOut"), t("Zoom out", "缩小")},
        {QStringLiteral("zoomIn"), t("Zoom in", "放大")},
        {QStringLiteral("fit"), t("Fit to window", "适合窗口")},
        {QStringLiteral("close"), t("Close", "关闭")},
        {QStringLiteral("viewerHint"),
         t("Scroll to explore when zoomed in. Press Esc to close.", "放大后可用触控板或滚动条移动查看；按 Esc 关闭。")},
        {QStringLiteral("drawTitle"), t("Draw storyboard", "绘制分镜")},
        {QStringLiteral("undoStroke"), t("Undo stroke", "撤销笔画")},
        {QStringLiteral("clear"), t("Clear drawing", "清空绘图")},
        {QStringLiteral("cancel"), t("Cancel", "取消")},
        {QStringLiteral("save"), t("Save storyboard", "保存分镜")},
        {QStringLiteral("resultLabel"), t("Take result", "拍摄结果")}};
}

} // namespace halvo::pages
