#pragma once

#include "directoryfile.h"
#include "recordsource.h"

#include <QHash>

#include <optional>

namespace devserver {

class Account;
class ItemCache;

// The record source of one account: files are resolved through its VOC
// ("CUSTOMERS", "DICT CUSTOMERS") and kept open for the life of the object,
// which is one query. With an item cache, ids and records come from memory
// where nothing changed on disk since they were read.
class AccountRecordSource : public IRecordSource {
public:
    explicit AccountRecordSource(const Account& account, ItemCache* cache = nullptr);

    std::optional<QStringList> ids(const QString& file) const override;
    std::optional<QString> read(const QString& file, const QString& id) const override;
    bool hasFile(const QString& file) const override;

private:
    const DirectoryFile* open(const QString& file) const;

    const Account& m_account;
    ItemCache* m_cache;
    mutable QHash<QString, std::optional<DirectoryFile>> m_files;
};

} // namespace devserver
