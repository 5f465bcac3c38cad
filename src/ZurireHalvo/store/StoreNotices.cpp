// The error and notices a store shows.
#include "store/StoreNotices.h"

namespace halvo {

bool StoreNotices::takeError(std::optional<std::string> text)
{
    if (m_error == text)
        return false;
    m_error = std::move(text);
    return true;
}

} // namespace halvo
