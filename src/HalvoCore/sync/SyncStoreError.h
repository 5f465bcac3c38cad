#pragma once

#include <stdexcept>
#include <string>

namespace halvo {

// The local store's failure kinds. what() is the bilingual description; caseName() the plain
// textual form ("database", "concurrentEdit", "invalidSession", "archiveMismatch").
class SyncStoreError : public std::runtime_error {
public:
    enum class Case { database, concurrentEdit, invalidSession, archiveMismatch };

    SyncStoreError(Case c, std::string detail = {});

    Case errorCase() const { return m_case; }
    const std::string &detail() const { return m_detail; }
    const char *caseName() const;

    static std::string description(Case c, const std::string &detail = {});

    static SyncStoreError database(std::string detail) { return {Case::database, std::move(detail)}; }
    static SyncStoreError concurrentEdit() { return SyncStoreError(Case::concurrentEdit); }
    static SyncStoreError invalidSession() { return SyncStoreError(Case::invalidSession); }
    static SyncStoreError archiveMismatch() { return SyncStoreError(Case::archiveMismatch); }

private:
    Case m_case;
    std::string m_detail;
};

} // namespace halvo
