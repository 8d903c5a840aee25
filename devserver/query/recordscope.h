#pragma once

#include "expressionevaluator.h"
#include "querycommand.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace devserver {

class IRecordSource;
class QueryDictionary;
struct FieldDefinition;

// One record while a query looks at it: answers the value of an operand or
// a dictionary item, and is the context of the expressions it evaluates.
// The value of each calculated item is worked out once per record (items
// may read each other many times over), held against the command's budget
// until the scope ends.
class RecordScope : public IExpressionContext {
public:
    // Calculated items reading calculated items, at most this deep.
    static constexpr int kMaxItemNesting = 32;

    RecordScope(const IRecordSource& source, const QueryDictionary& dictionary, QString id, QString record,
        QString userName, CommandBudget& budget);
    ~RecordScope() override;
    RecordScope(const RecordScope&) = delete;
    RecordScope& operator=(const RecordScope&) = delete;

    QString recordId() const override { return m_id; }
    QString record() const override { return m_record; }
    QString userName() const override { return m_userName; }
    std::optional<QString> dictionaryValue(const QString& name) override;
    std::optional<QString> readRecord(const QString& file, const QString& id) override;
    CommandBudget& budget() override { return m_budget; }

    // The internal (unconverted) value of an operand; raises ExpressionError
    // or CommandStopped.
    QString value(const QueryOperand& operand);
    QString value(const FieldDefinition& definition);

private:
    QString field(int number) const;
    QString calculated(const FieldDefinition& definition);

    const IRecordSource& m_source;
    const QueryDictionary& m_dictionary;
    QString m_id;
    QString m_record;
    QString m_userName;
    CommandBudget& m_budget;
    QStringList m_evaluating; // calculated items being worked out, outermost first
    QHash<QString, QString> m_calculated;
    qint64 m_calculatedBytes = 0;
};

} // namespace devserver
