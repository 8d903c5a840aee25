#pragma once

#include <QChar>
#include <QString>

// The mark characters that separate the levels of a record (a dynamic array).
inline constexpr QChar FieldMark { char16_t(0x00FE) };
inline constexpr QChar ValueMark { char16_t(0x00FD) };
inline constexpr QChar SubValueMark { char16_t(0x00FC) };
inline constexpr QChar TextMark { char16_t(0x00FB) };

// The two marks that code building or splitting records uses most: field
// mark first, value mark second.
inline constexpr QChar RecordMarks[2] = { FieldMark, ValueMark };

// All positions are 1-based and count UTF-16 code units; a missing part gives
// an empty result, never an error.

// The field f (1 or more), value v and sub-value s of a record; v or s of 0
// means the whole of the enclosing level.
QString ExtractDyn(const QString& record, int field, int value = 0, int subValue = 0);

// 0 for an empty text, else 1 + the number of delimiters (a trailing
// delimiter counts a trailing empty part).
int CountDelimited(const QString& text, QChar delimiter);

// `count` parts starting at part `first`, joined with their delimiters. Only
// the first character of `delimiter` is used.
QString FieldRange(const QString& text, const QString& delimiter, int first, int count);

// The token from `pos` up to the next delimiter; `pos` is left just after the
// delimiter, or at length + 1 at the end. Loop while pos <= text.length().
// A delimiter of more than one character never matches.
QString ScanToken(const QString& text, int& pos, const QString& delimiter);
