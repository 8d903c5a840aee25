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

// The record written for an item: its AsString, followed by the fields of
// the record it was read from beyond the new record's last field.
QString DictionaryRecordToWrite(const TDictionaryItem& item);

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
    using Output = std::function<void(const QString& text)>;
    using RowSaved = std::function<void(TDictTable& table, int row)>;

    QString fileName; // the data file; records go to "DICT " + fileName
    WriteRecord write;
    Compile compile;
    Output output;
    RowSaved onRowSaved; // after a row was written and its mark cleared

    // Every marked row, page by page in the order given and top to bottom:
    // the item (from the map, or new under the row's id) takes its kind and
    // properties from the row and is written; a written row loses its mark.
    // Then "Failed to save " with the ids that were not written, and the
    // compile, whether or not a write failed. Answers the failed ids.
    QStringList saveAll(QMap<QString, TDictionaryItem>& dictionary, const QList<TDictTable*>& tables);

    // Writes one item and reports it; on success its Orig becomes the record
    // written. A refused write leaves the item as it was.
    bool writeItem(TDictionaryItem& item);

    // Compiles the calculated items of the map and outputs what the server said.
    void compileAll(const QMap<QString, TDictionaryItem>& dictionary);

private:
    void say(const QString& text);
    QString dictFileName() const { return QStringLiteral("DICT ") + fileName; }
};
