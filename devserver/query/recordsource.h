#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace devserver {

// What the query engine reads: files named as in the VOC ("CUSTOMERS",
// "DICT CUSTOMERS"). Records are QStrings with one character per byte.
class IRecordSource {
public:
    virtual ~IRecordSource() = default;

    // Every id of the file in the file's own order; nothing when the file
    // does not exist.
    virtual std::optional<QStringList> ids(const QString& file) const = 0;

    // One record; nothing when the file or the record does not exist.
    virtual std::optional<QString> read(const QString& file, const QString& id) const = 0;

    virtual bool hasFile(const QString& file) const = 0;
};

} // namespace devserver
