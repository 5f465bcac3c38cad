#pragma once

// The locations-and-weather tab: one card per location of the sheet (its inputs, the address
// the map search recognised, the map link, the lookup row and its message, the sources) and
// the add and remove actions. Reads the sheet through the workspace and the lookup state
// through CallSheetLookups; writes nothing of its own.

#include "CallSheetLookups.h"
#include "CallSheetRows.h"
#include "CallSheetWorkspace.h"

#ifndef Q_MOC_RUN
#include "callsheet/CallSheetSites.h"
#endif

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <utility>

namespace halvo::pages::callsheet {

class CallSheetLocations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        halvo::pages::callsheet::CallSheetWorkspace *workspace READ workspace WRITE setWorkspace NOTIFY sourcesChanged)
    Q_PROPERTY(halvo::pages::callsheet::CallSheetLookups *lookups READ lookups WRITE setLookups NOTIFY sourcesChanged)
    Q_PROPERTY(halvo::pages::callsheet::CallSheetRows *sites READ sites CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY textsChanged)
    Q_PROPERTY(bool editable READ editable NOTIFY textsChanged)

public:
    explicit CallSheetLocations(QObject *parent = nullptr);

    CallSheetWorkspace *workspace() const { return m_workspace; }
    void setWorkspace(CallSheetWorkspace *workspace);
    CallSheetLookups *lookups() const { return m_lookups; }
    void setLookups(CallSheetLookups *lookups);
    CallSheetRows *sites() const { return m_sites; }
    QVariantMap texts() const;
    bool editable() const;

    // The inputs of a card's part ("main", "weather", "details"): {key, title, kind, identity}.
    Q_INVOKABLE QVariantList inputs(const QString &siteId, const QString &part) const;
    Q_INVOKABLE void addLocation();
    Q_INVOKABLE void removeLocation(const QString &siteId);
    Q_INVOKABLE void startLookup(const QString &siteId);
    Q_INVOKABLE void setExpanded(const QString &siteId, bool open);
    // Hands the link to the desktop (QDesktopServices, whose handlers tests replace).
    Q_INVOKABLE void openMap(const QString &siteId) const;
    Q_INVOKABLE void openWeatherHome() const;
    // The map link of the site's address as stored; invalid when none is shown.
    Q_INVOKABLE QUrl mapLink(const QString &siteId) const;

Q_SIGNALS:
    void sourcesChanged();
    void textsChanged();

private:
    void refresh();
    QVariantMap row(const halvo::CallSheetSite &site, int number, bool primary) const;

    QPointer<CallSheetWorkspace> m_workspace;
    QPointer<CallSheetLookups> m_lookups;
    QMetaObject::Connection m_sheetConnection;
    QMetaObject::Connection m_lookupConnection;
    CallSheetRows *m_sites;
    std::optional<std::pair<bool, bool>> m_shown; // the language and editable the texts were made for
};

} // namespace halvo::pages::callsheet
