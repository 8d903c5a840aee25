/*
 * Computes auto-indent widths by running single lines through TBasicFormatter::shapeOf.
 * indentAfter starts from the previous line's indent, or from its code column after a label, and
 * adds the formatter's after-change times the indent width. closerIndent reuses indentAfter and
 * applies the line's own before-change.
 */
#include "autoindent.h"

#include "basicformatter.h"
#include "customlanguage.h"
#include "linetext.h"
#include "sourcetokens.h"

#include <algorithm>

TAutoIndent::TAutoIndent(const TCustomLanguage& language)
    : fLanguage(language)
{
}

int TAutoIndent::indentOf(const QString& line)
{
    int i = 0;
    while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
        ++i;
    return i;
}

QString TAutoIndent::withIndent(const QString& line, int width)
{
    return QString(std::max(width, 0), u' ') + line.mid(indentOf(line));
}

QString TAutoIndent::previousNonBlank(const QStringList& lines, int line)
{
    for (int i = std::min(line, int(lines.size())) - 1; i >= 0; --i)
        if (!linetext::isBlankText(lines[i]))
            return lines[i];
    return QString();
}

int TAutoIndent::indentAfter(const QString& previous) const
{
    const TSourceTokens tokens(fLanguage);
    const TLineTokens words = tokens.line(previous);
    int base = indentOf(previous);
    if (!words.isEmpty() && words.first().kind == TTokenKind::Label)
        base = words.size() > 1 ? words[1].column : fLanguage.FirstIndent();
    // Only the code part reaches shapeOf, so keywords inside strings or trailing comments move no
    // level.
    const TBasicFormatter::TLineShape shape = TBasicFormatter::shapeOf(tokens.codeOnly(previous));
    return std::max(0, base + shape.after * fLanguage.IndentWidth());
}

int TAutoIndent::closerIndent(const QString& previous, const QString& line) const
{
    const TBasicFormatter::TLineShape shape
        = TBasicFormatter::shapeOf(TSourceTokens(fLanguage).codeOnly(line));
    // before is 0 unless the line starts with a closer; END CASE gives -2, so the result is two
    // steps left of indentAfter(previous).
    if (shape.before >= 0)
        return -1;
    return std::max(0, indentAfter(previous) + shape.before * fLanguage.IndentWidth());
}
