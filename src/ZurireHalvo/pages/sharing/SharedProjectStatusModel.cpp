#include "SharedProjectStatusModel.h"

#include "SharingTexts.h"

#include "DateText.h"
#include "RouteIds.h"
#include "cloud/HalvoCloudSync.h"

#include <QTimer>

namespace halvo::pages {

using sharing::Text;

namespace {

constexpr Text cardTexts[] = {
    {"heading", "Project members", "共享成员"},
    {"connect", "Connect to load members. Existing local data is retained.", "联网后载入成员；已有本机资料保留。"},
    {"mergeNote", "Choose Sync to merge. Your local edits and conflicting versions are retained.",
     "点击 Sync 合并更新；你的本机修改和冲突版本都会保留。"},
    {"sync", "Sync", "Sync"},
    {"refresh", "Refresh members", "刷新成员"},
};

QString memberStatusDate(const Date &date, bool english)
{
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(qint64((date.seconds + Date::unixOffset) * 1000.0));
    return english ? QStringLiteral("Member status: ") + dayText(instant, true) + QStringLiteral(", ")
            + instant.toString(QStringLiteral("h:mm AP"))
                   : QStringLiteral("成员状态：") + dayText(instant, false) + QLatin1Char(' ')
            + instant.toString(QStringLiteral("HH:mm"));
}

} // namespace

SharedProjectStatusModel::SharedProjectStatusModel(QObject *parent) : SharingPageModel(parent) { }

const SharedProjectOverview *SharedProjectStatusModel::overview() const
{
    if (!store())
        return nullptr;
    for (const SharedProjectOverview &o : sharedState()->overview())
        if (o.projectID == project())
            return &o;
    return nullptr;
}

bool SharedProjectStatusModel::visible() const
{
    const auto access = sharedState() ? sharedState()->access(project()) : std::nullopt;
    return access && access->active;
}

QString SharedProjectStatusModel::role() const
{
    const auto access = sharedState() ? sharedState()->access(project()) : std::nullopt;
    return access ? sharing::roleName(QString::fromStdString(access->role), english()) : QString();
}

bool SharedProjectStatusModel::membersLoaded() const { return overview(); }

QVariantList SharedProjectStatusModel::members() const
{
    QVariantList rows;
    const SharedProjectOverview *o = overview();
    if (!o)
        return rows;
    const QString you = english() ? QStringLiteral(" · You") : QStringLiteral(" · 你");
    for (const SharedProjectMember &m : o->members) {
        if (rows.size() == shownMembers)
            break;
        QString name = sharing::shownIdentity(m.identity);
        if (QString::fromStdString(m.userID.text()).toLower().toStdString() == syncStatus()->account())
            name += you;
        rows.push_back(
            QVariantMap{{QStringLiteral("userID"), idText(m.userID)},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("roleName"), sharing::roleName(QString::fromStdString(m.role), english())}});
    }
    return rows;
}

QString SharedProjectStatusModel::moreMembers() const
{
    const SharedProjectOverview *o = overview();
    const int more = o ? int(o->members.size()) - shownMembers : 0;
    if (more <= 0)
        return {};
    return english()
        ? QString::number(more) + QStringLiteral(" more. Open Sharing & members to see everyone.")
        : QStringLiteral("另有 ") + QString::number(more) + QStringLiteral(" 位，点“共享与成员”查看全部。");
}

QString SharedProjectStatusModel::update() const
{
    if (!store())
        return {};
    for (const SharedProjectUpdate &u : sharedState()->updates())
        if (u.projectID == project())
            return sharing::updatedBy(u.identity, english());
    return {};
}

QString SharedProjectStatusModel::statusDate() const
{
    const auto date = sharedState() ? sharedState()->overviewDate() : std::nullopt;
    return date ? memberStatusDate(*date, english()) : QString();
}

QString SharedProjectStatusModel::offlineDetail() const
{
    const StoreSyncStatus *sync = syncStatus();
    return sync && sync->state() == "offline" ? sync->detailText() : QString();
}

void SharedProjectStatusModel::shown()
{
    // Once per project: a refresh rewrites the access list, which must not start another.
    if (!visible() || m_refreshed == project())
        return;
    m_refreshed = project();
    refreshMembers();
}

bool SharedProjectStatusModel::available() const { return syncAvailable(); }
QVariantMap SharedProjectStatusModel::texts() const { return sharing::textMap(cardTexts, english()); }

void SharedProjectStatusModel::sync()
{
    QTimer::singleShot(0, this, [this, id = project()] {
        if (HalvoCloudSync *client = cloudClient())
            client->syncNow(id, true);
    });
}

void SharedProjectStatusModel::refreshMembers()
{
    QTimer::singleShot(0, this, [this] {
        if (HalvoCloudSync *client = cloudClient())
            client->refreshSharing();
    });
}

} // namespace halvo::pages
