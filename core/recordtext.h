#pragma once

#include <QString>

// A record is shown in a text window with every field mark turned into a
// line break (CR LF); the window's text turns back into a record by the
// reverse replacement. Value, sub-value and text marks stay as they are.

// Every field mark becomes CR LF.
QString RecordToEditorText(const QString& record);

// Every CR LF becomes a field mark.
QString EditorTextToRecord(const QString& text);
