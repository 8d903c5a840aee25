#pragma once

#include <QList>
#include <QStringList>

class IInteraction;
class TPromptEntry;

// The check behind the prompt dialog's "&Ok". `controlAnswers` holds, in
// prompt order, what each prompt's own control shows: the text of a text box
// or drop-down list, "1" or "0" for a check box; the entry of a label-only
// prompt (type 6) is ignored and a missing entry reads as empty.
//
// The first prompt that fails is reported through `ui` ("<caption> must have
// a value", "<caption> should be a whole number" and so on, where the caption
// is the label the user sees, or the prompt's name when it has none) and the answer is
// false: the dialog stays open and `values` is left as it was. When every
// prompt passes, `values` receives exactly one answer per prompt (empty for
// a label-only prompt) and the answer is true.
bool validatePrompts(const QList<TPromptEntry*>& prompts, const QStringList& controlAnswers, IInteraction& ui,
    QStringList& values);

// Whether a non-empty answer fits a prompt data type (1 whole number,
// 2 number in the locale's format, 3 date, 4 time in the locale's format;
// other types take anything).
bool promptAnswerFits(int dataType, const QString& answer);
