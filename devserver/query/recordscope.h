#pragma once

#include "expressionevaluator.h"
#include "querycommand.h"

#include <QString>

namespace devserver {

class IRecordSource;
class QueryDictionary;
struct FieldDefinition;

// One record while a query looks at it: answers the value of an operand or
// a dictionary item, and is the context of the expressions it evaluates.
class RecordScope : public IExpressionContext {
public:
    RecordScope(const IRecordSource& source, const QueryDictionary& dictionary, QString id, QString record,
        QString userName);

    QString recordId() const override { return m_id; }
    QString record() const override { return m_record; }
    QString userName() const override { return m_userName; }
    std::optional<QString> dictionaryValue(const QString& name) override;
    std::optional<QString> readRecord(const QString& file, const QString& id) override;

    // The internal (unconverted) value of an operand; raises ExpressionError.
    QString value(const QueryOperand& operand);
    QString value(const FieldDefinition& definition);

private:
    QString field(int number) const;

    const IRecordSource& m_source;
    const QueryDictionary& m_dictionary;
    QString m_id;
    QString m_record;
    QString m_userName;
    int m_depth = 0;
};

} // namespace devserver
