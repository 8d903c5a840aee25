#include "expressionevaluator.h"

#include "comparison.h"
#include "conversion.h"
#include "internaldate.h"
#include "marks.h"

#include <QDate>
#include <QSet>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace devserver {

namespace {

    QString part(const QString& text, QChar mark, long long n)
    {
        if (n < 1)
            return n == 0 ? text : QString();
        const QStringList parts = text.split(mark);
        return n <= parts.size() ? parts[n - 1] : QString();
    }

    QString boolText(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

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

    void requireArgs(const ExprNode& node, int low, int high)
    {
        if (node.args.size() < low || node.args.size() > high)
            throw ExpressionError(QStringLiteral("Wrong number of arguments to %1").arg(node.text));
    }

} // namespace

long long clampedInteger(double value);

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
    return static_cast<long long>(std::floor(std::clamp(value, -kLimit, kLimit)));
}

QString ExpressionEvaluator::evaluate(const ExprNode& node)
{
    CommandBudget& budget = m_context.budget();
    QString value;
    {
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
        return isTrueValue(evaluate(*node.args[0])) ? evaluate(*node.args[1]) : evaluate(*node.args[2]);
    }
    return {};
}

QString ExpressionEvaluator::evaluateName(const QString& name)
{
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
    if (b == 0.0)
        throw ExpressionError(QStringLiteral("Division by zero (record %1)").arg(m_context.recordId()));
    return numberText(a / b);
}

QString ExpressionEvaluator::evaluateExtract(const ExprNode& node)
{
    QString value = evaluate(*node.args[0]);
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
    if (node.args.size() == 2) // x[n]: the last n characters
        return first <= 0 ? QString() : value.right(first);
    const long long length = integer(*node.args[2]);
    const long long start = qMax(1LL, first);
    if (length <= 0 || start > value.size())
        return {};
    return value.mid(start - 1, length);
}

QString ExpressionEvaluator::translate(
    const QString& file, const QString& ids, const QString& field, const QString& code)
{
    QStringList out;
    for (const QString& id : ids.split(kValueMark)) {
        m_context.budget().checkpoint();
        const std::optional<QString> record = m_context.readRecord(file, id);
        if (!record) {
            out.append(code.toUpper().startsWith(u'C') ? id : QString());
            continue;
        }
        const long long fno = field.trimmed().toLongLong();
        out.append(fno == 0 ? id : fno < 0 ? *record : part(*record, kFieldMark, fno));
        m_context.budget().charge(budgetBytes(out.last()));
    }
    return out.join(kValueMark);
}

QString ExpressionEvaluator::evaluateCall(const ExprNode& node)
{
    const QString& f = node.text;
    auto arg = [&](int i) { return evaluate(*node.args[i]); };
    if (f == u"UPCASE" || f == u"DOWNCASE" || f == u"TRIM" || f == u"LEN" || f == u"CHAR" || f == u"SEQ"
        || f == u"NUM" || f == u"ABS" || f == u"INT" || f == u"SPACE" || f == u"NOT" || f == u"DCOUNT") {
        requireArgs(node, f == u"DCOUNT" ? 2 : 1, f == u"DCOUNT" ? 2 : 1);
        const QString a = arg(0);
        if (f == u"UPCASE")
            return a.toUpper();
        if (f == u"DOWNCASE")
            return a.toLower();
        if (f == u"TRIM")
            return a.simplified();
        if (f == u"LEN")
            return QString::number(a.size());
        if (f == u"CHAR")
            return QString(QChar(char16_t(integer(*node.args[0]) & 0xFF)));
        if (f == u"SEQ")
            return a.isEmpty() ? QStringLiteral("0") : QString::number(a[0].unicode());
        if (f == u"NUM")
            return boolText(a.isEmpty() || isNumericText(a));
        if (f == u"ABS")
            return numberText(std::fabs(number(a)));
        if (f == u"INT")
            return numberText(std::trunc(number(a)));
        if (f == u"SPACE")
            return QString(qBound(0LL, clampedInteger(number(a)), 65535LL), u' ');
        if (f == u"NOT")
            return boolText(!isTrueValue(a));
        const QString delimiter = arg(1);
        if (a.isEmpty() || delimiter.isEmpty())
            return a.isEmpty() ? QStringLiteral("0") : QStringLiteral("1");
        return QString::number(a.count(delimiter[0]) + 1);
    }
    if (f == u"CONVERT") {
        requireArgs(node, 3, 3);
        return convertChars(arg(0), arg(1), arg(2));
    }
    if (f == u"XLATE" || f == u"TRANS") {
        requireArgs(node, 4, 4);
        return translate(arg(0), arg(1), arg(2), arg(3));
    }
    if (f == u"OCONV") {
        requireArgs(node, 2, 2);
        return outputConversion(arg(0), arg(1));
    }
    if (f == u"ICONV") {
        requireArgs(node, 2, 2);
        return inputConversion(arg(0), arg(1)).value_or(QString());
    }
    if (f == u"FIELD") {
        requireArgs(node, 3, 3);
        const QString delimiter = arg(1);
        const long long n = integer(*node.args[2]);
        if (delimiter.isEmpty())
            return n == 1 ? arg(0) : QString();
        return part(arg(0), delimiter[0], n);
    }
    if (f == u"INDEX") {
        requireArgs(node, 3, 3);
        const QString text = arg(0);
        const QString sub = arg(1);
        const long long n = integer(*node.args[2]);
        qsizetype at = -1;
        for (long long i = 0; i < n; ++i) {
            at = text.indexOf(sub, at + 1);
            if (at < 0)
                return QStringLiteral("0");
        }
        return QString::number(at + 1);
    }
    if (f == u"COUNT") {
        requireArgs(node, 2, 2);
        const QString sub = arg(1);
        return sub.isEmpty() ? QStringLiteral("0") : QString::number(arg(0).count(sub));
    }
    if (f == u"MOD" || f == u"REM") {
        requireArgs(node, 2, 2);
        const double b = number(arg(1));
        if (b == 0.0)
            throw ExpressionError(QStringLiteral("Division by zero (record %1)").arg(m_context.recordId()));
        return numberText(std::fmod(number(arg(0)), b));
    }
    if (f == u"EXTRACT") {
        requireArgs(node, 2, 4);
        QString value = part(arg(0), kFieldMark, integer(*node.args[1]));
        if (node.args.size() > 2)
            value = part(value, kValueMark, integer(*node.args[2]));
        if (node.args.size() > 3)
            value = part(value, kSubValueMark, integer(*node.args[3]));
        return value;
    }
    throw ExpressionError(QStringLiteral("Unknown function %1").arg(f));
}

bool isKnownFunction(const QString& name)
{
    static const QSet<QString> names = { QStringLiteral("UPCASE"), QStringLiteral("DOWNCASE"),
        QStringLiteral("TRIM"), QStringLiteral("LEN"), QStringLiteral("CHAR"), QStringLiteral("SEQ"),
        QStringLiteral("NUM"), QStringLiteral("ABS"), QStringLiteral("INT"), QStringLiteral("SPACE"),
        QStringLiteral("NOT"), QStringLiteral("DCOUNT"), QStringLiteral("CONVERT"), QStringLiteral("XLATE"),
        QStringLiteral("TRANS"), QStringLiteral("OCONV"), QStringLiteral("ICONV"), QStringLiteral("FIELD"),
        QStringLiteral("INDEX"), QStringLiteral("COUNT"), QStringLiteral("MOD"), QStringLiteral("REM"),
        QStringLiteral("EXTRACT") };
    return names.contains(name.toUpper());
}

} // namespace devserver
