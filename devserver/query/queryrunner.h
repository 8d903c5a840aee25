#pragma once

#include "querycommand.h"
#include "querydictionary.h"

#include <QString>
#include <QStringList>

namespace devserver {

class CommandBudget;
class IRecordSource;
class RecordScope;

// Runs a parsed query over its file: candidate ids (the file's own order or
// the ids named in the command), the selection tree, SAMPLE, then the sort.
// Raises ExpressionError when an expression fails on a record and
// CommandStopped when the command's budget runs out.
class QueryRunner {
public:
    QueryRunner(
        const IRecordSource& source, const QueryCommand& command, QString userName, CommandBudget& budget);

    QStringList selectIds();

    // A scope on one record of the file (empty record when it is gone).
    RecordScope scope(const QString& id) const;
    const QueryDictionary& dictionary() const { return m_dictionary; }
    CommandBudget& budget() const { return m_budget; }

private:
    bool matches(const QueryCondition& condition, RecordScope& scope);
    bool compare(const QueryCondition& condition, RecordScope& scope);
    bool compareOne(const QueryCondition& condition, const QString& value, const QString& conversion);
    void sort(QStringList& ids);
    bool sortsById() const;

    const IRecordSource& m_source;
    const QueryCommand& m_command;
    QueryDictionary m_dictionary;
    QString m_userName;
    CommandBudget& m_budget;
};

} // namespace devserver
