#include "recordtext.h"

#include "dynarray.h"

#include <cstring>

namespace {
const QString LineBreak = QStringLiteral("\r\n");
}

QString RecordToEditorText(const QString& record)
{
    // One pass into a text of the final size: replacing in place would move
    // the rest of a long record again and again.
    QString text;
    text.reserve(record.size() + record.count(FieldMark));
    const QStringView source(record);
    qsizetype from = 0;
    for (qsizetype mark = source.indexOf(FieldMark); mark >= 0; mark = source.indexOf(FieldMark, from)) {
        text.append(source.mid(from, mark - from));
        text.append(LineBreak);
        from = mark + 1;
    }
    text.append(source.mid(from));
    return text;
}

QByteArray RecordToEditorUtf8(const QString& record)
{
    // A field mark (U+00FE) is C3 BE in UTF-8, and C3 only ever starts a
    // two-byte character.
    QByteArray bytes = record.toUtf8();
    char* at = bytes.data();
    char* const end = at + bytes.size();
    while ((at = static_cast<char*>(std::memchr(at, 0xC3, size_t(end - at)))) && end - at >= 2) {
        if (static_cast<unsigned char>(at[1]) == 0xBE) {
            at[0] = '\r';
            at[1] = '\n';
        }
        at += 2;
    }
    return bytes;
}

QString EditorTextToRecord(const QString& text)
{
    QString record = text;
    return record.replace(LineBreak, QString(FieldMark));
}
