#pragma once

#include "promptentry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The server's prompt definitions are six fields with one value per prompt:
// name, text, mandatory (a truth word), hint, data type (a number) and the
// comma-separated choices. The number of values in field 1 is the number of
// prompts; a value missing from another field reads as empty.
QList<TPromptEntry> ParsePromptDefinitions(const QString& definitions);

// The answers as the server takes them back: the prompt names joined by
// value marks, a field mark, the values joined by value marks.
QString JoinPromptAnswers(const QList<TPromptEntry>& prompts, const QStringList& values);

// Answers a prompt round that asks for nothing but a description of the
// change, without showing it: each mandatory prompt must be a free text
// prompt whose name or text speaks of a description, and takes
// `description`; every other prompt takes its empty answer ("0" for a check
// box). False, with `values` untouched, when some mandatory prompt asks for
// anything else: the user must then be asked.
bool AnswerDescriptionOnly(
    const QList<TPromptEntry>& prompts, const QString& description, QStringList& values);
