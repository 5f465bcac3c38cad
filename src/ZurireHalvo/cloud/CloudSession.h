#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace halvo {

// The signed-in account's session, in the backend's own member names.
struct HalvoCloudSession {
    struct User {
        std::string id;
        std::optional<std::string> email;
        friend bool operator==(const User &, const User &) = default;
    };

    std::string access_token;
    std::string refresh_token;
    std::optional<double> expires_at; // seconds since 1970
    std::optional<double> expires_in;
    User user;

    // Sorted keys, optionals only when present. Holds the tokens: never log it.
    QByteArray encode() const;
    // Needs access_token, refresh_token and user.id; ignores unknown members. Throws
    // DecodingError.
    static HalvoCloudSession decode(const QByteArray &json);
    // Sets expires_at to now + expires_in (3600 when absent) when the answer had none.
    void completeExpiry(double now);

    friend bool operator==(const HalvoCloudSession &, const HalvoCloudSession &) = default;
};

// No secret service answers (none running, or none reachable): a session cannot be kept.
class KeyringUnavailable : public std::runtime_error {
public:
    static constexpr const char *text =
        "系统钥匙串不可用，登录信息未保存。请启动桌面的钥匙串服务后重试。 / The system keyring is not "
        "available, so the sign-in was not kept. Start the desktop's keyring service and try again.";
    KeyringUnavailable() : std::runtime_error(text) { }
};

// Where sessions are kept between launches, one item per vault key.
class SessionVault {
public:
    static constexpr const char *service = "ZurireHalvo.PersonalSync";
    virtual ~SessionVault() = default;
    // The stored session, or none. Throws SyncStoreError::invalidSession when the vault fails,
    // DecodingError when the item holds no session.
    virtual std::optional<HalvoCloudSession> load(const QString &key) = 0;
    // Stores the session, or removes the item for none (an absent item is fine). Throws
    // KeyringUnavailable when a session cannot be stored for want of a secret service,
    // SyncStoreError::invalidSession when the vault fails otherwise.
    virtual void save(const std::optional<HalvoCloudSession> &session, const QString &key) = 0;
};

// The desktop's secret service through QtKeychain, with no plaintext fallback: without a
// working secret service every call fails (storing a session with KeyringUnavailable).
class KeychainSessionVault final : public SessionVault {
public:
    std::optional<HalvoCloudSession> load(const QString &key) override;
    void save(const std::optional<HalvoCloudSession> &session, const QString &key) override;
};

// A vault in memory, for tests and throw-away clients. `failing` makes every call fail as a
// refusing keychain does.
class MemorySessionVault final : public SessionVault {
public:
    std::optional<HalvoCloudSession> load(const QString &key) override;
    void save(const std::optional<HalvoCloudSession> &session, const QString &key) override;

    std::map<QString, QByteArray> items;
    bool failing = false;
};

} // namespace halvo
