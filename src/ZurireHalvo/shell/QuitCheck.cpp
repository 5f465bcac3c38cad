#include "QuitCheck.h"

#include "ShellStore.h"

namespace halvo::shell {

std::optional<std::string> quitQuestion(ShellStore *store)
{
    if (!store)
        return std::nullopt;
    store->flush();
    if (!store->saveFailed() && store->library() == store->savedLibrary())
        return std::nullopt;
    return store->error().value_or(quitUnsavedText);
}

} // namespace halvo::shell
