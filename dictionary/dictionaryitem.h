#pragma once

#include <QString>

// The kind of a dictionary record, read from the type code of its field 1.
enum TDictType { dtNone, dtData, dtCalc, dtPICK, dtPhrase, dtOther };

// One dictionary record as named properties. Parse takes a record apart,
// AsString puts the properties back together field for field:
//
//   field  D (dtData)     I, V (dtCalc)   A, S (dtPICK)
//   1      "D" descr.     "I"/"V" descr.  "A"/"S" descr.
//   2      FNo            Expression      FNo
//   3      Conversion     Conversion      Caption
//   4      Caption        Caption         MV
//   5      Fmt            Fmt             (dropped, written empty)
//   6      MV             MV              (dropped, written empty)
//   7      Association    Association     Conversion
//   8                                     Expression
//   9                                     Fmt
//   10                                    Len
//
// Fields past the last one a kind knows are carried over unchanged. Phrases
// ("PH") and every other kind keep fields 2 to the end in Content.
class TDictionaryItem {
public:
    QString Orig; // the record as parsed
    QString Id; // set by whoever loads the item, never by Parse
    TDictType DictType = dtNone;
    QString OrigType; // the type character as found, case kept
    QString Description; // the rest of field 1 after the type code
    int FNo = 0;
    QString Expression;
    QString Caption;
    QString Conversion;
    QString Fmt;
    int Len = 0; // display width, Pick-style items only
    QString Association;
    QString MV;
    QString Content; // phrases and other kinds: fields 2 to the end

    TDictionaryItem() = default;

    const QString& OrigRec() const { return Orig; }

    // Replaces every property from the record text.
    void Parse(const QString& text);

    // The record text for the current properties. An item of no kind (an
    // empty field 1) gives back the record it was parsed from.
    QString AsString() const;

    // Every string empty, DictType dtNone, both integers 0.
    void Clear();

private:
    void parsePick(const QString& text, int pos);
    void parseData(const QString& text, int pos);
    void parseCalc(const QString& text, int pos);
    QString firstField() const;
    QString structuredFields() const;
    int writtenFieldCount() const;
};
