#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace devserver {

// One node of a parsed expression (EVAL text, I-type item): literals,
// names, function calls, operators, field extraction `x<f,v,s>`,
// substrings `x[start,len]` and IF ... THEN ... ELSE.
struct ExprNode {
    enum class Kind { Text, Number, Name, Call, Binary, Negate, Extract, Substring, IfThenElse };

    Kind kind = Kind::Text;
    QString text; // literal text, number, name, function name or operator
    QList<std::shared_ptr<const ExprNode>> args;
};
using ExprPtr = std::shared_ptr<const ExprNode>;

// Parses an expression. On failure answers nothing and sets `error` to a
// message naming the fault and where it is.
std::optional<ExprPtr> parseExpression(const QString& text, QString* error);

// The names an expression reads (dictionary names and @ variables), each
// once, in the order they first appear.
QList<QString> referencedNames(const ExprNode& node);

// True for the @ variables an expression may read without a dictionary.
bool isBuiltinName(const QString& name);

} // namespace devserver
