/*
 * Checks what the scanner finds in BASIC text read with the shipped language. A table of cases
 * runs through a parameterised test, each text scanned as BP ITEM and compared use by use on kind,
 * line, name, file, viaName and dict. Further tests check how the first statement sets the header
 * and declared name, which EQU values are kept, how labels are listed, that field marks and CRLF
 * breaks give equal items, and that hashOf gives the same value in every run.
 */
#include "xreftestlanguage.h"

#include <gtest/gtest.h>

namespace {

using K = TXrefUseKind;

// One expected use: kind, line, name, file, and for opens whether the name
// is an EQU name and whether the dictionary is opened.
struct Use {
    K kind;
    int line;
    const char* name;
    // Most cases leave file, viaName and dict at these defaults and give only the kind, line and
    // name.
    const char* file = "";
    // True when OPEN names a variable instead of a literal, so the file has to be found through an
    // EQU.
    bool viaName = false;
    // True when the dictionary is opened, either as "DICT", "X" or as "DICT X".
    bool dict = false;
};

struct ScanCase {
    const char* label;
    const char* text;
    std::vector<Use> uses;
};

// Lets gtest print a case by its label in failure messages.
std::ostream& operator<<(std::ostream& out, const ScanCase& c) { return out << c.label; }

class ScannerRules : public ::testing::TestWithParam<ScanCase> { };

TEST_P(ScannerRules, FindsEveryUseAndNothingElse)
{
    const ScanCase& c = GetParam();
    const TXrefItem item = shippedScanner().scan("BP", "ITEM", QString::fromUtf8(c.text));
    std::vector<Use> found;
    for (const TXrefUse& use : item.uses)
        found.push_back({ use.kind, use.line, nullptr, nullptr, use.viaName, use.dict });
    // Asserting the count first keeps the loop from reading past the end of either list when they
    // differ.
    ASSERT_EQ(item.uses.size(), qsizetype(c.uses.size())) << c.label;
    for (size_t i = 0; i < c.uses.size(); ++i) {
        const TXrefUse& use = item.uses[qsizetype(i)];
        const Use& want = c.uses[i];
        EXPECT_EQ(use.kind, want.kind) << c.label << " use " << i;
        EXPECT_EQ(use.line, want.line) << c.label << " use " << i;
        EXPECT_EQ(use.name, QString::fromUtf8(want.name)) << c.label << " use " << i;
        EXPECT_EQ(use.file, QString::fromUtf8(want.file)) << c.label << " use " << i;
        EXPECT_EQ(use.viaName, want.viaName) << c.label << " use " << i;
        EXPECT_EQ(use.dict, want.dict) << c.label << " use " << i;
    }
}

// Rules shown below: an indirect call's name drops the @, a leading * stays, a DICT prefix is kept
// in the include's file, and OPENSEQ or an OPEN of an expression yields no use.
const ScanCase scanCases[] = {
    { "plain call", "CALL SUB.ONE", { { K::Call, 1, "SUB.ONE" } } },
    { "call with arguments touching the name", "   CALL SUB.ONE(A, B)", { { K::Call, 1, "SUB.ONE" } } },
    { "call with a blank before the arguments", "CALL SUB.TWO (A)", { { K::Call, 1, "SUB.TWO" } } },
    { "lower case call", "call sub.low(x)", { { K::Call, 1, "sub.low" } } },
    { "indirect call", "CALL @SUBNAME(A)", { { K::IndirectCall, 1, "SUBNAME" } } },
    { "global catalog name keeps its star", "CALL *GLOBAL.SUB", { { K::Call, 1, "*GLOBAL.SUB" } } },
    { "call after a condition", "IF X THEN CALL SUB.IF", { { K::Call, 1, "SUB.IF" } } },
    { "two statements on a line", "A = 1 ; CALL SUB.A ; CALL SUB.B",
        { { K::Call, 1, "SUB.A" }, { K::Call, 1, "SUB.B" } } },
    { "call in a string is no call", "CRT \"CALL NOT.ME\"", {} },
    { "call in a comment line is no call", "* CALL NOT.ME", {} },
    { "call after an end-of-line comment is no call", "X = 1 ;* CALL NOT.ME", {} },
    { "call after a label", "10 CALL SUB.L", { { K::Call, 1, "SUB.L" } } },
    { "named label then call", "START: CALL SUB.S", { { K::Call, 1, "SUB.S" } } },
    { "$INCLUDE file item", "$INCLUDE INCLUDES COMMON.EQU", { { K::Include, 1, "COMMON.EQU", "INCLUDES" } } },
    { "$INCLUDE item alone", "$INCLUDE COMMON.EQU", { { K::Include, 1, "COMMON.EQU" } } },
    { "INCLUDE file item", "INCLUDE INCLUDES COMMON.EQU", { { K::Include, 1, "COMMON.EQU", "INCLUDES" } } },
    { "$INSERT file item", "$INSERT INCLUDES COMMON.EQU", { { K::Include, 1, "COMMON.EQU", "INCLUDES" } } },
    { "INSERT item", "INSERT COMMON.EQU", { { K::Include, 1, "COMMON.EQU" } } },
    { "include from a dictionary", "$INCLUDE DICT INCLUDES X.EQU",
        { { K::Include, 1, "X.EQU", "DICT INCLUDES" } } },
    { "include with a trailing comment", "$INCLUDE INCLUDES A.EQU ;* the common block",
        { { K::Include, 1, "A.EQU", "INCLUDES" } } },
    { "include commented out", "* $INCLUDE INCLUDES A.EQU", {} },
    { "open a literal", "OPEN \"CUSTOMERS\" TO F.CUST ELSE STOP", { { K::Open, 1, "CUSTOMERS" } } },
    { "open in single quotes", "OPEN 'ORDERS' TO F ELSE STOP", { { K::Open, 1, "ORDERS" } } },
    { "open with an empty dictionary part", "OPEN \"\", \"ORDERS\" TO F ELSE STOP",
        { { K::Open, 1, "ORDERS" } } },
    { "open the dictionary, two arguments", "OPEN \"DICT\", \"ORDERS\" TO F ELSE STOP",
        { { K::Open, 1, "ORDERS", "", false, true } } },
    { "open the dictionary, one argument", "OPEN \"DICT ORDERS\" TO F ELSE STOP",
        { { K::Open, 1, "ORDERS", "", false, true } } },
    { "open a name", "OPEN CUST.FILE TO F ELSE STOP", { { K::Open, 1, "CUST.FILE", "", true } } },
    { "open an expression is not known", "OPEN PREFIX:\"X\" TO F ELSE STOP", {} },
    { "open in a string is no open", "CRT 'OPEN \"X\" TO F'", {} },
    { "openseq is no open", "OPENSEQ \"/tmp/x\" TO F ELSE STOP", {} },
    { "uses on later lines", "PROGRAM P\nX = 1\n\nCALL SUB.THREE\nOPEN \"F\" TO F ELSE STOP",
        { { K::Call, 4, "SUB.THREE" }, { K::Open, 5, "F" } } },
};

// One test instance is made for each scanCases entry, under the Forms prefix.
INSTANTIATE_TEST_SUITE_P(Forms, ScannerRules, ::testing::ValuesIn(scanCases));

struct HeaderCase {
    const char* text;
    TXrefHeader header;
    const char* name;
};

// Comment lines and $OPTIONS may come before the header, and SUB is read as SUBROUTINE; a header
// after any other statement gives None with an empty name.
TEST(ScannerHeader, FirstStatementDecidesTheKind)
{
    const HeaderCase cases[] = {
        { "PROGRAM CUST.REPORT\nCRT 1", TXrefHeader::Program, "CUST.REPORT" },
        { "* comment first\n$OPTIONS DEFAULT\nSUBROUTINE SUB.ONE(A, B)\nRETURN", TXrefHeader::Subroutine,
            "SUB.ONE" },
        { "SUB SHORT.SUB\nRETURN", TXrefHeader::Subroutine, "SHORT.SUB" },
        { "FUNCTION ADD.ONE(X)\nRETURN X + 1", TXrefHeader::Function, "ADD.ONE" },
        { "EQU A TO 1", TXrefHeader::None, "" },
        { "CRT 1\nSUBROUTINE TOO.LATE", TXrefHeader::None, "" },
    };
    for (const HeaderCase& c : cases) {
        const TXrefItem item = shippedScanner().scan("BP", "X", QString::fromUtf8(c.text));
        EXPECT_EQ(item.header, c.header) << c.text;
        EXPECT_EQ(item.declaredName, QString::fromUtf8(c.name)) << c.text;
    }
}

// Only string values are kept: the number 60 and the "A":"B" concatenation are dropped. The LIT
// value '"CITIES"' is kept without its inner quotes.
TEST(ScannerEquates, LiteralsAreKeptForOpens)
{
    const TXrefItem item = shippedScanner().scan("INCLUDES", "FILES.EQU",
        "EQU CUST.FILE TO \"CUSTOMERS\", ORD.FILE TO 'ORDERS'\n"
        "EQUATE LIT.FILE LIT '\"CITIES\"'\n"
        "EQU MAX.LINES TO 60\n"
        "EQU COMPUTED TO \"A\":\"B\"");
    const QList<TXrefEquate> want { { "CUST.FILE", "CUSTOMERS" }, { "ORD.FILE", "ORDERS" },
        { "LIT.FILE", "CITIES" } };
    EXPECT_EQ(item.equates, want);
}

// Named labels lose their colon, a leading number such as 100 counts as a label, and a commented
// line gives none.
TEST(ScannerLabels, EveryLabelWithoutItsColon)
{
    const TXrefItem item
        = shippedScanner().scan("BP", "X", "A = 1\nPRINT.HEADING:\n   RETURN\n100 CRT 1\n* NOT.A.LABEL:");
    EXPECT_EQ(item.labelList(), QStringList({ "PRINT.HEADING", "100" }));
}

// A record split by 0xFE field marks must scan exactly like the same lines split by CRLF, and a
// use's text carries no CR.
TEST(ScannerRecord, FieldMarksAndLineBreaksReadAlike)
{
    const QString lines = "PROGRAM P\r\nCALL SUB.ONE\r\nOPEN \"X\" TO F ELSE STOP";
    QString record
        = "PROGRAM P" + QString(QChar(0xFE)) + "CALL SUB.ONE" + QChar(0xFE) + "OPEN \"X\" TO F ELSE STOP";
    const TXrefItem a = shippedScanner().scan("BP", "P", lines);
    const TXrefItem b = shippedScanner().scan("BP", "P", record);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.uses.value(0).text, QString("CALL SUB.ONE"));
    // Appending a single character must change the hash.
    EXPECT_NE(TXrefScanner::hashOf(record), TXrefScanner::hashOf(record + "X"));
}

// The cache keeps these hashes from one run of the program to the next: a
// hash seeded afresh in each process would find every item changed.
TEST(ScannerRecord, AnItemsHashIsTheSameInEveryRun)
{
    EXPECT_EQ(TXrefScanner::hashOf("PROGRAM P\nCALL SUB.ONE\n").toHex(), QByteArray("6af293d40098a50f1700000000000000"));
}

} // namespace
