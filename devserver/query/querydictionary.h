#pragma once

#include "fielddefinition.h"

#include <QHash>
#include <QString>

#include <optional>

namespace devserver {

class IRecordSource;

// The dictionary of one file, read on demand and kept for one query. Names
// are looked up as written, then in upper case.
class QueryDictionary {
public:
    QueryDictionary(const IRecordSource& source, const QString& file);

    // True when the dictionary holds a field definition of that name.
    bool contains(const QString& name) const;

    // The definition; nothing (with `error` set when the item is broken)
    // when there is none.
    std::optional<FieldDefinition> definition(const QString& name, QString* error = nullptr) const;

    // Every field definition's record as read (for the item check).
    std::optional<QString> record(const QString& name) const;

private:
    const IRecordSource& m_source;
    QString m_dictFile;
    mutable QHash<QString, std::optional<FieldDefinition>> m_cache;
    mutable QHash<QString, QString> m_errors;
};

} // namespace devserver
