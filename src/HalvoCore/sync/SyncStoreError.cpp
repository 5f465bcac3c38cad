#include "sync/SyncStoreError.h"

namespace halvo {

SyncStoreError::SyncStoreError(Case c, std::string detail)
    : std::runtime_error(description(c, detail)), m_case(c), m_detail(std::move(detail))
{
}

const char *SyncStoreError::caseName() const
{
    switch (m_case) {
    case Case::database: return "database";
    case Case::concurrentEdit: return "concurrentEdit";
    case Case::invalidSession: return "invalidSession";
    case Case::archiveMismatch: return "archiveMismatch";
    }
    return "database";
}

std::string SyncStoreError::description(Case c, const std::string &detail)
{
    switch (c) {
    case Case::database: return "本机事务存储失败 / Local transaction failed: " + detail;
    case Case::concurrentEdit:
        return "另一个进程已修改本机数据，草稿已保留。请重新读取后再合并。 / Another process changed the "
               "library. Your draft is retained.";
    case Case::invalidSession:
        return "请重新登录；本机资料和待上传记录已保留。 / Sign in again; local data and pending changes "
               "are retained.";
    case Case::archiveMismatch:
        return "版本记录不一致，已停止操作以保留原数据。 / Revision mismatch; original data retained.";
    }
    return {};
}

} // namespace halvo
