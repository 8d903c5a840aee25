#pragma once

#include "marks.h"
#include "query/recordsource.h"

#include <QHash>
#include <QList>
#include <QPair>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A record source held in memory; files keep their records in insertion
// order, which stands for a hashed file's own order.
class MemorySource : public devserver::IRecordSource {
public:
    // Fields given with "^" for field marks, "]" for value marks and "\" for
    // sub-value marks, to keep fixtures readable.
    static QString rec(QString text)
    {
        text.replace(u'^', devserver::kFieldMark);
        text.replace(u']', devserver::kValueMark);
        text.replace(u'\\', devserver::kSubValueMark);
        return text;
    }

    void add(const QString& file, const QString& id, const QString& readable)
    {
        auto& records = m_files[file];
        records.append({ id, rec(readable) });
    }
    void addFile(const QString& file) { m_files[file]; }

    std::optional<QStringList> ids(const QString& file) const override
    {
        if (!m_files.contains(file))
            return std::nullopt;
        QStringList out;
        for (const auto& r : m_files[file])
            out.append(r.first);
        return out;
    }
    std::optional<QString> read(const QString& file, const QString& id) const override
    {
        for (const auto& r : m_files.value(file))
            if (r.first == id)
                return r.second;
        return std::nullopt;
    }
    bool hasFile(const QString& file) const override { return m_files.contains(file); }

private:
    QHash<QString, QList<QPair<QString, QString>>> m_files;
};
