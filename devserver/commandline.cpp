/*
 * Splits command lines into words for the registry and the verbs; wordsOf does the one scan, and
 * the public functions cut or reshape what it returns.
 */
#include "commandline.h"

namespace devserver {

namespace {

    // The first `most` words (all of them when `most` is negative).
    QList<CommandWord> wordsOf(const QString& line, qsizetype most)
    {
        QList<CommandWord> words;
        CommandWord word;
        bool inWord = false;
        QChar quote;
        for (QChar c : line) {
            // This is checked before each character, so the scan stops as soon as `most` words are
            // complete; with -1 it never matches.
            if (words.size() == most)
                return words;
            // Inside quotes only the same quote character closes; the other two quote characters
            // are kept as text.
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
                // Runs of blanks make no empty words.
                if (inWord)
                    words << word;
                word = CommandWord();
                inWord = false;
            } else {
                word.text += c;
                inWord = true;
            }
        }
        // A word still open at the end counts, even one inside an unclosed quote.
        if (inWord && words.size() != most)
            words << word;
        return words;
    }

} // namespace

QList<CommandWord> commandWords(const QString& line) { return wordsOf(line, -1); }

std::optional<CommandWord> firstCommandWord(const QString& line)
{
    const QList<CommandWord> words = wordsOf(line, 1);
    if (words.isEmpty())
        return std::nullopt;
    return words.first();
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
