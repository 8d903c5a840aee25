/*
 * Answers the values of fields, dictionary items and operands for one record during a query, and
 * serves as the expression context for working them out. Plain fields are cut straight from the
 * record text. Calculated items go through an ExpressionEvaluator on this same scope and are
 * cached by name. Their sizes are held on the command budget until the destructor gives them back.
 * A stack of item names under evaluation catches loops and bounds the nesting.
 */
#include "recordscope.h"

#include "marks.h"
#include "querydictionary.h"
#include "recordsource.h"

#include <QScopeGuard>

namespace devserver {

RecordScope::RecordScope(const IRecordSource& source, const QueryDictionary& dictionary, QString id,
    QString record, QString userName, CommandBudget& budget)
    : m_source(source)
    , m_dictionary(dictionary)
    , m_id(std::move(id))
    , m_record(std::move(record))
    , m_userName(std::move(userName))
    , m_budget(budget)
{
}

// Gives back the bytes retained for cached calculated values, since the cache dies with the scope.
RecordScope::~RecordScope() { m_budget.release(m_calculatedBytes); }

// Field 0 is the record id, and field 1 starts at offset 0. For number 3 in a record A, B, C split
// by field marks, the loop skips two marks and returns "C". A number past the last field gives an
// empty string.
QString RecordScope::field(int number) const
{
    if (number == 0)
        return m_id;
    if (number < 0)
        return {};
    // Walk to the field without splitting the whole record.
    qsizetype start = 0;
    for (int i = 1; i < number; ++i) {
        start = m_record.indexOf(kFieldMark, start);
        if (start < 0)
            return {};
        ++start;
    }
    const qsizetype end = m_record.indexOf(kFieldMark, start);
    return m_record.mid(start, end < 0 ? -1 : end - start);
}

QString RecordScope::value(const FieldDefinition& definition)
{
    if (definition.kind != FieldDefinition::Kind::Calculated)
        return field(definition.fieldNumber);
    return calculated(definition);
}

QString RecordScope::calculated(const FieldDefinition& definition)
{
    const QString& name = definition.name;
    if (const auto known = m_calculated.constFind(name); known != m_calculated.constEnd())
        return *known;
    // A name already on the stack means the item has reached itself through its own expression.
    if (m_evaluating.contains(name))
        throw ExpressionError(QStringLiteral("Dictionary item %1 refers to itself").arg(name));
    if (m_evaluating.size() >= kMaxItemNesting)
        throw CommandStopped(
            QStringLiteral("Dictionary item %1: calculated items read each other more than %2 "
                           "levels deep")
                .arg(m_evaluating.first())
                .arg(kMaxItemNesting));
    QString result;
    {
        // The guard pops the name even when evaluation throws, so the stack stays correct for
        // later items.
        m_evaluating.append(name);
        const auto done = qScopeGuard([this] { m_evaluating.removeLast(); });
        const CommandBudget::Step step(m_budget);
        ExpressionEvaluator evaluator(*this);
        result = evaluator.evaluate(*definition.expression);
    }
    // Only a finished value is charged and cached. A thrown error leaves nothing in the cache.
    m_budget.retain(budgetBytes(result));
    m_calculatedBytes += budgetBytes(result);
    m_calculated.insert(name, result);
    return result;
}

QString RecordScope::value(const QueryOperand& operand)
{
    switch (operand.kind) {
    case QueryOperand::Kind::RecordId:
        return m_id;
    case QueryOperand::Kind::FieldNumber:
        return field(operand.fieldNumber);
    case QueryOperand::Kind::Eval: {
        const CommandBudget::Step step(m_budget);
        ExpressionEvaluator evaluator(*this);
        return evaluator.evaluate(*operand.expression);
    }
    case QueryOperand::Kind::DictionaryItem:
        if (auto def = m_dictionary.definition(operand.name))
            return value(*def);
        throw ExpressionError(QStringLiteral("Unknown name %1").arg(operand.name));
    }
    return {};
}

std::optional<QString> RecordScope::dictionaryValue(const QString& name)
{
    if (auto def = m_dictionary.definition(name))
        return value(*def);
    return std::nullopt;
}

std::optional<QString> RecordScope::readRecord(const QString& file, const QString& id)
{
    return m_source.read(file, id);
}

} // namespace devserver
