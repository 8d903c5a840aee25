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

    // How many steps of a scan pass between two looks at the budget's clock.
    constexpr qsizetype kStepsPerCheckpoint = 4096;

    // Counts a scan's steps and looks at the budget every few thousand, so
    // that a long value stops within its time limit at any pattern.
    class StepCounter {
    public:
        explicit StepCounter(CommandBudget& budget)
            : m_budget(budget)
        {
        }
        void step()
        {
            if (++m_steps % kStepsPerCheckpoint == 0)
                m_budget.checkpoint();
        }

    private:
        CommandBudget& m_budget;
        qsizetype m_steps = 0;
    };

    QChar folded(QChar c, Qt::CaseSensitivity cs) { return cs == Qt::CaseInsensitive ? c.toCaseFolded() : c; }

    // For each position, whether `text` starts there (Knuth-Morris-Pratt:
    // one pass over the value, however often the text nearly matches).
    std::vector<char> occurrences(
        const QString& value, const QString& text, Qt::CaseSensitivity cs, StepCounter& counter)
    {
        const qsizetype size = value.size();
        const qsizetype length = text.size();
        std::vector<char> found(size + 1, 0);
        if (length == 0) {
            std::fill(found.begin(), found.end(), 1);
            return found;
        }
        std::vector<qsizetype> border(length, 0);
        for (qsizetype i = 1, k = 0; i < length; ++i) {
            counter.step();
            while (k > 0 && folded(text[i], cs) != folded(text[k], cs))
                k = border[k - 1];
            if (folded(text[i], cs) == folded(text[k], cs))
                ++k;
            border[i] = k;
        }
        for (qsizetype i = 0, k = 0; i < size; ++i) {
            counter.step();
            const QChar c = folded(value[i], cs);
            while (k > 0 && c != folded(text[k], cs))
                k = border[k - 1];
            if (c == folded(text[k], cs))
                ++k;
            if (k == length) {
                found[i + 1 - length] = 1;
                k = border[k - 1];
            }
        }
        return found;
    }

    // For each position, how many characters of the class follow it in a row.
    std::vector<qsizetype> classRuns(const QString& value, PatternElement::Kind kind, StepCounter& counter)
    {
        std::vector<qsizetype> runs(value.size() + 1, 0);
        for (qsizetype at = value.size() - 1; at >= 0; --at) {
            counter.step();
            runs[at] = isOfClass(value[at], kind) ? runs[at + 1] + 1 : 0;
        }
        return runs;
    }

    // The positions of the value reachable after each element in turn, so
    // that "any number" codes try every length without recursion. Each
    // element is one linear pass over the value.
    bool elementsMatch(const QString& value, const QList<PatternElement>& elements, Qt::CaseSensitivity cs,
        CommandBudget& budget)
    {
        const qsizetype size = value.size();
        // The position tables below, and the longest of them per element.
        budget.require(qint64(size + 1) * qint64(3 * sizeof(char) + sizeof(qsizetype)));
        StepCounter counter(budget);
        std::vector<char> reachable(size + 1, 0);
        reachable[0] = 1;
        std::vector<char> next(size + 1);
        for (const PatternElement& element : elements) {
            budget.checkpoint();
            std::fill(next.begin(), next.end(), 0);
            bool any = false;
            if (element.kind == PatternElement::Kind::Text) {
                const std::vector<char> found = occurrences(value, element.text, cs, counter);
                for (qsizetype at = 0; at + element.text.size() <= size; ++at) {
                    if (reachable[at] && found[at]) {
                        next[at + element.text.size()] = 1;
                        any = true;
                    }
                }
            } else if (element.count == 0) {
                // Carry a reachable position forward over characters of the class.
                for (qsizetype at = 0; at <= size; ++at) {
                    counter.step();
                    next[at]
                        = reachable[at] || (at > 0 && next[at - 1] && isOfClass(value[at - 1], element.kind));
                    any = any || next[at];
                }
            } else {
                const std::vector<qsizetype> runs = classRuns(value, element.kind, counter);
                for (qsizetype at = 0; at + element.count <= size; ++at) {
                    if (reachable[at] && runs[at] >= element.count) {
                        next[at + element.count] = 1;
                        any = true;
                    }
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
