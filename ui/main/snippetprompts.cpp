#include "snippetprompts.h"

QStringList snippetPromptNames(const QString& text)
{
    // Each field is the text after an opening brace up to the next opening
    // brace, cut at its first closing brace; the first empty one ends the scan.
    QStringList names;
    const QStringList parts = text.split('{');
    for (int n = 1; n < parts.size(); ++n) {
        const QString name = parts[n].section('}', 0, 0);
        if (name.isEmpty())
            break;
        if (!names.contains(name))
            names << name;
    }
    return names;
}

QString fillSnippetPrompts(QString text, const QStringList& names, const QStringList& answers)
{
    for (int i = 0; i < names.size(); ++i)
        text.replace('{' + names[i] + '}', answers.value(i));
    return text;
}
