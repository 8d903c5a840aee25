#include "recordtext.h"

#include "dynarray.h"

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
    QByteArray bytes = record.toUtf8();
    const QByteArray mark = QString(FieldMark).toUtf8();
    char* data = bytes.data();
    for (qsizetype at = bytes.indexOf(mark); at >= 0; at = bytes.indexOf(mark, at + 2)) {
        data[at] = '\r';
        data[at + 1] = '\n';
    }
    return bytes;
}

QString EditorTextToRecord(const QString& text)
{
    QString record = text;
    return record.replace(LineBreak, QString(FieldMark));
}
