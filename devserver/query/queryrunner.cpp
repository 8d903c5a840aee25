/*
 * Carries out a parsed QueryCommand against a record source. selectIds gathers candidate ids,
 * reads each record and tests the condition tree through matches, compare and compareOne, then
 * sorts when the verb or BY keys ask for it. Each record is seen through a RecordScope that
 * resolves operands with the runner's dictionary, user name and budget. The budget is checked once
 * per record while selecting and again while sorting, and the sort keys are held against it until
 * the sort ends.
 */
#include "queryrunner.h"

#include "comparison.h"
#include "conversion.h"
#include "marks.h"
#include "patternmatch.h"
#include "recordscope.h"
#include "recordsource.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>
#include <numeric>
#include <vector>

namespace devserver {

namespace {

    // The values a multi-valued item is tested on: every value and sub-value.
    QStringList eachValue(const QString& raw)
    {
        // For example, a value holding two sub-values followed by a second value flattens to three
        // strings. An empty field gives one empty string.
        QString flat = raw;
        flat.replace(kSubValueMark, kValueMark);
        return flat.split(kValueMark);
    }

    // The place of each key in the column's order: equal keys share a rank.
    // Each distinct key is sorted once, so a column of few values (a city, a
    // status) costs a hash lookup per record.
    std::vector<int> columnRanks(const QStringList& keys, bool rightJustified)
    {
        // For example, keys ["B","A","B"] give distinct ["B","A"] and slots [0,1,0]. Sorted, the
        // order is [1,0], so A is rank 0 and B is rank 1, and the rows become [1,0,1]. Keys that
        // compare equal without being identical also share a rank, because the rank only rises on
        // a strict less.
        QHash<QString, int> slotOfKey;
        QStringList distinct;
        std::vector<int> slotOfRow(std::size_t(keys.size()));
        for (qsizetype i = 0; i < keys.size(); ++i) {
            auto slot = slotOfKey.constFind(keys.at(i));
            if (slot == slotOfKey.constEnd()) {
                slot = slotOfKey.insert(keys.at(i), int(distinct.size()));
                distinct.append(keys.at(i));
            }
            slotOfRow[std::size_t(i)] = *slot;
        }
        const auto less = [&](int a, int b) {
            return compareSortKeys(distinct.at(a), distinct.at(b), rightJustified) < 0;
        };
        std::vector<int> order(std::size_t(distinct.size()));
        std::iota(order.begin(), order.end(), 0);
        if (!std::is_sorted(order.begin(), order.end(), less)) // ids often come sorted
            std::stable_sort(order.begin(), order.end(), less);
        std::vector<int> rankOfSlot(order.size());
        int rank = 0;
        for (std::size_t k = 0; k < order.size(); ++k) {
            if (k > 0 && less(order[k - 1], order[k]))
                ++rank;
            rankOfSlot[std::size_t(order[k])] = rank;
        }
        std::vector<int> ranks(slotOfRow.size());
        for (std::size_t i = 0; i < slotOfRow.size(); ++i)
            ranks[i] = rankOfSlot[std::size_t(slotOfRow[i])];
        return ranks;
    }

    struct SortColumn {
        QueryOperand operand;
        bool descending = false;
        bool rightJustified = false;
    };

} // namespace

// Uses the same dictionary choice as the parser, so names resolve the same way at run time.
QueryRunner::QueryRunner(
    const IRecordSource& source, const QueryCommand& command, QString userName, CommandBudget& budget)
    : m_source(source)
    , m_command(command)
    , m_dictionary(source, command.dictionary ? QStringLiteral("DICT.DICT") : command.file)
    , m_userName(std::move(userName))
    , m_budget(budget)
{
}

RecordScope QueryRunner::scope(const QString& id) const
{
    // A record that cannot be read is scoped with empty text, so its keys sort as empty values.
    return RecordScope(m_source, m_dictionary, id,
        m_source.read(m_command.sourceFile(), id).value_or(QString()), m_userName, m_budget);
}

QStringList QueryRunner::selectIds()
{
    const QString file = m_command.sourceFile();
    // Explicit ids are used as given. Otherwise every id in the file is a candidate, and a file
    // whose ids cannot be read yields none.
    QStringList candidates = m_command.explicitIds.isEmpty() ? m_source.ids(file).value_or(QStringList())
                                                             : m_command.explicitIds;
    QStringList selected;
    // -1 means no SAMPLE clause.
    const qsizetype limit = m_command.sample.value_or(-1);
    if (m_command.explicitIds.isEmpty() && !m_command.condition) {
        // The file's own ids exist: with nothing to test, none is read.
        selected = limit >= 0 ? candidates.first(qMin(limit, candidates.size())) : candidates;
        candidates.clear();
    }
    for (const QString& id : candidates) {
        // SAMPLE counts matching records, not candidates. It applies before sorting, so "SAMPLE 5
        // BY X" sorts the first 5 matches found.
        if (limit >= 0 && selected.size() >= limit)
            break;
        m_budget.checkpoint();
        const std::optional<QString> record = m_source.read(file, id);
        // Explicit ids that name no record are dropped here.
        if (!record)
            continue;
        if (m_command.condition) {
            RecordScope recordScope(m_source, m_dictionary, id, *record, m_userName, m_budget);
            if (!matches(*m_command.condition, recordScope))
                continue;
        }
        m_budget.charge(qint64(sizeof(QString))); // the list's entry; the id's text is shared
        selected.append(id);
    }
    if (sortsById() || !m_command.sortKeys.isEmpty())
        sort(selected);
    return selected;
}

bool QueryRunner::sortsById() const
{
    return m_command.verb == QueryCommand::Verb::SSelect || m_command.verb == QueryCommand::Verb::Sort;
}

// Terms are folded left to right with short-circuit: "A OR B AND C" is (A || B) && C. Each Not
// node holds its term at terms[0].
bool QueryRunner::matches(const QueryCondition& condition, RecordScope& scope)
{
    switch (condition.kind) {
    case QueryCondition::Kind::Chain: {
        bool result = matches(*condition.terms[0], scope);
        for (qsizetype i = 1; i < condition.terms.size(); ++i) {
            if (condition.joins[i - 1] == QueryCondition::Join::And)
                result = result && matches(*condition.terms[i], scope);
            else
                result = result || matches(*condition.terms[i], scope);
        }
        return result;
    }
    case QueryCondition::Kind::Not:
        return !matches(*condition.terms[0], scope);
    case QueryCondition::Kind::Compare:
        return compare(condition, scope);
    }
    return false;
}

bool QueryRunner::compare(const QueryCondition& condition, RecordScope& scope)
{
    const QString raw = scope.value(condition.operand);
    QString conversion;
    bool multiValued = false;
    // The key is @ID or a data item on field 0. Either one makes an equality test an exact string
    // lookup.
    bool isKey = condition.operand.kind == QueryOperand::Kind::RecordId;
    if (condition.operand.kind == QueryOperand::Kind::DictionaryItem) {
        if (auto def = m_dictionary.definition(condition.operand.name)) {
            conversion = def->conversion;
            multiValued = def->multiValued;
            isKey = def->kind == FieldDefinition::Kind::Data && def->fieldNumber == 0;
        }
    }
    // An equality test on the record key is a key lookup: "7" does not find "007".
    if (isKey && (condition.op == CompareOp::Equal || condition.op == CompareOp::NotEqual)) {
        const bool found = condition.values.contains(raw);
        return condition.op == CompareOp::Equal ? found : !found;
    }
    // Empty or not is a question about the whole field.
    const bool wholeField
        = !condition.every && (condition.op == CompareOp::Present || condition.op == CompareOp::Absent);
    // EVERY splits any field into its values, a plain field number too.
    if (!(multiValued || condition.every) || wholeField)
        return compareOne(condition, raw, conversion);
    // A multi-valued item passes if any value passes; under EVERY, all of them must pass.
    const QStringList values = eachValue(raw);
    if (condition.every)
        return std::all_of(values.begin(), values.end(),
            [&](const QString& v) { return compareOne(condition, v, conversion); });
    return std::any_of(
        values.begin(), values.end(), [&](const QString& v) { return compareOne(condition, v, conversion); });
}

bool QueryRunner::compareOne(const QueryCondition& condition, const QString& value, const QString& conversion)
{
    switch (condition.op) {
    case CompareOp::Present:
        return !value.isEmpty();
    case CompareOp::Absent:
        return value.isEmpty();
    case CompareOp::Like:
    case CompareOp::Unlike: {
        // LIKE looks at the value as the user sees it.
        const QString shown = conversion.isEmpty() ? value : outputConversion(value, conversion);
        const bool like = std::any_of(condition.values.begin(), condition.values.end(),
            [&](const QString& pattern) { return likeMatches(shown, pattern, condition.noCase, &m_budget); });
        return condition.op == CompareOp::Like ? like : !like;
    }
    case CompareOp::Matches:
    case CompareOp::NotMatches: {
        const QString shown = conversion.isEmpty() ? value : outputConversion(value, conversion);
        const bool matched
            = std::any_of(condition.values.begin(), condition.values.end(), [&](const QString& pattern) {
                  return patternMatches(shown, pattern, condition.noCase, m_budget);
              });
        return condition.op == CompareOp::Matches ? matched : !matched;
    }
    default:
        break;
    }
    // Relational tests compare internal values: the literal goes through the
    // item's input conversion first.
    const auto internal = [&](const QString& literal) {
        const QString converted
            = conversion.isEmpty() ? literal : inputConversion(literal, conversion).value_or(literal);
        return condition.noCase ? converted.toUpper() : converted;
    };
    const QString left = condition.noCase ? value.toUpper() : value;
    if (condition.op == CompareOp::Between)
        return isBetween(left, internal(condition.values[0]), internal(condition.values[1]));
    // Several literals mean any of them: "F1 = 'A' 'B'" holds when F1 equals A or B.
    return std::any_of(condition.values.begin(), condition.values.end(), [&](const QString& literal) {
        const QString right = internal(literal);
        const int order = compareValues(left, right);
        switch (condition.op) {
        case CompareOp::Equal:
            return order == 0;
        case CompareOp::NotEqual:
            return order != 0;
        case CompareOp::Less:
            return order < 0;
        case CompareOp::Greater:
            return order > 0;
        case CompareOp::LessEqual:
            return order <= 0;
        case CompareOp::GreaterEqual:
            return order >= 0;
        default:
            return false;
        }
    });
}

void QueryRunner::sort(QStringList& ids)
{
    QList<SortColumn> columns;
    for (const SortKey& key : m_command.sortKeys)
        columns.append({ key.operand, key.descending, false });
    // Justification is read from the dictionary, @ID included, so a right-justified id column
    // sorts as right-justified text.
    if (sortsById() || columns.isEmpty())
        columns.append({ QueryOperand {}, false, false }); // the id, ascending, last
    for (SortColumn& column : columns) {
        const QString name = column.operand.kind == QueryOperand::Kind::RecordId ? QStringLiteral("@ID")
                                                                                 : column.operand.name;
        if (column.operand.kind == QueryOperand::Kind::DictionaryItem
            || column.operand.kind == QueryOperand::Kind::RecordId) {
            if (auto def = m_dictionary.definition(name))
                column.rightJustified = def->rightJustified;
        }
    }
    // Keys are computed once per record and held until the sort is done.
    std::vector<QStringList> keys(std::size_t(columns.size()));
    qint64 keyBytes = 0;
    // The guard releases the retained key bytes on every exit, including a CommandStopped thrown
    // by checkpoint mid-loop.
    const auto releaseKeys = qScopeGuard([&] { m_budget.release(keyBytes); });
    for (const QString& id : std::as_const(ids)) {
        m_budget.checkpoint();
        RecordScope recordScope = scope(id);
        for (qsizetype c = 0; c < columns.size(); ++c) {
            QString key = recordScope.value(columns[c].operand);
            m_budget.retain(budgetBytes(key));
            keyBytes += budgetBytes(key);
            keys[std::size_t(c)].append(std::move(key));
        }
    }
    std::vector<std::vector<int>> ranks;
    for (qsizetype c = 0; c < columns.size(); ++c)
        ranks.push_back(columnRanks(keys[std::size_t(c)], columns[c].rightJustified));
    std::vector<int> order(std::size_t(ids.size()));
    std::iota(order.begin(), order.end(), 0);
    // Rows compare by rank column by column, and a descending column flips the result. For ranks 0
    // and 1 on a descending column, the row ranked 1 comes first. Full ties keep the input order.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const std::vector<int>& rank = ranks[std::size_t(c)];
            if (rank[std::size_t(a)] != rank[std::size_t(b)])
                return (rank[std::size_t(a)] < rank[std::size_t(b)]) != columns[c].descending;
        }
        return false;
    });
    QStringList sorted;
    sorted.reserve(ids.size());
    // The ids are rebuilt from the sorted row indexes, since order holds positions rather than
    // ids.
    for (int row : order)
        sorted.append(ids.at(row));
    ids = std::move(sorted);
}

} // namespace devserver
