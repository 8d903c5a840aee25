#pragma once

#include "querycommand.h"

#include <QString>

#include <optional>

namespace devserver {

class IRecordSource;

// Parses a SELECT, SSELECT, LIST, SORT or COUNT command line into a tree.
// The file's dictionary decides which words are field names. Nothing, with
// `error` set to a message for the user, when the command is malformed or
// names a file or field that does not exist. `status` is the status value
// the failure answers: kQueryErrorStatus, or kCompileErrorStatus for an
// expression the query compiler refuses.
std::optional<QueryCommand> parseQuery(
    const QString& line, const IRecordSource& source, QString* error, int* status = nullptr);

inline constexpr int kQueryErrorStatus = -1;
inline constexpr int kCompileErrorStatus = -3;

// True for the verbs parseQuery understands.
bool isQueryVerb(const QString& word);

} // namespace devserver
