/*
 * Tests PositionMap, which converts between a line's QString columns, counted in UTF-16 units, and
 * byte offsets in its UTF-8 form. Parameterised cases cover each direction, including clamping and
 * positions that fall inside a character. A last test round-trips every character boundary of a
 * mixed line.
 */
#include "positionmap.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

// Each of these four marks is one column but two UTF-8 bytes, so column 3 of "A" + Marks is 1 + 2
// + 2 = 5 bytes.
const QString Marks = QString(QChar(0xFB)) + QChar(0xFC) + QChar(0xFD) + QChar(0xFE);
const QString Clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // U+1D11E, a surrogate pair

struct ColumnCase {
    const char* name;
    QString line;
    int column;
    int bytes;
};

class ColumnToBytes : public ::testing::TestWithParam<ColumnCase> { };

TEST_P(ColumnToBytes, MapsColumnToByteOffset)
{
    const ColumnCase& c = GetParam();
    EXPECT_EQ(PositionMap::byteOffsetOfColumn(c.line, c.column), c.bytes) << c.name;
}

// A column inside the pair moves back to the pair's start, which is byte 1. A negative column
// clamps to 0, and one past the end clamps to the full length, 1 + 2 = 3.
INSTANTIATE_TEST_SUITE_P(Lines, ColumnToBytes,
    ::testing::Values(ColumnCase { "ascii", "ABC", 2, 2 },
        ColumnCase { "after_two_marks", "A" + Marks, 3, 5 }, ColumnCase { "all_marks", Marks, 4, 8 },
        ColumnCase { "three_byte_char",
            QString::fromUtf8("x\xE2\x82\xAC"
                              "y"),
            2, 4 },
        ColumnCase { "after_surrogate_pair", "a" + Clef + "b", 3, 5 },
        ColumnCase { "inside_surrogate_pair_moves_back", "a" + Clef + "b", 2, 1 },
        ColumnCase { "negative_column", "ABC", -3, 0 },
        ColumnCase { "beyond_end", QString("A") + QChar(0xFE), 9, 3 }),
    [](const auto& info) { return std::string(info.param.name); });

struct ByteCase {
    const char* name;
    QString line;
    int bytes;
    int column;
};

class BytesToColumn : public ::testing::TestWithParam<ByteCase> { };

TEST_P(BytesToColumn, MapsByteOffsetToColumn)
{
    const ByteCase& c = GetParam();
    EXPECT_EQ(PositionMap::columnOfByteOffset(c.line, c.bytes), c.column) << c.name;
}

// Byte 2 of "A" + Marks lies inside the first mark, so it maps back to column 1. An offset past
// the end gives the line's column count.
INSTANTIATE_TEST_SUITE_P(Lines, BytesToColumn,
    ::testing::Values(ByteCase { "ascii", "ABC", 2, 2 }, ByteCase { "after_mark", "A" + Marks, 3, 2 },
        ByteCase { "inside_mark_moves_back", "A" + Marks, 2, 1 },
        ByteCase { "after_surrogate_pair", "a" + Clef + "b", 5, 3 },
        ByteCase { "inside_surrogate_pair_moves_back", "a" + Clef + "b", 3, 1 },
        ByteCase { "beyond_end", Marks, 100, 4 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PositionMap, EveryColumnRoundTripsOnAMixedLine)
{
    const QString line = "X" + Marks + QString::fromUtf8("\xE4\xB8\xAD") + Clef + "Z";
    // Offsets are checked against Qt's own UTF-8 encoding, so utf8Length must agree with it first.
    ASSERT_EQ(PositionMap::utf8Length(line), line.toUtf8().size());
    for (int column = 0; column <= line.size(); ++column) {
        if (column < line.size() && line[column].isLowSurrogate())
            continue; // not a character boundary
        const int bytes = PositionMap::byteOffsetOfColumn(line, column);
        EXPECT_EQ(bytes, line.left(column).toUtf8().size()) << column;
        EXPECT_EQ(PositionMap::columnOfByteOffset(line, bytes), column) << column;
    }
}

} // namespace
