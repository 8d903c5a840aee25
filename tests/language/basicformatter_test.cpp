// The BASIC formatter: layout of each kind of line, block levels, and the
// properties that must hold for any text (idempotence, text kept).
#include "basicformatter.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace {

// The list is taken by value because Format rewrites it in place. Margin 6 and step 3 are the
// values every layout case below is written for.
QStringList formatted(QStringList lines, int margin = 6, int step = 3)
{
    TBasicFormatter::Format(lines, margin, step);
    return lines;
}

// name becomes the suffix of each generated test name, so every name must be unique and a valid
// identifier.
struct LayoutCase {
    const char* name;
    QStringList in;
    QStringList out;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, FirstPass)
{
    EXPECT_EQ(formatted(GetParam().in), GetParam().out);
}

// Feeding the expected layout back in must return it unchanged, which proves each case is a fixed
// point of the formatter.
TEST_P(Layout, SecondPassChangesNothing)
{
    EXPECT_EQ(formatted(GetParam().out), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Formatter, Layout,
    ::testing::Values(LayoutCase{"CommentToColumnOne", {"   * note"}, {"* note"}},
        LayoutCase{"DirectiveToColumnOne", {"  $INCLUDE EQU"}, {"$INCLUDE EQU"}},
        LayoutCase{"NumericLabel", {"10 X = 1"}, {"10      X = 1"}},
        LayoutCase{"LabelAlone", {"MAIN:"}, {"MAIN:"}},
        LayoutCase{"AssignmentIsNoLabel", {"X:=1"}, {"      X:=1"}},
        LayoutCase{"LongLabel", {"LONGLABEL99: CRT 1"}, {"LONGLABEL99:  CRT 1"}},
        LayoutCase{"LabelWithoutBlank", {"MAIN:CRT 1"}, {"MAIN:   CRT 1"}},
        LayoutCase{"LabelWithManyBlanks", {"MAIN:        CRT 1"}, {"MAIN:   CRT 1"}},
        LayoutCase{"ThenBeforeCommentOpens", {"IF A THEN ; * comment", "X = 1"},
            {"      IF A THEN ; * comment", "         X = 1"}},
        LayoutCase{"ThenInsideCommentDoesNot", {"X = 1 ; * THEN", "Y = 2"}, {"      X = 1 ; * THEN", "      Y = 2"}},
        LayoutCase{"QuotedThenThenOpens", {"IF A = 'THEN' THEN", "X"}, {"      IF A = 'THEN' THEN", "         X"}},
        LayoutCase{"DoubleQuotedLastWordDoesNot", {"CRT \"IF THEN\"", "X"}, {"      CRT \"IF THEN\"", "      X"}},
        LayoutCase{"EndAtLevelZero", {"END", "X"}, {"      END", "      X"}},
        LayoutCase{"BlankLineKeptExactly", {"IF A THEN", "   ", "END"}, {"      IF A THEN", "   ", "      END"}},
        LayoutCase{"RemIsCode", {"IF A THEN", "REM note", "END"}, {"      IF A THEN", "         REM note", "      END"}},
        LayoutCase{"IfElseBlock", {"IF X THEN", "A", "END ELSE", "B", "END"},
            {"      IF X THEN", "         A", "      END ELSE", "         B", "      END"}},
        LayoutCase{"CaseBlock", {"BEGIN CASE", "CASE X = 1", "Y = 1", "CASE 1", "Y = 2", "END CASE", "Z"},
            {"      BEGIN CASE", "         CASE X = 1", "            Y = 1", "         CASE 1", "            Y = 2",
                "      END CASE", "      Z"}},
        LayoutCase{"ForNext", {"FOR I = 1 TO 10", "X", "NEXT I"}, {"      FOR I = 1 TO 10", "         X", "      NEXT I"}},
        LayoutCase{"LoopWhileRepeat", {"LOOP", "READNEXT ID ELSE EXIT", "WHILE X DO", "Y", "REPEAT"},
            {"      LOOP", "         READNEXT ID ELSE EXIT", "      WHILE X DO", "         Y", "      REPEAT"}},
        LayoutCase{"LockedOpens", {"READU R FROM F, ID LOCKED", "X", "END"},
            {"      READU R FROM F, ID LOCKED", "         X", "      END"}},
        LayoutCase{"OnErrorOpens", {"READ R FROM F, ID ON ERROR", "X", "END"},
            {"      READ R FROM F, ID ON ERROR", "         X", "      END"}},
        LayoutCase{"LabelInsideBlock", {"IF A THEN", "10 X = 1", "END"}, {"      IF A THEN", "10         X = 1", "      END"}},
        LayoutCase{"TrailingBlanksRemoved", {"X = 1   "}, {"      X = 1"}},
        LayoutCase{"TextBeforeALabelIsKept", {"@X: Y"}, {"@X:     Y"}},
        LayoutCase{"BlankInsideLabelDropped", {"MAIN : X"}, {"MAIN:   X"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Formatter, MarginAndStepComeFromTheCaller)
{
    // With margin 2 and step 4, the IF sits at column 2 and the line inside it at 2 + 4 = 6.
    EXPECT_EQ(formatted({"IF A THEN", "X"}, 2, 4), (QStringList{"  IF A THEN", "      X"}));
}

// Random programs from BASIC-looking pieces, with odd characters mixed in.
QString randomLine(QRandomGenerator& random)
{
    static const QStringList pieces = {"IF", "THEN", "ELSE", "END", "CASE", "BEGIN", "FOR", "NEXT", "LOOP",
        "REPEAT", "WHILE", "UNTIL", "DO", "LOCKED", "ON", "ERROR", "REM", "*", "!", ";", ":", "=", "10", "MAIN",
        "X", "'A B'", "\"THEN\"", "$INCLUDE", " ", "  ", "\t", "@", "\u00e9", "\u4e2d", "(", ")", ",", "1.5", "#",
        "\\", "_", "%"};
    QString line;
    // bounded(8) gives 0 to 7 pieces, so empty lines occur too. A blank follows a piece about two
    // times in three.
    const int n = random.bounded(8);
    for (int i = 0; i < n; ++i) {
        line += pieces[random.bounded(int(pieces.size()))];
        if (random.bounded(3) != 0)
            line += u' ';
    }
    return line;
}

// Removing blanks and the control characters at either end gives the text
// that formatting must keep.
QString significant(const QString& line)
{
    // Only U+0020 is dropped from the middle of the line. A tab between words must therefore
    // survive formatting in place.
    QString s = line;
    while (!s.isEmpty() && s.front().unicode() <= u' ')
        s.remove(0, 1);
    while (!s.isEmpty() && s.back().unicode() <= u' ')
        s.chop(1);
    s.remove(u' ');
    return s;
}

TEST(FormatterProperties, IdempotentAndKeepsTheText)
{
    // The fixed seed makes every run build the same programs, so a failure repeats. Setting
    // TORVANE_LONG raises the count ten-fold.
    QRandomGenerator random(12345);
    const int rounds = qEnvironmentVariableIntValue("TORVANE_LONG") ? 20000 : 2000;
    for (int round = 0; round < rounds; ++round) {
        QStringList program;
        const int lines = 1 + random.bounded(12);
        for (int i = 0; i < lines; ++i)
            program << randomLine(random);
        const QStringList once = formatted(program);
        // The program is printed with '|' between its lines so a failing case can be copied back
        // into a test.
        ASSERT_EQ(formatted(once), once) << program.join(u'|').toStdString();
        // Each formatted line is compared with the line it came from. Apart from blanks,
        // formatting may neither move text between lines nor change it.
        for (int i = 0; i < lines; ++i)
            ASSERT_EQ(significant(once[i]), significant(program[i])) << program[i].toStdString();
    }
}

}  // namespace
