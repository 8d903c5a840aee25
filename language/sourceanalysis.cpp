/*
 * Builds a TSourceAnalysis for an item: every overload ends in analyseFacts, which fills the
 * blocks, outline, completion words and checker problems from one set of lines, tokens and facts.
 * The checker reads includes and CALL targets only through callbacks that sourcesFrom builds over
 * the prebuilt TReadItems. An item absent from them is noted in the analysis's wanted lists rather
 * than fetched, so the caller can read it and analyse again.
 */
#include "sourceanalysis.h"

#include "linefacts.h"
#include "programchecker.h"
#include "sourcetokens.h"
#include "tokencache.h"

namespace {

// Answers from `read`, noting what it lacks.
TCheckSources sourcesFrom(const TReadItems& read, const QString& ownFile, TSourceAnalysis& analysis)
{
    auto lookUp = [&read, &analysis](const QString& file, const QString& item, QStringList& lines) {
        // With no file to look in (an item given no own file), the include is Unknown and nothing
        // is asked for.
        if (file.isEmpty())
            return TCheckSources::Found::Unknown;
        const QString key = TReadItems::key(file, item);
        const auto found = read.found.constFind(key);
        if (found != read.found.constEnd()) {
            lines = *found;
            return TCheckSources::Found::Read;
        }
        // A key already in `missing` is not asked for again, yet it still answers Unknown rather
        // than Missing.
        if (!read.missing.contains(key))
            analysis.wanted.append({ file, item });
        return TCheckSources::Found::Unknown;
    };
    TCheckSources sources;
    // `fileNamed` is ignored: the file passed in is looked up as it stands.
    sources.readInclude = [lookUp](const QString& file, const QString& item, bool, QStringList& lines) {
        return lookUp(file, item, lines);
    };
    sources.readSubroutine = [lookUp, ownFile, &read, &analysis](const QString& name, QStringList& lines) {
        const auto catalogued = read.calls.constFind(name);
        if (catalogued != read.calls.constEnd())
            return lookUp(catalogued->first, catalogued->second, lines) == TCheckSources::Found::Read;
        // Here a name not yet catalogued is queued once in `wantedCalls`, and the CALL counts as
        // unreadable until a later pass.
        if (read.askCalls) {
            if (!analysis.wantedCalls.contains(name))
                analysis.wantedCalls.append(name);
            return false;
        }
        // Without askCalls, CALL X reads item X of the own file, under the key "OWNFILE X".
        return lookUp(ownFile, name, lines) == TCheckSources::Found::Read;
    };
    return sources;
}

// The four from the lines, their tokens and their facts.
TSourceAnalysis analyseFacts(const TCustomLanguage& language, const QStringList& lines,
    const QList<TLineTokens>& tokens, const TItemFacts& facts, const QString& ownFile, const TReadItems& read)
{
    TSourceAnalysis analysis;
    analysis.lines = lines;
    analysis.tokens = tokens;
    analysis.structure = TBlockStructure(facts);
    analysis.outline = TOutline(facts);
    analysis.words = readItemWords(language, lines, tokens, facts);
    // The callbacks hold references to `read` and `analysis`, so the check must run here, before
    // `analysis` is returned.
    const TProgramChecker checker(language, sourcesFrom(read, ownFile, analysis));
    analysis.problems = checker.check(lines, tokens, facts, ownFile, &analysis.structure);
    return analysis;
}

} // namespace

TSourceAnalysis analyseSource(
    const TCustomLanguage& language, const QStringList& lines, const QString& ownFile, const TReadItems& read)
{
    // The text is cut into tokens once for all four.
    return analyseSource(language, lines, TSourceTokens(language).lines(lines), ownFile, read);
}

TSourceAnalysis analyseSource(const TCustomLanguage& language, const QStringList& lines,
    const QList<TLineTokens>& tokens, const QString& ownFile, const TReadItems& read)
{
    return analyseFacts(language, lines, tokens, TItemFacts(lines, tokens), ownFile, read);
}

TSourceAnalysis analyseSource(
    const TCustomLanguage& language, const TTokenCache& cache, const QString& ownFile, const TReadItems& read)
{
    return analyseFacts(language, cache.lines(), cache.tokens(), cache.facts(), ownFile, read);
}

QStringList splitLines(const QString& text)
{
    // For "a\r\nb" the split gives "a\r" and "b", and the loop then chops the trailing CR.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}
