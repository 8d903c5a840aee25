#include "programchecker.h"

#include "blockstructure.h"
#include "callarguments.h"
#include "customlanguage.h"
#include "foldednames.h"
#include "includewords.h"
#include "variableuse.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

using L1 = QLatin1String;
using Found = TCheckSources::Found;

// Includes inside includes are followed this deep.
constexpr int MaxIncludeDepth = 4;

bool isJumpWord(const TSourceToken& token)
{
    return token.isWord(L1("GOSUB")) || token.isWord(L1("GOTO")) || token.isWord(L1("GO"));
}

bool isNameOrNumber(const TSourceToken& token)
{
    return token.isCode() && !token.text.isEmpty()
        && (token.text[0].isLetterOrNumber() || token.text[0] == u'_');
}

// $INCLUDE, $INSERT, $CHAIN, #INCLUDE, INCLUDE and INSERT (the statement,
// not the function INSERT(...)).
bool isIncludeWord(const TSourceToken* at, const TSourceToken* end)
{
    if (at->kind == TTokenKind::Directive) {
        const QString upper = at->text.toUpper();
        return upper == L1("$INCLUDE") || upper == L1("$INSERT") || upper == L1("$CHAIN")
            || upper == L1("#INCLUDE");
    }
    if (!at->isWord(L1("INCLUDE")) && !at->isWord(L1("INSERT")))
        return false;
    return at + 1 != end && (at + 1)->text != L1("(");
}

// The file and item an include statement names: the words after its
// keyword, up to the end of the statement.
bool includeTarget(
    const QString& text, const TSourceToken* word, const TSourceToken* end, QString& file, QString& item)
{
    const TSourceToken* last = word;
    for (const TSourceToken* at = word + 1;
         at != end && at->kind != TTokenKind::Comment && at->kind != TTokenKind::Separator; ++at)
        last = at;
    const QStringList words = includewords::basicWords(text.mid(word->end(), last->end() - word->end()));
    return includewords::readTarget(words, 0, file, item);
}

QString plural(int count) { return count == 1 ? QStringLiteral("argument") : QStringLiteral("arguments"); }

// One pass over an item: the problems found and what is needed to find more.
class Run {
public:
    Run(const TCustomLanguage& language, const TSourceTokens& tokens, const TCheckSources& sources,
        const QStringList& lines, const QList<TLineTokens>& lineTokens, const QString& ownFile,
        const TBlockStructure* blocks)
        : fLanguage(language)
        , fTokens(tokens)
        , fSources(sources)
        , fLines(lines)
        , fLineTokens(lineTokens)
        , fOwnFile(ownFile)
        , fBlocks(blocks)
    {
    }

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
        TSourceToken target;
    };

    const TCustomLanguage& fLanguage;
    const TSourceTokens& fTokens;
    const TCheckSources& fSources;
    const QStringList& fLines;
    const QList<TLineTokens>& fLineTokens;
    const QString& fOwnFile;
    const TBlockStructure* fBlocks; // null: read here

    TCheckProblems fProblems;
    struct Label {
        int line; // where it is first defined
        std::vector<QStringView> spellings; // as written, each once
    };
    foldednames::Map<Label> fLabels; // views of the token texts, which outlive the run
    QList<Jump> fJumps;
    bool fIncludesKnown = true; // every include was read
    QList<QList<TLineTokens>> fIncluded;
    QSet<QString> fIncludedSeen;
    QHash<QString, int> fParameters; // subroutine name -> parameter count (-1: unknown)

    void problem(TCheckProblem::Severity severity, int line, int column, int length, const QString& message)
    {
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
        const TLineTokens& tokens = fLineTokens[line];
        checkStringsClose(line);
        const TSourceToken* at = tokens.constData();
        const TSourceToken* end = at + tokens.size();
        if (at != end && at->kind == TTokenKind::Label) {
            defineLabel(line, *at);
            ++at;
        }
        while (at != end && at->kind != TTokenKind::Comment) {
            const TSourceToken* stop = at;
            while (stop != end && stop->kind != TTokenKind::Separator && stop->kind != TTokenKind::Comment)
                ++stop;
            if (stop != at)
                statement(line, at, stop);
            at = stop == end || stop->kind == TTokenKind::Comment ? stop : stop + 1;
        }
    }

    // The lexer stops in front of a quote that does not close.
    void checkStringsClose(int line)
    {
        const QString& text = fLines[line];
        const TLineTokens& tokens = fLineTokens[line];
        int from = tokens.isEmpty() ? 0 : tokens.last().end();
        while (from < text.size() && text[from].isSpace())
            ++from;
        if (from >= text.size())
            return;
        const QChar c = text[from];
        if (c == u'"' || c == u'\'' || c == u'\\')
            error(line, from, int(text.size()) - from, QStringLiteral("Unterminated string"));
    }

    void defineLabel(int line, const TSourceToken& token)
    {
        QStringView name(token.text);
        if (name.endsWith(u':'))
            name.chop(1);
        if (name.isEmpty())
            return;
        const auto [known, added] = fLabels.try_emplace(name, Label { line, {} });
        std::vector<QStringView>& spellings = known->second.spellings;
        // Labels written in another case may be two labels to a compiler that
        // tells case apart: only the same spelling twice is certainly wrong.
        if (!added && std::find(spellings.begin(), spellings.end(), name) != spellings.end())
            error(line, token.column, int(name.size()),
                QStringLiteral("Label %1 defined twice (first at line %2)")
                    .arg(name.toString())
                    .arg(known->second.line + 1));
        else
            spellings.push_back(name);
    }

    void statement(int line, const TSourceToken* first, const TSourceToken* end)
    {
        if (isIncludeWord(first, end)) {
            include(line, first, end);
            return;
        }
        for (const TSourceToken* at = first; at != end; ++at) {
            if (isJumpWord(*at))
                jumps(line, at, end);
            else if (at->isWord(L1("RETURN")) && at + 2 < end && (at + 1)->isWord(L1("TO")))
                addJump(line, at + 2);
            else if (at->isWord(L1("CALL")))
                call(line, at);
        }
    }

    // GOTO A, GO TO A, GOSUB A, ON X GOSUB A, B, C.
    void jumps(int line, const TSourceToken* word, const TSourceToken* end)
    {
        const TSourceToken* target = word + 1;
        if (word->isWord(L1("GO"))) {
            if (target == end || !target->isWord(L1("TO")))
                return;
            ++target;
        }
        while (target != end && isNameOrNumber(*target)) {
            addJump(line, target);
            if (target + 1 == end || (target + 1)->text != L1(",") || target + 2 == end)
                break;
            target += 2;
        }
    }

    void addJump(int line, const TSourceToken* target)
    {
        if (isNameOrNumber(*target))
            fJumps.append({ line, *target });
    }

    void checkJumps()
    {
        for (const Jump& jump : fJumps) {
            const QString& name = jump.target.text;
            if (!fLabels.count(QStringView(name)))
                error(jump.line, jump.target.column, int(name.size()),
                    QStringLiteral("Label %1 not found").arg(name));
        }
    }

    // --- includes ---------------------------------------------------------

    void include(int line, const TSourceToken* word, const TSourceToken* end)
    {
        QString file, item;
        const int length = (end - 1)->end() - word->column;
        if (!includeTarget(fLines[line], word, end, file, item)) {
            error(line, word->column, length, QStringLiteral("%1 needs an item name").arg(word->text));
            return;
        }
        const bool named = !file.isEmpty();
        const QString where = named ? file : fOwnFile;
        QStringList included;
        const Found found = readInclude(where, item, named, included);
        if (found == Found::Read) {
            addIncluded(included, where, 1);
            return;
        }
        fIncludesKnown = false;
        const QString message = where.isEmpty()
            ? QStringLiteral("Include item %1 cannot be read").arg(item)
            : QStringLiteral("Include item %1 not found in file %2").arg(item, where);
        if (found == Found::Missing)
            error(line, word->column, length, message);
        else
            warning(line, word->column, length,
                message + QStringLiteral(" here; the compiler may find it elsewhere"));
    }

    Found readInclude(const QString& file, const QString& item, bool named, QStringList& lines) const
    {
        if (!fSources.readInclude)
            return Found::Unknown;
        return fSources.readInclude(file, item, named, lines);
    }

    // Keeps the tokens of an included item, and of what it includes, for
    // the names they assign.
    void addIncluded(const QStringList& lines, const QString& file, int depth)
    {
        const QList<TLineTokens> tokens = fTokens.lines(lines);
        fIncluded.append(tokens);
        if (depth >= MaxIncludeDepth)
            return;
        for (int line = 0; line < tokens.size(); ++line) {
            const TLineTokens& lineTokens = tokens[line];
            const TSourceToken* at = lineTokens.constData();
            const TSourceToken* end = at + lineTokens.size();
            if (at != end && at->kind == TTokenKind::Label)
                ++at;
            if (at == end || !isIncludeWord(at, end))
                continue;
            QString nestedFile, item;
            if (!includeTarget(lines[line], at, end, nestedFile, item))
                continue;
            const bool named = !nestedFile.isEmpty();
            const QString where = named ? nestedFile : file;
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
        if (!fSources.readSubroutine || at + 1 >= tokens.size())
            return;
        const TSourceToken& name = tokens[at + 1];
        if (!name.isCode() || !isNameOrNumber(name))
            return; // CALL @VAR: known only when it runs
        const int passed = callarguments::countList(tokens, at + 2);
        if (passed < 0)
            return;
        const int taken = parametersOf(name.text);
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
        const TBlockStructure read = fBlocks ? TBlockStructure() : TBlockStructure(fLineTokens);
        const TBlockStructure& blocks = fBlocks ? *fBlocks : read;
        for (const TBlockStructure::Block& block : blocks.blocks()) {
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
        return next && next != tokens.constData() + tokens.size() && next->isCode();
    }

    // --- variables ------------------------------------------------------------

    void checkVariables()
    {
        if (!fIncludesKnown)
            return; // what cannot be read may assign anything
        TVariableUse use;
        use.add(fLineTokens, true);
        for (const QList<TLineTokens>& included : std::as_const(fIncluded))
            use.add(included, false);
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
    if (!usable() || tokens.size() != lines.size())
        return {};
    return Run(fLanguage, fTokens, fSources, lines, tokens, ownFile, blocks).run();
}
