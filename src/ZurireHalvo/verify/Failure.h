#pragma once

#include <stdexcept>
#include <string>

namespace halvo::verify {

// A broken guarantee. Printed in its plain form: failed("<what broke>").
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string &text);
    const std::string &text() const { return m_text; }

private:
    std::string m_text;
};

} // namespace halvo::verify
