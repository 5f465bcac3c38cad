#include "SyncAccountSpace.h"

#include <QDir>

namespace halvo::SyncAccountSpace {

QString location(const QString &base, const Uuid &account,
                 const std::optional<std::string> &baseOwner)
{
    const QString accountText = QString::fromStdString(account.text());
    if (baseOwner
        && QString::fromStdString(*baseOwner).compare(accountText, Qt::CaseInsensitive) == 0)
        return base;
    return QDir(base).filePath(QStringLiteral("Accounts/") + accountText.toLower());
}

} // namespace halvo::SyncAccountSpace
