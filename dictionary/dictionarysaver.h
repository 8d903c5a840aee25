#pragma once

#include "dictionaryitem.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class TDictTable;

// The record key of an item: its id with every blank made "_".
QString DictionaryRecordKey(const QString& id);

// The record written for an item: the record it was read from with only the
// fields whose values changed replaced from its AsString (fields it does not
// know, and the spelling of those it does, stay byte for byte). A new item,
// or one whose kind changed, is its AsString followed by the fields of the
// record it was read from beyond the new record's last field.
QString DictionaryRecordToWrite(const TDictionaryItem& item);

// Whether two records of a dictionary item define it alike: the fields its
// kind knows (7 for D, I and V items, 10 for A and S items) are equal, an
// absent field and an empty one counting as the same. What follows them (the
// object code a compile writes) does not count.
bool SameDictionaryDefinition(const QString& record, const QString& other);

// The ids of every calculated item, blank-separated, for the compile command,
// each quoted when it is no plain word (QuotedCommandName); an id that no
// command can carry is left out.
QString DictionaryCompileList(const QMap<QString, TDictionaryItem>& dictionary);

// Saves the marked rows of a dictionary editor and compiles the calculated
// items. Knows nothing of the server: writing, compiling and output are
// handed in.
class TDictionarySaver {
public:
    // Writes `record` under `key`; the server may hand back a changed record.
    // `previous` is the record the item was read from (empty for a new one).
    // A refused write may say why in `why`.
    using WriteRecord
        = std::function<bool(const QString& key, QString& record, const QString& previous, QString& why)>;
    using Compile = std::function<bool(const QString& list, QString& text)>;
    // Reads the record stored under `key` as the server holds it now.
    using ReadRecord = std::function<bool(const QString& key, QString& record)>;
    using Output = std::function<void(const QString& text)>;
    using RowSaved = std::function<void(TDictTable& table, int row)>;
    // Reads a compile listing into the items it finds at fault: record key
    // to the first complaint about it.
    using ReadFaults = std::function<QMap<QString, QString>(const QString& listing)>;
    using Compiled = std::function<void(const QMap<QString, QString>& faults)>;

    QString fileName; // the data file; records go to "DICT " + fileName
    WriteRecord write;
    Compile compile;
    ReadRecord read;
    Output output;
    RowSaved onRowSaved; // after a row was written and its mark cleared
    ReadFaults readFaults; // without it no listing is found at fault
    Compiled onCompiled; // after every compile, with its faults (none when it had none)

    // Every marked row, page by page in the order given and top to bottom:
    // the item (from the map, or new under the row's id) takes its kind and
    // properties from the row and is written; a written row loses its mark.
    // Then "Failed to save " with the ids that were not written, and the
    // compile, whether or not a write failed. Answers the failed ids.
    QStringList saveAll(QMap<QString, TDictionaryItem>& dictionary, const QList<TDictTable*>& tables);

    // Writes one item and reports it; on success its Orig becomes the record
    // written. A refused write leaves the item as it was.
    bool writeItem(TDictionaryItem& item);

    // Compiles the calculated items of the map and outputs what the server
    // said, as one message. When items are found at fault its last line
    // names them ("DICT <file>: <n> item(s) did not compile: A, B"), whatever
    // the listing ends with; the faults are answered and go to onCompiled.
    // The compile writes object code into the items it compiled; where
    // that is all that changed on the server, the item's Orig becomes the
    // record as stored, so that the next save does not take the program's
    // own compile for someone else's change.
    QMap<QString, QString> compileAll(QMap<QString, TDictionaryItem>& dictionary);

private:
    void say(const QString& text);
    void takeCompiledRecords(QMap<QString, TDictionaryItem>& dictionary);
    QString dictFileName() const { return QStringLiteral("DICT ") + fileName; }
};
