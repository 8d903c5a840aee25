#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace devserver {

// One node of a parsed expression (EVAL text, I-type item): literals,
// names, function calls, operators, field extraction `x<f,v,s>`,
// substrings `x[start,len]` and IF ... THEN ... ELSE.
//
// Operators of one precedence level form one Chain node, applied left to
// right ("1+2-3" is one node of three operands), so that a long chain is a
// list, not a deep tree. Only real nesting makes the tree deeper, and
// parsing refuses a tree deeper than kMaxExpressionHeight: evaluating and
// freeing it recurse once per level.
struct ExprNode {
    enum class Kind { Text, Number, Name, Call, Chain, Negate, Extract, Substring, IfThenElse };

    Kind kind = Kind::Text;
    QString text; // literal text, number, name or function name
    QList<std::shared_ptr<const ExprNode>> args;
    QStringList operators; // Chain: operators[i] joins args[i] and args[i + 1]
    int height = 1; // levels of this node and the deepest of its operands
};
using ExprPtr = std::shared_ptr<const ExprNode>;

inline constexpr int kMaxExpressionHeight = 200;

// The compile error of TRANS() or XLATE() given a field name instead of a
// field number.
inline const QString kInvalidTransField = QStringLiteral("Invalid TRANS() field number/name");

// Parses an expression. On failure answers nothing and sets `error` to a
// message naming the fault and where it is.
std::optional<ExprPtr> parseExpression(const QString& text, QString* error);

// The names an expression reads (dictionary names and @ variables), each
// once, in the order they first appear.
QList<QString> referencedNames(const ExprNode& node);

// For each name the expression reads, the deepest level it is read at (the
// root is level 1).
QList<QPair<QString, int>> nameLevels(const ExprNode& node);

// True for the @ variables an expression may read without a dictionary.
bool isBuiltinName(const QString& name);

} // namespace devserver
