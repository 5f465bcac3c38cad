#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace halvo::pages {

// The desktop's part in related files: opening an item or a link in its default application
// and showing an item, selected, in the file manager. Each reports through `done`, on the main
// thread and perhaps later, whether the desktop did it. The running program uses the desktop
// itself; tests replace the members (CI has no desktop).
struct RelatedDesktop {
    using Done = std::function<void(bool done)>;
    std::function<void(const QUrl &url, Done done)> open;
    std::function<void(const QString &path, Done done)> reveal;

    static RelatedDesktop &current();
    // `xdg-open` for opening; for showing, the file manager's ShowItems call on the session bus,
    // and the item's folder opened through `current().open` when no file manager answers.
    static RelatedDesktop system();
};

} // namespace halvo::pages
