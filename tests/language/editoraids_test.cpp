// The token-level logic behind the source editor's aids: block partners and
// folds, auto-indent, the outline and go to definition, each on small
// programs whose strings and comments hold what would mislead a word scan.
#include "autoindent.h"
#include "basicformatter.h"
#include "blockstructure.h"
#include "definitionfinder.h"
#include "languagefactory.h"
#include "outline.h"
#include "shippedlanguages.h"
#include "syntaxfolder.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

class EditorAids : public WithShippedLanguages<::testing::Test> {
protected:
    // Looks up the shipped OpenQM Basic definition that every aid here is built on.
    static const TCustomLanguage& basic()
    {
        const TCustomLanguage* language = factory->languageByName(QStringLiteral("OpenQM Basic"));
        EXPECT_NE(language, nullptr);
        return *language;
    }
};

QStringList program(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* line : lines)
        out << QString::fromLatin1(line);
    return out;
}

// Lines with the caret spots the tests refer to.
const QStringList Blocks = program({
    /* 0 */ "      CRT 'IF X THEN' ; * FOR I = 1 TO 10",
    /* 1 */ "      LOOP",
    /* 2 */ "         LOOP",
    /* 3 */ "            X = \"REPEAT\"",
    /* 4 */ "         REPEAT",
    /* 5 */ "      REPEAT",
    /* 6 */ "      IF A THEN",
    /* 7 */ "         FOR I = 1 TO 3; CRT I; NEXT I",
    /* 8 */ "      END ELSE",
    /* 9 */ "         BEGIN CASE",
    /* 10 */ "            CASE X = 1",
    /* 11 */ "               * END CASE",
    /* 12 */ "         END CASE",
    /* 13 */ "      END",
    /* 14 */ "      END",
});

// --- Blocks

TEST_F(EditorAids, BlockKeywordsFindTheirPartners)
{
    const TBlockStructure blocks(TSourceTokens(basic()), Blocks);
    struct Case {
        int line, column;
        TBlockStructure::Span self, partner;
    };
    const Case cases[] = {
        { 1, 7, { 1, 6, 4 }, { 5, 6, 6 } }, // outer LOOP ... REPEAT
        { 4, 12, { 4, 9, 6 }, { 2, 9, 4 } }, // inner REPEAT, not the one in the string
        { 6, 6, { 6, 6, 2 }, { 8, 6, 3 } }, // IF ... END ELSE
        { 8, 12, { 8, 10, 4 }, { 13, 6, 3 } }, // ELSE ... END
        { 7, 9, { 7, 9, 3 }, { 7, 32, 4 } }, // FOR ... NEXT on one line
        { 12, 14, { 12, 9, 8 }, { 9, 9, 10 } }, // END CASE ... BEGIN CASE, past the commented one
    };
    for (const Case& c : cases) {
        TBlockStructure::Span self, partner;
        ASSERT_TRUE(blocks.partnerAt(c.line, c.column, self, partner)) << c.line;
        EXPECT_EQ(self, c.self) << c.line;
        EXPECT_EQ(partner, c.partner) << c.line;
    }
    TBlockStructure::Span self, partner;
    EXPECT_FALSE(blocks.partnerAt(0, 13, self, partner)) << "IF inside a string";
    EXPECT_FALSE(blocks.partnerAt(0, 27, self, partner)) << "FOR inside a comment";
    EXPECT_FALSE(blocks.partnerAt(14, 7, self, partner)) << "the program's own END closes nothing";
    EXPECT_FALSE(blocks.partnerAt(10, 13, self, partner)) << "a CASE line is no block of its own";
}

TEST_F(EditorAids, BlockStartAndEndClimbOutward)
{
    // blockEdgeAt moves to the opening (start true) or closing keyword of the innermost block
    // around the caret. From an opener or closer itself, it climbs to the block outside it. From
    // BEGIN CASE that is the ELSE at 8,10, so ELSE counts as the start of its own block.
    const TBlockStructure blocks(TSourceTokens(basic()), Blocks);
    struct Case {
        const char* name;
        int line, column;
        bool start;
        int toLine, toColumn; // -1: nowhere to go
    };
    const Case cases[] = {
        { "inner loop's start", 3, 12, true, 2, 9 },
        { "again: the outer loop's", 2, 9, true, 1, 6 },
        { "nothing around the outer loop", 1, 6, true, -1, 0 },
        { "inner loop's end", 3, 12, false, 4, 9 },
        { "again: the outer loop's end", 4, 9, false, 5, 6 },
        { "case line: BEGIN CASE", 10, 13, true, 9, 9 },
        { "from BEGIN CASE: the ELSE block", 9, 9, true, 8, 10 },
        { "case line: END CASE", 10, 13, false, 12, 9 },
        { "a line in no block", 0, 3, true, -1, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TBlockStructure::Span edge;
        const bool found = blocks.blockEdgeAt(c.line, c.column, c.start, edge);
        EXPECT_EQ(found, c.toLine >= 0);
        if (found) {
            EXPECT_EQ(edge.line, c.toLine);
            EXPECT_EQ(edge.column, c.toColumn);
        }
    }
}

TEST_F(EditorAids, FoldLevelsFollowTheBlocks)
{
    const TBlockStructure blocks(TSourceTokens(basic()), Blocks);
    const int levels[] = { 0, 0, 1, 2, 1, 0, 0, 1, 0, 1, 2, 2, 1, 0, 0 };
    const bool headers[] = { false, true, true, false, false, false, true, false, true, true, false, false,
        false, false, false };
    ASSERT_EQ(blocks.folds().size(), size_t(Blocks.size()));
    for (int i = 0; i < Blocks.size(); ++i) {
        EXPECT_EQ(blocks.folds()[size_t(i)].level, levels[i]) << "line " << i;
        EXPECT_EQ(blocks.folds()[size_t(i)].header, headers[i]) << "line " << i;
    }
}

TEST_F(EditorAids, AClosingWordSkippingAnOpenBlockClosesItToo)
{
    const QStringList lines = program({ "IF A THEN", "  FOR I = 1 TO 2", "END", "NEXT I" });
    const TBlockStructure blocks(TSourceTokens(basic()), lines);
    TBlockStructure::Span self, partner;
    ASSERT_TRUE(blocks.partnerAt(2, 0, self, partner));
    EXPECT_EQ(partner.line, 0);
    EXPECT_FALSE(blocks.partnerAt(1, 3, self, partner)) << "the FOR was never closed";
    EXPECT_EQ(blocks.folds()[3].level, 0);
}

// --- Auto-indent

TEST_F(EditorAids, FormatterShapesOfLines)
{
    struct Case {
        const char* line;
        int before, after;
    };
    const Case cases[] = { { "IF X THEN", 0, 1 }, { "END ELSE", -1, 1 }, { "END CASE", -2, 0 },
        { "BEGIN CASE", 0, 2 }, { "CASE X = 1", -1, 1 }, { "NEXT I", -1, 0 }, { "X = 1", 0, 0 },
        { "* IF", 0, 0 }, { "", 0, 0 } };
    for (const Case& c : cases) {
        // before is the change in block depth applied to this line and after the change for the
        // lines that follow. END CASE goes two levels back, out of the CASE and the BEGIN CASE,
        // and BEGIN CASE opens two.
        const TBasicFormatter::TLineShape shape = TBasicFormatter::shapeOf(QString::fromLatin1(c.line));
        EXPECT_EQ(shape.before, c.before) << c.line;
        EXPECT_EQ(shape.after, c.after) << c.line;
    }
}

TEST_F(EditorAids, NewLineIndent)
{
    // The expected indents are the code column of the previous line plus three per block it opens,
    // e.g. 9 + 2 × 3 = 15 after BEGIN CASE and 3 + 3 = 6 after END ELSE.
    const TAutoIndent indent(basic());
    struct Case {
        const char* previous;
        int expected;
    };
    const Case cases[] = {
        { "      X = 1", 6 },
        { "      IF X THEN", 9 },
        { "      IF X THEN ; * note", 9 },
        { "      IF X = 'THEN' THEN", 9 },
        { "      X = \"IF A THEN\"", 6 }, // THEN inside a string opens nothing
        { "      X = 1 ; * THEN", 6 }, // nor inside a comment
        { "         BEGIN CASE", 15 },
        { "   END ELSE", 6 },
        { "\tLOOP", 4 }, // a TAB counts one
        { "MAIN:", 6 }, // a label alone: the margin
        { "LOOP1:   LOOP", 12 }, // after a label, the code column counts
        { "      READU R FROM F, ID LOCKED", 9 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(indent.indentAfter(QString::fromLatin1(c.previous)), c.expected) << c.previous;
}

TEST_F(EditorAids, ClosersStepBack)
{
    // closerIndent gives the indent for a line starting with a closing word, stepped back from the
    // previous line. It gives -1 when the line is no closer. END CASE after column 9 goes back two
    // steps to 3, and END after an empty line stays at 0.
    const TAutoIndent indent(basic());
    struct Case {
        const char* previous;
        const char* line;
        int expected;
    };
    const Case cases[] = {
        { "         X = 1", "         END", 6 },
        { "         X = 1", "         END ", 6 },
        { "         X = 1", "         END CASE", 3 },
        { "      FOR I = 1 TO 3", "         NEXT I", 6 },
        { "         X = 1", "         REPEAT", 6 },
        { "         X = 1", "         UNTIL X DO", 6 },
        { "         X = 1", "         ENDING = 1", -1 },
        { "         X = 1", "         * END", -1 },
        { "         X = 1", "         CRT 'END'", -1 },
        { "", "END", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            indent.closerIndent(QString::fromLatin1(c.previous), QString::fromLatin1(c.line)), c.expected)
            << c.line;
    EXPECT_EQ(TAutoIndent::previousNonBlank(program({ "  A", "   ", "" }), 2).toStdString(), "  A");
    // The leading blanks and tabs are replaced by exactly the number of spaces given.
    EXPECT_EQ(TAutoIndent::withIndent(QStringLiteral(" \t X"), 3).toStdString(), "   X");
}

// --- Outline and definitions

const QStringList Jumps = program({
    /* 0 */ "      CRT \"MAIN:\"",
    /* 1 */ "      GOSUB MAIN ; * GOSUB HIDDEN",
    /* 2 */ "      ON X GOSUB FIRST, SECOND",
    /* 3 */ "      GO TO DONE",
    /* 4 */ "      $INCLUDE BP EQUATES",
    /* 5 */ "      CALL SUB.ONE(A)",
    /* 6 */ "      EQU LOCAL TO 1, OTHER TO 2",
    /* 7 */ "      CRT LOCAL, OTHER, FROM.INCLUDE, NESTED, NOWHERE",
    /* 8 */ "* $INCLUDE BP COMMENTED",
    /* 9 */ "MAIN: CRT 'MAIN'",
    /* 10 */ "HIDDEN:",
    /* 11 */ "FIRST:",
    /* 12 */ "SECOND:",
    /* 13 */ "100 DONE: X = 1",
    /* 14 */ "DONE:",
    /* 15 */ "      RETURN",
});

TEST_F(EditorAids, OutlineListsLabelsAndMarksSubroutines)
{
    const TOutline outline(TSourceTokens(basic()), Jumps);
    const QList<TOutlineEntry> expected = { { "MAIN", 9, true }, { "HIDDEN", 10, false },
        { "FIRST", 11, true }, { "SECOND", 12, true }, { "100", 13, false }, { "DONE", 14, false } };
    EXPECT_EQ(outline.entries(), expected);
    EXPECT_EQ(outline.entryForLine(3), -1);
    EXPECT_EQ(outline.entryForLine(9), 0);
    EXPECT_EQ(outline.entryForLine(15), 5);
}

// Records every "file item" asked for. reader() fills lines and returns whether the item exists,
// so an unknown item gives an empty list and false.
class Includes {
public:
    QStringList asked;
    QMap<QString, QStringList> items = {
        { "BP EQUATES", program({ "* shared names", "$INCLUDE MORE", "EQU FROM.INCLUDE TO 7" }) },
        { "BP MORE", program({ "EQU NESTED TO 8" }) },
        { "BP COMMENTED", program({ "EQU NOWHERE TO 9" }) },
    };
    TDefinitionFinder::ItemReader reader()
    {
        return [this](const QString& file, const QString& item, QStringList& lines) {
            asked << file + " " + item;
            lines = items.value(file + " " + item);
            return items.contains(file + " " + item);
        };
    }
};

TEST_F(EditorAids, GoToDefinition)
{
    Includes includes;
    const TDefinitionFinder finder(basic(), includes.reader());
    struct Case {
        int line, column;
        TDefinition::Kind kind;
        int target;
        const char* file;
        const char* item;
    };
    // An include leads to the item, with line -1. CALL gives the item with no file. An EQU name
    // inside an include gives the line within that item, including NESTED, which is found through
    // "$INCLUDE MORE" under the file BP of the item that names it.
    const Case cases[] = {
        { 1, 13, TDefinition::Line, 9, "", "" }, // on the label: not the one in the string
        { 1, 8, TDefinition::Line, 9, "", "" }, // on GOSUB itself
        { 1, 30, TDefinition::None, -1, "", "" }, // a GOSUB in a comment leads nowhere
        { 2, 27, TDefinition::Line, 12, "", "" }, // ON ... GOSUB, second label
        { 3, 12, TDefinition::Line, 14, "", "" }, // GO TO
        { 4, 18, TDefinition::Item, -1, "BP", "EQUATES" }, { 4, 8, TDefinition::Item, -1, "BP", "EQUATES" },
        { 5, 13, TDefinition::Item, -1, "", "SUB.ONE" },
        { 5, 20, TDefinition::None, -1, "", "" }, // an argument of the CALL
        { 7, 12, TDefinition::Line, 6, "", "" }, // EQU in the text
        { 7, 19, TDefinition::Line, 6, "", "" }, // the second name of the EQU
        { 7, 30, TDefinition::ItemLine, 2, "BP", "EQUATES" }, // EQU in an include
        { 7, 42, TDefinition::ItemLine, 0, "BP", "MORE" }, // in an include of the include
        { 7, 50, TDefinition::None, -1, "", "" }, // only in a commented-out include
        { 0, 14, TDefinition::None, -1, "", "" }, // inside a string
    };
    for (const Case& c : cases) {
        const TDefinition found = finder.find(Jumps, c.line, c.column);
        EXPECT_EQ(found.kind, c.kind) << c.line << ":" << c.column;
        EXPECT_EQ(found.line, c.target) << c.line << ":" << c.column;
        EXPECT_EQ(found.fileName.toStdString(), c.file) << c.line << ":" << c.column;
        EXPECT_EQ(found.itemName.toStdString(), c.item) << c.line << ":" << c.column;
    }
    // The include behind the comment is never even read.
    EXPECT_FALSE(includes.asked.contains("BP COMMENTED"));
}

TEST_F(EditorAids, AnUnreadableIncludeIsSkipped)
{
    Includes includes;
    includes.items.remove("BP EQUATES");
    const QStringList lines = program({ "$INCLUDE BP EQUATES", "$INCLUDE BP MORE", "CRT NESTED" });
    // BP EQUATES cannot be read, but the search goes on to the next include and finds NESTED in
    // MORE.
    const TDefinition found = TDefinitionFinder(basic(), includes.reader()).find(lines, 2, 5);
    EXPECT_EQ(found.kind, TDefinition::ItemLine);
    EXPECT_EQ(found.itemName.toStdString(), "MORE");
}

} // namespace
