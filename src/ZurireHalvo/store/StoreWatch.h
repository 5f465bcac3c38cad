#pragma once

#include "HalvoStore.h"
#include "StorePreferences.h"
#include "StoreSharing.h"
#include "StoreUndo.h"

#include <QList>
#include <QObject>

namespace halvo {

// The connections a reader holds to one store and its services. They are dropped together when
// the reader follows another store, or none, and when the watch ends; connections to the old
// store's services would otherwise keep reaching a reader that has moved on.
class StoreWatch {
public:
    // What of the store a reader reacts to.
    enum Event : unsigned {
        library = 1, // the library changed
        loadFailed = 2, // the load's failure was found or cleared
        language = 4, // the interface language
        sharing = 8, // the access list or the shared-project hints: what may be edited
        undo = 16, // whether there is a step to undo
    };

    StoreWatch() = default;
    StoreWatch(const StoreWatch &) = delete;
    StoreWatch &operator=(const StoreWatch &) = delete;
    ~StoreWatch() { clear(); }

    void clear()
    {
        for (const auto &c : std::as_const(m_connections))
            QObject::disconnect(c);
        m_connections.clear();
    }

    // Calls `react` on `receiver` after each of `events` of `store`, in the order they are listed above.
    template <class Receiver, class React>
    void on(HalvoStore &store, unsigned events, const Receiver *receiver, React react)
    {
        if (events & library)
            add(QObject::connect(&store, &HalvoStore::libraryChanged, receiver, react));
        if (events & loadFailed)
            add(QObject::connect(&store.loader(), &StoreLoader::failedChanged, receiver, react));
        if (events & language)
            add(QObject::connect(&store.preferences(), &StorePreferences::languageChanged, receiver, react));
        if (events & sharing)
            for (auto signal : {&StoreSharing::accessListChanged, &StoreSharing::hintsChanged})
                add(QObject::connect(&store.sharing(), signal, receiver, react));
        if (events & undo)
            add(QObject::connect(&store.undoHistory(), &StoreUndo::canUndoChanged, receiver, react));
    }

    // Any other connection to the store or one of its services, dropped with the rest.
    void add(QMetaObject::Connection connection) { m_connections.append(std::move(connection)); }

private:
    QList<QMetaObject::Connection> m_connections;
};

} // namespace halvo
