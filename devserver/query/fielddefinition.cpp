#include "fielddefinition.h"

#include "marks.h"

#include <QStringList>

namespace devserver {

namespace {

    // Fields are numbered from 1; a number past the last field reads as empty text.
    QString fieldAt(const QStringList& fields, int n)
    {
        return n <= fields.size() ? fields[n - 1] : QString();
    }

    // "10L", "5R", "12T", "R": width digits then the justification letter.
    void applyFormat(const QString& format, FieldDefinition& def)
    {
        QString digits;
        for (QChar c : format) {
            if (c.isDigit())
                digits += c;
            else if (c.toUpper() == u'R') {
                def.rightJustified = true;
                break;
            } else if (c.isLetter())
                break;
        }
        // Digits before R or any other letter form the width, clamped to 1..200: "10L" gives 10,
        // "0L" gives 1, and "R" alone only sets right justification and keeps the width.
        if (!digits.isEmpty())
            def.width = qBound(1, digits.toInt(), 200);
    }

} // namespace

std::optional<FieldDefinition> FieldDefinition::fromRecord(
    const QString& name, const QString& record, QString* error)
{
    const QStringList fields = record.split(kFieldMark);
    const QString type = fields.first().trimmed().left(1).toUpper();
    FieldDefinition def;
    def.name = name;
    if (type == u"D" || type == u"I" || type == u"V") {
        def.kind = type == u"D" ? Kind::Data : Kind::Calculated;
        if (def.kind == Kind::Data) {
            def.fieldNumber = fieldAt(fields, 2).trimmed().toInt();
        } else {
            def.expressionText = fieldAt(fields, 2);
            QString parseError;
            auto parsed = parseExpression(def.expressionText, &parseError);
            if (!parsed) {
                if (error)
                    *error = QStringLiteral("Dictionary item %1: %2").arg(name, parseError);
                return std::nullopt;
            }
            def.expression = *parsed;
        }
        def.conversion = fieldAt(fields, 3);
        def.caption = fieldAt(fields, 4);
        applyFormat(fieldAt(fields, 5), def);
        def.multiValued = fieldAt(fields, 6).trimmed().toUpper().startsWith(u'M');
        return def;
    }
    if (type == u"A" || type == u"S") {
        def.kind = Kind::Pick;
        def.fieldNumber = fieldAt(fields, 2).trimmed().toInt();
        def.caption = fieldAt(fields, 3);
        def.conversion = fieldAt(fields, 7);
        applyFormat(fieldAt(fields, 9), def);
        // Field 10, when present, overrides the width taken from the format in field 9.
        const QString width = fieldAt(fields, 10).trimmed();
        if (!width.isEmpty())
            def.width = qBound(1, width.toInt(), 200);
        def.multiValued = true;
        return def;
    }
    return std::nullopt;
}

} // namespace devserver
