/*
 * Checks that TDictionaryItem::Parse tells the kind of a dictionary record from its type letters
 * and that AsString writes it back. A table of round trips parses each record, checks the kind,
 * checks that OrigRec still gives the input unchanged, and compares AsString either with the input
 * or with the normalised text in the case. The tests after it check where data, Pick-style, phrase
 * and pointer records put their fields, that edited properties land in their fields, and that
 * Parse and Clear drop what an earlier record left.
 */
#include "dictionaryitem.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Records are written with "^" for the field mark to keep the table readable.
QString rec(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('^'), QChar(0x00FE)); }

struct RoundTripCase {
    const char* name;
    const char* record;
    TDictType type;
    // When set, this is the normalised form AsString must give.
    const char* written; // nullptr: the record itself comes back
};

// Case names become test names, so each must be unique and a valid identifier; e.g. "D Name^3"
// comes back padded with four empty fields to seven.
const RoundTripCase roundTrips[] = {
    { "DataItem", "D Customer name^1^^Name^20L^S^", dtData, nullptr },
    { "DataItemKeepsTrailingFields", "D Name^1^MD2^Name^10R^S^ASSOC^extra8^extra9", dtData, nullptr },
    { "DataItemKeepsEmptyTrailingField", "D Name^1^^^^^^", dtData, nullptr },
    { "ShortDataItemIsPaddedToSevenFields", "D Name^3", dtData, "D Name^3^^^^^" },
    { "LowerCaseDataBecomesUpper", "d Name^2^^Name^10L^S^", dtData, "D Name^2^^Name^10L^S^" },
    { "EmptyFieldNumberWritesZero", "D Name^^^Name^10L^S^", dtData, "D Name^0^^Name^10L^S^" },
    { "NonNumericFieldNumberWritesZero", "D Name^abc^^^^^", dtData, "D Name^0^^^^^" },
    { "LeadingBlanksOfFieldOneGo", "  D   Name^1^^^^^", dtData, "D Name^1^^^^^" },
    { "DescriptionAfterOneBlank", "DName^1^^^^^", dtData, "D Name^1^^^^^" },
    { "VTypeKeepsV", "V total^QTY*PRICE^MD2^Total^10R^S^", dtCalc, nullptr },
    { "LowerCaseVBecomesI", "v total^QTY*PRICE^MD2^Total^10R^S^", dtCalc,
        "I total^QTY*PRICE^MD2^Total^10R^S^" },
    { "ITypeKeepsTrailingFields", "I calc^@ID^^Id^10L^S^^compiled^code", dtCalc, nullptr },
    { "PickItemDropsFieldsFiveAndSix", "A name^1^Name^^X^Y^MCU^F;1^L^20", dtPICK,
        "A name^1^Name^^^^MCU^F;1^L^20" },
    { "UpperSStaysS", "S name^1^Name^^^^^^L^10", dtPICK, nullptr },
    { "LowerSBecomesA", "s name^1^Name^^^^^^L^10", dtPICK, "A name^1^Name^^^^^^L^10" },
    { "EmptyWidthWritesZero", "A name^1^Name^^^^^^L^", dtPICK, "A name^1^Name^^^^^^L^0" },
    { "PickItemKeepsEleventhField", "A name^1^Name^^^^^^L^10^more", dtPICK, nullptr },
    { "PhraseOneField", "PH Address fields^ADDR1 ADDR2", dtPhrase, nullptr },
    { "PhraseThreeFields", "PH Lines^A B^C D^E", dtPhrase, nullptr },
    { "LowerCasePhrase", "ph Lines^A B", dtPhrase, "PH Lines^A B" },
    { "QPointer", "Q^ACCOUNT^FILE", dtOther, "Q ^ACCOUNT^FILE" },
    { "OtherKeepsTypeAndDescription", "X something^a^b", dtOther, nullptr },
    { "EmptyRecord", "", dtNone, nullptr },
    { "BlankFieldOne", "   ^1^2", dtNone, nullptr },
};

class DictionaryRoundTrip : public ::testing::TestWithParam<RoundTripCase> { };

TEST_P(DictionaryRoundTrip, ParsesKindAndWritesBack)
{
    const RoundTripCase& c = GetParam();
    TDictionaryItem item;
    item.Parse(rec(c.record));
    EXPECT_EQ(item.DictType, c.type);
    // OrigRec must keep the exact input even where AsString normalises it.
    EXPECT_EQ(item.OrigRec(), rec(c.record));
    EXPECT_EQ(item.AsString(), rec(c.written ? c.written : c.record));
}

// The generator uses each case's name, so a failure reports which record it was.
INSTANTIATE_TEST_SUITE_P(Records, DictionaryRoundTrip, ::testing::ValuesIn(roundTrips),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DictionaryItem, DataItemProperties)
{
    TDictionaryItem item;
    item.Parse(rec("D Customer name^1^MD2^Name^20L^S^LINES"));
    EXPECT_EQ(item.OrigType, "D");
    EXPECT_EQ(item.Description, "Customer name");
    EXPECT_EQ(item.FNo, 1);
    EXPECT_EQ(item.Conversion, "MD2");
    EXPECT_EQ(item.Caption, "Name");
    EXPECT_EQ(item.Fmt, "20L");
    EXPECT_EQ(item.MV, "S");
    EXPECT_EQ(item.Association, "LINES");
}

TEST(DictionaryItem, PickItemProperties)
{
    TDictionaryItem item;
    // In a Pick-style record field 2 is the field number, 3 the caption, 4 the multi-value code, 7
    // the conversion, 8 the expression, 9 the format and 10 the length; fields 5 and 6 are not
    // checked.
    item.Parse(rec("S name^4^Heading^C;2^x^y^MCU^F;1;2;+^R^12"));
    EXPECT_EQ(item.OrigType, "S");
    EXPECT_EQ(item.FNo, 4);
    EXPECT_EQ(item.Caption, "Heading");
    EXPECT_EQ(item.MV, "C;2");
    EXPECT_EQ(item.Conversion, "MCU");
    EXPECT_EQ(item.Expression, "F;1;2;+");
    EXPECT_EQ(item.Fmt, "R");
    EXPECT_EQ(item.Len, 12);
}

TEST(DictionaryItem, PhraseAndOtherKeepContent)
{
    TDictionaryItem phrase;
    // Several blanks between the type and the description are dropped.
    phrase.Parse(rec("PH   Customer name^NAME ADDR"));
    EXPECT_EQ(phrase.Description, "Customer name");
    EXPECT_EQ(phrase.Content, "NAME ADDR");

    TDictionaryItem pointer;
    // With nothing after the lone type letter the description is empty and Content keeps every
    // later field, field marks included.
    pointer.Parse(rec("Q^ACC^FILE"));
    EXPECT_EQ(pointer.OrigType, "Q");
    EXPECT_TRUE(pointer.Description.isEmpty());
    EXPECT_EQ(pointer.Content, rec("ACC^FILE"));
}

TEST(DictionaryItem, EditedPropertiesAreWritten)
{
    TDictionaryItem item;
    item.Parse(rec("D Name^1^^Name^20L^S^^keep"));
    item.Caption = "Customer";
    item.FNo = 7;
    // Caption lands in field 4 and FNo in field 2, while the unknown field 9 "keep" survives.
    EXPECT_EQ(item.AsString(), rec("D Name^7^^Customer^20L^S^^keep"));
}

TEST(DictionaryItem, ParseClearsEarlierProperties)
{
    TDictionaryItem item;
    item.Parse(rec("A x^1^Cap^^^^MCU^^L^10"));
    item.Id = "NAME";
    // Reparsing a shorter data record must reset caption, length and conversion left by the
    // Pick-style record.
    item.Parse(rec("D y^2"));
    EXPECT_EQ(item.Caption, "");
    EXPECT_EQ(item.Len, 0);
    EXPECT_EQ(item.Conversion, "");
    // Clear returns the kind to dtNone, the field number to 0 and drops the original record.
    item.Clear();
    EXPECT_EQ(item.DictType, dtNone);
    EXPECT_EQ(item.FNo, 0);
    EXPECT_TRUE(item.Orig.isEmpty());
}

} // namespace
