#include "commandline.h"

namespace devserver {

QList<CommandWord> commandWords(const QString& line)
{
    QList<CommandWord> words;
    CommandWord word;
    bool inWord = false;
    QChar quote;
    for (QChar c : line) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                word.text += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('\\')) {
            quote = c;
            inWord = true;
            word.quoted = true;
        } else if (c == QLatin1Char(' ')) {
            if (inWord)
                words << word;
            word = CommandWord();
            inWord = false;
        } else {
            word.text += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    return words;
}

QStringList wordTexts(const QList<CommandWord>& words)
{
    QStringList texts;
    for (const CommandWord& word : words)
        texts << word.text;
    return texts;
}

QStringList splitCommandLine(const QString& line) { return wordTexts(commandWords(line)); }

bool namesEveryItem(const QList<CommandWord>& items)
{
    return items.size() == 1 && !items.first().quoted && items.first().text == u"*";
}

} // namespace devserver
