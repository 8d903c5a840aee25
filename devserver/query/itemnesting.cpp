/*
 * Walks depth first through the calculated items a calculated dictionary item reads, to find the
 * first limit it breaks. measure keeps the chain of items being measured in m_path to spot cycles
 * and excess depth. It memoizes each finished item by name and records the first fault in m_fault,
 * which ends every enclosing loop. faultOf then turns the result into a message.
 */
#include "itemnesting.h"

#include "querydictionary.h"
#include "recordscope.h"

#include <QHash>
#include <QStringList>

namespace devserver {

namespace {

    struct Nesting {
        int levels = 0; // evaluation levels of the item, the items it reads included
        int items = 0; // calculated items in the longest chain of reads
    };

    // A walk along the reads, each item measured once. Its recursion stops
    // at RecordScope::kMaxItemNesting items.
    class NestingWalk {
    public:
        explicit NestingWalk(const QueryDictionary& dictionary)
            : m_dictionary(dictionary)
        {
        }

        QString faultOf(const FieldDefinition& item)
        {
            const Nesting nesting = measure(item);
            if (!m_fault.isEmpty())
                return m_fault;
            // The leading 1 counts the evaluation step of the checked item itself, as each read
            // item's own step is counted in measure.
            if (1 + nesting.levels > CommandBudget::kMaxNesting)
                return QStringLiteral(
                    "the expression nests %1 levels deep with the items it reads (at most %2)")
                    .arg(1 + nesting.levels)
                    .arg(CommandBudget::kMaxNesting);
            return {};
        }

    private:
        Nesting measure(const FieldDefinition& item)
        {
            if (const auto known = m_measured.constFind(item.name); known != m_measured.constEnd())
                return *known;
            if (m_path.contains(item.name)) {
                m_fault = QStringLiteral("the expression refers to itself through %1")
                              .arg(m_path.mid(m_path.indexOf(item.name) + 1).join(QStringLiteral(", ")));
                return {};
            }
            // The check comes before descending, so a chain of that many items is allowed and one
            // more is not.
            if (m_path.size() >= RecordScope::kMaxItemNesting) {
                m_fault = QStringLiteral("calculated items read each other more than %1 levels deep")
                              .arg(RecordScope::kMaxItemNesting);
                return {};
            }
            Nesting nesting { item.expression->height, 1 };
            m_path.append(item.name);
            for (const auto& [used, level] : nameLevels(*item.expression)) {
                const auto usedItem = m_dictionary.definition(used);
                if (!usedItem || usedItem->kind != FieldDefinition::Kind::Calculated)
                    continue;
                const Nesting inner = measure(*usedItem);
                if (!m_fault.isEmpty())
                    break;
                // the Name node's level, the item's own step, then its levels
                nesting.levels = qMax(nesting.levels, level + 1 + inner.levels);
                nesting.items = qMax(nesting.items, 1 + inner.items);
            }
            m_path.removeLast();
            // Stored even after a fault, which faultOf checks first; the memo means an item
            // reached through several paths is measured once per walk.
            m_measured.insert(item.name, nesting);
            return nesting;
        }

        const QueryDictionary& m_dictionary;
        QStringList m_path;
        QHash<QString, Nesting> m_measured;
        QString m_fault;
    };

} // namespace

QString itemNestingFault(const QString& name, const QueryDictionary& dictionary)
{
    const auto item = dictionary.definition(name);
    if (!item || item->kind != FieldDefinition::Kind::Calculated)
        return {};
    return NestingWalk(dictionary).faultOf(*item);
}

} // namespace devserver
