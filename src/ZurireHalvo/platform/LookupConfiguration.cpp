#include "LookupConfiguration.h"

#include "LookupDecoding.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace halvo {

namespace {

struct Source {
    const char *variable;
    const char *key;
};

constexpr Source geocoderURLSource{"ZURIRE_HALVO_GEOCODER_URL", "geocoderURL"};
constexpr Source geocoderContactSource{"ZURIRE_HALVO_GEOCODER_CONTACT", "geocoderContact"};
constexpr Source geocoderKeySource{"ZURIRE_HALVO_GEOCODER_KEY", "geocoderKey"};
constexpr Source forecastURLSource{"ZURIRE_HALVO_FORECAST_URL", "forecastURL"};
constexpr Source mapLinkSource{"ZURIRE_HALVO_MAP_LINK", "mapLink"};

// The environment's value, else the file's, else `fallback`; an empty value counts as unset.
QString pick(const Source &source, const QProcessEnvironment &environment, QSettings *settings, const QString &fallback)
{
    const QString fromEnvironment = environment.value(QLatin1String(source.variable)).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString fromFile = settings
        ? settings->value(QLatin1String("lookup/") + QLatin1String(source.key)).toString().trimmed()
        : QString();
    return fromFile.isEmpty() ? fallback : fromFile;
}

QUrl serviceURL(const QString &text, const QUrl &fallback)
{
    const QUrl url(text, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    return url.isValid() && web && !url.host().isEmpty() ? url : fallback;
}

} // namespace

LookupConfiguration LookupConfiguration::load()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QString file = environment.value(QLatin1String(settingsVariable));
    if (file.isEmpty())
        file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/ZurireHalvo/lookup.ini");
    return load(environment, file);
}

LookupConfiguration LookupConfiguration::load(const QProcessEnvironment &environment, const QString &settingsFile)
{
    std::unique_ptr<QSettings> settings;
    if (!settingsFile.isEmpty() && QFileInfo(settingsFile).isFile())
        settings = std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
    LookupConfiguration config;
    config.geocoderURL = serviceURL(pick(geocoderURLSource, environment, settings.get(), {}), config.geocoderURL);
    config.forecastURL = serviceURL(pick(forecastURLSource, environment, settings.get(), {}), config.forecastURL);
    config.geocoderContact = pick(geocoderContactSource, environment, settings.get(), {});
    config.geocoderKey = pick(geocoderKeySource, environment, settings.get(), {});
    const QString link = pick(mapLinkSource, environment, settings.get(), config.mapLinkTemplate);
    if (link.contains(QLatin1String(queryPlaceholder)))
        config.mapLinkTemplate = link;
    return config;
}

QByteArray LookupConfiguration::userAgent() const
{
    QByteArray agent = QByteArrayLiteral("ZurireHalvo/") + HALVO_VERSION;
    QString contact = geocoderContact;
    contact.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
    if (!contact.isEmpty())
        agent += " (" + contact.toUtf8() + ")";
    return agent;
}

QUrl LookupConfiguration::mapLink(const QString &address) const
{
    // A query component: & + = ? and # are encoded so the address reaches the map site whole.
    const std::string encoded = percentEncoded(address.toStdString(), "@-._~!$'()*,;:/");
    QString text = mapLinkTemplate;
    text.replace(QLatin1String(queryPlaceholder), QString::fromStdString(encoded));
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}

QUrl forecastHomePage() { return QUrl(QStringLiteral("https://open-meteo.com/")); }

} // namespace halvo
