#pragma once

namespace devserver {

class CommandRegistry;

// Registers the account features: the query verbs (replacing the core's
// plain ones), BASIC, CATALOG, CD, CREATE.FILE, DELETE.FILE and the server
// subroutines larkspan_interface and trova.server.
void registerAccountFeatures(CommandRegistry& registry);

} // namespace devserver
