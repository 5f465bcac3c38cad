#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace halvo {

// Which backend the client talks to: {"protocolVersion", "publishableKey", "serviceURL"}.
// The shipped resource carries no key, so a plain installation has no backend until one is
// configured (docs/cloud-client.md).
struct HalvoCloudConfiguration {
    static constexpr const char *resourcePath = ":/halvo/CloudConfig.json";
    static constexpr const char *environmentVariable = "ZURIRE_HALVO_CLOUD_CONFIG";
    static constexpr const char *folderFileName = "CloudConfig.json";
    static constexpr const char *publishablePrefix = "sb_publishable_"; // 15 characters

    QUrl serviceURL;
    QString publishableKey;
    int protocolVersion = 0;

    // First of: the file named by ZURIRE_HALVO_CLOUD_CONFIG, "CloudConfig.json" in the data
    // folder (for an account's separate space below a data folder, the one of that data folder
    // when the space has none of its own), the built-in resource. Throws
    // SyncStoreError::invalidSession when none exists or the record is refused, DecodingError for
    // a malformed one, std::runtime_error when the file cannot be read.
    static HalvoCloudConfiguration load(const QString &dataFolder = {});
    // Decodes and checks one configuration text (same errors as load).
    static HalvoCloudConfiguration parse(const QByteArray &json);

    QByteArray encode() const;
};

} // namespace halvo
