#include "RelatedDesktop.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace halvo::pages {

RelatedDesktop &RelatedDesktop::current()
{
    // The file manager opens the item's folder: the desktop has no common call that selects it.
    static RelatedDesktop desktop{
        [](const QUrl &url) { return QDesktopServices::openUrl(url); },
        [](const QString &path) {
            return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
        }};
    return desktop;
}

} // namespace halvo::pages
