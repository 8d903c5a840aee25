/*
 * Chooses one column name per stored field number from a dictionary. FieldNamesOf walks the map
 * and keeps a candidate id only where betterName prefers it to the name chosen so far, so plain
 * names beat "@" names.
 */
#include "fieldnames.h"

#include "naturalorder.h"

namespace {

bool readsStoredField(const TDictionaryItem& item)
{
    // Field 0, the record id, is excluded by FNo > 0.
    return (item.DictType == dtData || item.DictType == dtPICK) && item.FNo > 0;
}

// A plain name beats an "@" name; among equals the first in natural order.
bool betterName(const QString& candidate, const QString& current)
{
    const bool candidateAt = candidate.startsWith(u'@');
    const bool currentAt = current.startsWith(u'@');
    if (candidateAt != currentAt)
        return currentAt;
    return NaturalLess(candidate, current);
}

} // namespace

QMap<int, QString> FieldNamesOf(const QMap<QString, TDictionaryItem>& dictionary)
{
    QMap<int, QString> names;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        if (!readsStoredField(it.value()))
            continue;
        const QString& id = it.key();
        const auto current = names.constFind(it.value().FNo);
        if (current == names.cend() || betterName(id, *current))
            names.insert(it.value().FNo, id);
    }
    return names;
}
