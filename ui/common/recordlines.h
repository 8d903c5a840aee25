#pragma once

#include <QString>

// How the capture window and the help viewer turn a record into lines and
// back. Unlike the source editor's text, theirs can hold line breaks of any
// kind: command output, pasted text and help files bring lone LFs.
namespace RecordLines {

// Every line break becomes a field mark, whether it is CR LF, a lone LF or a
// lone CR. Value, sub-value and text marks stay.
QString RecordFromText(const QString& text);

// Every field mark becomes CR LF; line breaks already in the text stay.
QString TextFromRecord(const QString& record);

// The text with every line break and every field mark made CR LF.
QString NormalisedText(const QString& text);

} // namespace RecordLines
