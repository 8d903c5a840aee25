/*
 * Checks that FieldNamesOf maps field numbers to dictionary item ids, using dictionaries that
 * dictionaryOf builds from one-line records. In the expected map, the record id on field 0, the
 * I-type TOTAL and the phrase ADDR get no entry. Of the two items on field 1, the name kept is
 * CUST.NAME, the one that comes first in the map's key order.
 */
#include "fieldnames.h"

#include <gtest/gtest.h>

namespace {

QMap<QString, TDictionaryItem> dictionaryOf(const QList<std::pair<const char*, const char*>>& items)
{
    QMap<QString, TDictionaryItem> dictionary;
    for (const auto& [id, record] : items) {
        TDictionaryItem item;
        // Each '^' becomes the 0xFE character that separates the fields, so a record can be
        // written as one readable string.
        item.Parse(QString::fromUtf8(record).replace(u'^', QChar(0x00FE)));
        item.Id = id;
        dictionary.insert(id, item);
    }
    return dictionary;
}

TEST(FieldNames, StoredFieldsGetTheirDictionaryNames)
{
    const QMap<int, QString> names = FieldNamesOf(dictionaryOf({
        { "@ID", "D Record id^0^^Id^10L^S" },
        { "NAME", "D Name^1^^Name^20L^S" },
        { "CUST.NAME", "D Name again^1^^Name^20L^S" },
        { "@CITY", "D City^2^^City^10L^S" },
        { "BALANCE", "A bal^3^Balance^^^^MD2^^R^10" },
        { "TOTAL", "I total^F3*2^MD2^Total^10R^S" },
        { "ADDR", "PH Address^NAME CITY" },
    }));
    const QMap<int, QString> expected { { 1, "CUST.NAME" }, { 2, "@CITY" }, { 3, "BALANCE" } };
    EXPECT_EQ(names, expected);
}

} // namespace
