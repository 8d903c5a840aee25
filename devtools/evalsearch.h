#pragma once

#include <QString>

class TCustomSession;
class TEditorFileSearch;

// The file search of the families whose query language has EVAL: a select of
// the file's ids whose record expression holds the word, tested with INDEX
// so that nothing of the word is read as a pattern (a LIKE would take "3A",
// "1N" or "..." for pattern codes). The word goes into the expression as
// single-quoted pieces joined with ":", each quote character of it as
// CHAR(n), so that no character of it can end a literal early and the
// expression holds no double quote. A case-insensitive search compares
// UPCASE of both sides, upper-cased by the server.

// The select command, or an empty string when there is nothing to search
// (an empty word, or a file name no command can carry).
QString EvalSearchCommand(const TEditorFileSearch& search, const QString& recordExpression);

// Runs the command through the session's ExecuteSelect; the ids in `list`.
bool RunEvalSearch(
    TCustomSession* session, const TEditorFileSearch& search, const QString& recordExpression, QString& list);
