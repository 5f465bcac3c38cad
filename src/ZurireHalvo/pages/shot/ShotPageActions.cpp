// The shot page's structural actions: creation, cancelling, the image and the drawing.
#include "ShotPageModel.h"

#include "StoryboardFrame.h"

#include <algorithm>

namespace halvo::pages {

namespace {
bool holdsShot(const Act *act, const Uuid &shotID)
{
    return act && std::any_of(act->shots.begin(), act->shots.end(), [&](const Shot &s) { return s.id == shotID; });
}
} // namespace

QString ShotPageModel::newShot() { return insertShotForEditing(); }

QString ShotPageModel::newTake() { return addTakeToShot(); }

QString ShotPageModel::insertShotAfter()
{
    if (!store() || !store()->acceptCreation(HalvoCreationAction::in(HalvoCreationAction::Kind::shot, ids().act())))
        return {};
    if (!findAct())
        return {};
    const Uuid id = store()->addShot(ids().project(), ids().act(), ids().shot());
    written();
    if (!holdsShot(findAct(), id))
        return {};
    return shotRoute(ids().project(), ids().act(), id);
}

void ShotPageModel::toggleCancelled()
{
    editShot([](Shot &shot) { shot.cancelled = !shot.cancelled; });
}

void ShotPageModel::removeImage()
{
    if (store())
        store()->checkpoint();
    editShot([](Shot &shot) { shot.imageKey.reset(); });
}

void ShotPageModel::importImage()
{
    write([this] { store()->media().importImage(ids().project(), ids().act(), ids().shot()); });
}

QString ShotPageModel::saveDrawing(const QVariant &strokes)
{
    const std::vector<Stroke> list = strokes.value<StrokeList>().strokes;
    editShot([&](Shot &shot) { shot.strokes = list; });
    const Shot *shot = findShot();
    if (!shot)
        return QStringLiteral("missing");
    return shot->strokes == list ? QStringLiteral("saved") : QStringLiteral("refused");
}

QString ShotPageModel::cancelShotText() const
{
    return cancelled() ? tr2("Restore shot", "恢复拍摄") : tr2("Cancel shot (keep records)", "取消本镜（保留记录）");
}

QVariantMap ShotPageModel::texts() const
{
    const auto t = [this](const char *en, const char *zh) { return QVariant(tr2(en, zh)); };
    return {{QStringLiteral("shotActions"), t("Shot actions", "分镜操作")},
            {QStringLiteral("deleteShot"), t("Delete shot…", "删除分镜…")},
            {QStringLiteral("newShot"), t("New shot", "新 Shot")},
            {QStringLiteral("newTake"), t("New take", "新 Take")},
            {QStringLiteral("newTakeHelp"), t("New take · ⌘ Return", "新 Take · ⌘ Return")},
            {QStringLiteral("cancelledPill"), t("Shoot cancelled · Records retained", "本镜已取消拍摄 · 记录仍保留")},
            {QStringLiteral("frame"), t("Frame", "画面")},
            {QStringLiteral("import"), t("Import", "导入")},
            {QStringLiteral("draw"), t("Draw", "绘图")},
            {QStringLiteral("removeImage"), t("Remove image", "移除图片")},
            {QStringLiteral("brief"), t("Shot brief", "分镜内容")},
            {QStringLiteral("code"), t("Shot code", "镜号")},
            {QStringLiteral("title"), t("Title", "名称")},
            {QStringLiteral("description"), t("Image & action", "画面与动作")},
            {QStringLiteral("framing"), t("Framing", "景别")},
            {QStringLiteral("movement"), t("Position / movement", "机位 / 运动")},
            {QStringLiteral("sound"), t("Sound", "声音")},
            {QStringLiteral("soundPlan"), t("Sound plan", "声音计划")},
            {QStringLiteral("schedule"), t("Shoot schedule", "拍摄安排")},
            {QStringLiteral("takes"), t("Recorded takes", "现场 Take")},
            {QStringLiteral("noTakes"),
             t("When you are ready, start the first take. Notes and media names are recorded separately for each take.",
               "准备好开拍后，新建第一条 Take。笔记和素材名逐条记录。")},
            {QStringLiteral("retained"), t("Retained version", "保留版本")},
            {QStringLiteral("parameters"), t("Lens, camera & recording", "镜头、相机与录制参数")},
            {QStringLiteral("insertAfter"), t("Insert shot after", "在本镜后插镜")},
            {QStringLiteral("menu"), t("Shot actions", "镜头操作")},
            {QStringLiteral("shotGone"),
             t("This shot no longer exists; the drawing was not saved.", "镜头已不存在，画稿未保存。")}};
}

} // namespace halvo::pages
