/*
 * Walks an option string pair by pair with a 1-based cursor. OptionValue restarts at 1 and stops
 * at the first matching name.
 */
#include "options.h"

bool NextOption(const QString& text, int& pos, QString& name, QString& value)
{
    if (pos >= text.length())
        return false;
    if (pos <= 0)
        pos = 1;
    qsizetype at = pos - 1;
    // Blanks and ";" are skipped only before a name. Blanks around "=" stay in the name or the
    // value.
    while (at < text.length() && (text.at(at) == QLatin1Char(' ') || text.at(at) == QLatin1Char(';')))
        ++at;
    const qsizetype equals = text.indexOf(QLatin1Char('='), at);
    if (at >= text.length() || equals < 0)
        return false;
    name = text.mid(at, equals - at);
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'), equals + 1);
    if (semicolon < 0) {
        value = text.mid(equals + 1);
        pos = int(text.length()) + 1;
    } else {
        value = text.mid(equals + 1, semicolon - equals - 1);
        // Example: "Host=abc; Port=12" from 1 gives Host, abc and pos 10, the blank after ";".
        pos = int(semicolon) + 2;
    }
    return true;
}

QString OptionValue(const QString& text, const QString& name)
{
    int pos = 1;
    QString optionName;
    QString optionValue;
    while (NextOption(text, pos, optionName, optionValue)) {
        if (optionName.compare(name, Qt::CaseInsensitive) == 0)
            return optionValue;
    }
    return {};
}
