#include "dictionarysaver.h"

#include "commandnames.h"
#include "dictionarypages.h"
#include "dictionarytable.h"
#include "dynarray.h"

QString DictionaryRecordKey(const QString& id)
{
    QString key = id;
    return key.replace(QLatin1Char(' '), QLatin1Char('_'));
}

namespace {

// The record for an item without a past of the same kind: its AsString,
// followed by the fields of the record it was read from beyond the new
// record's last field.
QString recordWithExtraFields(const TDictionaryItem& item)
{
    const QString record = item.AsString();
    const int written = CountDelimited(record, FieldMark);
    const int previous = CountDelimited(item.Orig, FieldMark);
    if (previous <= written)
        return record;
    return record + FieldMark + FieldRange(item.Orig, QString(FieldMark), written + 1, previous - written);
}

} // namespace

// A field is written only where the item's value differs from the one the
// record was read with; every other field stays as the server holds it, to
// the byte: its spelling (a field number "01", a lower-case type letter,
// fields 5 and 6 of a Pick-style item), its absence (no empty fields are
// added at the end) and whatever follows the fields the kind knows (object
// code of a compiled item). Values are compared in the form AsString gives
// both, so that "" and "0" in a field-number field count as the same.
QString DictionaryRecordToWrite(const TDictionaryItem& item)
{
    TDictionaryItem before;
    before.Parse(item.Orig);
    if (item.Orig.isEmpty() || before.DictType == dtNone || before.DictType != item.DictType)
        return recordWithExtraFields(item);
    const QStringList was = before.AsString().split(FieldMark);
    const QStringList now = item.AsString().split(FieldMark);
    QStringList fields = item.Orig.split(FieldMark);
    if (before.OrigType != item.OrigType || before.Description != item.Description)
        fields[0] = item.Description.isEmpty() ? now[0].trimmed() : now[0];
    for (qsizetype i = 1; i < now.size(); ++i) {
        if (i < was.size() && now[i] == was[i])
            continue;
        while (fields.size() <= i)
            fields.append(QString());
        fields[i] = now[i];
    }
    return fields.join(FieldMark);
}

bool SameDictionaryDefinition(const QString& record, const QString& other)
{
    TDictionaryItem item;
    item.Parse(record);
    const int known = item.DictType == dtPICK ? 10 : 7;
    QStringList a = record.split(FieldMark);
    QStringList b = other.split(FieldMark);
    // Empty fields at the end of what the kind knows count as absent.
    for (QStringList* fields : { &a, &b }) {
        fields->resize(qMax(fields->size(), qsizetype(known)));
        fields->resize(known);
    }
    return a == b;
}

QString DictionaryCompileList(const QMap<QString, TDictionaryItem>& dictionary)
{
    QStringList ids;
    for (const TDictionaryItem& item : dictionary) {
        if (item.DictType != dtCalc)
            continue;
        if (const auto id = QuotedCommandName(item.Id))
            ids << *id;
    }
    return ids.join(QLatin1Char(' '));
}

QStringList TDictionarySaver::saveAll(
    QMap<QString, TDictionaryItem>& dictionary, const QList<TDictTable*>& tables)
{
    QStringList failed;
    for (TDictTable* table : tables) {
        for (int row = 0; row < table->rowCount(); ++row) {
            if (!table->isMarked(row))
                continue;
            const QString id = table->rowId(row);
            if (id.isEmpty()) {
                say(QStringLiteral("WARNING - Could not save ") + dictFileName()
                    + QStringLiteral(": a row has no name"));
                failed << QStringLiteral("(no name)");
                continue;
            }
            auto found = dictionary.find(id);
            if (found == dictionary.end()) {
                TDictionaryItem item;
                item.Id = id;
                found = dictionary.insert(id, item);
            }
            ApplyDictRow(*found, table->page(), table->rowCells(row));
            if (!writeItem(*found)) {
                failed << id;
                continue;
            }
            table->setMarked(row, false);
            if (onRowSaved)
                onRowSaved(*table, row);
        }
    }
    if (!failed.isEmpty())
        say(QStringLiteral("Failed to save ") + failed.join(QLatin1Char(',')));
    compileAll(dictionary);
    return failed;
}

bool TDictionarySaver::writeItem(TDictionaryItem& item)
{
    QString record = DictionaryRecordToWrite(item);
    const QString key = DictionaryRecordKey(item.Id);
    QString why;
    const bool ok = write && write(key, record, item.Orig, why);
    const QString name = dictFileName() + QLatin1Char(' ') + key;
    if (ok)
        say(QStringLiteral("Saved ") + name);
    else
        say(QStringLiteral("WARNING - Could not save ") + name
            + (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    if (ok)
        item.Orig = record;
    return ok;
}

QMap<QString, QString> TDictionarySaver::compileAll(QMap<QString, TDictionaryItem>& dictionary)
{
    QString text;
    const bool ok = compile && compile(DictionaryCompileList(dictionary), text);
    if (!ok && text.isEmpty())
        text = QStringLiteral("Could not compile ") + dictFileName();
    const QMap<QString, QString> faults
        = readFaults && !text.isEmpty() ? readFaults(text) : QMap<QString, QString>();
    if (!faults.isEmpty()) {
        // A listing may end on an item that compiled: the verdict comes last.
        QString listing = text;
        while (listing.endsWith(QLatin1Char('\n')) || listing.endsWith(QLatin1Char('\r')))
            listing.chop(1);
        text = listing + QStringLiteral("\r\n") + dictFileName() + QStringLiteral(": ")
            + QString::number(faults.size())
            + (faults.size() == 1 ? QStringLiteral(" item did not compile: ")
                                  : QStringLiteral(" items did not compile: "))
            + faults.keys().join(QStringLiteral(", "));
    }
    say(text);
    if (ok)
        takeCompiledRecords(dictionary);
    if (onCompiled)
        onCompiled(faults);
    return faults;
}

void TDictionarySaver::takeCompiledRecords(QMap<QString, TDictionaryItem>& dictionary)
{
    if (!read)
        return;
    for (TDictionaryItem& item : dictionary) {
        QString stored;
        if (item.DictType == dtCalc && !item.Orig.isEmpty() && read(DictionaryRecordKey(item.Id), stored)
            && SameDictionaryDefinition(item.Orig, stored))
            item.Orig = stored;
    }
}

void TDictionarySaver::say(const QString& text)
{
    if (output)
        output(text);
}
