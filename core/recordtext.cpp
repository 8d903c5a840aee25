#include "recordtext.h"

#include "dynarray.h"

namespace {
const QString LineBreak = QStringLiteral("\r\n");
}

QString RecordToEditorText(const QString& record)
{
    QString text = record;
    return text.replace(FieldMark, LineBreak);
}

QString EditorTextToRecord(const QString& text)
{
    QString record = text;
    return record.replace(LineBreak, QString(FieldMark));
}
