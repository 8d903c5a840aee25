#include "commandregistry.h"

// CMake defines TORVANE_HAS_ACCOUNT_FEATURES when commands/ offers them.
#ifdef TORVANE_HAS_ACCOUNT_FEATURES
#include "commands/registerfeatures.h"
#endif

namespace devserver {

void registerAllCommands(CommandRegistry& registry)
{
    registerCoreCommands(registry);
#ifdef TORVANE_HAS_ACCOUNT_FEATURES
    registerAccountFeatures(registry);
#endif
}

} // namespace devserver
