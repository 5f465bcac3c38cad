#include "ShellStore.h"

namespace halvo::shell {

ShellStore::~ShellStore() = default;

} // namespace halvo::shell
