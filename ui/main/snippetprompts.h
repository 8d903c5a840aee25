#pragma once

#include <QString>
#include <QStringList>

// The prompt names of a snippet: the distinct "{name}" fields in order of
// first appearance.
QStringList snippetPromptNames(const QString& text);

// Replaces every "{name}" by the answer given for that name, prompt by prompt.
QString fillSnippetPrompts(QString text, const QStringList& names, const QStringList& answers);
