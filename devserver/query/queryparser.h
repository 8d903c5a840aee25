#pragma once

#include "querycommand.h"

#include <QString>

#include <optional>

namespace devserver {

class IRecordSource;

// Parses a SELECT, SSELECT, LIST, SORT or COUNT command line into a tree.
// The file's dictionary decides which words are field names. Nothing, with
// `error` set to a message for the user, when the command is malformed or
// names a file or field that does not exist.
std::optional<QueryCommand> parseQuery(const QString& line, const IRecordSource& source, QString* error);

// True for the verbs parseQuery understands.
bool isQueryVerb(const QString& word);

} // namespace devserver
