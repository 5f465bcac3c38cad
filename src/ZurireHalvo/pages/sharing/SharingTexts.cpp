#include "SharingTexts.h"

#include "sync/SyncLogin.h"

namespace halvo::pages::sharing {

QString roleName(const QString &role, bool english)
{
    if (role == QLatin1String("owner"))
        return english ? QStringLiteral("Owner") : QStringLiteral("所有者");
    if (role == QLatin1String("editor"))
        return english ? QStringLiteral("Editor") : QStringLiteral("可编辑");
    return english ? QStringLiteral("Viewer") : QStringLiteral("只读");
}

QString shownIdentity(const std::string &identity)
{
    return QString::fromStdString(SyncLoginIdentity::displayName(identity));
}

QString updatedBy(const std::string &identity, bool english)
{
    return shownIdentity(identity)
        + (english ? QStringLiteral(" updated this project") : QStringLiteral(" 更新了项目"));
}

} // namespace halvo::pages::sharing
