/*
 * Gathers the words for the completion pop-up and tells what to offer at the caret.
 * definitionKeywords reads plain keyword patterns from the parser. readItemWords collects labels,
 * EQU names and names from an item's line facts, and records its include lines instead of their
 * words. addIncludedWords reads the included items through the caller's reader, recursively.
 * completionWords merges all of these, and sortWords sorts them and drops duplicates.
 * completionPlace lexes the line up to the caret and matches regular expressions against the
 * current statement to choose between words, files, items and nothing.
 */
#include "completionwords.h"

#include "customlanguage.h"
#include "dynarray.h"
#include "foldednames.h"
#include "linefacts.h"
#include "parser.h"
#include "sourcetokens.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

enum class WordKind { Other, Keyword, Label, Name, Separator, Comment };

// Keywords and names by their style's description; labels, separators and
// comments as the tokens know them. (Asked for every token of an item.)
WordKind kindOfStyle(TTokenStyle style)
{
    // A style gives only a keyword, a name or Other. Labels, separators and comments are told
    // apart by the token's kind in kindOf, which is checked first.
    switch (style) {
    case TTokenStyle::Keyword:
        return WordKind::Keyword;
    case TTokenStyle::Name:
    case TTokenStyle::FieldName:
        return WordKind::Name;
    case TTokenStyle::Other:
        break;
    }
    return WordKind::Other;
}

WordKind kindOf(const TSourceToken& token)
{
    switch (token.kind) {
    case TTokenKind::Label:
        return WordKind::Label;
    case TTokenKind::Separator:
        return WordKind::Separator;
    case TTokenKind::Comment:
        return WordKind::Comment;
    default:
        return kindOfStyle(token.style);
    }
}

// A word worth offering: a letter first, then letters, digits and the
// characters names may hold.
bool isOfferedWord(QStringView word)
{
    auto letter = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); };
    // "@" may also start a word, so "@ID" is offered. Digits and ".", "_", "$", "%" are allowed
    // only after the first character, so neither "1ABC" nor ".X" is offered.
    if (word.isEmpty() || !(letter(word[0].unicode()) || word[0] == u'@'))
        return false;
    for (const QChar c : word.sliced(1)) {
        const char16_t u = c.unicode();
        if (!letter(u) && !(u >= u'0' && u <= u'9') && u != u'.' && u != u'_' && u != u'$' && u != u'%')
            return false;
    }
    return true;
}

// The line up to its comment, if it has one.
QString codeOf(const TLineTokens& tokens, const QString& line)
{
    for (const TSourceToken& token : tokens)
        if (token.kind == TTokenKind::Comment)
            return line.left(token.column);
    return line;
}

} // namespace

// Most lines name no include: only these are read word by word for one.
// (Asked for every line: one walk over it, the words compared only where an
// I or a $ stands.)
bool mayNameInclude(QStringView code)
{
    auto at = [code](qsizetype i, QLatin1String word) {
        return code.sliced(i).startsWith(word, Qt::CaseInsensitive);
    };
    // A match inside a longer word also counts. The answer only decides whether extractInclude
    // reads the line again. "$INSERT" is found at its I, so the "$" test needs only $BIND and
    // $CHAIN.
    for (qsizetype i = 0; i < code.size(); ++i) {
        const char16_t c = code[i].unicode();
        if ((c == u'I' || c == u'i') && (at(i, QLatin1String("INCLUDE")) || at(i, QLatin1String("INSERT"))))
            return true;
        if (c == u'$' && (at(i, QLatin1String("$BIND")) || at(i, QLatin1String("$CHAIN"))))
            return true;
    }
    return false;
}

namespace {

bool isEquateWord(const TSourceToken& token)
{
    // A token spelled EQU that the definition does not style as a keyword starts no list.
    return (token.isWord(QLatin1String("EQU")) || token.isWord(QLatin1String("EQUATE")))
        && kindOf(token) == WordKind::Keyword;
}

// EQU A TO 1, B TO X(1, 2): the names before each TO, one per clause.
void readEquates(const TLineTokens& tokens, int from, QStringList& equates)
{
    // Commas inside parentheses belong to a value, so only a comma at depth 0 starts a new clause,
    // and a separator ends the statement. For "EQU A TO 1, B TO X(1, 2)" the first name of each
    // clause gives A and B.
    int depth = 0;
    bool expectName = true;
    for (int i = from; i < tokens.size(); ++i) {
        const TSourceToken& token = tokens[i];
        const WordKind kind = kindOf(token);
        if (kind == WordKind::Separator)
            return;
        if (token.text == u"(")
            ++depth;
        else if (token.text == u")")
            depth = std::max(0, depth - 1);
        else if (token.text == u"," && depth == 0)
            expectName = true;
        else {
            if (expectName && kind == WordKind::Name)
                equates.append(token.text);
            expectName = false;
        }
    }
}

QString labelWord(const QString& token)
{
    QString label = token.trimmed();
    // "10:" becomes "10", which isOfferedWord rejects, so a numeric label gives the empty string.
    if (label.endsWith(u':'))
        label.chop(1);
    return isOfferedWord(label) ? label : QString();
}

// The set holds views of the words appended. The list shares each word's
// characters (a token's text shares its line's), which stay where they are
// while the list grows, so no word is copied.
void appendOnce(QStringList& into, const QString& word, foldednames::ExactSet& seen)
{
    if (seen.count(QStringView(word)))
        return;
    into.append(word);
    seen.insert(QStringView(into.last()));
}

} // namespace

QStringList definitionKeywords(const TParser& parser)
{
    QStringList words;
    foldednames::ExactSet seen;
    for (int i = 0; i < parser.lexemCount(); ++i) {
        const TLexem& lexem = parser.lexemAt(i);
        // A pattern counts only when its first part is of type lexAny in a keyword style, every
        // later part is lexNot, and its value is an offerable word.
        if (lexem.L.empty() || lexem.L.front().T != TLexType::lexAny
            || kindOfStyle(TSourceTokens::styleOf(parser.StyleAt(lexem.V).Description)) != WordKind::Keyword)
            continue;
        const bool plain = std::all_of(
            lexem.L.begin() + 1, lexem.L.end(), [](const TLexBit& bit) { return bit.T == TLexType::lexNot; });
        if (plain && isOfferedWord(lexem.L.front().V))
            appendOnce(words, lexem.L.front().V, seen);
    }
    return words;
}

TItemWords readItemWords(const TCustomLanguage& language, const QStringList& lines)
{
    const TSourceTokens source(language);
    // Tokens that cannot be made give an empty result.
    if (!source.usable())
        return {};
    return readItemWords(language, lines, source.lines(lines));
}

TItemWords readItemWords(
    const TCustomLanguage& language, const QStringList& lines, const QList<TLineTokens>& tokens)
{
    // When the tokens and the lines do not line up one to one, the result is empty.
    if (tokens.size() != lines.size())
        return {};
    return readItemWords(language, lines, tokens, TItemFacts(lines, tokens));
}

void forEachLineWord(
    const TLineTokens& tokens, const std::function<void(TItemWordKind, QStringView, int column)>& found)
{
    for (int i = 0; i < tokens.size(); ++i) {
        const TSourceToken& token = tokens[i];
        const WordKind kind = kindOf(token);
        if (kind == WordKind::Label) {
            const QString label = labelWord(token.text);
            if (!label.isEmpty())
                found(TItemWordKind::Label, label, token.column);
        } else if (kind == WordKind::Name) {
            if (isOfferedWord(token.text))
                found(TItemWordKind::Name, token.text, token.column);
        } else if (isEquateWord(token)) {
            QStringList equates;
            readEquates(tokens, i + 1, equates);
            for (const QString& name : equates)
                found(TItemWordKind::Equate, name, token.column);
        }
    }
}

namespace {

// The include a line names, if it is an include line: it names an item, no
// variables; a commented-out one names nothing.
bool readInclude(const TCustomLanguage& language, const QString& line, const TLineTokens& tokens,
    QList<std::pair<QString, QString>>& includes)
{
    // The comment is cut off first, so an include inside a comment names nothing, and a line with
    // no code is never passed to extractInclude.
    const QString code = codeOf(tokens, line);
    QString fileName, itemName;
    if (code.trimmed().isEmpty() || !language.extractInclude(code, fileName, itemName))
        return false;
    includes.append({ fileName, itemName });
    return true;
}

// Each spelling once, in the order first seen.
struct WordList {
    QStringList& words;
    std::vector<char> seen;

    void add(const TNameTable& names, int name)
    {
        // Sized on first use from the name table, indexed by name number, so each spelling is
        // added once.
        if (seen.empty())
            seen.resize(size_t(names.size()), 0);
        if (seen[size_t(name)])
            return;
        seen[size_t(name)] = 1;
        words.append(names.text(name));
    }
};

} // namespace

TItemWords readItemWords(const TCustomLanguage& language, const QStringList& lines,
    const QList<TLineTokens>& tokens, const TItemFacts& facts)
{
    TItemWords words;
    WordList labels { words.labels, {} }, equates { words.equates, {} }, names { words.names, {} };
    for (int at = 0; at < int(facts.lines.size()); ++at) {
        const TLineFacts& line = facts.lines[size_t(at)];
        // An include line adds only its include; its own words are not gathered.
        if (line.mayInclude && readInclude(language, lines[at], tokens[at], words.includes))
            continue;
        for (const TLineFacts::Fact& fact : line.facts) {
            if (fact.kind == TLineFacts::Kind::WordLabel)
                labels.add(facts.names, fact.name);
            else if (fact.kind == TLineFacts::Kind::WordEquate)
                equates.add(facts.names, fact.name);
            else if (fact.kind == TLineFacts::Kind::WordName)
                names.add(facts.names, fact.name);
        }
    }
    return words;
}

namespace {

// Labels and EQU names of the items `words` includes, and of what those
// include, each item read once.
void addIncludedWords(const TCustomLanguage& language, const TItemWords& words, const QString& ownFileName,
    const TIncludeReader& readInclude, QSet<QString>& visited, QStringList& into)
{
    if (!readInclude)
        return;
    for (const auto& [file, item] : words.includes) {
        // An empty file means the including item's own file. Each recursive call passes the
        // included item's file, so nested includes resolve against it. The "file item" key stops
        // cycles: if A includes B and B includes A, each is read once.
        const QString fileName = file.isEmpty() ? ownFileName : file;
        if (visited.contains(fileName + u' ' + item))
            continue;
        visited.insert(fileName + u' ' + item);
        const std::optional<QString> text = readInclude(fileName, item);
        if (!text)
            continue;
        QString record = *text;
        // Every line end becomes a field mark, so CR LF, LF and field marks all end lines.
        record.replace(QStringLiteral("\r\n"), QString(FieldMark));
        record.replace(u'\n', FieldMark);
        const TItemWords included = readItemWords(language, record.split(FieldMark));
        // From included items only labels and EQU names are taken, not the names they use.
        into << included.labels << included.equates;
        addIncludedWords(language, included, fileName, readInclude, visited, into);
    }
}

} // namespace

QStringList completionWords(const TCustomLanguage& language, const QStringList& lines,
    const QString& ownFileName, const TIncludeReader& readInclude)
{
    QStringList words;
    // A language without a parser contributes no keywords.
    if (language.Parser())
        words << definitionKeywords(*language.Parser());
    const TItemWords own = readItemWords(language, lines);
    words << own.labels << own.equates << own.names;
    QSet<QString> visited;
    addIncludedWords(language, own, ownFileName, readInclude, visited, words);
    // The sources may repeat words; sortWords sorts them and keeps each once.
    sortWords(words);
    return words;
}

void sortWords(QStringList& words)
{
    std::sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
        // Sorted without regard to case, with ties broken by the exact spelling. ["b", "A", "a",
        // "A"] sorts to ["A", "A", "a", "b"], and unique then drops only the exact repeat, giving
        // ["A", "a", "b"].
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    words.erase(std::unique(words.begin(), words.end()), words.end());
}

TCompletionPlace completionPlace(const TCustomLanguage& language, const QString& left)
{
    const TSourceTokens source(language);
    if (!source.usable())
        return {};
    const TLineTokens tokens = source.line(left);
    // A comment as the last token puts the caret inside that comment.
    if (!tokens.isEmpty() && tokens.last().kind == TTokenKind::Comment)
        return { TCompletionPlace::Quiet, {} };
    // The statement the caret is in: after the last separator or label.
    int first = int(tokens.size());
    // Walks back to the first token after the last separator or label. When the line ends in one
    // of them, the statement is empty.
    while (first > 0 && tokens[first - 1].kind != TTokenKind::Separator
        && tokens[first - 1].kind != TTokenKind::Label)
        --first;
    const int from = first < tokens.size() ? tokens[first].column : int(left.size());
    const QString statement = left.mid(from);
    // The lexer stops in front of a quote that does not close: the caret is
    // in that string.
    const int end = tokens.isEmpty() ? 0 : tokens.last().end();
    const QString rest = left.mid(end).trimmed();
    // A backslash also opens a string. A string token that ends exactly at the caret also counts
    // as being in a string.
    const bool inString = (!rest.isEmpty() && (rest[0] == u'"' || rest[0] == u'\'' || rest[0] == u'\\'))
        || (!tokens.isEmpty() && tokens.last().kind == TTokenKind::String
            && tokens.last().end() == left.size());
    static const QRegularExpression open(
        QStringLiteral("\\bOPEN\\s+(?:([\"'])[^\"']*\\1\\s*,\\s*)?[\"'][A-Za-z0-9._$%]*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Inside a string, only an OPEN's file name gets file names, as in OPEN "CU or OPEN "DICT",
    // "CU. Any other string stays quiet.
    if (inString)
        return open.match(statement).hasMatch() ? TCompletionPlace { TCompletionPlace::Files, {} }
                                                : TCompletionPlace { TCompletionPlace::Quiet, {} };
    static const QRegularExpression includeFirst(
        QStringLiteral("^(?:\\$INCLUDE|\\$INSERT|\\$CHAIN|#INCLUDE|INCLUDE|INSERT)\\s+[A-Za-z0-9._$%]*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression includeItem(
        QStringLiteral("^(?:\\$INCLUDE|\\$INSERT|\\$CHAIN|#INCLUDE|INCLUDE|INSERT)\\s+([A-Za-z0-9._$%]+)\\s+["
                       "A-Za-z0-9._$%]*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression call(
        QStringLiteral("(?:^|[\\s;])CALL\\s+[A-Za-z0-9._$%]*$"), QRegularExpression::CaseInsensitiveOption);
    // The first word after an include offers files and items. Once a second word has begun, as in
    // "$INCLUDE BP X", items of the captured file BP are offered. After CALL, at the line start or
    // after a space or ";", items of the own file are offered.
    if (includeFirst.match(statement).hasMatch())
        return { TCompletionPlace::FilesAndItems, {} };
    const QRegularExpressionMatch item = includeItem.match(statement);
    if (item.hasMatch())
        return { TCompletionPlace::Items, item.captured(1) };
    if (call.match(statement).hasMatch())
        return { TCompletionPlace::Items, {} };
    // Anywhere else, the language's and the item's words.
    return {};
}
