/*
 * Reads a dictionary record into named properties and writes it back. Parse picks the layout from
 * the first character of field 1 and hands the rest of the record, from the position after field
 * 1, to one of three parsers. AsString rebuilds field 1 from DictType and the code found, then
 * writes the kind's fields, then whatever followed them in Orig. A parse followed by a rebuild
 * therefore keeps the fields that the kind does not name.
 */
#include "dictionaryitem.h"

#include "conversions.h"
#include "dynarray.h"

#include <QStringList>

namespace {

const QString FM(FieldMark);

// Blanks and control characters (everything below "!") at the start go.
QString withoutLeadingControls(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).unicode() < 0x21)
        ++start;
    return text.mid(start);
}

// The text after the n-th field mark of a record, or a null string when the
// record has n fields or fewer.
QString fieldsAfter(const QString& record, int n)
{
    qsizetype at = -1;
    for (int i = 0; i < n; ++i) {
        // Example: with n = 7 and a record of ten fields, at ends on the seventh mark, and the
        // result is fields 8 to 10 with that mark in front.
        at = record.indexOf(FieldMark, at + 1);
        if (at < 0)
            return QString();
    }
    return record.mid(at); // keeps the field mark in front
}

} // namespace

void TDictionaryItem::Clear() { *this = TDictionaryItem(); }

void TDictionaryItem::Parse(const QString& text)
{
    Clear();
    Orig = text;

    int pos = 1;
    // pos is 1-based, as text.mid(pos - 1) below shows. After field 1 it points at field 2, where
    // each parser starts. Leading blanks and controls are dropped, so a type code may follow them.
    const QString field1 = withoutLeadingControls(ScanToken(text, pos, FM));
    // The description is field 1 after its first character; for example "D Customer name" gives
    // "Customer name".
    Description = withoutLeadingControls(field1.mid(1));
    // An empty field 1 leaves DictType at dtNone, so AsString gives back Orig unchanged.
    if (field1.isEmpty())
        return;

    OrigType = field1.left(1);
    switch (field1.at(0).unicode()) {
    case 'A':
    case 'S':
    case 'a':
    case 's':
        parsePick(text, pos);
        break;
    case 'D':
    case 'd':
        parseData(text, pos);
        break;
    case 'I':
    case 'V':
    case 'i':
    case 'v':
        parseCalc(text, pos);
        break;
    default:
        // A "PH" code is two characters long, so its second character is dropped from Description
        // as well.
        if (field1.left(2).toUpper() == QLatin1String("PH")) {
            DictType = dtPhrase;
            Description = withoutLeadingControls(Description.mid(1));
        } else {
            DictType = dtOther;
        }
        // Content is everything after field 1, kept as raw text with its field marks.
        Content = text.mid(pos - 1);
        break;
    }
}

void TDictionaryItem::parsePick(const QString& text, int pos)
{
    DictType = dtPICK;
    FNo = IntOf(ScanToken(text, pos, FM));
    Caption = ScanToken(text, pos, FM);
    MV = ScanToken(text, pos, FM);
    ScanToken(text, pos, FM); // fields 5 and 6 are not kept
    ScanToken(text, pos, FM);
    Conversion = ScanToken(text, pos, FM);
    Expression = ScanToken(text, pos, FM);
    Fmt = ScanToken(text, pos, FM);
    Len = IntOf(ScanToken(text, pos, FM));
}

void TDictionaryItem::parseData(const QString& text, int pos)
{
    DictType = dtData;
    FNo = IntOf(ScanToken(text, pos, FM));
    Conversion = ScanToken(text, pos, FM);
    Caption = ScanToken(text, pos, FM);
    Fmt = ScanToken(text, pos, FM);
    MV = ScanToken(text, pos, FM);
    Association = ScanToken(text, pos, FM);
}

void TDictionaryItem::parseCalc(const QString& text, int pos)
{
    DictType = dtCalc;
    Expression = ScanToken(text, pos, FM);
    Conversion = ScanToken(text, pos, FM);
    Caption = ScanToken(text, pos, FM);
    Fmt = ScanToken(text, pos, FM);
    MV = ScanToken(text, pos, FM);
    Association = ScanToken(text, pos, FM);
}

QString TDictionaryItem::firstField() const
{
    switch (DictType) {
    case dtData:
        return QStringLiteral("D ") + Description;
    case dtCalc:
        // Only an upper-case "V" or "S" keeps its letter; a lower-case code found by Parse is
        // written back as "I" or "A".
        return (OrigType == QLatin1String("V") ? QStringLiteral("V ") : QStringLiteral("I ")) + Description;
    case dtPICK:
        return (OrigType == QLatin1String("S") ? QStringLiteral("S ") : QStringLiteral("A ")) + Description;
    case dtPhrase:
        return QStringLiteral("PH ") + Description;
    default:
        return OrigType + QLatin1Char(' ') + Description;
    }
}

QString TDictionaryItem::structuredFields() const
{
    QStringList fields;
    switch (DictType) {
    case dtData:
        fields = { QString::number(FNo), Conversion, Caption, Fmt, MV, Association };
        break;
    case dtCalc:
        fields = { Expression, Conversion, Caption, Fmt, MV, Association };
        break;
    case dtPICK:
        fields = { QString::number(FNo), Caption, MV, QString(), QString(), Conversion, Expression, Fmt,
            QString::number(Len) };
        break;
    default:
        break;
    }
    // The leading mark separates these fields from field 1.
    return FM + fields.join(FM);
}

// The fields written, field 1 included: 1 + 9 for Pick-style items and 1 + 6 otherwise, so
// fieldsAfter takes Orig from field 11 or field 8 onward.
int TDictionaryItem::writtenFieldCount() const { return DictType == dtPICK ? 10 : 7; }

QString TDictionaryItem::AsString() const
{
    switch (DictType) {
    case dtNone:
        return Orig;
    case dtPhrase:
    case dtOther:
        return firstField() + FM + Content;
    default:
        // Fields the kind does not know follow unchanged.
        return firstField() + structuredFields() + fieldsAfter(Orig, writtenFieldCount());
    }
}
