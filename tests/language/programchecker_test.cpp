// The checker on small items (each rule, and the traps a word scan falls
// into), and on every program of the demo account, the templates and the
// checker's own fixtures, which the compiler accepts: no error may show there.
#include "builtinlanguages.h"
#include "folderitems.h"
#include "programchecker.h"
#include "shippedlanguages.h"
#include "syntaxfolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

namespace {

QString sourceFolder(const QString& relative)
{
    // The shipped syntax folder sits one level below the source root, so relative paths such as
    // templates resolve from there.
    return QDir(shippedSyntaxFolder() + QStringLiteral("/..")).filePath(relative);
}

// Looks the dialect up by its display name in the loaded factory.
const TCustomLanguage& openQM(TLanguageFactory& factory)
{
    const TCustomLanguage* language = factory.languageByName(QStringLiteral("OpenQM Basic"));
    // Throws instead of returning null; GoogleTest reports the uncaught exception as a failure of
    // the test that asked.
    if (!language)
        throw std::runtime_error("OpenQM Basic is not among the shipped languages");
    return *language;
}

// "3: error: Label X not found" per problem, lines from 1.
QStringList described(const TCheckProblems& problems)
{
    QStringList out;
    // One string per problem, in the checker's order.
    for (const TCheckProblem& p : problems)
        out << QStringLiteral("%1: %2: %3").arg(p.line + 1).arg(severityName(p.severity), p.message);
    return out;
}

// Items the small programs can include and call: BP EQUATES, BP SUB3 (three
// parameters), BP ANY (VAR.ARGS); SYS is a file that exists, with nothing in it.
TCheckSources memorySources()
{
    // Keys are file and item joined by a space. SUB3's parameter list runs onto a third line after
    // a comment line, so its count of 3 must be read across the continuation.
    static const QMap<QString, QStringList> items = {
        { "BP EQUATES", { "EQU TRUE TO 1, FALSE TO 0", "COMMON /C/ SHARED" } },
        { "BP SUB3", { "* three in", "SUBROUTINE SUB3(A, B,", "   C)", "RETURN" } },
        { "BP ANY", { "SUBROUTINE ANY(VAR.ARGS)", "RETURN" } },
    };
    TCheckSources sources;
    // A hit is Read. A miss is Missing only when the include named its file and that file is BP or
    // SYS, so $INSERT SYS EQUATES is an error; any other miss, such as $INCLUDE NOSUCH with no
    // file or a file OTHER.FILE, is Unknown and becomes a warning.
    sources.readInclude = [](const QString& file, const QString& item, bool named, QStringList& lines) {
        const auto found = items.constFind(file + u' ' + item);
        if (found != items.constEnd()) {
            lines = *found;
            return TCheckSources::Found::Read;
        }
        return named && (file == u"BP" || file == u"SYS") ? TCheckSources::Found::Missing
                                                          : TCheckSources::Found::Unknown;
    };
    // Subroutines are looked up in BP only; false leaves the CALL unchecked, as CALL ELSEWHERE(1)
    // shows with no problem.
    sources.readSubroutine = [](const QString& name, QStringList& lines) {
        const auto found = items.constFind(QStringLiteral("BP ") + name);
        if (found == items.constEnd())
            return false;
        lines = *found;
        return true;
    };
    return sources;
}

struct CheckCase {
    const char* name;
    const char* program; // lines separated by \n
    // An empty expected list means the program must show no problem at all.
    QStringList expected; // "line: severity: message", lines from 1
};

// The fixture loads the shipped languages once for all the cases.
class CheckedPrograms : public ShippedLanguages<CheckCase> { };

TEST_P(CheckedPrograms, ReportTheirProblemsWhereTheyAre)
{
    ASSERT_TRUE(loaded);
    const CheckCase& c = GetParam();
    // A new checker per case, with the memory sources above.
    const TProgramChecker checker(openQM(*factory), memorySources());
    // BP is the program's own file: includes without a file name are looked up there, which is why
    // the warnings say file BP.
    const TCheckProblems problems = checker.check(QString::fromLatin1(c.program).split(u'\n'), "BP");
    EXPECT_EQ(described(problems), c.expected);
}

const CheckCase Cases[] = {
    // --- labels and jumps
    { "MissingGosubLabel", "GOSUB PRINT.IT\nSTOP\nPRINT.ONE: RETURN",
        { "1: error: Label PRINT.IT not found" } },
    { "MissingGotoNumber", "GOTO 20\n10 STOP", { "1: error: Label 20 not found" } },
    { "GoToTwoWords", "GO TO DONE\nDONE: STOP", {} },
    { "GoToMissing", "GO TO DONE\nSTOP", { "1: error: Label DONE not found" } },
    { "ComputedGosubEveryTarget", "ON X GOSUB A1, A2, A3\nA1: RETURN\nA3: RETURN\nX = 1",
        { "1: error: Label A2 not found" } },
    { "ReturnToLabel", "GOSUB S\nS: RETURN TO NOWHERE", { "2: error: Label NOWHERE not found" } },
    { "LabelsMatchWithoutCase", "GOSUB Print.It\nSTOP\nPRINT.IT: RETURN", {} },
    { "LabelDefinedTwice", "10 CRT 1\nGOTO 10\n10: CRT 2\nA.B: STOP\nA.B: STOP",
        { "3: error: Label 10 defined twice (first at line 1)",
            "5: error: Label A.B defined twice (first at line 4)" } },
    { "LabelInAStringIsNoLabel", "CRT \"HERE: \"\nGOTO HERE", { "2: error: Label HERE not found" } },
    { "JumpsInCommentsDoNotCount",
        "* GOSUB NOWHERE\n! GOTO NOWHERE\nREM GOTO NOWHERE\nCRT 1 ;* GOSUB NOWHERE", {} },
    { "JumpAfterSeparatorAndThen", "X = 1 ; IF X THEN GOSUB NOWHERE ELSE GOTO 10\n10 STOP",
        { "1: error: Label NOWHERE not found" } },
    // --- blocks
    { "CleanBlocks",
        "LOOP\n  READNEXT ID ELSE EXIT\n  IF ID THEN\n    GOSUB 100\n  END ELSE\n    CRT 'none'\n  "
        "END\nREPEAT\n"
        "BEGIN CASE\n  CASE ID = 1\n    CRT \"a;b\"\nEND CASE\nSTOP\n100 CRT 'sub' ; RETURN\nEND",
        {} },
    { "IfWithoutEnd", "IF A THEN\n  CRT 1\nCRT 2\nA = 1", { "1: error: THEN/ELSE block not closed by END" } },
    { "OneLineIfOpensNothing", "A = 1\nIF A THEN CRT 1 ELSE CRT 2\nIF A ELSE STOP", {} },
    { "EndElseReopens", "A = 1\nIF A THEN\n  CRT 1\nEND ELSE\n  CRT 2",
        { "4: error: THEN/ELSE block not closed by END" } },
    { "EndElseWithNothingOpen", "END ELSE CRT 1", { "1: error: END without a matching opening" } },
    { "ForWithoutNext", "FOR I = 1 TO 2\n  CRT I\nEND", { "1: error: FOR I without NEXT" } },
    { "ForNextOnOneLine", "FOR I = 1 TO 3 ; CRT I ; NEXT I", {} },
    { "NextWithoutFor", "CRT 1\nNEXT I\nI = 1", { "2: error: NEXT without a matching opening" } },
    { "NextOfOtherVariable", "FOR I = 1 TO 2\nNEXT J\nJ = 1",
        { "2: error: NEXT J does not match FOR I at line 1" } },
    { "NestedLoops", "LOOP\n  LOOP\n    X = \"REPEAT\"\n  REPEAT\nREPEAT", {} },
    { "LoopWithoutRepeat", "LOOP\n  CRT 1\nWHILE 0 DO\nEND", { "1: error: LOOP without REPEAT" } },
    { "RepeatWithoutLoop", "CRT 1\nREPEAT", { "2: error: REPEAT without a matching opening" } },
    { "CaseWithoutEndCase", "BEGIN CASE\n  CASE 1\n    CRT 1", { "1: error: BEGIN CASE without END CASE" } },
    { "EndCaseWithoutBegin", "END CASE", { "1: error: END CASE without a matching opening" } },
    { "CaseOutsideBeginCase", "X = 1\nCASE X = 1\n  CRT 1", { "2: error: CASE outside BEGIN CASE" } },
    { "InnerBlockLeftOpen", "FOR I = 1 TO 2\n  IF I THEN\n    CRT I\nNEXT I",
        { "2: error: THEN/ELSE block not closed by END" } },
    { "LockedBlock", "OPEN 'F' TO F ELSE STOP\nREADU R FROM F, 'K' LOCKED\n  CRT 1\nEND ELSE R = ''", {} },
    { "LockedBlockNotClosed", "OPEN 'F' TO F ELSE STOP\nREADU R FROM F, 'K' LOCKED\n  CRT 1",
        { "2: error: THEN/ELSE block not closed by END" } },
    { "OnErrorBlockNotClosed", "R = 1 ; F = 1\nWRITE R TO F, 'K' ON ERROR\n  CRT 1",
        { "2: error: THEN/ELSE block not closed by END" } },
    { "KeywordsInStringsAndComments",
        "CRT 'IF X THEN'\nCRT \"FOR I = 1\"\nCRT \\LOOP\\ ; * BEGIN CASE\n* END", {} },
    // --- strings
    { "UnterminatedString", "CRT \"abc\nCRT 'ok'", { "1: error: Unterminated string" } },
    { "UnterminatedBackslashString", "X = \\abc", { "1: error: Unterminated string" } },
    { "QuoteInACommentIsNoString", "CRT 1 ; * it's fine\n* don't", {} },
    { "MarkCharactersInStrings",
        "X = \"a\xfd"
        "b\xfc"
        "c\"\nIF X THEN CRT X",
        {} },
    // --- includes
    { "IncludeFound", "$INCLUDE EQUATES\nINCLUDE BP EQUATES\nCRT TRUE:FALSE:SHARED", {} },
    { "IncludeMissingInNamedFile", "$INSERT SYS EQUATES",
        { "1: error: Include item EQUATES not found in file SYS" } },
    { "IncludeWithoutFileMayBeElsewhere", "$INCLUDE NOSUCH",
        { "1: warning: Include item NOSUCH not found in file BP here; the compiler may find it elsewhere" } },
    { "IncludeInUnknownFile", "$INCLUDE OTHER.FILE X.EQU",
        { "1: warning: Include item X.EQU not found in file OTHER.FILE here; the compiler may find it "
          "elsewhere" } },
    { "CommentedIncludeIgnored", "* $INCLUDE NOSUCH\nCRT 'INCLUDE NOSUCH'", {} },
    { "InsertFunctionIsNoInclude", "X = ''\nX = INSERT(X, 1; 'A')", {} },
    // --- variables
    { "ReadNeverAssigned", "CRT TOTL\nTOTAL = 1\nCRT TOTAL",
        { "1: warning: TOTL is read but never assigned" } },
    { "ReportedOnceAtFirstRead", "IF X THEN CRT X\nCRT X", { "1: warning: X is read but never assigned" } },
    { "EveryAssignmentCounts",
        "OPEN 'F' TO F ELSE STOP\nREAD R FROM F, 'K' ELSE R = ''\nREADNEXT ID ELSE ID = ''\nINPUT ANS\n"
        "LOCATE ANS IN R<1> SETTING POS ELSE POS = 0\nDIM M(3)\nMATREAD M FROM F, ID ELSE NULL\n"
        "FOR I = 1 TO 3 ; NEXT I\nCALL SUB3(OUT1, OUT2, OUT3)\nEQU LIMIT TO 3\nCOMMON /X/ SHARED2\n"
        "X<1> = 1 ; Y(1) += 2 ; Z := 'A'\nCRT "
        "R:ID:ANS:POS:M(1):I:OUT1:OUT2:OUT3:LIMIT:SHARED2:X:Y(1):Z:@USER",
        {} },
    { "ParametersAreAssigned", "SUBROUTINE S(A, B)\nCRT A:B", {} },
    { "FunctionParametersAreAssigned", "FUNCTION F(A)\nRETURN A", {} },
    { "WhileReadnextAssigns", "LOOP WHILE READNEXT ID DO\n  CRT ID\nREPEAT", {} },
    { "ContinuedCallArgumentsAreAssigned", "CALL SUB3(A,\n  B,\n  C)\nCRT A:B:C", {} },
    { "NoWarningWhenAnIncludeIsUnknown", "$INCLUDE NOSUCH\nCRT X",
        { "1: warning: Include item NOSUCH not found in file BP here; the compiler may find it elsewhere" } },
    { "NamesInStringsAreNotRead", "CRT 'NOBODY'", {} },
    // --- CALL arguments
    { "CallWithOtherCount", "CALL SUB3(1, 2)",
        { "1: warning: CALL SUB3 passes 2 arguments; its SUBROUTINE line takes 3" } },
    { "CallWithoutList", "CALL SUB3",
        { "1: warning: CALL SUB3 passes 0 arguments; its SUBROUTINE line takes 3" } },
    { "CallWithNestedCommas", "CALL SUB3(F(1, 2), 'a,b', 3)", {} },
    { "CallOfVarArgs", "CALL ANY(1)", {} },
    { "CallOfUnknownSubroutine", "CALL ELSEWHERE(1)", {} },
    { "CallThroughVariable", "S = 'SUB3'\nCALL @S(1)", {} },
};

// Each case's name becomes the test name, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, CheckedPrograms, ::testing::ValuesIn(Cases),
    [](const auto& info) { return std::string(info.param.name); });

// Every BASIC item that compiles: the demo account's programs (bar the
// deliberately broken one), the templates and the checker's fixtures.
class CompilingItems : public WithShippedLanguages<::testing::Test> { };

TEST_F(CompilingItems, ShowNoProblem)
{
    ASSERT_TRUE(loaded);
    const TCustomLanguage& language = openQM(*factory);
    struct Folder {
        QString root;
        QString file;
    };
    // Each entry is a root folder and the file inside it that holds the items; the templates keep
    // theirs in BASIC.
    const Folder folders[] = { { sourceFolder("demo/accounts/DEMO"), "BP" },
        { sourceFolder("tests/language/checker"), "BP" }, { sourceFolder("templates"), "BASIC" } };
    int checked = 0;
    for (const Folder& folder : folders) {
        const TFolderItems items(folder.root);
        // The checker gets the folder's own sources, so includes and CALLs resolve against the
        // real items.
        const TProgramChecker checker(language, items.sourcesFor(folder.file));
        // Every regular file in that folder is one item.
        for (const QString& item : QDir(folder.root + u'/' + folder.file).entryList(QDir::Files)) {
            // CHECK.DEMO holds faults on purpose and has its own test.
            if (item == u"CHECK.DEMO")
                continue;
            QStringList lines;
            // A failed read stops the test, since every listed file is expected to be readable.
            ASSERT_TRUE(items.read(folder.file, item, lines));
            QStringList problems = described(checker.check(lines, folder.file));
            // The templates include the demo account's COMMON.EQU.
            if (folder.file == u"BASIC")
                problems.removeIf([](const QString& p) { return p.contains("COMMON.EQU"); });
            // The item name is printed so a failure shows which program reported problems.
            EXPECT_EQ(problems, QStringList()) << item.toStdString();
            ++checked;
        }
    }
    // Guards against a folder going missing, which would make the loops check nothing and pass.
    EXPECT_GE(checked, 10);
}

TEST_F(CompilingItems, TheGoldenSampleHasNoError)
{
    ASSERT_TRUE(loaded);
    const TFolderItems items(sourceFolder("tests/language"));
    QStringList lines;
    ASSERT_TRUE(items.read("golden", "sample.bas", lines));
    // Only errors fail here; warnings are allowed.
    const TProgramChecker checker(openQM(*factory));
    // Each failure prints its line counted from 1 and its message.
    for (const TCheckProblem& problem : checker.check(lines, "BP"))
        EXPECT_FALSE(problem.isError()) << problem.line + 1 << ": " << problem.message.toStdString();
}

TEST_F(CompilingItems, TheBrokenDemoProgramShowsEachFault)
{
    ASSERT_TRUE(loaded);
    const TFolderItems items(sourceFolder("demo/accounts/DEMO"));
    QStringList lines;
    // CHECK.DEMO is read from BP with that folder's sources.
    ASSERT_TRUE(items.read("BP", "CHECK.DEMO", lines));
    const TProgramChecker checker(openQM(*factory), items.sourcesFor("BP"));
    // The expected list is complete and ordered by line; a new or missing problem fails.
    EXPECT_EQ(described(checker.check(lines, "BP")),
        QStringList({ "3: error: FOR I without NEXT", "5: error: Unterminated string",
            "7: error: Label MISSING.LABEL not found",
            "8: error: Include item NO.SUCH.ITEM not found in file INCLUDES" }));
}

TEST(BuiltinLanguages, HoldEveryShippedDefinition)
{
    const QStringList names = builtinlanguages::names();
    // Each of these four must be among the built-in names; the message lists what was found.
    for (const char* name : { "OpenQM Basic", "UniVerse Basic", "UniData Basic", "D3 Basic" })
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name << " in " << names.join(", ").toStdString();
    // defaultBasic names one of the built-in languages, so byName must find it.
    const TCustomLanguage* basic = builtinlanguages::byName(builtinlanguages::defaultBasic());
    ASSERT_NE(basic, nullptr);
    // A checker made from the default dialect alone, without sources or a file, still finds the
    // missing label.
    EXPECT_EQ(described(TProgramChecker(*basic).check({ "GOSUB X" })),
        QStringList({ "1: error: Label X not found" }));
}

// A CALL reaches the source its VOC entry catalogues ("V" FM "CS" FM file FM
// item), else the item of that name in the program's own file.
TEST_F(CompilingItems, ACallInAFolderFollowsTheCatalogEntry)
{
    ASSERT_TRUE(loaded);
    // A fresh folder that stands for an account, removed when the test ends.
    QTemporaryDir account;
    ASSERT_TRUE(account.isValid());
    // Creates the parent folders first; true only if the file opened and every byte was written.
    const auto write = [&account](const QString& path, const QByteArray& text) {
        QDir(account.path()).mkpath(QFileInfo(path).path());
        QFile file(account.filePath(path));
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    };
    // SEND.MAIL is catalogued to SUBS SEND.MAIL.V2, which takes three parameters, while BP
    // SEND.MAIL takes two; the expected warning shows the catalogue wins.
    ASSERT_TRUE(write("VOC/SEND.MAIL", "V\nCS\nSUBS\nSEND.MAIL.V2\n"));
    ASSERT_TRUE(write("VOC/OLD.MAIL", "V\n")); // catalogued, source not named
    ASSERT_TRUE(write("SUBS/SEND.MAIL.V2", "SUBROUTINE SEND.MAIL.V2(TO, TEXT, ERR)\nRETURN\n"));
    ASSERT_TRUE(write("BP/SEND.MAIL", "SUBROUTINE SEND.MAIL(TO, TEXT)\nRETURN\n"));
    // OLD.MAIL's entry names no source, so its BP item with one parameter is used.
    ASSERT_TRUE(write("BP/OLD.MAIL", "SUBROUTINE OLD.MAIL(TO)\nRETURN\n"));
    const TFolderItems items(account.path());
    const TProgramChecker checker(openQM(*factory), items.sourcesFor("BP"));
    const QStringList program { "A = 1 ; B = 2", "CALL SEND.MAIL(A, B)", "CALL OLD.MAIL(A, B)" };
    EXPECT_EQ(described(checker.check(program, "BP")),
        QStringList({ "2: warning: CALL SEND.MAIL passes 2 arguments; its SUBROUTINE line takes 3",
            "3: warning: CALL OLD.MAIL passes 2 arguments; its SUBROUTINE line takes 1" }));
}

TEST(FolderItems, ReadLinesAtFieldMarksAndLineEnds)
{
    // The character the reader splits at as a field mark, alongside LF and CR LF.
    const QString mark(QChar(0xfe));
    const struct {
        QString record;
        QStringList lines;
    } cases[] = {
        { "A" + mark + "B\r\nC\n", { "A", "B", "C" } },
        { "", { "" } },
        { "A", { "A" } },
        { mark + mark + "A" + mark, { "", "", "A" } }, // field marks only
        { "\n\r\nA", { "", "", "A" } },
        { "A\rB" + mark + "\r" + mark + "C", { "A\rB", "\r", "C" } }, // a CR alone is text
        { "A\n" + mark + "B\r\n\r\n", { "A", "", "B", "" } },
    };
    // Per the cases: a mark or line end at the very end adds no line, yet one right after a line
    // end makes an empty line, as A and LF followed by a mark gives A and an empty line; an empty
    // record is one empty line.
    for (const auto& c : cases)
        EXPECT_EQ(TFolderItems::linesOf(c.record), c.lines) << qPrintable(c.record);
}

} // namespace
