#pragma once

// Where the location lookup and the map link go. Each value comes from its environment
// variable, else from the optional settings file, else the public services (README.md).

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

namespace halvo {

struct LookupConfiguration {
    // The settings file: ZURIRE_HALVO_LOOKUP_SETTINGS, else lookup.ini in the user's
    // configuration folder under "ZurireHalvo"; keys of its [lookup] group.
    static constexpr const char *settingsVariable = "ZURIRE_HALVO_LOOKUP_SETTINGS";
    static constexpr const char *queryPlaceholder = "{query}";

    QUrl geocoderURL{QStringLiteral("https://nominatim.openstreetmap.org")};
    QString geocoderContact; // an e-mail address or web page for the User-Agent
    QString geocoderKey; // sent as the query item "key" when set
    QUrl forecastURL{QStringLiteral("https://api.open-meteo.com")};
    QString mapLinkTemplate{QStringLiteral("https://www.openstreetmap.org/search?query={query}")};

    static LookupConfiguration load();
    static LookupConfiguration load(const QProcessEnvironment &environment, const QString &settingsFile);

    // "ZurireHalvo/<version> (<contact>)", the contact left out when none is set.
    QByteArray userAgent() const;
    // The link that opens the address in the map site; invalid when none can be formed.
    QUrl mapLink(const QString &address) const;
};

// The home page of the forecast service, opened by the weather attribution.
QUrl forecastHomePage();

} // namespace halvo
