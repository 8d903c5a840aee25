/*
 * Finds where the thing under the caret is defined by tokenising the caret line with the
 * language's lexer and trying, in order, a jump target, an include or CALL reference, an EQU in
 * the text, and an EQU in included items. The first step that applies decides the answer, so a
 * name after GOSUB is only looked up as a label, even when an EQU of the same name exists.
 * Included items come through the ItemReader callback. One list of file/item keys, shared by the
 * whole recursive search, keeps each include from being read twice, and MaxIncludeDepth bounds the
 * nesting.
 */
#include "definitionfinder.h"

#include "customlanguage.h"

#include <algorithm>

namespace {

using L1 = QLatin1String;

// Includes inside includes are followed this deep.
constexpr int MaxIncludeDepth = 4;

// GO alone counts as a jump word; jumpTarget then steps over a following TO.
bool isJumpWord(const TSourceToken& token)
{
    return token.isWord(L1("GOSUB")) || token.isWord(L1("GOTO")) || token.isWord(L1("GO"));
}

// Only code tokens whose first character is a letter, digit or underscore are names, so commas and
// operators never match.
bool isNameToken(const TSourceToken& token)
{
    return token.isCode() && !token.text.isEmpty()
        && (token.text[0].isLetterOrNumber() || token.text[0] == u'_');
}

} // namespace

TDefinitionFinder::TDefinitionFinder(const TCustomLanguage& language, ItemReader readItem)
    : fLanguage(language)
    , fTokens(language)
    , fReadItem(std::move(readItem))
{
}

TDefinition TDefinitionFinder::find(const QStringList& lines, int line, int column) const
{
    if (line < 0 || line >= lines.size())
        return {};
    const TLineTokens tokens = fTokens.line(lines[line]);
    const int at = TSourceTokens::tokenAt(tokens, column);
    // A caret that is on no token, or that is inside a comment or string, leads nowhere.
    if (at < 0 || tokens[at].kind == TTokenKind::Comment || tokens[at].kind == TTokenKind::String)
        return {};
    const QString target = jumpTarget(tokens, at);
    if (!target.isEmpty()) {
        // A jump target is final: when its label line is missing the result is empty, without
        // falling through to the item or EQU lookup.
        const int found = labelLine(lines, target);
        return found < 0 ? TDefinition {} : TDefinition { TDefinition::Line, found, {}, {} };
    }
    TDefinition item;
    if (itemReference(lines[line], tokens, at, item))
        return item;
    if (!isNameToken(tokens[at]))
        return {};
    const int equate = equateLine(lines, tokens[at].text);
    if (equate >= 0)
        return { TDefinition::Line, equate, {}, {} };
    // The list of seen includes starts empty on each find, so included items are reread on every
    // call.
    QStringList seen;
    return includedEquate(lines, tokens[at].text, 0, seen, QString());
}

// GOSUB A, GOTO A, GO TO A, ON X GOSUB A, B: the label under the caret, or
// the first one when the caret is on the jump word.
QString TDefinitionFinder::jumpTarget(const TLineTokens& tokens, int at) const
{
    if (isJumpWord(tokens[at])) {
        int next = at + 1;
        // "GO TO A": skip the TO so the name after it is taken.
        if (next < tokens.size() && tokens[at].isWord(L1("GO")) && tokens[next].isWord(L1("TO")))
            ++next;
        return next < tokens.size() && isNameToken(tokens[next]) ? tokens[next].text : QString();
    }
    if (!isNameToken(tokens[at]))
        return QString();
    // Walk back over "NAME ," pairs. For ON X GOSUB A , B , C with the caret on C (token 7),
    // before goes 6 to 4 to 2, where GOSUB makes C a jump target.
    int before = at - 1;
    while (before >= 1 && tokens[before].text == L1(",") && isNameToken(tokens[before - 1]))
        before -= 2;
    // The name was the first token, or followed only commas and names from the line start.
    if (before < 0)
        return QString();
    const bool jump = isJumpWord(tokens[before])
        || (tokens[before].isWord(L1("TO")) && before >= 1 && tokens[before - 1].isWord(L1("GO")));
    return jump ? tokens[at].text : QString();
}

// An include line or a CALL, with the caret on its keyword or one of its
// names.
bool TDefinitionFinder::itemReference(
    const QString& text, const TLineTokens& tokens, int at, TDefinition& found) const
{
    // tokens is not empty here, because find already found a token at the caret.
    if (tokens.first().kind == TTokenKind::Comment)
        return false;
    QString fileName, itemName;
    if (!fLanguage.extractItemReference(text, fileName, itemName))
        return false;
    const QString& word = tokens[at].text;
    // The caret counts as on the reference when it is on a directive, on CALL, INCLUDE or INSERT,
    // on the item name, or on any word of the file name. The file name is split at blanks, so both
    // words of "DICT CUST" count.
    const bool onReference = tokens[at].kind == TTokenKind::Directive || tokens[at].isWord(L1("CALL"))
        || tokens[at].isWord(L1("INCLUDE")) || tokens[at].isWord(L1("INSERT"))
        || word.compare(itemName, Qt::CaseInsensitive) == 0
        || fileName.split(u' ').contains(word, Qt::CaseInsensitive);
    if (!onReference)
        return false;
    // The call flag comes from any CALL on the line, not only from the token under the caret.
    const bool call = std::any_of(tokens.begin(), tokens.end(),
        [](const TSourceToken& token) { return token.isWord(L1("CALL")); });
    found = { TDefinition::Item, -1, fileName, itemName, call };
    return true;
}

int TDefinitionFinder::labelLine(const QStringList& lines, const QString& name) const
{
    QString wanted = name;
    // The trailing colon is dropped so that "A:" and "A" both match, but the comparison with
    // labelOf stays case-sensitive.
    if (wanted.endsWith(u':'))
        wanted.chop(1);
    for (int i = 0; i < lines.size(); ++i)
        if (TSourceTokens::labelOf(fTokens.line(lines[i])) == wanted)
            return i;
    return -1;
}

// EQU A TO 1, B TO 2 and EQUATE C LIT "X": every name followed by TO or
// LIT in an EQU statement is defined there.
int TDefinitionFinder::equateLine(const QStringList& lines, const QString& name) const
{
    for (int i = 0; i < lines.size(); ++i) {
        const TLineTokens tokens = fTokens.line(lines[i]);
        // The EQU state is reset on each line and at each separator token, so names after commas
        // stay inside the same EQU statement.
        bool inEquate = false;
        for (int k = 0; k < tokens.size(); ++k) {
            const TSourceToken& token = tokens[k];
            if (token.kind == TTokenKind::Comment)
                break;
            if (token.kind == TTokenKind::Separator) {
                inEquate = false;
                continue;
            }
            if (token.isWord(L1("EQU")) || token.isWord(L1("EQUATE"))) {
                inEquate = true;
                continue;
            }
            // Unlike labels, EQU names match without regard to case.
            if (inEquate && k + 1 < tokens.size() && token.text.compare(name, Qt::CaseInsensitive) == 0
                && (tokens[k + 1].isWord(L1("TO")) || tokens[k + 1].isWord(L1("LIT"))))
                return i;
        }
    }
    return -1;
}

TDefinition TDefinitionFinder::includedEquate(
    const QStringList& lines, const QString& name, int depth, QStringList& seen, const QString& ownFile) const
{
    if (!fReadItem || depth >= MaxIncludeDepth)
        return {};
    for (const QString& text : lines) {
        const TLineTokens tokens = fTokens.line(text);
        QString fileName, itemName;
        if (tokens.isEmpty() || tokens.first().kind == TTokenKind::Comment
            || !fLanguage.extractInclude(text, fileName, itemName))
            continue;
        // At the top level ownFile is empty, which the reader takes as the text's own file.
        if (fileName.isEmpty()) // an include of the includer's own file
            fileName = ownFile;
        const QString key = fileName + u' ' + itemName;
        if (seen.contains(key))
            continue;
        // The key is marked before reading, so an include that cannot be read is not tried again
        // through another path.
        seen << key;
        QStringList included;
        if (!fReadItem(fileName, itemName, included))
            continue;
        const int line = equateLine(included, name);
        if (line >= 0)
            return { TDefinition::ItemLine, line, fileName, itemName };
        // Depth first: the whole subtree of one include is searched before the next include line.
        // fileName becomes ownFile, so a nested own-file include resolves to this item's file.
        const TDefinition deeper = includedEquate(included, name, depth + 1, seen, fileName);
        if (deeper.kind != TDefinition::None)
            return deeper;
    }
    return {};
}
