/*
 * Runs BasicChecker over short programs and compares the faults with expected lines. A table of
 * cases feeds one parameterised test: each program is split on newlines and checked with a reader
 * that knows only BP EQUATES, and each fault is matched by its line number and a part of its
 * message. A second test gives the checker a reader that returns the text of items and checks how
 * faults inside an included item are numbered in the listing.
 */
#include "commands/basicchecker.h"

#include <gtest/gtest.h>

using devserver::BasicChecker;
using devserver::BasicDiagnostic;

namespace {

struct CheckCase {
    const char* name;
    const char* program; // lines separated by \n
    // Each entry is a line number, a colon and text that the fault's message must contain.
    QStringList expected; // "line: message part", in order
};

class CheckTable : public ::testing::TestWithParam<CheckCase> { };

TEST_P(CheckTable, ReportsTheFaultsAtTheirLines)
{
    const CheckCase& c = GetParam();
    // This reader only answers whether an include item exists, and only BP EQUATES does, so every
    // other include is reported missing.
    const BasicChecker checker(QStringLiteral("BP"),
        [](const QString& file, const QString& item) { return file == u"BP" && item == u"EQUATES"; });
    const QList<BasicDiagnostic> faults = checker.check(QString::fromLatin1(c.program).split(u'\n'));
    QStringList found;
    for (const BasicDiagnostic& d : faults)
        found.append(QStringLiteral("%1: %2").arg(d.line).arg(d.message));
    // Checking the counts first keeps the indexed loop inside both lists.
    ASSERT_EQ(found.size(), c.expected.size()) << found.join(" | ").toStdString();
    for (qsizetype i = 0; i < found.size(); ++i) {
        const QString& want = c.expected[i];
        const QString line = want.section(u':', 0, 0);
        EXPECT_TRUE(found[i].startsWith(line + u':'))
            << found[i].toStdString() << " vs " << want.toStdString();
        EXPECT_TRUE(found[i].contains(want.section(u':', 1).trimmed())) << found[i].toStdString();
    }
}

// Each case's test name is its name field.
INSTANTIATE_TEST_SUITE_P(Programs, CheckTable,
    ::testing::Values(CheckCase { "Clean",
                          "* header; with ' an apostrophe\n"
                          "$INCLUDE EQUATES\n"
                          "OPEN 'X' TO F ELSE STOP\n"
                          "FOR I = 1 TO 3 ; CRT I ; NEXT I\n"
                          "LOOP\n  READNEXT ID ELSE EXIT\n  IF ID THEN\n    GOSUB 100\n  END ELSE\n    CRT "
                          "'none'\n  END\nREPEAT\n"
                          "BEGIN CASE\n  CASE 1\n    CRT \"a;b\"\nEND CASE\n"
                          "READU R FROM F, 'K' LOCKED\n  CRT 'held'\nEND ELSE R = ''\n"
                          "STOP\n100 CRT 'sub' ; RETURN\nEND",
                          {} },
        CheckCase { "IfWithoutEnd", "IF A THEN\n  CRT 1\nCRT 2", { "1: THEN/ELSE block not closed" } },
        CheckCase { "FinalEndClosesAnOpenIf", "IF A THEN\n  CRT 1\nEND", {} },
        CheckCase { "ForWithoutNext", "FOR I = 1 TO 2\n  CRT I\nEND", { "1: FOR I without NEXT" } },
        CheckCase { "NextWithoutFor", "CRT 1\nNEXT I", { "2: NEXT without a matching opening" } },
        CheckCase { "NextOfOtherVariable", "FOR I = 1 TO 2\nNEXT J", { "2: NEXT J does not match FOR I" } },
        CheckCase { "LoopWithoutRepeat", "LOOP\n  CRT 1\nWHILE 0 DO\nEND", { "1: LOOP without REPEAT" } },
        CheckCase { "RepeatWithoutLoop", "CRT 1\nREPEAT", { "2: REPEAT without a matching opening" } },
        CheckCase {
            "CaseWithoutEndCase", "BEGIN CASE\n  CASE 1\n    CRT 1", { "1: BEGIN CASE without END CASE" } },
        CheckCase { "EndCaseWithoutBegin", "END CASE", { "1: END CASE without a matching opening" } },
        CheckCase { "InnerBlockLeftOpen", "FOR I = 1 TO 2\n  IF I THEN\n    CRT I\nNEXT I",
            { "2: THEN/ELSE block not closed" } },
        CheckCase { "UnterminatedString", "CRT \"abc\nCRT 'ok'", { "1: Unterminated string" } },
        CheckCase { "UnterminatedBackslashString", "X = \\abc", { "1: Unterminated string" } },
        CheckCase { "MissingGotoLabel", "GOTO 20\n10 STOP", { "1: Label 20 not found" } },
        CheckCase { "MissingGosubLabel", "GOSUB PRINT.IT\nSTOP\nPRINT.ONE: RETURN",
            { "1: Label PRINT.IT not found" } },
        CheckCase {
            "ComputedGosub", "ON X GOSUB A1, A2, A3\nA1: RETURN\nA3: RETURN", { "1: Label A2 not found" } },
        CheckCase { "GoToTwoWords", "GO TO DONE\nDONE: STOP", {} },
        CheckCase { "LabelDefinedTwice", "10 CRT 1\nGOTO 10\n10: CRT 2\nA.B: STOP\nA.B: STOP",
            { "3: Label 10 defined twice (first at line 1)", "5: Label A.B defined twice" } },
        CheckCase { "IncludeMissing", "$INCLUDE NOSUCH\nINCLUDE BP EQUATES\n$INSERT OTHER EQUATES",
            { "1: Include item NOSUCH not found", "3: Include item EQUATES not found in file OTHER" } },
        CheckCase { "EquateForms",
            "EQU A TO 1, B TO FIELD(X, ',', 1)\nEQUATE C LIT 'x'\nEQU D\nEQU E = 1\nLABEL1: EQU F TO 2",
            { "3: Misformed EQUATE", "4: Misformed EQUATE" } },
        CheckCase { "KeywordsInStringsIgnored", "CRT 'IF X THEN'\nCRT \"FOR I = 1\"\nCRT \\LOOP\\", {} },
        CheckCase { "CommentsIgnored", "* IF X THEN\n! FOR I\nREM LOOP\nCRT 1 ;* GOTO NOWHERE", {} },
        CheckCase { "MarkCharactersInStrings",
            "X = \"a\xfd"
            "b\xfc"
            "c\"\nIF X THEN CRT X",
            {} },
        CheckCase { "LockedBlock", "READU R FROM F, K LOCKED\n  CRT 1\nEND", {} },
        CheckCase {
            "OnErrorBlock", "WRITE R TO F, K ON ERROR\n  CRT 1", { "1: THEN/ELSE block not closed" } }),
    [](const auto& info) { return std::string(info.param.name); });

// Faults inside an included item are listed as the compiler lists them:
// the line of the include in the program, then the line in the included item.
TEST(IncludedItems, FaultsInsideAreListedAtTheIncludeLineAndTheirOwnLine)
{
    // Only BP GOOD.EQU and INCLUDES BAD.EQU exist; any other pair gets nullopt and is reported as
    // not found.
    const BasicChecker checker(QStringLiteral("BP"),
        BasicChecker::IncludeReader(
            [](const QString& file, const QString& item) -> std::optional<QStringList> {
                if (file == u"BP" && item == u"GOOD.EQU")
                    return QStringList { "* fine", "EQU A TO 1, B TO CHAR(254)" };
                if (file == u"INCLUDES" && item == u"BAD.EQU")
                    return QStringList { "* header", "EQU A TO 1", "EQU B 2", "CRT \"open" };
                return std::nullopt;
            }));
    const QStringList program = { "* program", "$INCLUDE GOOD.EQU", "CRT 1", "$INCLUDE INCLUDES BAD.EQU",
        "$INCLUDE NOSUCH", "EQU X" };
    QStringList listed;
    for (const BasicDiagnostic& fault : checker.check(program))
        listed.append(fault.listingLine());
    // Faults in the program itself keep a plain line number.
    EXPECT_EQ(listed,
        QStringList({ "4.3: Misformed EQUATE", "4.4: Unterminated string",
            "5: Include item NOSUCH not found in file BP", "6: Misformed EQUATE" }));
}

} // namespace
