#pragma once

#include "expression.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace devserver {

// What a condition or sort key reads from a record.
struct QueryOperand {
    enum class Kind { FieldNumber, RecordId, DictionaryItem, Eval };
    Kind kind = Kind::RecordId;
    int fieldNumber = 0; // FieldNumber
    QString name; // DictionaryItem; the written word otherwise
    ExprPtr expression; // Eval
};

enum class CompareOp {
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    Like,
    Unlike,
    Matches, // pattern codes (3N'-'4N)
    NotMatches,
    Between, // values[0] to values[1], both included
    Present,
    Absent
};

// One node of the selection tree. Conditions joined by AND and OR form one
// Chain node, applied left to right without precedence, so that a long
// chain is a list, not a deep tree; only parentheses and NOT nest.
struct QueryCondition {
    enum class Kind { Compare, Chain, Not };
    enum class Join { And, Or };
    Kind kind = Kind::Compare;
    // Compare
    QueryOperand operand;
    CompareOp op = CompareOp::Present;
    QStringList values; // any of them may match
    bool noCase = false;
    bool every = false; // every value of a multi-valued item must match
    // Chain: joins[i] joins terms[i] and terms[i + 1]; Not: terms[0]
    QList<std::shared_ptr<const QueryCondition>> terms;
    QList<Join> joins;
};
using ConditionPtr = std::shared_ptr<const QueryCondition>;

struct SortKey {
    QueryOperand operand;
    bool descending = false;
};

// A column of a LIST or SORT report. TOTAL columns are summed at the end
// (and at each break); a BREAK.ON column starts a new group when its value
// changes.
struct ReportColumn {
    enum class Role { Show, Total, BreakOn };
    QueryOperand operand;
    Role role = Role::Show;
};

// A parsed SELECT, SSELECT, LIST, SORT or COUNT command.
struct QueryCommand {
    enum class Verb { Select, SSelect, List, Sort, Count };
    Verb verb = Verb::Select;
    QString verbText;
    bool dictionary = false; // "DICT file"
    QString file;
    QStringList explicitIds; // ids named in the command
    ConditionPtr condition; // null: every record
    QList<SortKey> sortKeys;
    std::optional<int> sample;
    int targetList = 0; // TO n
    QList<ReportColumn> columns; // LIST and SORT output fields
    bool idSuppressed = false; // ID.SUP: no id column
    bool countSuppressed = false; // COUNT.SUP: no closing count line

    // The file as the record source names it ("DICT X" for a dictionary).
    QString sourceFile() const { return dictionary ? QStringLiteral("DICT ") + file : file; }
    bool makesList() const { return verb == Verb::Select || verb == Verb::SSelect; }
};

} // namespace devserver
