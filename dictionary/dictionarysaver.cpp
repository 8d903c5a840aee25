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

QString DictionaryRecordToWrite(const TDictionaryItem& item)
{
    const QString record = item.AsString();
    const int written = CountDelimited(record, FieldMark);
    const int previous = CountDelimited(item.Orig, FieldMark);
    if (previous <= written)
        return record;
    return record + FieldMark + FieldRange(item.Orig, QString(FieldMark), written + 1, previous - written);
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

void TDictionarySaver::compileAll(const QMap<QString, TDictionaryItem>& dictionary)
{
    QString text;
    const bool ok = compile && compile(DictionaryCompileList(dictionary), text);
    if (!ok && text.isEmpty())
        text = QStringLiteral("Could not compile ") + dictFileName();
    say(text);
}

void TDictionarySaver::say(const QString& text)
{
    if (output)
        output(text);
}
