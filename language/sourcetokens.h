#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class TCustomLanguage;
class TParser;

// What a token is to the editor aids. The kind comes from the description of
// the token class's style in the language definition ("Comment", "String",
// "Label", "Separator", "Directive"); every other class is code.
enum class TTokenKind { Code, String, Comment, Label, Separator, Directive };

// One token of a line, whitespace left out; column counts from 0.
struct TSourceToken {
    int column = 0;
    QString text;
    TTokenKind kind = TTokenKind::Code;
    QString style; // the description of its style in the definition ("Keyword", "Name", ...)

    int end() const { return column + int(text.size()); }
    bool isCode() const { return kind == TTokenKind::Code; }
    // A code token that is this word (ASCII, any case).
    bool isWord(QLatin1String word) const
    {
        return isCode() && text.size() == word.size() && text.compare(word, Qt::CaseInsensitive) == 0;
    }
};
using TLineTokens = QList<TSourceToken>;

// Cuts lines into tokens with a language's own lexer, the way the editor
// colours them, so that strings and comments are known for what they are.
// A line is tokenised up to the first character no pattern matches.
class TSourceTokens {
public:
    explicit TSourceTokens(const TCustomLanguage& language);

    // False when the language has no lexer: every line is then empty.
    bool usable() const { return fParser != nullptr; }
    TLineTokens line(const QString& text) const;
    QList<TLineTokens> lines(const QStringList& texts) const;

    // The line rebuilt from its code alone: comments dropped, every string
    // replaced by an empty pair of quotes, tokens separated by one blank.
    QString codeOnly(const QString& text) const;

    // The index of the token under a caret column (a caret right after a
    // token is on it), or -1.
    static int tokenAt(const TLineTokens& tokens, int column);

    // The label a line starts with (its name, without the colon), or empty.
    static QString labelOf(const TLineTokens& tokens);

private:
    const TParser* fParser;
    std::vector<TTokenKind> fKinds; // by token type, read from the styles once
};
