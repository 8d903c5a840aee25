#include "sourceanalysis.h"

#include "programchecker.h"
#include "sourcetokens.h"

namespace {

// Answers from `read`, noting what it lacks.
TCheckSources sourcesFrom(const TReadItems& read, const QString& ownFile, TSourceAnalysis& analysis)
{
    auto lookUp = [&read, &analysis](const QString& file, const QString& item, QStringList& lines) {
        if (file.isEmpty())
            return TCheckSources::Found::Unknown;
        const QString key = TReadItems::key(file, item);
        const auto found = read.found.constFind(key);
        if (found != read.found.constEnd()) {
            lines = *found;
            return TCheckSources::Found::Read;
        }
        if (!read.missing.contains(key))
            analysis.wanted.append({ file, item });
        return TCheckSources::Found::Unknown;
    };
    TCheckSources sources;
    sources.readInclude = [lookUp](const QString& file, const QString& item, bool, QStringList& lines) {
        return lookUp(file, item, lines);
    };
    sources.readSubroutine = [lookUp, ownFile](const QString& name, QStringList& lines) {
        return lookUp(ownFile, name, lines) == TCheckSources::Found::Read;
    };
    return sources;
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
    TSourceAnalysis analysis;
    analysis.lines = lines;
    analysis.tokens = tokens;
    analysis.structure = TBlockStructure(tokens);
    analysis.outline = TOutline(tokens);
    analysis.words = readItemWords(language, lines, tokens);
    const TProgramChecker checker(language, sourcesFrom(read, ownFile, analysis));
    analysis.problems = checker.check(lines, tokens, ownFile, &analysis.structure);
    return analysis;
}

QStringList splitLines(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}
