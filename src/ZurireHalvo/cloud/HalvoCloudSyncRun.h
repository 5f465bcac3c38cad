#pragma once

// Internal to the cloud sync client, and included by its parts only: the values of one sync run
// and the helpers the parts share. HalvoCloudSync.cpp signs in, keeps the switch and the loop and
// runs the sync; HalvoCloudSyncPull.cpp and HalvoCloudSyncPush.cpp exchange the operations and
// images of a run with the backend; HalvoCloudSyncSharing.cpp makes the sharing calls.

#include "cloud/HalvoCloudSync.h"

#include "model/Json.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <string>
#include <string_view>

namespace halvo {

namespace cloudsync {

inline std::string lower(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

inline bool sameAccount(const std::string &a, const std::string &b) { return lower(a) == lower(b); }

inline QByteArray encodeBody(const JsonValue &value) { return QByteArray::fromStdString(encodeJson(value)); }

inline JsonValue parseAnswer(const QByteArray &body)
{
    return parseJson(std::string_view(body.constData(), std::size_t(body.size())));
}

inline std::string_view view(const QByteArray &bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

inline QString describe(const std::exception &error) { return QString::fromStdString(error.what()); }

} // namespace cloudsync

// Values of one sync run.
struct HalvoCloudSync::Run {
    HalvoCloudHTTP http;
    HalvoCloudSession session;
    std::string account;
    std::string token;
    std::optional<Uuid> project;
    bool userInitiated = false;
    std::shared_ptr<CancelToken> cancel;
    std::uint64_t signOuts = 0; // the client's sign-outs when the run began
    std::vector<SharedProjectUpdate> overviewUpdates;
    std::vector<SharedProjectUpdate> received;
    std::set<Uuid> held;
    std::vector<std::string> missingMedia;
    int deliveries = 0; // hand-overs to the store

    void checkCancelled() const
    {
        if (cancel && cancel->cancelled)
            throw CloudCancelled();
    }
};

} // namespace halvo
