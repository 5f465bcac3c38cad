#pragma once

#include "Verification.h"

#include <string>

namespace halvo::verify {

// A broken guarantee of a run that names itself: the run's domain and a code beside the text.
// It prints like every other failure, failed("<what broke>").
class DomainFailure : public Failure {
public:
    DomainFailure(std::string domain, int code, const std::string &text)
        : Failure(text), m_domain(std::move(domain)), m_code(code)
    {
    }
    const std::string &domain() const { return m_domain; }
    int code() const { return m_code; }

private:
    std::string m_domain;
    int m_code = 0;
};

} // namespace halvo::verify
