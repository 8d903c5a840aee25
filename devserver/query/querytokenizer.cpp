/*
 * Turns a query line into tokens in one left-to-right pass. Blanks are skipped. A quote character
 * opens a text that ends at the next copy of the same character. Each parenthesis is its own
 * token, and anything else becomes a word. An unclosed text fails the whole line.
 */
#include "querytokenizer.h"

namespace devserver {

namespace {

    bool isOperatorChar(QChar c) { return c == u'=' || c == u'<' || c == u'>' || c == u'#'; }
    bool isQuote(QChar c) { return c == u'"' || c == u'\'' || c == u'\\'; }

} // namespace

std::optional<QList<QueryToken>> tokenizeQuery(const QString& line, QString* error)
{
    QList<QueryToken> tokens;
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
        } else if (isQuote(c)) {
            // The text must close with the same character that opened it, so 'it"s' is one text.
            // There is no escape inside a text.
            const qsizetype close = line.indexOf(c, i + 1);
            if (close < 0) {
                if (error)
                    *error = QStringLiteral("Unterminated quoted text in query: %1").arg(line.mid(i));
                return std::nullopt;
            }
            tokens.append({ QueryToken::Kind::Text, line.mid(i + 1, close - i - 1) });
            i = close + 1;
        } else if (c == u'(' || c == u')') {
            tokens.append({ c == u'(' ? QueryToken::Kind::Open : QueryToken::Kind::Close, QString(c) });
            ++i;
        } else {
            const bool op = isOperatorChar(c);
            const qsizetype start = i;
            // A word stops where operator and other characters meet, so ">=" stays one token while
            // "@ID>5" splits into three.
            while (i < line.size() && !line[i].isSpace() && line[i] != u'(' && line[i] != u')'
                && !isQuote(line[i]) && isOperatorChar(line[i]) == op)
                ++i;
            tokens.append({ QueryToken::Kind::Word, line.mid(start, i - start) });
        }
    }
    return tokens;
}

} // namespace devserver
