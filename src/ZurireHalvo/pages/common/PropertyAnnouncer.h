#pragma once

#include <QMetaMethod>
#include <QMetaProperty>
#include <QObject>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <vector>

namespace halvo::pages {

// Announces a model's properties one by one, each through its own NOTIFY signal, so that a
// keystroke in one field wakes only the bindings of that field. `update` reads every watched
// property and emits the signal of those whose value differs from the one last announced (the
// first update announces them all); `announceAll` emits every one, so that controls that moved
// on their own read the stored value again after a refused write.
//     PropertyAnnouncer notes(this, {"title", "code"});  connect(..., [this] { notes.update(); });
//     notes.write([&] { store->updateShot(...); }); // announces all when the store moved nothing
class PropertyAnnouncer {
public:
    PropertyAnnouncer(QObject *owner, std::initializer_list<const char *> properties);

    void update();
    void announceAll();
    // Runs a write through the store; when no update ran meanwhile (the store refused it, or the
    // record is gone), announces every value again.
    void write(const std::function<void()> &call);

private:
    struct Watched {
        QMetaProperty property;
        QMetaMethod notify;
        QVariant shown;
    };
    QObject *m_owner;
    std::vector<Watched> m_watched;
    int m_updates = 0;
};

} // namespace halvo::pages
