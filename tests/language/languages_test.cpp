// The family rules: labels, comments, includes, and the commands on the
// selected lines.
#include "basiclanguage.h"
#include "languagehost.h"
#include "lineops.h"
#include "memoryview.h"
#include "paralanguage.h"
#include "parser.h"
#include "proclanguage.h"

#include <gtest/gtest.h>

namespace {

// Each field is the label one family reads from the line, and an empty string means no label.
struct LabelCase {
    const char* line;
    const char* basic;
    const char* proc;
    const char* para;
};

class Labels : public ::testing::TestWithParam<LabelCase> {};

// IsLabel is checked for BASIC only, and must be true exactly when BASIC's expected label is
// non-empty.
TEST_P(Labels, PerFamily)
{
    const QString line = QString::fromLatin1(GetParam().line);
    EXPECT_EQ(TBasicLanguage().GetLabel(line).toStdString(), GetParam().basic);
    EXPECT_EQ(TPROCLanguage().GetLabel(line).toStdString(), GetParam().proc);
    EXPECT_EQ(TParaLanguage().GetLabel(line).toStdString(), GetParam().para);
    EXPECT_EQ(TBasicLanguage().IsLabel(line), *GetParam().basic != 0);
}

// Numeric labels differ by family: BASIC keeps "10.5" while PROC and Para stop at "10". Only BASIC
// reads name labels, which need a trailing colon and may follow blanks. "X:=1", a commented "*
// MAIN:", an underscore name, "C 10" and "!10" give no label in any family.
INSTANTIATE_TEST_SUITE_P(Languages, Labels,
    ::testing::Values(LabelCase{"100 PRINT X", "100", "100", "100"}, LabelCase{"  MAIN: CRT 1", "MAIN:", "", ""},
        LabelCase{"X:=1", "", "", ""}, LabelCase{"* MAIN:", "", "", ""}, LabelCase{"MY_LABEL:", "", "", ""},
        LabelCase{"10.5 X", "10.5", "10", "10"}, LabelCase{"C 10", "", "", ""}, LabelCase{"", "", "", ""},
        LabelCase{"LOOP1:", "LOOP1:", "", ""}, LabelCase{"!10", "", "", ""}));

// One row serves both the include and the item-reference tables. fn and id are compared only when
// found is true.
struct IncludeCase {
    const char* line;
    bool found;
    const char* fn;
    const char* id;
};

// The keyword may be $INCLUDE, INCLUDE, insert in any case, $INSERT or $CHAIN, and leading blanks
// are allowed. The last word is the id, and everything between keyword and id is the file name,
// which may hold a space or be quoted. A keyword inside quotes, or one with nothing after it, is
// not an include.
TEST(BasicIncludes, Table)
{
    const IncludeCase rows[]
        = { { "$INCLUDE BP EQUATES", true, "BP", "EQUATES" }, { "INCLUDE EQUATES", true, "", "EQUATES" },
              { "INCLUDE DICT CUST FIELDS", true, "DICT CUST", "FIELDS" }, { "insert X", true, "", "X" },
              { "$INSERT X", true, "", "X" }, { "   $CHAIN 'MY FILE' ITEM", true, "'MY FILE'", "ITEM" },
              { "CRT 'INCLUDE' X", false, "", "" }, { "INCLUDE", false, "", "" } };
    for (const IncludeCase& row : rows) {
        QString fn;
        QString id;
        EXPECT_EQ(TBasicLanguage().extractInclude(QString::fromLatin1(row.line), fn, id), row.found) << row.line;
        if (row.found) {
            EXPECT_EQ(fn.toStdString(), row.fn) << row.line;
            EXPECT_EQ(id.toStdString(), row.id) << row.line;
        }
    }
}

// "Item at Cursor" also follows CALL; "All Includes" does not.
TEST(BasicItemReferences, Table)
{
    // CALL names an item only when a plain name follows it, and an argument list after the name is
    // dropped. An @ name, a bare CALL, and CALL inside a string or comment are all rejected.
    const IncludeCase rows[] = { { "$INCLUDE F I", true, "F", "I" }, { "CALL SUB", true, "", "SUB" },
        { "call Sub(A,B)", true, "", "Sub" }, { "CALL @VAR", false, "", "" }, { "CALL", false, "", "" },
        { "X = 'CALL' ; * CALL", false, "", "" } };
    for (const IncludeCase& row : rows) {
        QString fn;
        QString id;
        EXPECT_EQ(TBasicLanguage().extractItemReference(QString::fromLatin1(row.line), fn, id), row.found)
            << row.line;
        if (row.found) {
            EXPECT_EQ(fn.toStdString(), row.fn) << row.line;
            EXPECT_EQ(id.toStdString(), row.id) << row.line;
        }
    }
    QString fn;
    QString id;
    // The same CALL line is rejected by extractInclude, so only item references follow CALL.
    EXPECT_FALSE(TBasicLanguage().extractInclude("CALL SUB", fn, id));
}

// A PROC include is "(file id)" or "[file id]", optionally after a line number. Any other word
// before the bracket, as in "10 O (X)", or no bracket at all, is not an include.
TEST(ProcIncludes, Table)
{
    const IncludeCase rows[] = {{"10 (BP SUB)", true, "BP", "SUB"}, {"(MD X)", true, "MD", "X"},
        {"[DICT CUST FORMATS]", true, "DICT CUST", "FORMATS"}, {"HLIST X", false, "", ""}, {"10 O (X)", false, "", ""}};
    for (const IncludeCase& row : rows) {
        QString fn;
        QString id;
        EXPECT_EQ(TPROCLanguage().extractInclude(QString::fromLatin1(row.line), fn, id), row.found) << row.line;
        if (row.found) {
            EXPECT_EQ(fn.toStdString(), row.fn) << row.line;
            EXPECT_EQ(id.toStdString(), row.id) << row.line;
        }
    }
}

// Selects every line, runs one const command of the language through the host, and returns the
// edited lines.
template <typename Language>
QStringList applied(const QStringList& lines, void (Language::*command)(TLanguageHost&) const,
    const QString& autoComment = QString())
{
    Language language;
    // A non-empty autoComment installs a parser whose only setting is AUTOCOMMENT. Otherwise no
    // parser is set here and the language runs on its own default.
    if (!autoComment.isEmpty()) {
        auto parser = std::make_unique<TParser>();
        parser->LoadFromText(QStringLiteral("AUTOCOMMENT=") + autoComment);
        language.setParser(std::move(parser));
    }
    MemoryView view(lines);
    view.selStart = 0;
    // selEnd is the inclusive index of the last line, as getLineRange reads it.
    view.selEnd = int(lines.size()) - 1;
    TLanguageHost host;
    host.setLanguage(&language);
    host.setMemo(&view);
    (language.*command)(host);
    return view.lines;
}

// BASIC prefixes each line with "* ", or with the AUTOCOMMENT text and a space, and keeps the
// indentation after the prefix. CommentIn strips a leading run of "*" and "!" and then one blank.
// An indented "  * Z" is left alone, and "* " becomes " ". PROC uses "C ", and its CommentIn also
// drops leading blanks and repeated C's. Para uses "*".
TEST(Comments, OutAndIn)
{
    using B = TBasicLanguage;
    EXPECT_EQ(applied<B>({"X = 1", "  Y"}, &B::CommentOut), (QStringList{"* X = 1", "*   Y"}));
    EXPECT_EQ(applied<B>({"X = 1"}, &B::CommentOut, QStringLiteral("!")), (QStringList{"! X = 1"}));
    EXPECT_EQ(applied<B>({"* X = 1", "**!Y", "  * Z", "* "}, &B::CommentIn),
        (QStringList{"X = 1", "Y", "  * Z", " "}));
    using P = TPROCLanguage;
    EXPECT_EQ(applied<P>({"HLIST"}, &P::CommentOut), (QStringList{"C HLIST"}));
    EXPECT_EQ(applied<P>({"  CC  HLIST"}, &P::CommentIn), (QStringList{"HLIST"}));
    using A = TParaLanguage;
    EXPECT_EQ(applied<A>({"LIST"}, &A::CommentOut), (QStringList{"* LIST"}));
    EXPECT_EQ(applied<A>({" ** LIST"}, &A::CommentIn), (QStringList{"LIST"}));
}

// Because CommentIn removes exactly the "* " that CommentOut adds, a plain line survives the round
// trip unchanged.
TEST(Comments, BasicOutThenInRestoresTheLine)
{
    using B = TBasicLanguage;
    const QStringList lines = {"X = 1", "CRT 'A'"};
    EXPECT_EQ(applied<B>(applied<B>(lines, &B::CommentOut), &B::CommentIn), lines);
}

struct NavigationFixture {
    TBasicLanguage language;
    // Labelled lines are 0 ("TOP:"), 2 ("MAIN:") and 4 ("100").
    MemoryView view{{"TOP:", "CRT 1", "MAIN:", "CRT 2", "100 CRT 3", "CRT 4"}};
    TLanguageHost host;
    NavigationFixture()
    {
        host.setLanguage(&language);
        host.setMemo(&view);
    }
};

TEST(LabelSearch, NextPrevAndGoTo)
{
    NavigationFixture f;
    f.view.placeCaret(1, 0);
    f.language.NextLabel(f.host);
    EXPECT_EQ(f.view.caretL, 2);
    f.language.NextLabel(f.host);
    EXPECT_EQ(f.view.caretL, 4);
    f.language.NextLabel(f.host);  // none after: stays
    EXPECT_EQ(f.view.caretL, 4);
    f.language.PrevLabel(f.host);
    EXPECT_EQ(f.view.caretL, 2);
    f.language.PrevLabel(f.host);  // line 0 is never looked at
    EXPECT_EQ(f.view.caretL, 2);
    f.language.GoToLabel(f.host, QStringLiteral("100"));
    EXPECT_EQ(f.view.caretL, 4);
    f.language.GoToLabel(f.host, QStringLiteral("MAIN"));
    EXPECT_EQ(f.view.caretL, 2);
    f.view.placeCaret(5, 0);
    f.language.GoToLabel(f.host, QStringLiteral("TOP"));  // first line: never found
    EXPECT_EQ(f.view.caretL, 5);
    f.language.GoToLabel(f.host, QString());  // unlabelled lines do not match
    EXPECT_EQ(f.view.caretL, 5);
}

// op is applied to a copy of in, which must then equal out.
struct LineOpCase {
    const char* name;
    std::function<void(QStringList&)> op;
    QStringList in;
    QStringList out;
};

class LineOps : public ::testing::TestWithParam<LineOpCase> {};

TEST_P(LineOps, Apply)
{
    QStringList lines = GetParam().in;
    GetParam().op(lines);
    EXPECT_EQ(lines, GetParam().out);
}

// indent pads even empty lines, and outdent drops up to n leading blanks but stops at a tab.
// resequence adds the offset to the number after the marker and collapses the blanks between them,
// so "GO   5" becomes "GO 15". It leaves "GOTO", a missing number and a number too long to read
// unchanged. sequence writes one counter per line into every marker on it. expand puts the line at
// "$0", nothing at "$1", and keeps a lone "$".
INSTANTIATE_TEST_SUITE_P(Languages, LineOps,
    ::testing::Values(LineOpCase{"Indent", [](QStringList& l) { lineops::indent(l, 2); }, {"X", ""}, {"  X", "  "}},
        LineOpCase{"OutdentStopsAtTab", [](QStringList& l) { lineops::outdent(l, 3); }, {"  X", "\tX", "     Y"},
            {"X", "\tX", "  Y"}},
        LineOpCase{"TrimFront", [](QStringList& l) { lineops::trimFront(l); }, {" \t X "}, {"X "}},
        LineOpCase{"TrimBack", [](QStringList& l) { lineops::trimBack(l); }, {" X \t"}, {" X"}},
        LineOpCase{"Resequence", [](QStringList& l) { lineops::resequence(l, QStringLiteral("GO "), 10); },
            {"GO 100", "GOTO 100", "X GO   5 Y", "GO X"}, {"GO 110", "GOTO 100", "X GO 15 Y", "GO X"}},
        LineOpCase{"ResequenceHugeNumberUnchanged",
            [](QStringList& l) { lineops::resequence(l, QStringLiteral("G"), 1); }, {"G 99999999999999999999999"},
            {"G 99999999999999999999999"}},
        LineOpCase{"Sequence", [](QStringList& l) { lineops::sequence(l, QStringLiteral("#"), 1); },
            {"A#", "B", "D#", "#E#"}, {"A1", "B", "D2", "3E3"}},
        LineOpCase{"SequenceEmptyMarker", [](QStringList& l) { lineops::sequence(l, QString(), 1); }, {"AB"},
            {"AB"}},
        LineOpCase{"ExpandIdentity", [](QStringList& l) { lineops::expand(l, QStringLiteral("$0")); }, {"X", ""},
            {"X", ""}},
        LineOpCase{"ExpandMask", [](QStringList& l) { lineops::expand(l, QStringLiteral("CRT \"$0\" : $0$1 $")); },
            {"X"}, {"CRT \"X\" : X $"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
