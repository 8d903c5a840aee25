#include "patternmatch.h"

#include "commandbudget.h"
#include "marks.h"

#include <QList>

#include <vector>

namespace devserver {

namespace {

    // One element of a pattern: a count of characters of a class, or text.
    struct PatternElement {
        enum class Kind { Digits, Letters, Any, Text };
        Kind kind = Kind::Text;
        qsizetype count = 0; // 0: any number
        QString text;
    };

    std::optional<PatternElement::Kind> classOf(QChar code)
    {
        switch (code.toUpper().unicode()) {
        case 'N':
            return PatternElement::Kind::Digits;
        case 'A':
            return PatternElement::Kind::Letters;
        case 'X':
            return PatternElement::Kind::Any;
        default:
            return std::nullopt;
        }
    }

    bool isOfClass(QChar c, PatternElement::Kind kind)
    {
        switch (kind) {
        case PatternElement::Kind::Digits:
            return c >= u'0' && c <= u'9';
        case PatternElement::Kind::Letters:
            return c.isLetter();
        default:
            return true;
        }
    }

    // Nothing, with `problem` set, for an unterminated quote.
    std::optional<QList<PatternElement>> parsePattern(const QString& pattern, QString* problem)
    {
        QList<PatternElement> elements;
        qsizetype i = 0;
        while (i < pattern.size()) {
            const QChar c = pattern[i];
            if (c == u'\'' || c == u'"') {
                const qsizetype close = pattern.indexOf(c, i + 1);
                if (close < 0) {
                    *problem = QStringLiteral("Unterminated quoted text in pattern \"%1\"").arg(pattern);
                    return std::nullopt;
                }
                elements.append({ PatternElement::Kind::Text, 0, pattern.mid(i + 1, close - i - 1) });
                i = close + 1;
                continue;
            }
            qsizetype end = i;
            while (end < pattern.size() && pattern[end].isDigit() && end - i < 6)
                ++end;
            if (end > i && end < pattern.size() && classOf(pattern[end])) {
                elements.append({ *classOf(pattern[end]), pattern.mid(i, end - i).toLongLong(), {} });
                i = end + 1;
                continue;
            }
            elements.append({ PatternElement::Kind::Text, 0, QString(c) });
            ++i;
        }
        return elements;
    }

    // The positions of the value reachable after each element in turn, so
    // that "any number" codes try every length without recursion.
    bool elementsMatch(const QString& value, const QList<PatternElement>& elements, Qt::CaseSensitivity cs,
        CommandBudget& budget)
    {
        const qsizetype size = value.size();
        std::vector<char> reachable(size + 1, 0);
        reachable[0] = 1;
        std::vector<char> next(size + 1);
        for (const PatternElement& element : elements) {
            budget.checkpoint();
            std::fill(next.begin(), next.end(), 0);
            bool any = false;
            for (qsizetype at = 0; at <= size; ++at) {
                if (element.kind != PatternElement::Kind::Text && element.count == 0) {
                    // Carry a reachable position forward over characters of the class.
                    const bool fromHere
                        = reachable[at] || (at > 0 && next[at - 1] && isOfClass(value[at - 1], element.kind));
                    next[at] = fromHere;
                    any = any || fromHere;
                    continue;
                }
                if (!reachable[at])
                    continue;
                if (element.kind == PatternElement::Kind::Text) {
                    if (QStringView(value).sliced(at).startsWith(element.text, cs)) {
                        next[at + element.text.size()] = 1;
                        any = true;
                    }
                    continue;
                }
                if (size - at < element.count)
                    continue;
                qsizetype k = 0;
                while (k < element.count && isOfClass(value[at + k], element.kind))
                    ++k;
                if (k == element.count) {
                    next[at + k] = 1;
                    any = true;
                }
            }
            reachable.swap(next);
            if (!any)
                return false;
        }
        return reachable[size];
    }

} // namespace

std::optional<QString> patternProblem(const QString& pattern)
{
    for (const QString& one : pattern.split(kValueMark)) {
        QString problem;
        if (!parsePattern(one, &problem))
            return problem;
    }
    return std::nullopt;
}

bool patternMatches(const QString& value, const QString& patterns, bool noCase, CommandBudget& budget)
{
    const Qt::CaseSensitivity cs = noCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const QString& one : patterns.split(kValueMark)) {
        QString problem;
        const auto elements = parsePattern(one, &problem);
        if (elements && elementsMatch(value, *elements, cs, budget))
            return true;
    }
    return false;
}

} // namespace devserver
