#pragma once

#include "expression.h"

#include <QString>

#include <optional>

namespace devserver {

// A dictionary item as the query engine uses it. D items name a field, I and
// V items an expression, A and S (Pick-style) items a field with an optional
// conversion. Phrases and other records are no field definitions.
struct FieldDefinition {
    enum class Kind { Data, Calculated, Pick };

    Kind kind = Kind::Data;
    QString name;
    int fieldNumber = 0; // 0 is the record id
    QString expressionText; // I and V items
    ExprPtr expression; // parsed expressionText
    QString conversion;
    QString caption;
    bool rightJustified = false;
    bool multiValued = false;
    int width = 10;

    // Reads a dictionary record. Nothing (and `error` set when the record is
    // a broken field definition) for anything that is no field definition.
    static std::optional<FieldDefinition> fromRecord(
        const QString& name, const QString& record, QString* error = nullptr);

    // The heading of a report column: the caption, else the name.
    QString heading() const { return caption.isEmpty() ? name : caption; }
};

} // namespace devserver
