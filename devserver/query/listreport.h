#pragma once

#include <QString>
#include <QStringList>

namespace devserver {

class QueryRunner;
struct QueryCommand;

// The lines of a LIST or SORT report: one heading line, one line per record
// (more when a column holds several values) and the closing count line.
// Values are shown after their output conversion. Raises ExpressionError
// when a column's expression fails.
QStringList buildListReport(const QueryCommand& command, QueryRunner& runner, const QStringList& ids);

} // namespace devserver
