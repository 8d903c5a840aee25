#pragma once

#include "commandregistry.h"

namespace devserver {

// The verbs an account offers beyond the server core. Each takes the whole
// command line, verb included.

// SELECT, SSELECT, LIST, SORT, COUNT through the query engine.
CommandResult queryVerb(CommandContext& context, const QString& line);

// BASIC file item... (or *): the structural check; status = programs that passed.
CommandResult basicVerb(CommandContext& context, const QString& line);

// CATALOG file item [name]: catalogues a program that passes the check.
CommandResult catalogVerb(CommandContext& context, const QString& line);

// CD file [item...]: checks the I-type items of a dictionary.
CommandResult compileDictVerb(CommandContext& context, const QString& line);

// CREATE.FILE name [DIRECTORY] and DELETE.FILE name: directory files with
// their dictionaries. Without a name on the command line they ask for it.
CommandResult createFileVerb(CommandContext& context, const QString& line);
CommandResult deleteFileVerb(CommandContext& context, const QString& line);

} // namespace devserver
