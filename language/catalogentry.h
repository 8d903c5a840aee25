#pragma once

#include <QString>
#include <QStringList>

// A VOC entry, field by field, that catalogues a program: "V" in its first
// field. Where it says so ("V" FM "CS" FM file FM item) it names the file and
// item of the program's source, which `file` and `item` then receive (left
// as they are otherwise). False for any other entry.
bool readCatalogEntry(const QStringList& fields, QString& file, QString& item);

// The lines of the item a CALL of `name` in a program of `ownFile` reaches,
// read through `read(file, item, lines)`: the source the account's VOC entry
// for the name catalogues, else the item of that name in `ownFile`.
template <typename Read>
bool readCalledItem(const Read& read, const QString& ownFile, const QString& name, QStringList& lines)
{
    QString file = ownFile, item = name;
    QStringList entry;
    if (read(QStringLiteral("VOC"), name, entry))
        readCatalogEntry(entry, file, item);
    return read(file, item, lines);
}
