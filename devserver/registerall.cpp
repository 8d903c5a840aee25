#include "commandregistry.h"

#if __has_include("commands/registerfeatures.h")
#include "commands/registerfeatures.h"
#define TORVANE_HAS_ACCOUNT_FEATURES 1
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
