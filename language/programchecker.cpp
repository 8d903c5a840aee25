/*
 * Checks one BASIC-family item: a Run walks the line facts to note unterminated strings, labels
 * and jumps, walks the tokens again only on lines flagged for includes or CALLs, then checks
 * jumps, block structure and variables and sorts the problems by line and column. Include items
 * and subroutine texts come only through the TCheckSources callbacks; included lines are tokenized
 * and kept so their assignments count, and an include that cannot be read turns the variable check
 * off. The three check overloads build tokens, then facts, and return no problems when the checker
 * is unusable or the inputs differ in line count.
 */
#include "programchecker.h"

#include "blockstructure.h"
#include "callarguments.h"
#include "customlanguage.h"
#include "includewords.h"
#include "linefacts.h"
#include "variableuse.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using L1 = QLatin1String;
using Found = TCheckSources::Found;

// Includes inside includes are followed this deep.
constexpr int MaxIncludeDepth = 4;

// The file and item an include statement names: the words after its
// keyword, up to the end of the statement.
bool includeTarget(
    const QString& text, const TSourceToken* word, const TSourceToken* end, QString& file, QString& item)
{
    // Finds the last token before a comment, a separator or the statement's end; the words are
    // then cut afresh from the line's text between the keyword's end and that token's end.
    const TSourceToken* last = word;
    for (const TSourceToken* at = word + 1;
         at != end && at->kind != TTokenKind::Comment && at->kind != TTokenKind::Separator; ++at)
        last = at;
    const QStringList words = includewords::basicWords(text.mid(word->end(), last->end() - word->end()));
    return includewords::readTarget(words, 0, file, item);
}

// Picks the noun for the passed count only; the taken count in the same message is not given a
// noun.
QString plural(int count) { return count == 1 ? QStringLiteral("argument") : QStringLiteral("arguments"); }

// One pass over an item: the problems found and what is needed to find more.
class Run {
public:
    // The label tables are sized from facts.names, so every fact must number its names in that
    // same table, since fact names index them directly.
    Run(const TCustomLanguage& language, const TSourceTokens& tokens, const TCheckSources& sources,
        const QStringList& lines, const QList<TLineTokens>& lineTokens, const TItemFacts& facts,
        const QString& ownFile, const TBlockStructure* blocks)
        : fLanguage(language)
        , fTokens(tokens)
        , fSources(sources)
        , fLines(lines)
        , fLineTokens(lineTokens)
        , fFacts(facts)
        , fOwnFile(ownFile)
        , fBlocks(blocks)
        , fLabelLine(size_t(facts.names.foldedCount()), -1)
        , fLabelSpelled(size_t(facts.names.size()), 0)
    {
    }

    // Scanning every line first fills the label table and the jump list, so checkJumps can resolve
    // jumps to labels further down. stable_sort keeps problems at the same position in the order
    // they were found.
    TCheckProblems run()
    {
        for (int line = 0; line < fLineTokens.size(); ++line)
            scanLine(line);
        checkJumps();
        checkBlocks();
        checkVariables();
        std::stable_sort(fProblems.begin(), fProblems.end(), [](const auto& a, const auto& b) {
            return a.line != b.line ? a.line < b.line : a.column < b.column;
        });
        return fProblems;
    }

private:
    struct Jump {
        int line;
        int target; // its spelling
        int column;
    };

    const TCustomLanguage& fLanguage;
    const TSourceTokens& fTokens;
    const TCheckSources& fSources;
    const QStringList& fLines;
    const QList<TLineTokens>& fLineTokens;
    const TItemFacts& fFacts;
    const QString& fOwnFile;
    const TBlockStructure* fBlocks; // null: read here

    TCheckProblems fProblems;
    std::vector<int> fLabelLine; // by folded name: where it is first defined, or -1
    std::vector<char> fLabelSpelled; // by spelling: defined so already
    std::vector<Jump> fJumps;
    bool fIncludesKnown = true; // every include was read
    QList<QList<TLineTokens>> fIncluded;
    // Holds upper-cased "file item" keys, so a nested include named twice, in any case, is read
    // once.
    QSet<QString> fIncludedSeen;
    QHash<QString, int> fParameters; // subroutine name -> parameter count (-1: unknown)

    void problem(TCheckProblem::Severity severity, int line, int column, int length, const QString& message)
    {
        // The length is at least 1, so every problem marks a character, even at the end of a line.
        fProblems.append({ line, column, std::max(1, length), severity, message });
    }
    void error(int line, int column, int length, const QString& message)
    {
        problem(TCheckProblem::Error, line, column, length, message);
    }
    void warning(int line, int column, int length, const QString& message)
    {
        problem(TCheckProblem::Warning, line, column, length, message);
    }

    void scanLine(int line)
    {
        const TLineFacts& facts = fFacts.lines[size_t(line)];
        // The error runs from the quote to the end of the line: a quote at column 4 of a
        // 10-character line gives length 6.
        if (facts.unterminated >= 0)
            error(line, facts.unterminated, int(fLines[line].size()) - facts.unterminated,
                QStringLiteral("Unterminated string"));
        for (const TLineFacts::Fact& fact : facts.facts) {
            if (fact.kind == TLineFacts::Kind::Label)
                defineLabel(line, fact.name, fact.column);
            else if (fact.kind == TLineFacts::Kind::Jump)
                fJumps.push_back({ line, fact.name, fact.column });
        }
        // Only lines flagged while the facts were read have their tokens walked again.
        if (facts.includeOrCall)
            readStatements(line);
    }

    // Includes and CALLs, read from the line's tokens.
    void readStatements(int line)
    {
        const TLineTokens& tokens = fLineTokens[line];
        forEachStatement(tokens,
            [this, line](const TSourceToken* at, const TSourceToken* stop) { statement(line, at, stop); });
    }

    void defineLabel(int line, int name, int column)
    {
        int& first = fLabelLine[size_t(fFacts.names.folded(name))];
        char& spelled = fLabelSpelled[size_t(name)];
        // Labels written in another case may be two labels to a compiler that
        // tells case apart: only the same spelling twice is certainly wrong.
        if (first >= 0 && spelled) {
            const QString& text = fFacts.names.text(name);
            error(line, column, int(text.size()),
                QStringLiteral("Label %1 defined twice (first at line %2)").arg(text).arg(first + 1));
            return;
        }
        if (first < 0)
            first = line;
        spelled = 1;
    }

    void statement(int line, const TSourceToken* first, const TSourceToken* end)
    {
        // An include statement is handled as a whole and is never searched for CALL.
        if (isIncludeWord(first, end)) {
            include(line, first, end);
            return;
        }
        // Every CALL word in the statement is checked, not only its first token.
        for (const TSourceToken* at = first; at != end; ++at)
            if (at->isWord(L1("CALL")))
                call(line, at);
    }

    void checkJumps()
    {
        for (const Jump& jump : fJumps) {
            // Jumps resolve by folded name, so GOTO ab finds the label AB; only a name with no
            // label in any case is an error.
            if (fLabelLine[size_t(fFacts.names.folded(jump.target))] >= 0)
                continue;
            const QString& name = fFacts.names.text(jump.target);
            error(jump.line, jump.column, int(name.size()), QStringLiteral("Label %1 not found").arg(name));
        }
    }

    // --- includes ---------------------------------------------------------

    void include(int line, const TSourceToken* word, const TSourceToken* end)
    {
        QString file, item;
        // The error spans from the keyword to the end of the statement's last token.
        const int length = (end - 1)->end() - word->column;
        if (!includeTarget(fLines[line], word, end, file, item)) {
            error(line, word->column, length, QStringLiteral("%1 needs an item name").arg(word->text));
            return;
        }
        const bool named = !file.isEmpty();
        // An include that names no file is looked for in the item's own file.
        const QString where = named ? file : fOwnFile;
        QStringList included;
        const Found found = readInclude(where, item, named, included);
        if (found == Found::Read) {
            addIncluded(included, where, 1);
            return;
        }
        // Any failure turns the variable check off, since an unread item may assign names.
        fIncludesKnown = false;
        const QString message = where.isEmpty()
            ? QStringLiteral("Include item %1 cannot be read").arg(item)
            : QStringLiteral("Include item %1 not found in file %2").arg(item, where);
        // Missing is an error; any other result is only a warning, since the item may exist where
        // the sources cannot see it.
        if (found == Found::Missing)
            error(line, word->column, length, message);
        else
            warning(line, word->column, length,
                message + QStringLiteral(" here; the compiler may find it elsewhere"));
    }

    Found readInclude(const QString& file, const QString& item, bool named, QStringList& lines) const
    {
        // With no reader set, the result is Unknown, which gives warnings rather than errors.
        if (!fSources.readInclude)
            return Found::Unknown;
        return fSources.readInclude(file, item, named, lines);
    }

    // Keeps the tokens of an included item, and of what it includes, for
    // the names they assign.
    void addIncluded(const QStringList& lines, const QString& file, int depth)
    {
        const QList<TLineTokens> tokens = fTokens.lines(lines);
        // Tokens are kept before the depth test, so an item at depth 4 still counts for variables,
        // but its own includes are not followed.
        fIncluded.append(tokens);
        if (depth >= MaxIncludeDepth)
            return;
        for (int line = 0; line < tokens.size(); ++line) {
            const TLineTokens& lineTokens = tokens[line];
            const TSourceToken* at = lineTokens.constData();
            const TSourceToken* end = at + lineTokens.size();
            // Only an include at the start of the line, after a label if there is one, is
            // followed.
            if (at != end && at->kind == TTokenKind::Label)
                ++at;
            if (at == end || !isIncludeWord(at, end))
                continue;
            QString nestedFile, item;
            if (!includeTarget(lines[line], at, end, nestedFile, item))
                continue;
            const bool named = !nestedFile.isEmpty();
            const QString where = named ? nestedFile : file;
            // Each upper-cased file and item pair is read at most once, which also stops items
            // that include one another in a cycle.
            const QString key = where.toUpper() + u' ' + item.toUpper();
            if (fIncludedSeen.contains(key))
                continue;
            fIncludedSeen.insert(key);
            QStringList nested;
            if (readInclude(where, item, named, nested) == Found::Read)
                addIncluded(nested, where, depth + 1);
            else
                fIncludesKnown = false;
        }
    }

    // --- CALL -----------------------------------------------------------------

    void call(int line, const TSourceToken* word)
    {
        const TLineTokens& tokens = fLineTokens[line];
        const int at = int(word - tokens.constData());
        // Without a subroutine reader, or with CALL as the line's last token, nothing is checked.
        if (!fSources.readSubroutine || at + 1 >= tokens.size())
            return;
        const TSourceToken& name = tokens[at + 1];
        if (!name.isCode() || !isNameOrNumber(name))
            return; // CALL @VAR: known only when it runs
        const int passed = callarguments::countList(tokens, at + 2);
        // A negative count means the argument list could not be counted, and then no warning is
        // given.
        if (passed < 0)
            return;
        const int taken = parametersOf(name.text);
        // A subroutine whose parameter count is unknown (-1) is never warned about; with 2 passed
        // and 1 taken, the message reads "CALL SUB passes 2 arguments; its SUBROUTINE line takes
        // 1".
        if (taken >= 0 && taken != passed)
            warning(line, name.column, int(name.text.size()),
                QStringLiteral("CALL %1 passes %2 %3; its SUBROUTINE line takes %4")
                    .arg(name.text)
                    .arg(passed)
                    .arg(plural(passed))
                    .arg(taken));
    }

    int parametersOf(const QString& name)
    {
        // Results are cached by exact name text, failures included as -1, so each subroutine is
        // read at most once per run.
        const auto known = fParameters.constFind(name);
        if (known != fParameters.constEnd())
            return *known;
        QStringList lines;
        const int count = fSources.readSubroutine(name, lines)
            ? callarguments::subroutineParameters(fTokens.lines(lines))
            : -1;
        fParameters.insert(name, count);
        return count;
    }

    // --- blocks -----------------------------------------------------------------

    void checkBlocks()
    {
        // A structure passed in is used as it is; otherwise one is built from the facts, and read
        // stays default-constructed and unused.
        const TBlockStructure read = fBlocks ? TBlockStructure() : TBlockStructure(fFacts);
        const TBlockStructure& blocks = fBlocks ? *fBlocks : read;
        for (const TBlockStructure::Block& block : blocks.blocks()) {
            // A negative closer line means the block never closed; closed FOR blocks have their
            // NEXT variable compared.
            if (block.closer.line < 0)
                unclosed(block);
            else if (block.kind == TBlockStructure::ForNext)
                checkNextVariable(block);
        }
        for (const TBlockStructure::Stray& stray : blocks.strays())
            strayWord(stray);
    }

    const TSourceToken* tokenAt(const TBlockStructure::Span& span) const
    {
        // Finds the token that starts at the span's column, or returns null when none does.
        const TLineTokens& tokens = fLineTokens[span.line];
        for (const TSourceToken& token : tokens)
            if (token.column == span.column)
                return &token;
        return nullptr;
    }

    // The variable a FOR or NEXT names (the token after the word), or empty.
    QString variableAfter(const TBlockStructure::Span& span) const
    {
        const TSourceToken* word = tokenAt(span);
        if (!word)
            return QString();
        const TLineTokens& tokens = fLineTokens[span.line];
        const TSourceToken* next = word + 1;
        // Empty when the word is the line's last token, or when the next token is not a name or
        // number, as after a bare NEXT.
        if (next == tokens.constData() + tokens.size() || !isNameOrNumber(*next))
            return QString();
        return next->text;
    }

    void unclosed(const TBlockStructure::Block& block)
    {
        const auto& span = block.opener;
        switch (block.kind) {
        case TBlockStructure::Conditional:
            error(span.line, span.column, span.length, QStringLiteral("THEN/ELSE block not closed by END"));
            break;
        case TBlockStructure::ForNext:
            error(span.line, span.column, span.length,
                QStringLiteral("FOR %1 without NEXT").arg(variableAfter(span)).trimmed());
            break;
        case TBlockStructure::Loop:
            error(span.line, span.column, span.length, QStringLiteral("LOOP without REPEAT"));
            break;
        case TBlockStructure::Case:
            error(span.line, span.column, span.length, QStringLiteral("BEGIN CASE without END CASE"));
            break;
        }
    }

    void checkNextVariable(const TBlockStructure::Block& block)
    {
        const QString counter = variableAfter(block.opener);
        const QString named = variableAfter(block.closer);
        // Compared without case; a NEXT without a variable, or a FOR whose variable cannot be
        // read, passes.
        if (named.isEmpty() || counter.isEmpty() || named.compare(counter, Qt::CaseInsensitive) == 0)
            return;
        const auto& span = block.closer;
        error(span.line, span.column, span.length,
            QStringLiteral("NEXT %1 does not match FOR %2 at line %3")
                .arg(named, counter)
                .arg(block.opener.line + 1));
    }

    void strayWord(const TBlockStructure::Stray& stray)
    {
        const auto& span = stray.word;
        // The word is cut from the line's text and upper-cased, so the message shows it in upper
        // case whatever its spelling.
        const QString word = fLines[span.line].mid(span.column, span.length).toUpper();
        if (word == L1("CASE")) {
            error(span.line, span.column, span.length, QStringLiteral("CASE outside BEGIN CASE"));
            return;
        }
        // A bare END with nothing open ends the program; END ELSE does not.
        if (stray.kind == TBlockStructure::Conditional && !followedByCode(span))
            return;
        error(span.line, span.column, span.length, QStringLiteral("%1 without a matching opening").arg(word));
    }

    bool followedByCode(const TBlockStructure::Span& span) const
    {
        const TSourceToken* word = tokenAt(span);
        const TLineTokens& tokens = fLineTokens[span.line];
        const TSourceToken* next = word ? word + 1 : nullptr;
        // True only when a code token directly follows the word on its line; a following token
        // that is not code does not count.
        return next && next != tokens.constData() + tokens.size() && next->isCode();
    }

    // --- variables ------------------------------------------------------------

    void checkVariables()
    {
        if (!fIncludesKnown)
            return; // what cannot be read may assign anything
        TVariableUse use(fFacts.names);
        use.add(fFacts, fLineTokens);
        // Assignments in included items count too, so a name assigned only in an include is not
        // reported.
        for (const QList<TLineTokens>& included : std::as_const(fIncluded))
            use.addIncluded(included);
        for (const TVariableUse::Use& read : use.unassigned())
            warning(read.line, read.column, int(read.name.size()),
                QStringLiteral("%1 is read but never assigned").arg(read.name));
    }
};

} // namespace

TProgramChecker::TProgramChecker(const TCustomLanguage& language, TCheckSources sources)
    : fLanguage(language)
    , fTokens(language)
    , fSources(std::move(sources))
{
}

// Only BASIC-family languages with usable tokens are checked; otherwise every check overload
// returns no problems.
bool TProgramChecker::usable() const { return fTokens.usable() && fLanguage.Family() == elBasic; }

TCheckProblems TProgramChecker::check(const QStringList& lines, const QString& ownFile) const
{
    if (!usable())
        return {};
    return check(lines, fTokens.lines(lines), ownFile);
}

TCheckProblems TProgramChecker::check(const QStringList& lines, const QList<TLineTokens>& tokens,
    const QString& ownFile, const TBlockStructure* blocks) const
{
    // Tokens must pair with lines one to one; a mismatch gives no problems rather than a partial
    // check.
    if (!usable() || tokens.size() != lines.size())
        return {};
    // Facts are read with the checker scope, which skips completion words and outline GOSUB
    // targets.
    return check(lines, tokens, TItemFacts(lines, tokens, TLineFacts::Scope::Checker), ownFile, blocks);
}

TCheckProblems TProgramChecker::check(const QStringList& lines, const QList<TLineTokens>& tokens,
    const TItemFacts& facts, const QString& ownFile, const TBlockStructure* blocks) const
{
    // The facts must cover the same number of lines as the text and the tokens.
    if (!usable() || tokens.size() != lines.size() || qsizetype(facts.lines.size()) != lines.size())
        return {};
    return Run(fLanguage, fTokens, fSources, lines, tokens, facts, ownFile, blocks).run();
}
