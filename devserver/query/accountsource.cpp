/*
 * Answers one query's requests for the ids and records of files named as the VOC names them. Each
 * name is opened through the account at its first use, and the outcome, failure included, is kept
 * in m_files for later calls. With an item cache, ids and reads go through the cache; without one
 * they go straight to the opened DirectoryFile.
 */
#include "accountsource.h"

#include "account.h"
#include "itemcache.h"

namespace devserver {

AccountRecordSource::AccountRecordSource(const Account& account, ItemCache* cache)
    : m_account(account)
    , m_cache(cache)
{
    if (m_cache)
        m_cache->refresh(); // the query sees every change made before it
}

const DirectoryFile* AccountRecordSource::open(const QString& file) const
{
    auto it = m_files.constFind(file);
    // A failed opening is stored as an empty optional, so a missing file is not looked up again
    // during the query.
    if (it == m_files.constEnd())
        it = m_files.insert(file, m_account.openFile(file));
    return it->has_value() ? &it->value() : nullptr;
}

std::optional<QStringList> AccountRecordSource::ids(const QString& file) const
{
    if (const DirectoryFile* f = open(file))
        return m_cache ? m_cache->ids(*f) : f->ids();
    return std::nullopt;
}

std::optional<QString> AccountRecordSource::read(const QString& file, const QString& id) const
{
    const DirectoryFile* f = open(file);
    // An invalid id answers nothing without any read.
    if (!f || !DirectoryFile::isValidId(id))
        return std::nullopt;
    if (m_cache)
        return m_cache->read(*f, id);
    QString record;
    // Any status other than Ok, a missing item included, answers nothing.
    if (f->read(id, record) != ItemStatus::Ok)
        return std::nullopt;
    return record;
}

bool AccountRecordSource::hasFile(const QString& file) const { return open(file) != nullptr; }

} // namespace devserver
