/*
 * Evaluates a parsed expression tree to text for one record, through the context object that gives
 * the record, its id, the user, dictionary values, other files and the command budget. evaluate
 * wraps every node in a budget step and charges the size of its result. evaluateNode then picks
 * the handler for the node's kind. All values are text: number() turns an operand into a double
 * and numberText() turns a result back into text. Every fault, such as an unknown name, a
 * non-numeric operand or a division by zero, is thrown as ExpressionError.
 */
#include "expressionevaluator.h"

#include "comparison.h"
#include "conversion.h"
#include "internaldate.h"
#include "marks.h"

#include <QDate>
#include <QHash>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace devserver {

namespace {

    // Takes the nth part of text split at mark, counting from 1. Part 0 is the whole text, while a
    // negative or too high part is empty: for "A" FM "B", part 2 is "B" and part 3 is empty.
    QString part(const QString& text, QChar mark, long long n)
    {
        if (n < 1)
            return n == 0 ? text : QString();
        const QStringList parts = text.split(mark);
        return n <= parts.size() ? parts[n - 1] : QString();
    }

    QString boolText(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

    // Each character of text found in from is replaced by the character at the same place in to.
    // One found beyond the end of to is dropped, and any other is kept. With from "ab" and to "x",
    // "abc" becomes "xc".
    QString convertChars(const QString& from, const QString& to, QString text)
    {
        QString out;
        for (QChar c : text) {
            const qsizetype at = from.indexOf(c);
            if (at < 0)
                out += c;
            else if (at < to.size())
                out += to[at];
        }
        return out;
    }

    struct Arity {
        int low;
        int high;
    };

    // The functions the evaluator knows and how many arguments each takes.
    const QHash<QString, Arity>& functionArity()
    {
        // Names are stored upper-case; each entry's low count is at least 1, so applyFunction can
        // always read args[0].
        static const QHash<QString, Arity> table = { { QStringLiteral("UPCASE"), { 1, 1 } },
            { QStringLiteral("DOWNCASE"), { 1, 1 } }, { QStringLiteral("TRIM"), { 1, 1 } },
            { QStringLiteral("LEN"), { 1, 1 } }, { QStringLiteral("CHAR"), { 1, 1 } },
            { QStringLiteral("SEQ"), { 1, 1 } }, { QStringLiteral("NUM"), { 1, 1 } },
            { QStringLiteral("ABS"), { 1, 1 } }, { QStringLiteral("INT"), { 1, 1 } },
            { QStringLiteral("SPACE"), { 1, 1 } }, { QStringLiteral("NOT"), { 1, 1 } },
            { QStringLiteral("DCOUNT"), { 2, 2 } }, { QStringLiteral("CONVERT"), { 3, 3 } },
            { QStringLiteral("XLATE"), { 4, 4 } }, { QStringLiteral("TRANS"), { 4, 4 } },
            { QStringLiteral("OCONV"), { 2, 2 } }, { QStringLiteral("ICONV"), { 2, 2 } },
            { QStringLiteral("FIELD"), { 3, 3 } }, { QStringLiteral("INDEX"), { 3, 3 } },
            { QStringLiteral("COUNT"), { 2, 2 } }, { QStringLiteral("MOD"), { 2, 2 } },
            { QStringLiteral("REM"), { 2, 2 } }, { QStringLiteral("EXTRACT"), { 2, 4 } } };
        return table;
    }

    void requireArguments(const ExprNode& node)
    {
        const auto arity = functionArity().constFind(node.text);
        if (arity == functionArity().constEnd())
            throw ExpressionError(QStringLiteral("Unknown function %1").arg(node.text));
        // Checked before any argument is evaluated, so a bad call fails without evaluating, and
        // charging, its operands.
        if (node.args.size() < arity->low || node.args.size() > arity->high)
            throw ExpressionError(QStringLiteral("Wrong number of arguments to %1").arg(node.text));
    }

} // namespace

long long clampedInteger(double value);

// An empty value is false and a numeric one is false when it equals zero ("0.00" included). Any
// other text, "abc" for instance, is true.
bool isTrueValue(const QString& value)
{
    if (value.isEmpty())
        return false;
    if (isNumericText(value))
        return value.toDouble() != 0.0;
    return true;
}

QString ExpressionEvaluator::numberText(double value)
{
    // Whole numbers below 1e15 are printed without a decimal point, 7.0 as "7". Others get ten
    // decimals with trailing zeros cut: 2.5 gives "2.5" and 1/3 gives "0.3333333333".
    if (std::isfinite(value) && std::fabs(value) < 1e15 && value == std::floor(value))
        return QString::number(static_cast<long long>(value));
    QString text = QString::number(value, 'f', 10);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

double ExpressionEvaluator::number(const QString& text) const
{
    // An empty operand counts as 0. Spaces around a number are allowed, so " 12 " is 12, but "12a"
    // throws with the record's id.
    if (text.isEmpty())
        return 0.0;
    if (!isNumericText(text.trimmed()))
        throw ExpressionError(
            QStringLiteral("Non-numeric value where number required (record %1)").arg(m_context.recordId()));
    return text.trimmed().toDouble();
}

long long ExpressionEvaluator::integer(const ExprNode& node)
{
    return clampedInteger(number(evaluate(node)));
}

// Positions and counts far outside any string are clamped, never cast
// out of range.
long long clampedInteger(double value)
{
    if (std::isnan(value))
        return 0;
    constexpr double kLimit = 1.0e15;
    // Values are clamped to plus or minus 1e15 and rounded down, so 2.9 gives 2 and -2.5 gives -3.
    // NaN gives 0.
    return static_cast<long long>(std::floor(std::clamp(value, -kLimit, kLimit)));
}

QString ExpressionEvaluator::evaluate(const ExprNode& node)
{
    CommandBudget& budget = m_context.budget();
    QString value;
    {
        // Each nested evaluate opens its own step, so every level of the tree passes through the
        // budget.
        const CommandBudget::Step step(budget);
        value = evaluateNode(node);
    }
    budget.charge(budgetBytes(value)); // held by the caller's step from here
    return value;
}

QString ExpressionEvaluator::evaluateNode(const ExprNode& node)
{
    switch (node.kind) {
    case ExprNode::Kind::Text:
    case ExprNode::Kind::Number:
        return node.text;
    case ExprNode::Kind::Name:
        return evaluateName(node.text);
    case ExprNode::Kind::Call:
        return evaluateCall(node);
    case ExprNode::Kind::Chain:
        return evaluateChain(node);
    case ExprNode::Kind::Negate:
        return numberText(-number(evaluate(*node.args[0])));
    case ExprNode::Kind::Extract:
        return evaluateExtract(node);
    case ExprNode::Kind::Substring:
        return evaluateSubstring(node);
    case ExprNode::Kind::IfThenElse:
        // Only the chosen branch is evaluated.
        return isTrueValue(evaluate(*node.args[0])) ? evaluate(*node.args[1]) : evaluate(*node.args[2]);
    }
    return {};
}

QString ExpressionEvaluator::evaluateName(const QString& name)
{
    // The @ names are matched without regard to case, but the dictionary is asked with the name as
    // written.
    const QString upper = name.toUpper();
    if (upper == u"@ID")
        return m_context.recordId();
    if (upper == u"@RECORD")
        return m_context.record();
    if (upper == u"@FM" || upper == u"@AM")
        return QString(kFieldMark);
    if (upper == u"@VM")
        return QString(kValueMark);
    if (upper == u"@SM" || upper == u"@SVM")
        return QString(kSubValueMark);
    if (upper == u"@TM")
        return QString(kTextMark);
    if (upper == u"@IM")
        return QString(kItemMark);
    if (upper == u"@DATE")
        return QString::number(DateToInternal(QDate::currentDate()));
    if (upper == u"@TIME")
        return QString::number(TimeToInternal(QTime::currentTime()));
    if (upper == u"@TRUE")
        return QStringLiteral("1");
    if (upper == u"@FALSE")
        return QStringLiteral("0");
    if (upper == u"@USER" || upper == u"@LOGNAME")
        return m_context.userName();
    if (auto value = m_context.dictionaryValue(name))
        return *value;
    throw ExpressionError(QStringLiteral("Unknown name %1").arg(name));
}

// Operands left to right; AND and OR skip what cannot change the result.
QString ExpressionEvaluator::evaluateChain(const ExprNode& node)
{
    QString value = evaluate(*node.args[0]);
    // Operators of one level apply left to right: "10-2-3" gives 5, not 11.
    for (qsizetype i = 1; i < node.args.size(); ++i) {
        const QString& op = node.operators[i - 1];
        if (op == u"AND")
            value = boolText(isTrueValue(value) && isTrueValue(evaluate(*node.args[i])));
        else if (op == u"OR")
            value = boolText(isTrueValue(value) || isTrueValue(evaluate(*node.args[i])));
        else if (op == u":")
            value += evaluate(*node.args[i]);
        else
            value = applyOperator(op, value, evaluate(*node.args[i]));
    }
    return value;
}

QString ExpressionEvaluator::applyOperator(const QString& op, const QString& left, const QString& right) const
{
    // The comparisons use compareValues: numbers when both sides are numeric, so "0900" = "900" is
    // true, and byte order otherwise.
    if (op == u"=")
        return boolText(compareValues(left, right) == 0);
    if (op == u"#")
        return boolText(compareValues(left, right) != 0);
    if (op == u"<")
        return boolText(compareValues(left, right) < 0);
    if (op == u">")
        return boolText(compareValues(left, right) > 0);
    if (op == u"<=")
        return boolText(compareValues(left, right) <= 0);
    if (op == u">=")
        return boolText(compareValues(left, right) >= 0);
    // Both sides must be numeric from here on; an empty side counts as 0.
    const double a = number(left);
    const double b = number(right);
    if (op == u"+")
        return numberText(a + b);
    if (op == u"-")
        return numberText(a - b);
    if (op == u"*")
        return numberText(a * b);
    if (op == u"^")
        return numberText(std::pow(a, b));
    // Any operator not matched above is taken as division.
    if (b == 0.0)
        throw ExpressionError(QStringLiteral("Division by zero (record %1)").arg(m_context.recordId()));
    return numberText(a / b);
}

QString ExpressionEvaluator::evaluateExtract(const ExprNode& node)
{
    QString value = evaluate(*node.args[0]);
    // The field is extracted first, then the value within it, then the subvalue within that; a
    // missing level stays empty.
    const long long field = integer(*node.args[1]);
    value = part(value, kFieldMark, field);
    if (node.args.size() > 2)
        value = part(value, kValueMark, integer(*node.args[2]));
    if (node.args.size() > 3)
        value = part(value, kSubValueMark, integer(*node.args[3]));
    return value;
}

QString ExpressionEvaluator::evaluateSubstring(const ExprNode& node)
{
    const QString value = evaluate(*node.args[0]);
    const long long first = integer(*node.args[1]);
    // With a single index, "HELLO"[3] is "LLO" and a count of 0 or less gives the empty text.
    if (node.args.size() == 2) // x[n]: the last n characters
        return first <= 0 ? QString() : value.right(first);
    const long long length = integer(*node.args[2]);
    // A start below 1 is taken as 1 and the length is kept: "HELLO"[0,2] gives "HE", and
    // "HELLO"[2,3] gives "ELL".
    const long long start = qMax(1LL, first);
    if (length <= 0 || start > value.size())
        return {};
    return value.mid(start - 1, length);
}

QString ExpressionEvaluator::translate(
    const QString& file, const QString& ids, const QString& field, const QString& code)
{
    QStringList out;
    // Each value-marked id is looked up on its own, and the answers are joined with value marks in
    // the same order.
    for (const QString& id : ids.split(kValueMark)) {
        m_context.budget().checkpoint();
        const std::optional<QString> record = m_context.readRecord(file, id);
        if (!record) {
            // For a missing record, a code starting with C keeps the id itself; any other code
            // gives an empty part.
            out.append(code.toUpper().startsWith(u'C') ? id : QString());
            continue;
        }
        const long long fno = field.trimmed().toLongLong();
        // Field 0, or a field text that is not a number, gives the id; a negative field gives the
        // whole record. Each part's size is charged to the budget.
        out.append(fno == 0 ? id : fno < 0 ? *record : part(*record, kFieldMark, fno));
        m_context.budget().charge(budgetBytes(out.last()));
    }
    return out.join(kValueMark);
}

// Arguments are evaluated first, in a small stack frame (it is on the path
// of every nested call), then the function is applied.
QString ExpressionEvaluator::evaluateCall(const ExprNode& node)
{
    requireArguments(node);
    QStringList values;
    values.reserve(node.args.size());
    for (const ExprPtr& arg : node.args)
        values.append(evaluate(*arg));
    return applyFunction(node.text, values);
}

QString ExpressionEvaluator::applyFunction(const QString& f, const QStringList& args)
{
    // Every function takes at least one argument, as requireArguments checked.
    const QString& a = args[0];
    if (f == u"UPCASE")
        return a.toUpper();
    if (f == u"DOWNCASE")
        return a.toLower();
    // simplified() also squeezes inner runs of spaces: "  a   b " gives "a b".
    if (f == u"TRIM")
        return a.simplified();
    if (f == u"LEN")
        return QString::number(a.size());
    // Only the low byte is kept, so CHAR(321) gives the same character as CHAR(65).
    if (f == u"CHAR")
        return QString(QChar(char16_t(clampedInteger(number(a)) & 0xFF)));
    if (f == u"SEQ")
        return a.isEmpty() ? QStringLiteral("0") : QString::number(a[0].unicode());
    if (f == u"NUM")
        return boolText(a.isEmpty() || isNumericText(a));
    if (f == u"ABS")
        return numberText(std::fabs(number(a)));
    if (f == u"INT")
        return numberText(std::trunc(number(a)));
    // The count is held between 0 and 65535 spaces.
    if (f == u"SPACE")
        return QString(qBound(0LL, clampedInteger(number(a)), 65535LL), u' ');
    if (f == u"NOT")
        return boolText(!isTrueValue(a));
    if (f == u"DCOUNT") {
        // An empty text counts 0 parts. With an empty delimiter a non-empty text counts 1.
        if (a.isEmpty() || args[1].isEmpty())
            return a.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
        // Only the first character of the delimiter counts: DCOUNT("a,b,c", ",") gives 3.
        return QString::number(a.count(args[1][0]) + 1);
    }
    if (f == u"CONVERT")
        return convertChars(args[0], args[1], args[2]);
    if (f == u"XLATE" || f == u"TRANS")
        return translate(args[0], args[1], args[2], args[3]);
    if (f == u"OCONV")
        return outputConversion(args[0], args[1]);
    if (f == u"ICONV")
        return inputConversion(args[0], args[1]).value_or(QString());
    if (f == u"FIELD") {
        const long long n = clampedInteger(number(args[2]));
        // With an empty delimiter only part 1, the whole text, exists.
        if (args[1].isEmpty())
            return n == 1 ? a : QString();
        return part(a, args[1][0], n);
    }
    if (f == u"INDEX") {
        const long long n = clampedInteger(number(args[2]));
        qsizetype at = -1;
        // Finds the nth match, each search starting one place after the last. INDEX("abab","b",2)
        // gives 4, a missing match gives 0, and so does an n of 0 or less.
        for (long long i = 0; i < n; ++i) {
            at = a.indexOf(args[1], at + 1);
            if (at < 0)
                return QStringLiteral("0");
        }
        return QString::number(at + 1);
    }
    if (f == u"COUNT")
        return args[1].isEmpty() ? QStringLiteral("0") : QString::number(a.count(args[1]));
    if (f == u"MOD" || f == u"REM") {
        const double b = number(args[1]);
        if (b == 0.0)
            throw ExpressionError(QStringLiteral("Division by zero (record %1)").arg(m_context.recordId()));
        // std::fmod keeps the sign of the dividend: MOD(-7, 3) gives -1.
        return numberText(std::fmod(number(a), b));
    }
    // EXTRACT
    QString value = part(a, kFieldMark, clampedInteger(number(args[1])));
    if (args.size() > 2)
        value = part(value, kValueMark, clampedInteger(number(args[2])));
    if (args.size() > 3)
        value = part(value, kSubValueMark, clampedInteger(number(args[3])));
    return value;
}

// The name is upper-cased first, so "upcase" is known too.
bool isKnownFunction(const QString& name) { return functionArity().contains(name.toUpper()); }

} // namespace devserver
