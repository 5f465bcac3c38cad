#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace halvo::SyncLoginIdentity {

// Domain appended to usernames to form their sign-in address (docs/login-domain.md). A reserved
// ".invalid" name, so no username address can ever reach a real mailbox. Deployments that use
// another domain pass it explicitly; the administrator's account tooling must use the same one.
inline constexpr std::string_view defaultLoginDomain = "users.zurirehalvo.invalid";

class Failure : public std::runtime_error {
public:
    enum class Case { emailRequired, invalidUsername };

    explicit Failure(Case c);
    Case errorCase() const { return m_case; }
    const char *caseName() const;
    static std::string description(Case c);

private:
    Case m_case;
};

// The "email" sent to the backend for a typed login text: trimmed; a text with "@" as is;
// otherwise sign-up throws emailRequired and sign-in needs a username matching
// ^[a-z][a-z0-9_-]{2,31}$ once lower-cased (else invalidUsername), returned lower-cased + "@" +
// the domain.
std::string authenticationEmail(std::string_view text, bool signup, std::string_view domain = defaultLoginDomain);

// The first piece of "<name>@<domain>" when the domain (any letter case) is the login domain;
// any other text unchanged.
std::string displayName(std::string_view identity, std::string_view domain = defaultLoginDomain);

// True when the lower-cased text matches ^[a-z][a-z0-9_-]{2,31}$.
bool isUsername(std::string_view lowerCased);

} // namespace halvo::SyncLoginIdentity
