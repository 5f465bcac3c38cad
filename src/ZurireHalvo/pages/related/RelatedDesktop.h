#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace halvo::pages {

// The desktop's part in related files: opening an item or a link in its default application
// and showing an item in the file manager, each true when the desktop did it. The running
// program uses the desktop services; tests replace the members (CI has no desktop).
struct RelatedDesktop {
    std::function<bool(const QUrl &url)> open;
    std::function<bool(const QString &path)> reveal;

    static RelatedDesktop &current();
};

} // namespace halvo::pages
