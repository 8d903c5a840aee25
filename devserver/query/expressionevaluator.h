#pragma once

#include "commandbudget.h"
#include "expression.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace devserver {

// What an expression can see while it is evaluated for one record.
class IExpressionContext {
public:
    virtual ~IExpressionContext() = default;
    virtual QString recordId() const = 0;
    virtual QString record() const = 0;
    virtual QString userName() const { return {}; }
    // The value of a dictionary item for the current record; nothing when
    // the dictionary has no item of that name.
    virtual std::optional<QString> dictionaryValue(const QString& name) = 0;
    // A record of another file (XLATE); nothing when it cannot be read.
    virtual std::optional<QString> readRecord(const QString& file, const QString& id) = 0;
    // The budget of the command the expression runs for.
    virtual CommandBudget& budget() = 0;
};

// A run-time fault in an expression (a text where a number is needed, an
// unknown name or function). The message is the one the server reports.
class ExpressionError : public std::runtime_error {
public:
    explicit ExpressionError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Evaluates parsed expressions. Raises ExpressionError on a fault and
// CommandStopped when the command's budget runs out; every value is charged
// to the budget while it is held.
class ExpressionEvaluator {
public:
    explicit ExpressionEvaluator(IExpressionContext& context)
        : m_context(context)
    {
    }
    QString evaluate(const ExprNode& node);

    // Number to text as the server writes it: no exponent, no trailing zeros.
    static QString numberText(double value);

private:
    QString evaluateNode(const ExprNode& node);
    QString evaluateName(const QString& name);
    QString evaluateChain(const ExprNode& node);
    QString applyOperator(const QString& op, const QString& left, const QString& right) const;
    QString evaluateCall(const ExprNode& node);
    QString applyFunction(const QString& name, const QStringList& args);
    QString evaluateExtract(const ExprNode& node);
    QString evaluateSubstring(const ExprNode& node);
    QString translate(const QString& file, const QString& ids, const QString& field, const QString& code);
    double number(const QString& text) const;
    long long integer(const ExprNode& node);

    IExpressionContext& m_context;
};

// The functions the evaluator knows (names in upper case).
bool isKnownFunction(const QString& name);

// A text is true unless it is empty or a number equal to zero.
bool isTrueValue(const QString& value);

} // namespace devserver
