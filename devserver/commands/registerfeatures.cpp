/*
 * Registers the query verbs, the program and file verbs and two server subroutines with the given
 * registry.
 */
#include "registerfeatures.h"

#include "commandregistry.h"
#include "featureverbs.h"
#include "subroutines/larkspaninterface.h"

namespace devserver {

void registerAccountFeatures(CommandRegistry& registry)
{
    // SORT has no plain core form. registerCoreCommands also registers the other four names.
    for (const char* verb : { "SELECT", "SSELECT", "LIST", "SORT", "COUNT" })
        registry.registerVerb(QLatin1String(verb), queryVerb);
    registry.registerVerb(QStringLiteral("BASIC"), basicVerb);
    registry.registerVerb(QStringLiteral("CATALOG"), catalogVerb);
    registry.registerVerb(QStringLiteral("CD"), compileDictVerb);
    registry.registerVerb(QStringLiteral("CREATE.FILE"), createFileVerb);
    registry.registerVerb(QStringLiteral("DELETE.FILE"), deleteFileVerb);
    registry.registerSubroutine(kInterfaceName, larkspanInterface);
    registry.registerSubroutine(QStringLiteral("trova.server"), trovaServer);
}

} // namespace devserver
