// The take page's edits and creation actions.
#include "TakePageModel.h"

#include "ShotRules.h"

#include <QHash>

#include <algorithm>

namespace halvo::pages {

void TakePageModel::write(const std::function<void()> &call)
{
    m_announcer.write([&] {
        if (store())
            call();
    });
    written();
}

void TakePageModel::editTake(const std::function<void(HalvoTake &)> &change)
{
    write([&] { store()->updateTake(ids().project(), ids().act(), ids().shot(), ids().take(), change); });
}

void TakePageModel::edit(const QString &field, const QString &value)
{
    static const QHash<QString, std::string HalvoTake::*> fields = {
        {QStringLiteral("notes"), &HalvoTake::notes},
        {QStringLiteral("cameraFile"), &HalvoTake::cameraFile},
        {QStringLiteral("mixerFile"), &HalvoTake::mixerFile}};
    const auto found = fields.constFind(field);
    if (found == fields.cend())
        return;
    const auto member = *found;
    const std::string text = value.toStdString();
    if (const HalvoTake *take = findTake(); take && take->*member == text) {
        written();
        return;
    }
    editTake([&](HalvoTake &take) { take.*member = text; });
}

void TakePageModel::setResult(int result)
{
    if (result < 0 || result >= int(allTakeResults.size()))
        return;
    editTake([&](HalvoTake &take) { take.result = allTakeResults[std::size_t(result)]; });
}

void TakePageModel::pressStar(int n)
{
    const int value = starsAfterPress(stars(), n);
    editTake([&](HalvoTake &take) { take.stars = value; });
}

void TakePageModel::setSoundMode(int mode)
{
    if (mode < 0 || mode >= int(allSoundModes.size()))
        return;
    const SoundMode chosen = allSoundModes[std::size_t(mode)];
    write([&] {
        store()->updateShot(ids().project(), ids().act(), ids().shot(),
                            [&](Shot &shot) { shot.setSoundMode(chosen, ids().take()); });
    });
}

void TakePageModel::editParameters(const QVariantMap &parameters)
{
    const Parameters values = parametersFrom(parameters);
    editTake([&](HalvoTake &take) { take.parameters = values; });
}

void TakePageModel::finishParameters(const QVariantMap &parameters)
{
    RecordPageModel::recordDefaults(findTake() != nullptr, parametersFrom(parameters));
}

QString TakePageModel::newShot() { return insertShotForEditing(); }

QString TakePageModel::newTake() { return addTakeToShot(); }

QVariantMap TakePageModel::texts() const
{
    const auto t = [this](const char *en, const char *zh) { return QVariant(tr2(en, zh)); };
    return {{QStringLiteral("takeActions"), t("Take actions", "Take 操作")},
            {QStringLiteral("deleteTake"), t("Delete take…", "删除本条…")},
            {QStringLiteral("newShot"), t("New shot", "新 Shot")},
            {QStringLiteral("newTake"), t("New take", "新 Take")},
            {QStringLiteral("newTakeHelp"), t("New take · ⌘ Return", "新 Take · ⌘ Return")},
            {QStringLiteral("retainedVersion"),
             t("Retained merge version · Original unchanged", "合并保留的不同版本 · 原记录未覆盖")},
            {QStringLiteral("result"), t("Result", "拍摄结果")},
            {QStringLiteral("rating"), t("Rating", "推荐")},
            {QStringLiteral("ratingHelp"),
             t("Good completes the shot. Click the selected rating again to clear it.",
               "Good 代表本镜完成；再次点击星级可清除。")},
            {QStringLiteral("notes"), t("On-set notes", "现场笔记")},
            {QStringLiteral("notesTitle"), t("On-set notes · write freely", "现场笔记 · 自由输入")},
            {QStringLiteral("parameters"), t("Camera, lens, recording & monitoring", "相机、镜头、录制与监视")},
            {QStringLiteral("media"), t("Media references", "素材对应")},
            {QStringLiteral("cameraFiles"), t("Camera media names", "相机素材名")},
            {QStringLiteral("mixerFile"), t("Mixer media name", "Mixer 素材名")},
            {QStringLiteral("namesRetained"),
             t("Earlier media names are retained. Switch back to view them.", "此前填写的素材名仍保留，可切回查看。")},
            {QStringLiteral("reference"), t("Shot reference", "分镜参考")},
            {QStringLiteral("viewShot"), t("View shot plan", "查看分镜计划")},
            {QStringLiteral("backToShot"), t("Back to shot", "返回镜头")},
            {QStringLiteral("nextShot"), t("Next shot", "下一镜")}};
}

} // namespace halvo::pages
