#pragma once

#include <QStringView>

// The editor control stores its text as UTF-8 and counts positions in bytes;
// the language engine and every window count UTF-16 code units. These
// functions are the only place where one is turned into the other. They work
// on the text of one line: a column is a UTF-16 offset into the line, a byte
// offset is the UTF-8 offset into the same line.
//
// The mark characters (U+00FB..U+00FE) take two bytes, characters from
// U+0800 three, and a surrogate pair (two UTF-16 units) four. A lone
// surrogate is stored as U+FFFD, three bytes.
namespace PositionMap {

// UTF-8 length of a piece of text.
int utf8Length(QStringView text);

// Byte offset of a UTF-16 column. Columns below 0 give 0, columns beyond the
// end give the line's byte length, and a column that falls between the two
// halves of a surrogate pair moves back to the start of the pair.
int byteOffsetOfColumn(QStringView line, int column);

// UTF-16 column of a byte offset. Offsets inside a multi-byte character move
// back to the start of that character; offsets beyond the end give the
// line's length.
int columnOfByteOffset(QStringView line, int byteOffset);

} // namespace PositionMap
