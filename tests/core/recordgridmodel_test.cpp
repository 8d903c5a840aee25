/*
 * Tests the table model that shows a record as a grid, with one column per field and one row per
 * value, and with sub-values kept inside a cell. A record loaded with setRecord is edited through
 * setData and the structure calls. Each change is kept for undo and signalled as edited, and
 * record() rebuilds the text. The last test checks the helpers that show stored day and second
 * counts as dates and times, and that turn typed text back into them.
 */
#include "gridvalueformat.h"
#include "localeguard.h"
#include "recordgridmodel.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

namespace {

// "^" field mark, "]" value mark, "\" sub-value mark.
QString rec(const char* text)
{
    return QString::fromUtf8(text)
        .replace(QLatin1Char('^'), QChar(0xFE))
        .replace(QLatin1Char(']'), QChar(0xFD))
        .replace(QLatin1Char('\\'), QChar(0xFC));
}

std::string show(const QString& record)
{
    return QString(record)
        .replace(QChar(0xFE), '^')
        .replace(QChar(0xFD), ']')
        .replace(QChar(0xFC), '\\')
        .toStdString();
}

struct LayoutCase {
    const char* name;
    const char* record;
    int columns;
    int rows;
    const char* rebuilt; // nullptr: the record itself comes back
};

// The row count is the largest number of values in any field. A trailing empty value is not kept,
// so A]^B comes back as A^B, while trailing empty fields stay as columns.
const LayoutCase layouts[] = {
    { "FieldsAndValues", "A^B]C^^D", 4, 2, nullptr },
    { "SubValuesStayInTheCell", "0113\\22]0199^x", 2, 2, nullptr },
    { "TrailingEmptyFieldsAreColumns", "A^^", 3, 1, nullptr },
    { "TrailingEmptyValueIsDropped", "A]^B", 2, 2, "A^B" },
    { "EmptyRecordHasOneCell", "", 1, 1, nullptr },
    { "OnlyFieldMarks", "^", 2, 1, nullptr },
};

class RecordGridLayout : public ::testing::TestWithParam<LayoutCase> { };

TEST_P(RecordGridLayout, ShowsFieldsAsColumnsAndRebuildsTheSameRecord)
{
    const LayoutCase& c = GetParam();
    TRecordGridModel model;
    model.setRecord(rec(c.record));
    EXPECT_EQ(model.columnCount(), c.columns);
    EXPECT_EQ(model.rowCount(), c.rows);
    EXPECT_EQ(show(model.record()), c.rebuilt ? c.rebuilt : c.record);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordGridLayout, ::testing::ValuesIn(layouts),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordGridModel, CellsAndHeaders)
{
    TRecordGridModel model;
    model.setRecord(rec("A^B]C\\D^^E"));
    // cell takes the row, then the column, both 0-based, so row 0 of column 1 is value 1 of field
    // 2. A row past a field's values reads as empty.
    EXPECT_EQ(model.cell(0, 1), "B");
    EXPECT_EQ(show(model.cell(1, 1)), "C\\D");
    EXPECT_EQ(model.cell(1, 0), "");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Field 3");
    // Headers are 1-based: column index 2 is Field 3 and row index 1 is 2.
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), "2");
    // A sub-value mark shows as its label; editing sees the mark itself.
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QString("C\u2039SM\u203AD"));
    EXPECT_EQ(show(model.data(model.index(1, 1), Qt::EditRole).toString()), "C\\D");

    // Names from the dictionary stand over their fields; the number stays in the tooltip.
    model.setFieldNames({ { 1, "NAME" }, { 3, "BALANCE" } });
    // Names are keyed by 1-based field number, so field 3 labels column index 2, and unnamed
    // columns keep their number.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "NAME");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Field 2");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "BALANCE");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), "Field 3");
}

TEST(RecordGridModel, EditsFollowTheRebuildRules)
{
    TRecordGridModel model;
    model.setRecord(rec("A^B]C^X"));
    int edits = 0;
    QObject::connect(&model, &TRecordGridModel::edited, [&edits] { ++edits; });
    // Clearing the last value of a field drops its value mark.
    model.setData(model.index(1, 1), QString());
    EXPECT_EQ(show(model.record()), "A^B^X");
    // Clearing every cell of the last column keeps an empty last field.
    model.setData(model.index(0, 2), QString());
    EXPECT_EQ(show(model.record()), "A^B^");
    // A gap between values stays as an empty value.
    model.setData(model.index(1, 0), QString("Z"));
    model.setData(model.index(0, 0), QString());
    EXPECT_EQ(show(model.record()), "]Z^B^");
    // Each of the four setData calls above changed the record and emitted edited once.
    EXPECT_EQ(edits, 4);
    // Setting a cell to what it holds changes nothing.
    model.setData(model.index(1, 0), QString("Z"));
    EXPECT_EQ(edits, 4);
}

TEST(RecordGridModel, StructureOperations)
{
    TRecordGridModel model;
    model.setRecord(rec("A]B^C]D"));
    model.insertField(1);
    // insertField takes a 0-based column index and puts an empty field there.
    EXPECT_EQ(show(model.record()), "A]B^^C]D");
    model.appendField();
    EXPECT_EQ(show(model.record()), "A]B^^C]D^");
    EXPECT_TRUE(model.deleteField(1));
    EXPECT_EQ(show(model.record()), "A]B^C]D^");
    model.insertValueRow(1);
    // insertValueRow adds an empty value at row 1 in each field that has values; the empty last
    // field stays empty.
    EXPECT_EQ(show(model.record()), "A]]B^C]]D^");
    EXPECT_TRUE(model.deleteValueRow(0));
    // Deleting row 0 moves every row up, so the inserted empty row becomes the first value.
    EXPECT_EQ(show(model.record()), "]B^]D^");
    model.ensureRow(9);
    EXPECT_EQ(model.rowCount(), 10);
    // ensureRow only grows the grid: the new rows are empty, and empty trailing values are not
    // written back.
    EXPECT_EQ(show(model.record()), "]B^]D^");

    // The last column and the last row stay.
    TRecordGridModel single;
    single.setRecord("A");
    EXPECT_FALSE(single.deleteField(0));
    EXPECT_FALSE(single.deleteValueRow(0));
    // An index past the last column is refused as well.
    EXPECT_FALSE(model.deleteField(7));
}

TEST(RecordGridModel, UndoAndRedo)
{
    TRecordGridModel model;
    model.setRecord(rec("A^B"));
    EXPECT_FALSE(model.canUndo());
    model.setData(model.index(0, 0), QString("X"));
    model.appendField();
    EXPECT_EQ(show(model.record()), "X^B^");
    // setData and appendField are separate undo steps, undone in reverse order.
    EXPECT_TRUE(model.undo());
    EXPECT_EQ(show(model.record()), "X^B");
    EXPECT_TRUE(model.undo());
    EXPECT_EQ(show(model.record()), "A^B");
    // Nothing is left to undo once the loaded record is back; redo then replays the first step.
    EXPECT_FALSE(model.undo());
    EXPECT_TRUE(model.redo());
    EXPECT_EQ(show(model.record()), "X^B");
    // Loading forgets the history.
    model.setRecord("Q");
    EXPECT_FALSE(model.canUndo());
    EXPECT_FALSE(model.canRedo());
}

TEST(GridValueFormat, ShowsAndConvertsDatesAndTimes)
{
    LocaleGuard locale(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(
        ShowValueAs("17899", TShowAs::Date), QLocale().toString(QDate(2017, 1, 1), QLocale::ShortFormat));
    EXPECT_EQ(ShowValueAs("3600", TShowAs::Time), QLocale().toString(QTime(1, 0), QLocale::ShortFormat));
    EXPECT_EQ(ShowValueAs("17899", TShowAs::Text), "17899");
    EXPECT_EQ(ShowValueAs("Leeds", TShowAs::Date), "Leeds");
    // A value that is no number, and 0 too, is shown as stored rather than as a date.
    EXPECT_EQ(ShowValueAs("0", TShowAs::Date), "0");

    QString stored = "unchanged";
    EXPECT_TRUE(StoredValueOf("1 JAN 2017", TShowAs::Date, stored));
    EXPECT_EQ(stored, "17899");
    EXPECT_TRUE(StoredValueOf("13:30", TShowAs::Time, stored));
    // 13:30 is 13 × 3600 + 30 × 60 = 48600 seconds, just as 1 JAN 2017 became day 17899.
    EXPECT_EQ(stored, "48600");
    EXPECT_TRUE(StoredValueOf("", TShowAs::Date, stored));
    EXPECT_EQ(stored, "");
    EXPECT_TRUE(StoredValueOf("any text", TShowAs::Text, stored));
    EXPECT_EQ(stored, "any text");

    stored = "unchanged";
    EXPECT_FALSE(StoredValueOf("not a date", TShowAs::Date, stored));
    EXPECT_FALSE(StoredValueOf("25:99", TShowAs::Time, stored));
    // A failed conversion leaves the output as it was.
    EXPECT_EQ(stored, "unchanged");
}

} // namespace
