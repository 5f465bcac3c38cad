#include "SyncLogin.h"

#include "model/Text.h"

#include <QString>

#include <algorithm>

namespace halvo::SyncLoginIdentity {

namespace {

// Full Unicode lower-casing (U+212A KELVIN SIGN becomes "k", for example).
std::string lowerCased(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
}

} // namespace

Failure::Failure(Case c) : std::runtime_error(description(c)), m_case(c) { }

std::string Failure::description(Case c)
{
    switch (c) {
    case Case::emailRequired:
        return "用户名账号由管理员创建；自行注册请填写邮箱。 / Username accounts are provisioned by "
               "the administrator. Use an email to register.";
    case Case::invalidUsername: return "请填写邮箱或有效用户名。 / Enter an email or a valid username.";
    }
    return {};
}

const char *Failure::caseName() const { return m_case == Case::emailRequired ? "emailRequired" : "invalidUsername"; }

bool isUsername(std::string_view name)
{
    if (name.size() < 3 || name.size() > 32 || name[0] < 'a' || name[0] > 'z')
        return false;
    return std::all_of(name.begin() + 1, name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'; });
}

std::string authenticationEmail(std::string_view text, bool signup, std::string_view domain)
{
    const std::string_view trimmed = Text::trimmed(text);
    if (trimmed.find('@') != std::string_view::npos)
        return std::string(trimmed);
    if (signup)
        throw Failure(Failure::Case::emailRequired);
    std::string name = lowerCased(trimmed);
    if (!isUsername(name))
        throw Failure(Failure::Case::invalidUsername);
    name.push_back('@');
    name.append(domain);
    return name;
}

std::string displayName(std::string_view identity, std::string_view domain)
{
    const auto at = identity.find('@');
    if (at == std::string_view::npos || identity.find('@', at + 1) != std::string_view::npos)
        return std::string(identity);
    if (lowerCased(identity.substr(at + 1)) != lowerCased(domain))
        return std::string(identity);
    return std::string(identity.substr(0, at));
}

} // namespace halvo::SyncLoginIdentity
