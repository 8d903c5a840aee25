#include "dictionarypages.h"
#include "dictionarysaver.h"
#include "dictionarytable.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

QString rec(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('^'), QChar(0x00FE)); }
std::string show(const QString& text) { return QString(text).replace(QChar(0x00FE), '^').toStdString(); }

TDictionaryItem parsed(const char* id, const char* record)
{
    TDictionaryItem item;
    item.Parse(rec(record));
    item.Id = id;
    return item;
}

TEST(DictionaryRecord, KeyHasUnderscoresForBlanks)
{
    EXPECT_EQ(DictionaryRecordKey("CUST NAME"), "CUST_NAME");
    EXPECT_EQ(DictionaryRecordKey(" A  B "), "_A__B_");
    EXPECT_EQ(DictionaryRecordKey("PLAIN"), "PLAIN");
}

TEST(DictionaryRecord, ExtraFieldsOfThePreviousRecordAreKept)
{
    // A phrase that shrinks keeps the fields it no longer writes.
    TDictionaryItem phrase = parsed("P", "PH Lines^A B^C D^E");
    phrase.Content = "X Y";
    EXPECT_EQ(show(DictionaryRecordToWrite(phrase)), "PH Lines^X Y^C D^E");
    // A data item read with nine fields writes its fields 8 and 9 unchanged.
    TDictionaryItem data = parsed("D", "D Name^1^^Name^10L^S^^eight^nine");
    data.Caption = "Full name";
    EXPECT_EQ(show(DictionaryRecordToWrite(data)), "D Name^1^^Full name^10L^S^^eight^nine");
    // An item that becomes a data item keeps nothing from a shorter past.
    TDictionaryItem fresh;
    fresh.Id = "NEW";
    ApplyDictRow(fresh, dpCalc, { "NEW", "A+B", "Sum", "", "8R", "S", "", "a sum" });
    EXPECT_EQ(show(DictionaryRecordToWrite(fresh)), "I a sum^A+B^^Sum^8R^S^");
}

// Dictionary items as a real server stores them, each loaded into its grid
// row, one cell changed and written back: the changed field is the only
// difference, whatever the server's own spelling of the others (no blank
// after a lone type letter, no empty field added at the end, a lower-case
// type, "01", fields 5 and 6 of a Pick-style item, object code, fields the
// kind does not know). Unchanged, every item writes back byte for byte.
struct UntouchedCase {
    const char* name;
    const char* record;
    TDictPage page;
    int column; // the grid cell changed; -1 changes nothing
    const char* value;
    const char* written;
};

const UntouchedCase untouchedCases[] = {
    { "DataItemOfSixFields", "D Customer name^1^^Name^24L^S", dpData, 2, "Customer",
        "D Customer name^1^^Customer^24L^S" },
    { "DataItemWithoutDescription", "D^3^^City^12L^S", dpData, 2, "Town", "D^3^^Town^12L^S" },
    { "DataItemOfTwoFields", "D^4", dpData, 2, "Phone", "D^4^^Phone" },
    { "LowerCaseTypeAndPaddedNumber", "d  Name^01^^Name^10L^S^", dpData, 4, "20L",
        "d  Name^01^^Name^20L^S^" },
    { "DataItemWithTrailingFields", "D Name^1^^Name^10L^S^^eight^nine", dpData, 6, "ADDR",
        "D Name^1^^Name^10L^S^ADDR^eight^nine" },
    { "DescriptionChangedToEmpty", "D Customer name^1^^Name^24L^S", dpData, 7, "", "D^1^^Name^24L^S" },
    { "DescriptionAdded", "D^1^^Name^24L^S", dpData, 7, "Customer name", "D Customer name^1^^Name^24L^S" },
    { "ITypeWithObjectCode", "I Orders^DCOUNT(ORDERS, @VM)^^Orders^6R^S^^OBJ1^\x01\x02]code", dpCalc, 2,
        "Order count", "I Orders^DCOUNT(ORDERS, @VM)^^Order count^6R^S^^OBJ1^\x01\x02]code" },
    { "LowerCaseVType", "v Label^NAME : CITY^^Label^36L^S", dpCalc, 4, "40L",
        "v Label^NAME : CITY^^Label^40L^S" },
    { "PickItemKeepsFieldsFiveAndSix", "A Cust no^0^Cust no^^X^Y^^^R^8", dpLegacy, 2, "Customer",
        "A Cust no^0^Customer^^X^Y^^^R^8" },
    { "ShortPickItemGrowsOnlyToTheChangedField", "S Name^1^Name", dpLegacy, 6, "20",
        "S Name^1^Name^^^^^^^20" },
    { "PhraseWithoutDescription", "PH^NAME CITY", dpPhrases, 1, "NAME CITY JOINED", "PH^NAME CITY JOINED" },
    { "PhraseOfSeveralFields", "PH Default listing^NAME CITY^BALANCE", dpPhrases, 2, "Listing",
        "PH Listing^NAME CITY^BALANCE" },
};

// "^" for the field mark, "]" for the value mark.
QString withValueMarks(const char* text) { return rec(text).replace(QLatin1Char(']'), QChar(0x00FD)); }

class UntouchedFields : public ::testing::TestWithParam<UntouchedCase> { };

TEST_P(UntouchedFields, OnlyTheChangedFieldIsWritten)
{
    const UntouchedCase& c = GetParam();
    const QString stored = withValueMarks(c.record);
    TDictionaryItem item;
    item.Parse(stored);
    item.Id = "ITEM";
    QStringList cells = DictRowOf(item, c.page);
    TDictionaryItem unchanged = item;
    ApplyDictRow(unchanged, c.page, cells);
    EXPECT_EQ(show(DictionaryRecordToWrite(unchanged)), show(stored));

    cells[c.column] = QString::fromUtf8(c.value);
    ApplyDictRow(item, c.page, cells);
    EXPECT_EQ(show(DictionaryRecordToWrite(item)), show(withValueMarks(c.written)));
}

INSTANTIATE_TEST_SUITE_P(ServerRecords, UntouchedFields, ::testing::ValuesIn(untouchedCases),
    [](const auto& info) { return std::string(info.param.name); });

// After the program's own compile only the object code differs: the same
// definition. A change of any defining field is not.
TEST(DictionaryRecord, SameDefinitionIgnoresWhatFollowsTheDefinition)
{
    EXPECT_TRUE(SameDictionaryDefinition(rec("I x^A+B^^Sum^8R^S"), rec("I x^A+B^^Sum^8R^S^^OBJ1^abc")));
    EXPECT_TRUE(
        SameDictionaryDefinition(rec("I x^A+B^^Sum^8R^S^^OBJ1^old"), rec("I x^A+B^^Sum^8R^S^^OBJ1^new")));
    EXPECT_FALSE(SameDictionaryDefinition(rec("I x^A+B^^Sum^8R^S"), rec("I x^A-B^^Sum^8R^S^^OBJ1^abc")));
    EXPECT_FALSE(SameDictionaryDefinition(rec("A x^1^C^^^^^^L^10"), rec("A x^1^C^^^^^^L^12^more")));
    EXPECT_TRUE(SameDictionaryDefinition(rec("A x^1^C^^^^^^L^10"), rec("A x^1^C^^^^^^L^10^more")));
}

TEST(DictionaryRecord, CompileListQuotesIdsWithBlanksOrQuotes)
{
    QMap<QString, TDictionaryItem> dictionary;
    for (const auto& [id, record] :
        std::initializer_list<std::pair<const char*, const char*>> { { "TOTAL", "I^A+B" },
            { "CUST NAME", "I^X" }, { "SAY\"HI", "V^Y" }, { "NAME", "D^1" }, { "PH1", "PH^NAME" } })
        dictionary.insert(id, parsed(id, record));
    EXPECT_EQ(DictionaryCompileList(dictionary), "\"CUST NAME\" 'SAY\"HI' TOTAL");
    EXPECT_EQ(DictionaryCompileList({}), "");
}

TEST(DictionaryPages, RowsRoundTripThroughItems)
{
    const struct {
        TDictPage page;
        const char* record;
    } cases[] = {
        { dpData, "D Customer name^1^MCT^Name^24L^S^ADDR" },
        { dpCalc, "V Label^NAME : CITY^^Label^36L^S^" },
        { dpLegacy, "S Title case^1^Name^^^^MCT^^L^24" },
        { dpPhrases, "PH Default listing^NAME CITY" },
    };
    for (const auto& c : cases) {
        const TDictionaryItem item = parsed("ID", c.record);
        TDictPage page = dpPhrases;
        ASSERT_TRUE(DictPageOfType(item.DictType, page));
        EXPECT_EQ(page, c.page);
        const QStringList row = DictRowOf(item, c.page);
        EXPECT_EQ(row.size(), DictPageHeadings(c.page).size());
        TDictionaryItem again = item;
        ApplyDictRow(again, c.page, row);
        EXPECT_EQ(show(again.AsString()), show(rec(c.record))) << c.record;
    }
    TDictPage none = dpData;
    EXPECT_FALSE(DictPageOfType(dtOther, none));
    // Numbers in cells are read leniently.
    TDictionaryItem item;
    ApplyDictRow(item, dpLegacy, { "X", "abc", "", "", "", "L", "12.7" });
    EXPECT_EQ(item.FNo, 0);
    EXPECT_EQ(item.Len, 12);
}

TEST(DictTable, EditingMarksTheRowAndSortingKeepsMarks)
{
    TDictTable table(dpData);
    table.appendRow({ "NAME", "1" });
    table.appendRow({ "CITY", "3" });
    EXPECT_EQ(table.columnCount(), 8);
    EXPECT_EQ(table.rowCells(0).size(), 8);
    EXPECT_FALSE(table.anyMarked());
    EXPECT_TRUE(table.setData(table.index(0, 2), "Name"));
    EXPECT_TRUE(table.isMarked(0));
    EXPECT_TRUE(table.data(table.index(0, 0), TDictTable::MarkedRole).toBool());
    table.sortById();
    EXPECT_EQ(table.rowId(0), "CITY");
    EXPECT_FALSE(table.isMarked(0));
    EXPECT_TRUE(table.isMarked(1));
    EXPECT_EQ(table.rowsWithId("NAME"), QList<int> { 1 });
}

// Writes land in `written` in order; ids in `refuse` are refused.
struct SaverFixture {
    QStringList written;
    QStringList refuse;
    QStringList output;
    QString compiledList;
    TDictionarySaver saver;

    SaverFixture()
    {
        saver.fileName = "CUSTOMERS";
        saver.write = [this](const QString& key, QString& record, const QString&, QString& why) {
            if (refuse.contains(key)) {
                why = "locked by user 2";
                return false;
            }
            written << key + "=" + QString::fromStdString(show(record));
            return true;
        };
        saver.compile = [this](const QString& list, QString& text) {
            compiledList = list;
            text = "compiled";
            return true;
        };
        saver.output = [this](const QString& text) { output << text; };
    }
};

TEST(DictionarySaver, SavesMarkedRowsPageByPageTopToBottomThenCompiles)
{
    QMap<QString, TDictionaryItem> dictionary;
    dictionary.insert("NAME", parsed("NAME", "D Customer name^1^^Name^24L^S^"));
    dictionary.insert("CITY", parsed("CITY", "D City^3^^City^12L^S^ADDR"));
    dictionary.insert("TOTAL", parsed("TOTAL", "I Total^A+B^^Total^8R^S^"));
    TDictTable data(dpData), calc(dpCalc), legacy(dpLegacy), phrases(dpPhrases);
    for (const char* id : { "CITY", "NAME" })
        data.appendRow(DictRowOf(dictionary[id], dpData));
    calc.appendRow(DictRowOf(dictionary["TOTAL"], dpCalc));
    // Two cells of one row, a new calculated row with a blank in its id and
    // an unmarked row.
    data.setData(data.index(1, 2), "Full name");
    data.setData(data.index(1, 4), "30L");
    const int added = calc.appendRow({ "NEW SUM", "A*2", "Double" });
    calc.setMarked(added, true);

    SaverFixture f;
    QList<int> savedRows;
    f.saver.onRowSaved = [&](TDictTable&, int row) { savedRows << row; };
    EXPECT_TRUE(f.saver.saveAll(dictionary, { &data, &calc, &legacy, &phrases }).isEmpty());
    EXPECT_EQ(
        f.written, QStringList({ "NAME=D Customer name^1^^Full name^30L^S^", "NEW_SUM=I ^A*2^^Double^^^" }));
    EXPECT_EQ(savedRows, QList<int>({ 1, 1 }));
    EXPECT_FALSE(data.anyMarked());
    EXPECT_FALSE(calc.anyMarked());
    // The new item joined the map under its id and takes part in the compile.
    ASSERT_TRUE(dictionary.contains("NEW SUM"));
    EXPECT_EQ(show(dictionary["NEW SUM"].Orig), "I ^A*2^^Double^^^");
    EXPECT_EQ(f.compiledList, "\"NEW SUM\" TOTAL");
    EXPECT_EQ(
        f.output, QStringList({ "Saved DICT CUSTOMERS NAME", "Saved DICT CUSTOMERS NEW_SUM", "compiled" }));
}

TEST(DictionarySaver, ARefusedWriteKeepsItsMarkAndItsItem)
{
    QMap<QString, TDictionaryItem> dictionary;
    dictionary.insert("NAME", parsed("NAME", "D Customer name^1^^Name^24L^S^"));
    dictionary.insert("CITY", parsed("CITY", "D City^3^^City^12L^S^"));
    TDictTable data(dpData);
    for (const char* id : { "CITY", "NAME" })
        data.appendRow(DictRowOf(dictionary[id], dpData));
    data.setData(data.index(0, 2), "Town");
    data.setData(data.index(1, 2), "Full name");
    const int unnamed = data.appendRow({ "", "9" });
    data.setMarked(unnamed, true);

    SaverFixture f;
    f.refuse = { "CITY" };
    EXPECT_EQ(f.saver.saveAll(dictionary, { &data }), QStringList({ "CITY", "(no name)" }));
    EXPECT_TRUE(data.isMarked(0));
    EXPECT_FALSE(data.isMarked(1));
    EXPECT_TRUE(data.isMarked(unnamed));
    EXPECT_EQ(data.rowCells(0).value(2), "Town"); // the typed text stays
    EXPECT_EQ(show(dictionary["CITY"].Orig), "D City^3^^City^12L^S^"); // still the server's record
    EXPECT_EQ(f.output,
        QStringList({ "WARNING - Could not save DICT CUSTOMERS CITY: locked by user 2",
            "Saved DICT CUSTOMERS NAME", "WARNING - Could not save DICT CUSTOMERS: a row has no name",
            "Failed to save CITY,(no name)", "compiled" }));
}

TEST(DictionarySaver, AFailedCompileSaysSo)
{
    SaverFixture f;
    f.saver.compile = [](const QString&, QString&) { return false; };
    QMap<QString, TDictionaryItem> none;
    f.saver.compileAll(none);
    EXPECT_EQ(f.output, QStringList({ "Could not compile DICT CUSTOMERS" }));
}

// A listing that ends on an item that compiled still ends on the verdict
// when another did not; the faults go to the rows of those items.
TEST(DictionarySaver, ACompileWithAFaultyItemSaysSoLastAndMarksItsRow)
{
    SaverFixture f;
    f.saver.compile = [](const QString&, QString& text) {
        text = "Compiling DICT CUSTOMERS BAD_ONE\r\n2: Unknown name NOPE\r\n"
               "Compiling DICT CUSTOMERS GOOD\r\nExpression checked, no errors\r\n";
        return true;
    };
    f.saver.readFaults = [](const QString& listing) {
        QMap<QString, QString> faults;
        if (listing.contains("NOPE"))
            faults.insert("BAD_ONE", "Line 2: Unknown name NOPE");
        return faults;
    };
    TDictTable calc(dpCalc);
    for (const char* id : { "BAD ONE", "GOOD" })
        calc.appendRow({ id, "X" });
    f.saver.onCompiled = [&](const QMap<QString, QString>& faults) { calc.setFaults(faults); };
    QMap<QString, TDictionaryItem> dictionary;
    EXPECT_EQ(f.saver.compileAll(dictionary).keys(), QStringList({ "BAD_ONE" }));
    ASSERT_EQ(f.output.size(), 1);
    EXPECT_TRUE(f.output[0].endsWith("no errors\r\nDICT CUSTOMERS: 1 item did not compile: BAD_ONE"))
        << f.output[0].toStdString();
    EXPECT_EQ(calc.fault(0), "Line 2: Unknown name NOPE"); // found by its record key
    EXPECT_EQ(calc.data(calc.index(0, 1), Qt::ToolTipRole).toString(), "Line 2: Unknown name NOPE");
    EXPECT_EQ(calc.fault(1), "");

    // The next compile that finds nothing wrong clears the mark.
    f.saver.compile = [](const QString&, QString& text) {
        text = "Compiling DICT CUSTOMERS BAD_ONE\r\nExpression checked, no errors";
        return true;
    };
    EXPECT_TRUE(f.saver.compileAll(dictionary).isEmpty());
    EXPECT_EQ(f.output.last(), "Compiling DICT CUSTOMERS BAD_ONE\r\nExpression checked, no errors");
    EXPECT_EQ(calc.fault(0), "");
    EXPECT_FALSE(calc.data(calc.index(0, 0), TDictTable::FaultRole).toBool());
}

// A compile re-reads what it compiled: an item whose definition is as the
// editor wrote it takes the stored record (object code and all) as its base;
// an item that someone else changed keeps its base, so the next save asks.
TEST(DictionarySaver, TheProgramsOwnCompileBecomesTheBase)
{
    SaverFixture f;
    QMap<QString, QString> server = { { "MINE", rec("I x^A+B^^Sum^8R^S^^OBJ1^abc") },
        { "THEIRS", rec("I x^A-B^^Sum^8R^S^^OBJ1^def") }, { "DATA", rec("D x^1^^Name^10L^S^^zz") } };
    f.saver.read = [&server](const QString& key, QString& record) {
        record = server.value(key);
        return server.contains(key);
    };
    QMap<QString, TDictionaryItem> dictionary = { { "MINE", parsed("MINE", "I x^A+B^^Sum^8R^S") },
        { "THEIRS", parsed("THEIRS", "I x^A+B^^Sum^8R^S") },
        { "DATA", parsed("DATA", "D x^1^^Name^10L^S") } };
    f.saver.compileAll(dictionary);
    EXPECT_EQ(show(dictionary["MINE"].Orig), "I x^A+B^^Sum^8R^S^^OBJ1^abc");
    EXPECT_EQ(show(dictionary["THEIRS"].Orig), "I x^A+B^^Sum^8R^S");
    EXPECT_EQ(show(dictionary["DATA"].Orig), "D x^1^^Name^10L^S"); // not compiled, not read

    // A compile that failed changed nothing on the server: nothing is read.
    f.saver.compile = [](const QString&, QString&) { return false; };
    dictionary["THEIRS"] = parsed("THEIRS", "I x^A-B^^Sum^8R^S");
    f.saver.compileAll(dictionary);
    EXPECT_EQ(show(dictionary["THEIRS"].Orig), "I x^A-B^^Sum^8R^S");
}

} // namespace
