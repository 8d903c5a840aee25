/*
 * Converts between editor text and record form. RecordFromText turns each line break into a field
 * mark, TextFromRecord delegates to RecordToEditorText, and NormalisedText chains the two.
 */
#include "recordlines.h"

#include "dynarray.h"
#include "recordtext.h"

namespace RecordLines {

QString RecordFromText(const QString& text)
{
    QString record;
    record.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            record += FieldMark;
            // Skipping the LF after a CR makes CR LF a single mark; "a\r\nb\nc\rd" becomes four
            // fields.
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n') {
            record += FieldMark;
        } else {
            record += c;
        }
    }
    return record;
}

QString TextFromRecord(const QString& record) { return RecordToEditorText(record); }

QString NormalisedText(const QString& text) { return TextFromRecord(RecordFromText(text)); }

} // namespace RecordLines
