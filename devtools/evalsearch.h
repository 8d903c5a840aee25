#pragma once

#include <QString>

class TCustomSession;
class TEditorFileSearch;

// The file search of the families whose query language has EVAL: a select of
// the file's ids whose record expression matches "...word...". For a
// case-insensitive search the expression is wrapped in UPCASE() and the word
// upper-cased. The word is quoted with the first of ", ' and \ that it does
// not hold, so that no character of it can end the literal early.

// The select command, or an empty string when the word holds all three
// quote characters.
QString EvalSearchCommand(const TEditorFileSearch& search, const QString& recordExpression);

// Runs the command through the session's ExecuteSelect; the ids in `list`.
bool RunEvalSearch(
    TCustomSession* session, const TEditorFileSearch& search, const QString& recordExpression, QString& list);
