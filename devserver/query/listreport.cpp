#include "listreport.h"

#include "conversion.h"
#include "marks.h"
#include "querycommand.h"
#include "queryrunner.h"
#include "recordscope.h"

#include <QRegularExpression>

namespace devserver {

namespace {

    struct Column {
        QueryOperand operand;
        QString heading;
        QString conversion;
        int width = 10;
        bool right = false;
    };

    // Without named columns a listing shows the fields of the dictionary's
    // default phrase "@" (a PH item naming them), when it has one.
    QList<QueryOperand> defaultColumns(const QueryDictionary& dictionary)
    {
        QList<QueryOperand> operands;
        const std::optional<QString> phrase = dictionary.record(QStringLiteral("@"));
        if (!phrase || !phrase->section(kFieldMark, 0, 0).trimmed().toUpper().startsWith(QLatin1String("PH")))
            return operands;
        for (const QString& name :
            phrase->section(kFieldMark, 1)
                .split(QRegularExpression(QStringLiteral("[\\s\\xFE]+")), Qt::SkipEmptyParts)) {
            if (dictionary.contains(name)) {
                QueryOperand operand;
                operand.kind = QueryOperand::Kind::DictionaryItem;
                operand.name = name;
                operands.append(operand);
            }
        }
        return operands;
    }

    QList<Column> columnsOf(const QueryCommand& command, const QueryDictionary& dictionary)
    {
        QList<Column> columns;
        Column idColumn { QueryOperand {}, command.sourceFile(), QString(), 10, false };
        if (auto def = dictionary.definition(QStringLiteral("@ID"))) {
            idColumn.width = def->width;
            idColumn.right = def->rightJustified;
        }
        idColumn.width = qMax(idColumn.width, int(idColumn.heading.size()));
        columns.append(idColumn);
        for (const QueryOperand& operand :
            command.columns.isEmpty() ? defaultColumns(dictionary) : command.columns) {
            Column column { operand, operand.name, QString(), 10, false };
            if (operand.kind == QueryOperand::Kind::DictionaryItem) {
                if (auto def = dictionary.definition(operand.name)) {
                    column.heading = def->heading();
                    column.conversion = def->conversion;
                    column.width = def->width;
                    column.right = def->rightJustified;
                }
            } else if (operand.kind == QueryOperand::Kind::Eval) {
                column.heading = QStringLiteral("EVAL");
            }
            columns.append(column);
        }
        return columns;
    }

    QString cell(const QString& text, const Column& column)
    {
        return column.right ? text.rightJustified(column.width) : text.leftJustified(column.width);
    }

} // namespace

QStringList buildListReport(const QueryCommand& command, QueryRunner& runner, const QStringList& ids)
{
    const QList<Column> columns = columnsOf(command, runner.dictionary());
    QStringList lines;
    QStringList headings;
    for (const Column& column : columns)
        headings.append(column.heading.leftJustified(column.width, u'.'));
    lines.append(headings.join(u' ').trimmed());
    CommandBudget& budget = runner.budget();
    for (const QString& id : ids) {
        budget.checkpoint();
        RecordScope scope = runner.scope(id);
        QList<QStringList> values;
        qsizetype depth = 1;
        for (const Column& column : columns) {
            QString shown = outputConversion(scope.value(column.operand), column.conversion);
            shown.replace(kSubValueMark, kValueMark);
            values.append(shown.split(kValueMark));
            depth = qMax(depth, values.last().size());
        }
        for (qsizetype row = 0; row < depth; ++row) {
            QStringList cells;
            for (qsizetype c = 0; c < columns.size(); ++c)
                cells.append(cell(row < values[c].size() ? values[c][row] : QString(), columns[c]));
            lines.append(cells.join(u' ').trimmed().isEmpty()
                    ? QString()
                    : cells.join(u' ').remove(QRegularExpression(QStringLiteral("\\s+$"))));
            budget.retain(budgetBytes(lines.last())); // the report is the command's output
        }
    }
    lines.append(QString());
    lines.append(QStringLiteral("%1 record(s) listed").arg(ids.size()));
    return lines;
}

} // namespace devserver
