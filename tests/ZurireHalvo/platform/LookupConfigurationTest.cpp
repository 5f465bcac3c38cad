// Where the lookup goes (environment, settings file, defaults) and the map link of an address.

#include "platform/LookupConfiguration.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvo;

TEST(LookupConfiguration, EnvironmentThenFileThenDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("lookup.ini"));
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[lookup]\ngeocoderURL=https://geo.example.org/nominatim\ngeocoderContact=file@example.org\n"
              "forecastURL=not a url\nmapLink=https://maps.example.org/?q={query}\n");
    ini.close();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("ZURIRE_HALVO_GEOCODER_CONTACT"), QStringLiteral("env@example.org"));
    environment.insert(QStringLiteral("ZURIRE_HALVO_GEOCODER_KEY"), QStringLiteral("secret"));

    const LookupConfiguration config = LookupConfiguration::load(environment, file);
    EXPECT_EQ(config.geocoderURL, QUrl(QStringLiteral("https://geo.example.org/nominatim")));
    EXPECT_EQ(config.geocoderContact, QStringLiteral("env@example.org"));
    EXPECT_EQ(config.geocoderKey, QStringLiteral("secret"));
    EXPECT_EQ(config.forecastURL, QUrl(QStringLiteral("https://api.open-meteo.com"))); // unreadable value: default
    EXPECT_EQ(config.mapLinkTemplate, QStringLiteral("https://maps.example.org/?q={query}"));
    EXPECT_EQ(config.userAgent(), "ZurireHalvo/0.1 (env@example.org)");

    const LookupConfiguration plain = LookupConfiguration::load(QProcessEnvironment(), dir.filePath("missing.ini"));
    EXPECT_EQ(plain.geocoderURL, QUrl(QStringLiteral("https://nominatim.openstreetmap.org")));
    EXPECT_EQ(plain.userAgent(), "ZurireHalvo/0.1");
}

TEST(LookupConfiguration, MapLinkEncodesTheAddressAsOneQueryValue)
{
    LookupConfiguration config;
    config.mapLinkTemplate = QStringLiteral("https://maps.example.org/?q={query}");
    struct Row {
        const char *address;
        const char *link;
    };
    const Row rows[] = {
        {"Main St 1, Springfield", "https://maps.example.org/?q=Main%20St%201,%20Springfield"},
        {"A & B + C = D? #2", "https://maps.example.org/?q=A%20%26%20B%20%2B%20C%20%3D%20D%3F%20%232"},
        {"北京 朝阳", "https://maps.example.org/?q=%E5%8C%97%E4%BA%AC%20%E6%9C%9D%E9%98%B3"},
        {"a@b.c/d:e;f!(g)*'$~_-", "https://maps.example.org/?q=a@b.c/d:e;f!(g)*'$~_-"},
        {"  \n", "https://maps.example.org/?q=%20%20%0A"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(config.mapLink(QString::fromUtf8(row.address)).toString(QUrl::FullyEncoded), QLatin1String(row.link))
            << row.address;
    config.mapLinkTemplate = QStringLiteral("{query}");
    EXPECT_FALSE(config.mapLink(QStringLiteral("x")).isValid());
}
