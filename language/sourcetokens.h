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
enum class TTokenKind : quint8 { Code, String, Comment, Label, Separator, Directive };

// What the aids tell apart by the description of a token's style (case
// counting): "Statement", "Keyword", "Command" and "Function" are keywords,
// "Name" a name, "Field name" a field name; any other style is Other. Read
// once per style, so a token carries no string of its own for it.
enum class TTokenStyle : quint8 { Other, Keyword, Name, FieldName };

// One token of a line, whitespace left out; column counts from 0.
struct TSourceToken {
    int column = 0;
    TTokenKind kind = TTokenKind::Code;
    TTokenStyle style = TTokenStyle::Other;
    QString text;

    int end() const { return column + int(text.size()); }
    bool isCode() const { return kind == TTokenKind::Code; }
    // A code token that is this word (ASCII, any case). Asked for nearly
    // every token by every aid: ASCII letters are folded here, and only a
    // text with other characters goes to Qt's full case folding.
    bool isWord(QLatin1String word) const
    {
        if (!isCode() || text.size() != word.size())
            return false;
        const QChar* at = text.constData();
        for (qsizetype i = 0; i < word.size(); ++i) {
            char16_t c = at[i].unicode();
            if (c >= 128)
                return text.compare(word, Qt::CaseInsensitive) == 0;
            char w = word.data()[i];
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - 32);
            if (w >= 'a' && w <= 'z')
                w = char(w - 32);
            if (c != char16_t(w))
                return false;
        }
        return true;
    }
};
using TLineTokens = QList<TSourceToken>;

// Calls `each(first, end)` for every statement of a line: the runs of tokens
// between separators, after the label the line starts with and before its
// comment. Empty statements are skipped.
template <typename Each> void forEachStatement(const TLineTokens& tokens, Each&& each)
{
    const TSourceToken* at = tokens.constData();
    const TSourceToken* end = at + tokens.size();
    if (at != end && at->kind == TTokenKind::Label)
        ++at;
    while (at != end && at->kind != TTokenKind::Comment) {
        const TSourceToken* stop = at;
        while (stop != end && stop->kind != TTokenKind::Separator && stop->kind != TTokenKind::Comment)
            ++stop;
        if (stop != at)
            each(at, stop);
        at = stop == end || stop->kind == TTokenKind::Comment ? stop : stop + 1;
    }
}

// Cuts lines into tokens with a language's own lexer, the way the editor
// colours them, so that strings and comments are known for what they are.
// A line is tokenised up to the first character no pattern matches. Once
// made, it can cut lines on several threads at once.
class TSourceTokens {
public:
    explicit TSourceTokens(const TCustomLanguage& language);

    // False when the language has no lexer: every line is then empty.
    bool usable() const { return fParser != nullptr; }
    // At most `limit` tokens when it is not negative: the rest of the line is not read.
    TLineTokens line(const QString& text, int limit = -1) const;
    QList<TLineTokens> lines(const QStringList& texts) const;

    // The line rebuilt from its code alone: comments dropped, every string
    // replaced by an empty pair of quotes, tokens separated by one blank.
    QString codeOnly(const QString& text) const;

    // The index of the token under a caret column (a caret right after a
    // token is on it), or -1.
    static int tokenAt(const TLineTokens& tokens, int column);

    // The label a line starts with (its name, without the colon), or empty.
    static QString labelOf(const TLineTokens& tokens);

    // The style class of a style's description.
    static TTokenStyle styleOf(const QString& description);

private:
    const TParser* fParser;
    std::vector<TTokenKind> fKinds; // by token type, read from the styles once
    std::vector<TTokenStyle> fStyles; // the same
};
