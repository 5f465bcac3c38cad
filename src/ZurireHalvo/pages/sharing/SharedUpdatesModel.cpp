#include "SharedUpdatesModel.h"

#include "SharingTexts.h"

#include "RouteIds.h"
#include "cloud/HalvoCloudSync.h"

#include <QTimer>

namespace halvo::pages {

using sharing::Text;

namespace {

constexpr Text updateTexts[] = {
    {"title", "Shared project updates", "共享项目更新"},
    {"done", "Done", "完成"},
    {"empty", "No shared updates waiting", "没有待同步的共享更新"},
    {"emptyText", "Updates are checked while connected. Unaccepted updates also appear after reconnecting.",
     "联网时自动检查；离线后重新联网，也会显示仍未同步的更新。"},
    {"sync", "Sync", "Sync"},
    {"syncAll", "Sync all updates", "Sync 全部更新"},
    {"check", "Check for updates", "检查更新"},
    {"footer",
     "These are in-app notifications. Updates published while the app is closed appear at the next online "
     "check. Sync merges changes; it does not replace the local library.",
     "仅在软件内提示。软件关闭期间的更新会在下次联网检查时显示。Sync 会合并资料，不会用整份云数据覆盖本机。"},
    {"button", "Project updates", "项目更新"},
};

} // namespace

SharedUpdatesModel::SharedUpdatesModel(QObject *parent) : SharingPageModel(parent) { }

QVariantList SharedUpdatesModel::rows() const
{
    QVariantList out;
    if (!store())
        return out;
    for (const SharedProjectUpdate &u : sharedState()->updates()) {
        const auto project = store()->project(u.projectID);
        const QString title = project
            ? QString::fromStdString(project->title)
            : (english() ? QStringLiteral("New shared project") : QStringLiteral("新共享项目"));
        out.push_back(QVariantMap{{QStringLiteral("projectID"), idText(u.projectID)},
                                  {QStringLiteral("title"), title},
                                  {QStringLiteral("who"), sharing::updatedBy(u.identity, english())}});
    }
    return out;
}

int SharedUpdatesModel::count() const { return sharedState() ? int(sharedState()->updates().size()) : 0; }
bool SharedUpdatesModel::available() const { return syncAvailable(); }
bool SharedUpdatesModel::syncing() const { return syncStatus() && syncStatus()->syncing(); }
QString SharedUpdatesModel::detail() const { return syncStatus() ? syncStatus()->detailText() : QString(); }
QVariantMap SharedUpdatesModel::texts() const { return sharing::textMap(updateTexts, english()); }

void SharedUpdatesModel::syncProject(const QString &projectID)
{
    const auto id = parseId(projectID);
    if (!id)
        return;
    QTimer::singleShot(0, this, [this, project = *id] {
        if (HalvoCloudSync *client = cloudClient())
            client->syncNow(project, true);
    });
}

void SharedUpdatesModel::syncAll()
{
    QTimer::singleShot(0, this, [this] {
        if (HalvoCloudSync *client = cloudClient())
            client->syncNow(std::nullopt, true);
    });
}

void SharedUpdatesModel::check()
{
    QTimer::singleShot(0, this, [this] {
        if (HalvoCloudSync *client = cloudClient())
            client->refreshSharing();
    });
}

} // namespace halvo::pages
