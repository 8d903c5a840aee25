/*
 * Renders a LIST or SORT report as lines of text. columnsOf fixes the columns once: an id column
 * unless suppressed, then the named columns, or the default phrase's fields when none are named,
 * each sized from its dictionary item. ReportBuilder then takes the records in the given order.
 * For each record it reads raw values and converts them for display, closes and opens BREAK.ON
 * groups, adds raw values to every level of TOTAL sums and prints one line per value row.
 */
#include "listreport.h"

#include "commandbudget.h"
#include "comparison.h"
#include "conversion.h"
#include "marks.h"
#include "querycommand.h"
#include "queryrunner.h"
#include "recordscope.h"

#include <QRegularExpression>

#include <vector>

namespace devserver {

namespace {

    struct Column {
        QueryOperand operand;
        ReportColumn::Role role = ReportColumn::Role::Show;
        QString heading;
        QString conversion;
        int width = 10;
        bool right = false;
    };

    // Without named columns a listing shows the fields of the dictionary's
    // default phrase "@" (a PH item naming them), when it has one.
    QList<ReportColumn> defaultColumns(const QueryDictionary& dictionary)
    {
        QList<ReportColumn> columns;
        const std::optional<QString> phrase = dictionary.record(QStringLiteral("@"));
        // Only a record whose first field starts with PH is used; its remaining fields are split
        // into names, and names the dictionary cannot read as a field definition are dropped.
        if (!phrase || !phrase->section(kFieldMark, 0, 0).trimmed().toUpper().startsWith(QLatin1String("PH")))
            return columns;
        for (const QString& name :
            phrase->section(kFieldMark, 1)
                .split(QRegularExpression(QStringLiteral("[\\s\\xFE]+")), Qt::SkipEmptyParts)) {
            if (dictionary.contains(name)) {
                QueryOperand operand;
                operand.kind = QueryOperand::Kind::DictionaryItem;
                operand.name = name;
                columns.append({ operand });
            }
        }
        return columns;
    }

    QList<Column> columnsOf(const QueryCommand& command, const QueryDictionary& dictionary)
    {
        QList<Column> columns;
        if (!command.idSuppressed) {
            Column idColumn { QueryOperand {}, ReportColumn::Role::Show, command.sourceFile(), QString(), 10,
                false };
            if (auto def = dictionary.definition(QStringLiteral("@ID"))) {
                idColumn.width = def->width;
                idColumn.right = def->rightJustified;
            }
            // The id column is at least as wide as its heading, the file name.
            idColumn.width = qMax(idColumn.width, int(idColumn.heading.size()));
            columns.append(idColumn);
        }
        for (const ReportColumn& named :
            command.columns.isEmpty() ? defaultColumns(dictionary) : command.columns) {
            // A column that is no dictionary item, or names none that exists, keeps the written
            // name as heading, no conversion, width 10 and left justification.
            Column column { named.operand, named.role, named.operand.name, QString(), 10, false };
            if (named.operand.kind == QueryOperand::Kind::DictionaryItem) {
                if (auto def = dictionary.definition(named.operand.name)) {
                    column.heading = def->heading();
                    column.conversion = def->conversion;
                    column.width = def->width;
                    column.right = def->rightJustified;
                }
            }
            columns.append(column);
        }
        return columns;
    }

    QString cell(const QString& text, const Column& column)
    {
        // Qt pads here but does not truncate, so longer text overflows its column and shifts the
        // rest of the line.
        return column.right ? text.rightJustified(column.width) : text.leftJustified(column.width);
    }

    // The running sum of a TOTAL column over internal values; text that is
    // no number adds nothing.
    struct Sum {
        double value = 0;
        int decimals = 0;

        void add(const QString& raw)
        {
            QString flat = raw;
            // Subvalues are summed like values: "1.5" and "2.25" give 3.75 with 2 decimals, shown
            // as "3.75".
            flat.replace(kSubValueMark, kValueMark);
            for (const QString& part : flat.split(kValueMark)) {
                if (!isNumericText(part))
                    continue;
                value += part.toDouble();
                const qsizetype point = part.indexOf(u'.');
                if (point >= 0)
                    decimals = qMax(decimals, int(part.size() - point - 1));
            }
        }
        // At most 9 decimals are shown, however long the longest fraction was.
        QString text() const { return QString::number(value, 'f', qMin(decimals, 9)); }
    };

    // Builds the report line by line: detail lines, a subtotal line when a
    // BREAK.ON value changes, the grand total and the closing count.
    class ReportBuilder {
    public:
        ReportBuilder(const QueryCommand& command, QueryRunner& runner)
            : m_command(command)
            , m_runner(runner)
            , m_columns(columnsOf(command, runner.dictionary()))
        {
            for (qsizetype c = 0; c < m_columns.size(); ++c) {
                if (m_columns[c].role == ReportColumn::Role::BreakOn)
                    m_breakColumns.append(c);
                m_hasTotals = m_hasTotals || m_columns[c].role == ReportColumn::Role::Total;
            }
            m_breakValues.resize(m_breakColumns.size());
            // One set of sums per break level, the grand total last.
            m_sums.assign(m_breakColumns.size() + 1, std::vector<Sum>(m_columns.size()));
        }

        QStringList build(const QStringList& ids)
        {
            QStringList headings;
            for (const Column& column : m_columns)
                headings.append(column.heading.leftJustified(column.width, u'.'));
            append(headings.join(u' ').trimmed());
            for (const QString& id : ids) {
                // The budget is consulted before each record is read.
                m_runner.budget().checkpoint();
                addRecord(id);
            }
            // With no records no group was ever opened, so no subtotal is printed.
            if (!ids.isEmpty())
                closeGroupsFrom(0);
            // The grand total uses the last set of sums, with = rules and its label in the first
            // column.
            if (m_hasTotals)
                appendTotals(m_sums.back(), u'=', QStringLiteral("***"), -1);
            if (!m_command.countSuppressed) {
                append(QString());
                append(QStringLiteral("%1 record(s) listed").arg(ids.size()));
            }
            return m_lines;
        }

    private:
        void addRecord(const QString& id)
        {
            RecordScope scope = m_runner.scope(id);
            QStringList raws;
            QList<QStringList> values;
            for (const Column& column : m_columns) {
                // The raw value feeds the totals. The converted text, with subvalues flattened
                // into values, is what is shown and what break changes are compared on.
                raws.append(scope.value(column.operand));
                QString shown = outputConversion(raws.last(), column.conversion);
                shown.replace(kSubValueMark, kValueMark);
                values.append(shown.split(kValueMark));
            }
            const qsizetype firstNewLevel = startGroups(values);
            for (qsizetype c = 0; c < m_columns.size(); ++c) {
                // Break columns at levels before firstNewLevel continue the previous group and are
                // therefore blanked.
                if (m_columns[c].role == ReportColumn::Role::BreakOn
                    && m_breakColumns.indexOf(c) < firstNewLevel)
                    values[c] = QStringList(); // a break value shows once per group
                if (m_columns[c].role == ReportColumn::Role::Total)
                    for (std::vector<Sum>& level : m_sums)
                        level[c].add(raws[c]);
            }
            appendRows(values);
        }

        // Closes the groups whose break value changed and answers the
        // outermost level that starts a new group (every level for the first
        // record, none when nothing changed).
        qsizetype startGroups(const QList<QStringList>& values)
        {
            const qsizetype levels = m_breakColumns.size();
            qsizetype changed = levels;
            // Stops at the outermost level whose value differs. Before the first record every
            // level counts as changed, so changed is 0.
            for (qsizetype level = 0; level < levels && changed == levels; ++level)
                if (!m_started || values[m_breakColumns[level]].join(kValueMark) != m_breakValues[level])
                    changed = level;
            // Example with breaks on A then B: previous values x, y and now x, z give changed = 1,
            // which closes only B's group, and A's value stays blank on this record.
            if (m_started && changed < levels)
                closeGroupsFrom(changed);
            for (qsizetype level = changed; level < levels; ++level)
                m_breakValues[level] = values[m_breakColumns[level]].join(kValueMark);
            m_started = true;
            return changed;
        }

        // The subtotal lines of the groups from `level` inwards, innermost first.
        void closeGroupsFrom(qsizetype level)
        {
            // Runs nothing when there are no break columns, since inner starts at -1.
            for (qsizetype inner = m_breakColumns.size() - 1; inner >= level; --inner) {
                // A subtotal's label stands in its own break column; the sums are then cleared so
                // that the next group starts from zero.
                appendTotals(m_sums[inner], u'-', QStringLiteral("***"), m_breakColumns[inner]);
                append(QString());
                std::fill(m_sums[inner].begin(), m_sums[inner].end(), Sum {});
            }
        }

        // A rule under the TOTAL columns, then their sums; `label` stands in
        // column `labelColumn` (the first column when -1).
        void appendTotals(
            const std::vector<Sum>& sums, QChar rule, const QString& label, qsizetype labelColumn)
        {
            QStringList rules;
            QStringList totals;
            for (qsizetype c = 0; c < m_columns.size(); ++c) {
                const Column& column = m_columns[c];
                const bool total = column.role == ReportColumn::Role::Total;
                rules.append(total ? QString(column.width, rule) : QString(column.width, u' '));
                const QString text = total
                    ? outputConversion(sums[c].text(), column.conversion)
                    : (c == labelColumn || (labelColumn < 0 && c == 0) ? label : QString());
                totals.append(cell(text, column));
            }
            // Without TOTAL columns only the label line is written, so a group closes with a bare
            // *** under its break column.
            if (m_hasTotals)
                append(trimmedLine(rules));
            append(trimmedLine(totals));
        }

        void appendRows(const QList<QStringList>& values)
        {
            // A record with values a, b in one column and 1 in another gives two lines, the second
            // with an empty cell for the single value.
            qsizetype depth = 1;
            for (const QStringList& columnValues : values)
                depth = qMax(depth, columnValues.size());
            for (qsizetype row = 0; row < depth; ++row) {
                QStringList cells;
                for (qsizetype c = 0; c < m_columns.size(); ++c)
                    cells.append(cell(row < values[c].size() ? values[c][row] : QString(), m_columns[c]));
                append(trimmedLine(cells));
            }
        }

        static QString trimmedLine(const QStringList& cells)
        {
            QString line = cells.join(u' ');
            // Padded cells leave trailing spaces, which are removed so that each line ends at its
            // last text.
            line.remove(QRegularExpression(QStringLiteral("\\s+$")));
            return line;
        }

        void append(const QString& line)
        {
            m_runner.budget().retain(budgetBytes(line)); // the report is the command's output
            m_lines.append(line);
        }

        const QueryCommand& m_command;
        QueryRunner& m_runner;
        const QList<Column> m_columns;
        QList<qsizetype> m_breakColumns; // outermost first
        // The displayed value, joined by value marks, that opened the current group at each level.
        QStringList m_breakValues;
        std::vector<std::vector<Sum>> m_sums;
        bool m_hasTotals = false;
        // False until the first record, so that record opens every group without closing any.
        bool m_started = false;
        QStringList m_lines;
    };

} // namespace

QStringList buildListReport(const QueryCommand& command, QueryRunner& runner, const QStringList& ids)
{
    return ReportBuilder(command, runner).build(ids);
}

} // namespace devserver
