/*
 * Works out what a caret stands on in BASIC source lines, finds every use of that label, variable
 * or CALLed subroutine, plans renames and builds hover text. symbolAt sorts one token into a
 * TSymbol kind. usesInLine scans one line's tokens statement by statement. usesIn applies it to
 * every line, and references adds the items the text includes by walking usesInIncludes down a
 * bounded number of levels. planRename and the hover builders are built on these searches.
 * useTokens records one line list and its tokens so that tokensOf can reuse them, and fReadItem is
 * the only way included or called items are read.
 */
#include "symbolsearch.h"

#include "customlanguage.h"
#include "definitionfinder.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

using L1 = QLatin1String;

// Includes inside includes are followed this deep.
constexpr int MaxIncludeDepth = 4;
// A SUBROUTINE line whose list runs over more lines than this is cut.
constexpr int MaxSubroutineLines = 10;
// Comment lines above a label a hover shows at most.
constexpr int MaxLabelCommentLines = 12;

// True for a code token whose text starts with a letter, digit or underscore, so both named and
// numeric labels pass; an empty text never does.
bool isNameOrNumber(const TSourceToken& token)
{
    return token.isCode() && !token.text.isEmpty()
        && (token.text[0].isLetterOrNumber() || token.text[0] == u'_');
}

bool isNameStyle(const TSourceToken& token)
{
    return token.isCode() && (token.style == TTokenStyle::Name || token.style == TTokenStyle::FieldName);
}

// A word of the language: a statement, a function, an @-variable.
bool isKeywordToken(const TSourceToken& token)
{
    // Directives count as keywords whatever their text; other code tokens need a leading letter or
    // @ and must not carry a Name or FieldName style, so variables are never keywords.
    if (token.kind == TTokenKind::Directive)
        return true;
    return token.isCode() && !token.text.isEmpty() && (token.text[0].isLetter() || token.text[0] == u'@')
        && !isNameStyle(token);
}

// Labels and names match without regard to case, so "Loop" and "LOOP" are the same symbol.
bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A label that GOTO, GO TO, GOSUB, RETURN TO or ON ... GOTO/GOSUB names:
// `at` and the words before it back over a comma list.
bool isJumpTarget(const TLineTokens& tokens, int at)
{
    if (!isNameOrNumber(tokens[at]))
        return false;
    // Steps back over "name ," pairs. For ON X GOSUB A, B, C with `at` on C (index 7), `before`
    // goes from 6 to 4 to 2 and lands on GOSUB.
    int before = at - 1;
    while (before >= 1 && tokens[before].text == L1(",") && isNameOrNumber(tokens[before - 1]))
        before -= 2;
    // The comma list ran to the start of the line, so no jump word comes before it.
    if (before < 0)
        return false;
    const TSourceToken& word = tokens[before];
    if (word.isWord(L1("GOSUB")) || word.isWord(L1("GOTO")))
        return true;
    // A bare TO counts only as GO TO or RETURN TO, so a TO in FOR I = 1 TO N is not a jump word.
    return word.isWord(L1("TO")) && before >= 1
        && (tokens[before - 1].isWord(L1("GO")) || tokens[before - 1].isWord(L1("RETURN")));
}

bool isCallName(const TLineTokens& tokens, int at)
{
    // Only the Name-styled token right after CALL counts; the CALL word itself does not.
    return at >= 1 && tokens[at - 1].isWord(L1("CALL")) && isNameStyle(tokens[at]);
}

// $INCLUDE, $INSERT, $CHAIN, #INCLUDE, and the statements INCLUDE and INSERT
// (not the function INSERT(...)): their words name an item, no variables.
bool startsInclude(const TLineTokens& tokens, int at)
{
    const TSourceToken& token = tokens[at];
    if (token.kind == TTokenKind::Directive) {
        // Directives are compared in upper case, so $include and $INCLUDE both count.
        const QString upper = token.text.toUpper();
        return upper == L1("$INCLUDE") || upper == L1("$INSERT") || upper == L1("$CHAIN")
            || upper == L1("#INCLUDE");
    }
    if (!token.isWord(L1("INCLUDE")) && !token.isWord(L1("INSERT")))
        return false;
    // INCLUDE or INSERT followed by "(" is the function form and names no item; at the end of the
    // line the word counts as the statement.
    return at + 1 >= tokens.size() || tokens[at + 1].text != L1("(");
}

// The name of an EQU or EQUATE clause: followed by TO or LIT.
bool isEquateName(const TLineTokens& tokens, int at, bool inEquate)
{
    // `inEquate` is set by the caller once EQU or EQUATE has been seen in the current statement;
    // the name is the word just before TO or LIT.
    return inEquate && at + 1 < tokens.size()
        && (tokens[at + 1].isWord(L1("TO")) || tokens[at + 1].isWord(L1("LIT")));
}

// Passes the token alone to TSourceTokens::labelOf; symbolAt reads an empty result as no label.
QString labelName(const TSourceToken& token) { return TSourceTokens::labelOf({ token }); }

// A comment line's words without the comment mark; empty for a line of
// mere decoration ("*****", "*-----").
QString commentWords(const QString& text)
{
    // Strips one leading REM (any case), then every leading * and !, then spaces. "*-----" becomes
    // "-----", which the pattern below treats as decoration, so the result is empty. An empty
    // remainder also matches and gives empty.
    QString words = text.trimmed();
    if (words.startsWith(L1("REM"), Qt::CaseInsensitive))
        words = words.mid(3);
    while (!words.isEmpty() && (words[0] == u'*' || words[0] == u'!'))
        words = words.mid(1);
    words = words.trimmed();
    static const QRegularExpression decoration(QStringLiteral("^[-=*#_~+.!\\s]*$"));
    return decoration.match(words).hasMatch() ? QString() : words;
}

QString itemPlace(const QString& fileName, const QString& itemName, int line)
{
    QString place = fileName.isEmpty() ? itemName : fileName + u' ' + itemName;
    return QStringLiteral("%1, line %2").arg(place).arg(line + 1);
}

} // namespace

TSymbolSearch::TSymbolSearch(const TCustomLanguage& language, ItemReader readItem)
    : fLanguage(language)
    , fTokens(language)
    , fReadItem(std::move(readItem))
{
}

void TSymbolSearch::useTokens(const QStringList& lines, const QList<TLineTokens>& tokens)
{
    // Lists that do not match line for line are ignored, and the earlier known lines stay in
    // force.
    if (lines.size() != tokens.size())
        return;
    fKnownLines = lines;
    fKnownTokens = tokens;
}

TLineTokens TSymbolSearch::tokensOf(const QStringList& lines, int at) const
{
    // Compares data pointers rather than contents, so only this list or a copy still sharing its
    // data reuses the cached tokens; any edit that detaches the list falls back to cutting the
    // line.
    const bool known = !lines.isEmpty() && lines.constData() == fKnownLines.constData()
        && lines.size() == fKnownLines.size();
    return known ? fKnownTokens[at] : fTokens.line(lines[at]);
}

TSymbol TSymbolSearch::symbolAt(const QStringList& lines, int line, int column) const
{
    // A line outside the text gives the None symbol.
    if (line < 0 || line >= lines.size())
        return {};
    return symbolAt(tokensOf(lines, line), line, column);
}

TSymbol TSymbolSearch::symbolAt(const TLineTokens& tokens, int line, int column) const
{
    // A negative index means no token covers the column.
    const int at = TSourceTokens::tokenAt(tokens, column);
    if (at < 0)
        return {};
    const TSourceToken& token = tokens[at];
    if (token.kind == TTokenKind::Comment || token.kind == TTokenKind::String
        || token.kind == TTokenKind::Separator)
        return {};
    // A label reports its name without the colon, and its length excludes the colon.
    if (token.kind == TTokenKind::Label) {
        const QString name = labelName(token);
        if (name.isEmpty())
            return {};
        return { TSymbol::Label, name, line, token.column, int(name.size()) };
    }
    // The words of an include name an item.
    int start = at;
    // Walks back to the first token of the statement, which follows a separator or a leading
    // label.
    while (start > 0 && tokens[start - 1].kind != TTokenKind::Separator
        && tokens[start - 1].kind != TTokenKind::Label)
        --start;
    // Words after an include keyword name an item, not symbols. The keyword itself (start == at)
    // falls through and is classified normally.
    if (start < at && startsInclude(tokens, start))
        return {};
    // With the caret on CALL itself, the called name is reported, so CALL and the name after it
    // are the same symbol.
    if (token.isWord(L1("CALL")) && at + 1 < tokens.size() && isNameStyle(tokens[at + 1])) {
        const TSourceToken& name = tokens[at + 1];
        return { TSymbol::Call, name.text, line, name.column, int(name.text.size()) };
    }
    // The order of the tests matters: a Name-styled word after CALL or GOSUB becomes a Call or
    // Label before the plain Name test can claim it.
    if (isCallName(tokens, at))
        return { TSymbol::Call, token.text, line, token.column, int(token.text.size()) };
    if (isJumpTarget(tokens, at))
        return { TSymbol::Label, token.text, line, token.column, int(token.text.size()) };
    if (isNameStyle(token))
        return { TSymbol::Name, token.text, line, token.column, int(token.text.size()) };
    if (isKeywordToken(token))
        return { TSymbol::Keyword, token.text, line, token.column, int(token.text.size()) };
    return {};
}

void TSymbolSearch::usesInLine(
    const TLineTokens& tokens, const QString& text, int line, const TSymbol& symbol, TSymbolUses& into) const
{
    // File and item stay empty, so every use added here reports inText() as true.
    auto add = [&](const TSourceToken& token, int length, bool definition) {
        into.append({ {}, {}, line, token.column, length, text, definition });
    };
    int from = 0;
    // A leading label is kept out of the token scan. It is recorded only when a Label symbol is
    // searched, and then as the definition.
    if (!tokens.isEmpty() && tokens.first().kind == TTokenKind::Label) {
        from = 1;
        if (symbol.kind == TSymbol::Label) {
            const QString name = labelName(tokens.first());
            if (same(name, symbol.name))
                add(tokens.first(), int(name.size()), true);
        }
    }
    bool inInclude = false;
    bool inEquate = false;
    for (int i = from; i < tokens.size(); ++i) {
        const TSourceToken& token = tokens[i];
        // Nothing after a comment token can be a use.
        if (token.kind == TTokenKind::Comment)
            break;
        if (token.kind == TTokenKind::Separator) {
            // A separator starts a new statement, so include and equate state do not carry over.
            inInclude = inEquate = false;
            continue;
        }
        // Marks the rest of the statement as item words; they are skipped by the test below.
        if (startsInclude(tokens, i)) {
            inInclude = true;
            continue;
        }
        // There is no continue here, so the EQU word itself still reaches the name tests, which it
        // cannot pass.
        if (token.isWord(L1("EQU")) || token.isWord(L1("EQUATE")))
            inEquate = true;
        if (inInclude || !token.isCode() || !same(token.text, symbol.name))
            continue;
        switch (symbol.kind) {
        case TSymbol::Label:
            // For a label, only words in a jump position count. A variable spelled like the label
            // is not a use.
            if (isJumpTarget(tokens, i))
                add(token, int(token.text.size()), false);
            break;
        case TSymbol::Name:
            // A word counts as a variable only outside jump and CALL positions. It is the
            // definition when it is followed by TO or LIT inside an EQU statement.
            if (isNameStyle(token) && !isJumpTarget(tokens, i) && !isCallName(tokens, i))
                add(token, int(token.text.size()), isEquateName(tokens, i, inEquate));
            break;
        case TSymbol::Call:
            if (isCallName(tokens, i))
                add(token, int(token.text.size()), false);
            break;
        default:
            break;
        }
    }
}

TSymbolUses TSymbolSearch::usesOnLines(const QStringList& texts, int first, const TSymbol& symbol) const
{
    TSymbolUses uses;
    // Keywords and None have no uses to list.
    if (symbol.kind == TSymbol::None || symbol.kind == TSymbol::Keyword)
        return uses;
    for (int i = 0; i < texts.size(); ++i)
        usesInLine(fTokens.line(texts[i]), texts[i], first + i, symbol, uses);
    return uses;
}

TSymbolUses TSymbolSearch::usesIn(const QStringList& lines, const TSymbol& symbol) const
{
    TSymbolUses uses;
    if (symbol.kind == TSymbol::None || symbol.kind == TSymbol::Keyword)
        return uses;
    for (int i = 0; i < lines.size(); ++i)
        usesInLine(tokensOf(lines, i), lines[i], i, symbol, uses);
    return uses;
}

TSymbolUses TSymbolSearch::references(
    const QStringList& lines, const TSymbol& symbol, const QString& ownFile) const
{
    TSymbolUses uses = usesIn(lines, symbol);
    // Call symbols are searched only in the text itself, never in included items.
    if (symbol.kind == TSymbol::Label || symbol.kind == TSymbol::Name) {
        // One `seen` list serves the whole recursion, so each file and item is read at most once,
        // even when items include one another.
        QStringList seen;
        usesInIncludes(lines, symbol, ownFile, 0, seen, uses);
    }
    return uses;
}

void TSymbolSearch::usesInIncludes(const QStringList& lines, const TSymbol& symbol, const QString& ownFile,
    int depth, QStringList& seen, TSymbolUses& into) const
{
    // The text's own includes are read at depth 0, and depth 4 returns at once, so items up to
    // four levels below the text are searched.
    if (!fReadItem || depth >= MaxIncludeDepth)
        return;
    for (int at = 0; at < lines.size(); ++at) {
        const QString& text = lines[at];
        // A cheap text test avoids cutting the many lines that cannot hold an include.
        if (!text.contains(L1("INCLUDE"), Qt::CaseInsensitive)
            && !text.contains(L1("INSERT"), Qt::CaseInsensitive)
            && !text.contains(L1("$CHAIN"), Qt::CaseInsensitive))
            continue; // most lines: no need to cut them into tokens
        const TLineTokens tokens = tokensOf(lines, at);
        QString fileName, itemName;
        // A line that begins with a comment is skipped; extractInclude decides whether the rest
        // names an item.
        if (tokens.isEmpty() || tokens.first().kind == TTokenKind::Comment
            || !fLanguage.extractInclude(text, fileName, itemName))
            continue;
        // An include that names no file refers to the file of the lines being searched.
        if (fileName.isEmpty())
            fileName = ownFile;
        // Upper case makes "bp main" and "BP MAIN" one key.
        const QString key = fileName.toUpper() + u' ' + itemName.toUpper();
        if (seen.contains(key))
            continue;
        seen << key;
        QStringList included;
        // An item that cannot be read is skipped without a message.
        if (!fReadItem(fileName, itemName, included))
            continue;
        TSymbolUses found = usesIn(included, symbol);
        for (TSymbolUse& use : found) {
            // Tagging each use with its file and item makes inText() false for it.
            use.fileName = fileName;
            use.itemName = itemName;
        }
        into << found;
        // The included item's file becomes the own file for the next level, so nested includes
        // without a file resolve to that file.
        usesInIncludes(included, symbol, fileName, depth + 1, seen, into);
    }
}

TRenamePlan TSymbolSearch::planRename(
    const QStringList& lines, int line, int column, const QString& newName, const QString& ownFile) const
{
    TRenamePlan plan;
    const TSymbol symbol = symbolAt(lines, line, column);
    if (symbol.kind != TSymbol::Label && symbol.kind != TSymbol::Name) {
        plan.refusal = QStringLiteral("Rename works on a label or a variable; the caret is on neither");
        return plan;
    }
    // Surrounding spaces are dropped before any check.
    const QString name = newName.trimmed();
    const QString what = symbol.kind == TSymbol::Label ? QStringLiteral("label") : QStringLiteral("name");
    if (name.isEmpty()) {
        plan.refusal = QStringLiteral("Type the new %1").arg(what);
        return plan;
    }
    if (name == symbol.name) {
        plan.refusal = QStringLiteral("The new %1 is the old one").arg(what);
        return plan;
    }
    // The lexer must read the new name as the old one was read.
    static const QRegularExpression nameShape(QStringLiteral("^[A-Za-z][A-Za-z0-9._$%]*$"));
    static const QRegularExpression numberShape(QStringLiteral("^[0-9]+$"));
    const bool numeric = numberShape.match(name).hasMatch();
    const TLineTokens alone = fTokens.line(name);
    const bool readsAsName = alone.size() == 1 && isNameStyle(alone.first());
    // A name must match nameShape; digits alone are accepted only for a label. "2FOO" is refused,
    // and "100" is refused for a variable.
    if (!nameShape.match(name).hasMatch() && !(symbol.kind == TSymbol::Label && numeric)) {
        plan.refusal = QStringLiteral("%1 is not a %2 BASIC accepts").arg(name, what);
        return plan;
    }
    // The name has the right shape but the lexer does not read it as a single Name token, so it is
    // reported as a keyword. Numeric labels skip this test.
    if (!numeric && !readsAsName) {
        plan.refusal = QStringLiteral("%1 is a keyword of %2").arg(name, fLanguage.LanguageName());
        return plan;
    }
    if (!same(name, symbol.name)) {
        // A probe symbol with the new name and the old kind; references searches includes too, so
        // a clash there also refuses.
        const TSymbol clash { symbol.kind, name, -1, 0, 0 };
        const TSymbolUses taken = references(lines, clash, ownFile);
        if (!taken.isEmpty()) {
            const TSymbolUse& first = taken.first();
            // The first clash is quoted with a 1-based line in the text, or with its item's place.
            plan.refusal = first.inText()
                ? QStringLiteral("%1 is used already (line %2)").arg(name).arg(first.line + 1)
                : QStringLiteral("%1 is used already in %2")
                      .arg(name, itemPlace(first.fileName, first.itemName, first.line));
            return plan;
        }
    }
    const TSymbolUses uses = references(lines, symbol, ownFile);
    for (const TSymbolUse& use : uses) {
        // The plan rewrites only the text's own lines, so any use inside an included item refuses
        // the whole rename.
        if (!use.inText()) {
            plan.refusal = QStringLiteral("%1 is also used in the included item %2; a rename here would not "
                                          "reach it")
                               .arg(symbol.name, itemPlace(use.fileName, use.itemName, use.line));
            return plan;
        }
    }
    plan.uses = uses;
    // Each line once, its uses replaced from the right.
    for (int i = 0; i < uses.size();) {
        const int at = uses[i].line;
        int end = i;
        while (end < uses.size() && uses[end].line == at)
            ++end;
        QString text = lines[at];
        // Replacing from the right keeps the columns of earlier uses valid when the length
        // changes. In "GOTO AB ; GOTO AB", renaming AB to X at column 15 first leaves column 5
        // still correct.
        for (int k = end - 1; k >= i; --k) {
            const TSymbolUse& use = uses[k];
            QString replacement = name;
            // A number alone starts a line as a label; a name needs its colon.
            const bool hasColon
                = use.column + use.length < text.size() && text[use.column + use.length] == u':';
            // A definition that had no colon, such as the numeric label 100, gets one when renamed
            // to a name. An existing colon is kept, and a numeric new name never gets one.
            if (use.definition && symbol.kind == TSymbol::Label && !hasColon && !numeric)
                replacement += u':';
            text.replace(use.column, use.length, replacement);
        }
        // changedLines and newLines stay parallel, one entry per changed line.
        plan.changedLines << at;
        plan.newLines << text;
        i = end;
    }
    return plan;
}

QString TSymbolSearch::hoverText(const QStringList& lines, int line, int column, const QString& ownFile,
    const KeywordText& keywordText) const
{
    const TSymbol symbol = symbolAt(lines, line, column);
    switch (symbol.kind) {
    case TSymbol::Keyword: {
        QString entry;
        // No callback, no entry, or a blank entry gives an empty hover.
        if (!keywordText || !keywordText(symbol.name, entry) || entry.trimmed().isEmpty())
            return QString();
        QStringList shown = entry.split(u'\n');
        // Trailing blank lines are dropped before counting. An entry longer than HoverKeywordLines
        // is cut there and its last line ends in " ...".
        while (!shown.isEmpty() && shown.last().trimmed().isEmpty())
            shown.removeLast();
        if (shown.size() > HoverKeywordLines) {
            shown = shown.mid(0, HoverKeywordLines);
            shown.last() += QStringLiteral(" ...");
        }
        shown << QString() << QStringLiteral("Shift+F1 for more");
        return shown.join(u'\n');
    }
    case TSymbol::Label:
        return labelHover(lines, symbol);
    case TSymbol::Name:
        return equateHover(lines, line, column, ownFile);
    case TSymbol::Call:
        return callHover(symbol, ownFile);
    case TSymbol::None:
        break;
    }
    return QString();
}

QString TSymbolSearch::labelHover(const QStringList& lines, const TSymbol& symbol) const
{
    int defined = -1;
    // Stops at the first matching definition. Lines starting with a space cannot hold a label, so
    // they are skipped without being cut.
    for (int i = 0; i < lines.size() && defined < 0; ++i) {
        const QString& text = lines[i];
        if (text.isEmpty() || text[0].isSpace())
            continue; // a label starts its line
        const TLineTokens tokens = tokensOf(lines, i);
        if (!tokens.isEmpty() && tokens.first().kind == TTokenKind::Label
            && same(labelName(tokens.first()), symbol.name))
            defined = i;
    }
    if (defined < 0)
        return QStringLiteral("Label %1 is not in this item").arg(symbol.name);
    QStringList comments;
    // Collects upward only over lines that are a single comment token; a blank or code line ends
    // the walk. Decoration lines are skipped without counting toward MaxLabelCommentLines, and
    // prepend keeps the comments in reading order.
    for (int i = defined - 1; i >= 0 && comments.size() < MaxLabelCommentLines; --i) {
        const TLineTokens tokens = tokensOf(lines, i);
        if (tokens.size() != 1 || tokens.first().kind != TTokenKind::Comment)
            break;
        const QString words = commentWords(tokens.first().text);
        if (!words.isEmpty())
            comments.prepend(words);
    }
    QString text = QStringLiteral("Label %1, line %2").arg(symbol.name).arg(defined + 1);
    if (!comments.isEmpty())
        text += u'\n' + comments.join(u'\n');
    return text;
}

QString TSymbolSearch::equateHover(
    const QStringList& lines, int line, int column, const QString& ownFile) const
{
    auto read = [this, &ownFile](const QString& fileName, const QString& itemName, QStringList& into) {
        // Maps an empty file to the own file and gives false when there is no reader.
        return fReadItem && fReadItem(fileName.isEmpty() ? ownFile : fileName, itemName, into);
    };
    const TDefinitionFinder finder(fLanguage, read);
    const TDefinition found = finder.find(lines, line, column);
    if (found.kind == TDefinition::Line && found.line >= 0 && found.line < lines.size()) {
        const QString name = symbolAt(lines, line, column).name;
        // The definition is shown only when the finder's equateLine for the caret's name is the
        // found line; otherwise the hover is empty.
        if (finder.equateLine(lines, name) != found.line)
            return QString();
        return lines[found.line].trimmed() + QStringLiteral("\n(line %1)").arg(found.line + 1);
    }
    if (found.kind == TDefinition::ItemLine) {
        const QString fileName = found.fileName.isEmpty() ? ownFile : found.fileName;
        QStringList included;
        // The item is read again to quote its line. An unreadable item or a line past its end
        // gives nothing.
        if (!read(fileName, found.itemName, included) || found.line >= included.size())
            return QString();
        return included[found.line].trimmed() + u'\n' + u'(' + itemPlace(fileName, found.itemName, found.line)
            + u')';
    }
    return QString();
}

QString TSymbolSearch::callHover(const TSymbol& symbol, const QString& ownFile) const
{
    QString file, item;
    // The catalog's answer comes first; without one, the item named like the subroutine in the own
    // file is used.
    if (!fCalledItem || !fCalledItem(symbol.name, file, item)) {
        file = ownFile;
        item = symbol.name;
    }
    QStringList lines;
    if (!fReadItem || !fReadItem(file, item, lines))
        return QString();
    for (int i = 0; i < lines.size(); ++i) {
        const TLineTokens tokens = fTokens.line(lines[i]);
        // A leading label is skipped, so "START: SUBROUTINE X" is still found.
        int first = !tokens.isEmpty() && tokens.first().kind == TTokenKind::Label ? 1 : 0;
        if (first >= tokens.size()
            || !(tokens[first].isWord(L1("SUBROUTINE")) || tokens[first].isWord(L1("FUNCTION"))))
            continue;
        QStringList shown { lines[i].trimmed() };
        // A parameter list that goes on over the next lines.
        TLineTokens last = tokens;
        // Follows the parameter list while the previous line's last non-comment token is a comma,
        // up to MaxSubroutineLines lines in all. "SUBROUTINE X(A," followed by "B)" shows both
        // lines.
        for (int k = i + 1; k < lines.size() && shown.size() < MaxSubroutineLines; ++k) {
            auto code = std::find_if(last.rbegin(), last.rend(),
                [](const TSourceToken& token) { return token.kind != TTokenKind::Comment; });
            // A line with no code tokens also ends the list.
            if (code == last.rend() || code->text != L1(","))
                break;
            shown << lines[k].trimmed();
            last = fTokens.line(lines[k]);
        }
        return shown.join(u'\n') + u'\n' + u'(' + itemPlace(file, item, i) + u')';
    }
    // The item has no SUBROUTINE or FUNCTION line, so there is nothing to show.
    return QString();
}
