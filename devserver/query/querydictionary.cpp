/*
 * Looks up one file's dictionary records through the record source and caches each name's parsed
 * field definition, absent ones included.
 */
#include "querydictionary.h"

#include "recordsource.h"

namespace devserver {

QueryDictionary::QueryDictionary(const IRecordSource& source, const QString& file)
    : m_source(source)
    , m_dictFile(QStringLiteral("DICT ") + file)
{
}

std::optional<QString> QueryDictionary::record(const QString& name) const
{
    if (name.isEmpty())
        return std::nullopt;
    if (auto rec = m_source.read(m_dictFile, name))
        return rec;
    // A name not found as written is tried once more in upper case; a name already in upper case
    // is read only once.
    if (name != name.toUpper())
        return m_source.read(m_dictFile, name.toUpper());
    return std::nullopt;
}

std::optional<FieldDefinition> QueryDictionary::definition(const QString& name, QString* error) const
{
    auto cached = m_cache.constFind(name);
    if (cached == m_cache.constEnd()) {
        std::optional<FieldDefinition> def;
        QString problem;
        if (auto rec = record(name))
            def = FieldDefinition::fromRecord(name, *rec, &problem);
        // Keyed by the name as asked; a stored parse error is handed out again on every later
        // lookup.
        cached = m_cache.insert(name, def);
        if (!problem.isEmpty())
            m_errors.insert(name, problem);
    }
    if (error && m_errors.contains(name))
        *error = m_errors.value(name);
    return *cached;
}

bool QueryDictionary::contains(const QString& name) const { return definition(name).has_value(); }

} // namespace devserver
