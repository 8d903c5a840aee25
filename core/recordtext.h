#pragma once

#include <QByteArray>
#include <QString>

// A record is shown in a text window with every field mark turned into a
// line break (CR LF); the window's text turns back into a record by the
// reverse replacement. Value, sub-value and text marks stay as they are.

// Every field mark becomes CR LF.
QString RecordToEditorText(const QString& record);

// The same text in UTF-8, as the editor control stores it, made in one pass:
// a field mark and CR LF are both two bytes in UTF-8.
QByteArray RecordToEditorUtf8(const QString& record);

// Every CR LF becomes a field mark.
QString EditorTextToRecord(const QString& text);
