#include "recordscope.h"

#include "marks.h"
#include "querydictionary.h"
#include "recordsource.h"

namespace devserver {

namespace {
    constexpr int kMaxDepth = 32;
}

RecordScope::RecordScope(const IRecordSource& source, const QueryDictionary& dictionary, QString id,
    QString record, QString userName)
    : m_source(source)
    , m_dictionary(dictionary)
    , m_id(std::move(id))
    , m_record(std::move(record))
    , m_userName(std::move(userName))
{
}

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
    if (++m_depth > kMaxDepth) {
        m_depth = 0;
        throw ExpressionError(QStringLiteral("Dictionary item %1 refers to itself").arg(definition.name));
    }
    ExpressionEvaluator evaluator(*this);
    QString result = evaluator.evaluate(*definition.expression);
    --m_depth;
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
