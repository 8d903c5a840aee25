/*
 * Splits BASIC and PROC include lines into words and reads the file and item they name. Both
 * splitters share one loop: a quote takes the quoted run as one word, blanks and TABs end a word,
 * and under PROC rules each non-word character stands alone.
 */
#include "includewords.h"

namespace includewords {

namespace {

bool isQuote(QChar c) { return c == u'"' || c == u'\''; }
bool isSeparator(QChar c) { return c == u' ' || c == u'\t'; }

bool isProcWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'$'
        || u == u'.' || u == u'_';
}

// Splits at blanks and TABs; quoted text is one word with its quotes. With
// `procRules`, characters that cannot build a word are words of their own.
QStringList split(const QString& line, bool procRules)
{
    QStringList words;
    QString word;
    auto flush = [&] {
        if (!word.isEmpty())
            words << word;
        word.clear();
    };
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (isQuote(c)) {
            flush();
            // An unclosed quote runs to the line end: 'ABC gives the single word 'ABC.
            const qsizetype close = line.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? line.size() : close + 1;
            words << line.mid(i, end - i);
            // end - 1, so that the loop's ++i continues right after the closing quote.
            i = end - 1;
        } else if (isSeparator(c)) {
            flush();
        } else if (procRules && !isProcWordChar(c)) {
            flush();
            words << QString(c);
        } else {
            word += c;
        }
    }
    flush();
    return words;
}

}  // namespace

QStringList basicWords(const QString& line) { return split(line, false); }
QStringList procWords(const QString& line) { return split(line, true); }

bool readTarget(const QStringList& words, int from, QString& fn, QString& id)
{
    if (from >= words.size())
        return false;
    fn.clear();
    id = words[from];
    if (from + 1 < words.size()) {
        fn = words[from];
        id = words[from + 1];
    }
    // "DICT CUST ITEM1" gives fn "DICT CUST" and id "ITEM1". "DICT X" alone gives fn "DICT" and id
    // "X". The test for DICT is case-sensitive.
    if (from + 2 < words.size() && fn == QLatin1String("DICT")) {
        fn = QStringLiteral("DICT ") + words[from + 1];
        id = words[from + 2];
    }
    return true;
}

}  // namespace includewords
