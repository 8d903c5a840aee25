// References, rename and hover on small programs whose strings and comments
// hold the words that a plain word search would find: each case names the
// caret and what must (and must not) be found.
#include "shippedlanguages.h"
#include "symbolsearch.h"

#include <gtest/gtest.h>

#include <QMap>

namespace {

// Fixture whose helpers are static, so the data tables inside each test can call them without an
// instance; basic() reads `factory`, which WithShippedLanguages must therefore make reachable from
// a static function.
class SymbolSearch : public WithShippedLanguages<::testing::Test> {
protected:
    static const TCustomLanguage& basic()
    {
        // The EXPECT records a failure under the running test's name when the shipped syntax files
        // have no language by this name.
        const TCustomLanguage* language = factory->languageByName(QStringLiteral("OpenQM Basic"));
        EXPECT_NE(language, nullptr);
        return *language;
    }
    static TSymbolSearch search()
    {
        // The callback serves included and called items: given a file and an item it fills `lines`
        // and answers true, or answers false for an unknown pair and leaves `lines` as it was.
        return TSymbolSearch(basic(), [](const QString& file, const QString& item, QStringList& lines) {
            // Built once and shared by every search() call. CUST.EQU holds the EQU names the
            // include brings in. LIST.SUB opens with a comment and splits its SUBROUTINE line over
            // two lines, so hover must start at the item's second line and join the continuation.
            // NESTED includes CUST.EQU again. SUBS LIST.SUB.V2 is reached only through a catalog
            // callback.
            static const QMap<QString, QStringList> items = {
                { "BP CUST.EQU",
                    { "* The customer record", "EQU CUST.NAME TO 1, CUST.CITY TO 2", "COUNT = 0" } },
                { "BP LIST.SUB", { "* lists", "SUBROUTINE LIST.SUB(FILE, ID,", "   COUNT)", "RETURN" } },
                { "BP NESTED", { "$INCLUDE BP CUST.EQU", "TOTAL = 0" } },
                { "SUBS LIST.SUB.V2", { "SUBROUTINE LIST.SUB.V2(FILE, ID)", "RETURN" } },
            };
            // Keys are the file and the item joined by one space: file "BP" and item "CUST.EQU"
            // look up "BP CUST.EQU".
            const auto found = items.constFind(file + u' ' + item);
            if (found == items.constEnd())
                return false;
            lines = *found;
            return true;
        });
    }
};

// Each literal becomes one line, so a line's index in the list is the line number that symbolAt
// and places use, counting from 0.
QStringList program(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* line : lines)
        out << QString::fromLatin1(line);
    return out;
}

const QStringList Program = program({
    /* 0 */ "$INCLUDE BP CUST.EQU",
    /* 1 */ "* READ.CUST reads CUST.NAME",
    /* 2 */ "      CUST.NAME = 'CUST.NAME'",
    /* 3 */ "      GOSUB READ.CUST ; CRT CUST.NAME",
    /* 4 */ "      IF X THEN GOTO 100",
    /* 5 */ "      ON X GOSUB READ.CUST, DONE",
    /* 6 */ "      CALL LIST.SUB(F, CUST.NAME, N)",
    /* 7 */ "      STOP",
    /* 8 */ "*",
    /* 9 */ "* Reads the customer",
    /* 10 */ "* from the file.",
    /* 11 */ "READ.CUST: READ REC FROM F, CUST.NAME ELSE RETURN",
    /* 12 */ "      RETURN",
    /* 13 */ "100   CRT 'GOTO 100' ; X = X + 100",
    /* 14 */ "DONE: RETURN TO READ.CUST",
    /* 15 */ "      cust.name = 1 ;* CUST.NAME",
});

// "line:column" per use, lines from 0, "file item " in front for an include's.
QStringList places(const TSymbolUses& uses)
{
    QStringList out;
    for (const TSymbolUse& use : uses) {
        QString place = QStringLiteral("%1:%2").arg(use.line).arg(use.column);
        // A use found in an included item is prefixed with that item's file and name, giving "BP
        // CUST.EQU 1:4" for the EQU on the item's second line.
        if (!use.inText())
            place = use.fileName + u' ' + use.itemName + u' ' + place;
        // A trailing * marks the definition, such as a label's own line or an EQU, so the expected
        // lists check which use defines the name as well as where it is.
        if (use.definition)
            place += u'*';
        out << place;
    }
    return out;
}

TEST_F(SymbolSearch, TellsWhatIsUnderTheCaret)
{
    struct Case {
        const char* name;
        int line, column;
        TSymbol::Kind kind;
        const char* word;
    };
    const Case cases[] = {
        { "a variable", 2, 8, TSymbol::Name, "CUST.NAME" },
        { "the caret right after a name", 2, 15, TSymbol::Name, "CUST.NAME" },
        { "the part after the dot", 2, 13, TSymbol::Name, "CUST.NAME" },
        { "a string", 2, 21, TSymbol::None, "" },
        { "a comment", 1, 4, TSymbol::None, "" },
        { "a label's definition", 11, 3, TSymbol::Label, "READ.CUST" },
        { "a GOSUB target", 3, 14, TSymbol::Label, "READ.CUST" },
        { "a numeric GOTO target", 4, 23, TSymbol::Label, "100" },
        { "a numeric label", 13, 1, TSymbol::Label, "100" },
        { "a number that is no label", 13, 32, TSymbol::None, "" },
        { "the second target of ON GOSUB", 5, 30, TSymbol::Label, "DONE" },
        { "RETURN TO", 14, 20, TSymbol::Label, "READ.CUST" },
        { "a keyword", 3, 26, TSymbol::Keyword, "CRT" },
        { "CALL", 6, 7, TSymbol::Call, "LIST.SUB" },
        { "the called name", 6, 13, TSymbol::Call, "LIST.SUB" },
        { "an include's item name", 0, 14, TSymbol::None, "" },
        { "an include's directive", 0, 2, TSymbol::Keyword, "$INCLUDE" },
    };
    const TSymbolSearch finder = search();
    for (const Case& c : cases) {
        const TSymbol symbol = finder.symbolAt(Program, c.line, c.column);
        // The case name is streamed after each check, so a failing row names itself.
        EXPECT_EQ(symbol.kind, c.kind) << c.name;
        EXPECT_EQ(symbol.name, QString::fromLatin1(c.word)) << c.name;
    }
}

TEST_F(SymbolSearch, FindsEveryUseLeavingStringsAndCommentsOut)
{
    struct Case {
        const char* name;
        int line, column;
        QStringList expected;
    };
    const Case cases[] = {
        { "a variable, in any case, and its EQU in the include", 2, 8,
            { "2:6", "3:28", "6:23", "11:28", "15:6", "BP CUST.EQU 1:4*" } },
        { "a label: definition and jumps, not the comment", 3, 14, { "3:12", "5:17", "11:0*", "14:16" } },
        { "a numeric label: not the number in the string or the sum", 4, 23, { "4:21", "13:0*" } },
        { "a CALL: the CALLs of that subroutine", 6, 13, { "6:11" } },
    };
    // Alone, and with the tokens of the text given (as the editor gives its
    // last reading's): the same uses either way.
    TSymbolSearch withTokens = search();
    // The tokens come from a separate TSourceTokens cut of the same lines, so the second finder
    // reads them instead of cutting the text itself.
    withTokens.useTokens(Program, TSourceTokens(basic()).lines(Program));
    // Every case runs through both finders, one cutting the text itself and one reading the tokens
    // it was given, and both must produce the same places and the same hover text.
    for (const TSymbolSearch& finder : { search(), withTokens }) {
        for (const Case& c : cases) {
            const TSymbol symbol = finder.symbolAt(Program, c.line, c.column);
            EXPECT_EQ(places(finder.references(Program, symbol, QStringLiteral("BP"))), c.expected) << c.name;
        }
        EXPECT_EQ(finder.hoverText(Program, 3, 14, QStringLiteral("BP"), {}),
            QStringLiteral("Label READ.CUST, line 12\nReads the customer\nfrom the file."));
    }
}

TEST_F(SymbolSearch, FollowsNestedIncludes)
{
    // "$INCLUDE NESTED" names no file, so it resolves to BP NESTED, whose own include then reaches
    // BP CUST.EQU.
    const QStringList text = program({ "$INCLUDE NESTED", "CRT CUST.CITY" });
    const TSymbolSearch finder = search();
    const TSymbol symbol = finder.symbolAt(text, 1, 6);
    // The definition is reported under the innermost item, BP CUST.EQU, where CUST.CITY starts in
    // column 20, and not under NESTED, which only passes it on.
    EXPECT_EQ(places(finder.references(text, symbol, QStringLiteral("BP"))),
        QStringList({ "1:4", "BP CUST.EQU 1:20*" }));
}

TEST_F(SymbolSearch, UsesOnLinesCountFromTheFirstLineGiven)
{
    const TSymbolSearch finder = search();
    const TSymbol symbol = finder.symbolAt(Program, 2, 8);
    EXPECT_EQ(places(finder.usesOnLines(Program.mid(10, 3), 10, symbol)), QStringList({ "11:28" }));
}

TEST_F(SymbolSearch, RenamesEveryUseInTheText)
{
    const QStringList text = program({
        "* TOTAL is the sum",
        "      TOTAL = 0 ; CRT 'TOTAL'",
        "      FOR I = 1 TO 3 ; TOTAL += I ; NEXT I",
        "      GOSUB SHOW",
        "      STOP",
        "SHOW: CRT total ;* TOTAL",
        "      RETURN",
    });
    // Built without a reader, so no included item can be read; this text has no includes.
    const TSymbolSearch finder(basic());
    struct Case {
        const char* name;
        int line, column;
        const char* newName;
        QMap<int, QString> changed; // line -> text after
        const char* refusal;
    };
    const Case cases[] = {
        { "a variable", 1, 7, "GRAND",
            { { 1, "      GRAND = 0 ; CRT 'TOTAL'" }, { 2, "      FOR I = 1 TO 3 ; GRAND += I ; NEXT I" },
                { 5, "SHOW: CRT GRAND ;* TOTAL" } },
            "" },
        { "a function's name", 1, 7, "SUM", {}, "SUM is a keyword of OpenQM Basic" },
        { "a name with a dot", 1, 7, "ORDER.TOTAL",
            { { 1, "      ORDER.TOTAL = 0 ; CRT 'TOTAL'" },
                { 2, "      FOR I = 1 TO 3 ; ORDER.TOTAL += I ; NEXT I" },
                { 5, "SHOW: CRT ORDER.TOTAL ;* TOTAL" } },
            "" },
        { "a label", 3, 13, "SHOW.TOTAL",
            { { 3, "      GOSUB SHOW.TOTAL" }, { 5, "SHOW.TOTAL: CRT total ;* TOTAL" } }, "" },
        { "a label to a number", 5, 1, "100", { { 3, "      GOSUB 100" }, { 5, "100: CRT total ;* TOTAL" } },
            "" },
        { "a keyword", 1, 7, "PRINT", {}, "PRINT is a keyword of OpenQM Basic" },
        { "a name taken", 1, 7, "I", {}, "I is used already (line 3)" },
        { "not a name", 1, 7, "2X", {}, "2X is not a name BASIC accepts" },
        { "a variable to a number", 1, 7, "12", {}, "12 is not a name BASIC accepts" },
        { "the same name", 1, 7, "TOTAL", {}, "The new name is the old one" },
        { "nothing typed", 1, 7, " ", {}, "Type the new name" },
        { "a string", 1, 28, "X", {}, "Rename works on a label or a variable; the caret is on neither" },
        { "a keyword under the caret", 1, 19, "X", {},
            "Rename works on a label or a variable; the caret is on neither" },
    };
    for (const Case& c : cases) {
        // The plan holds either a refusal text or the lines to change, with changedLines and
        // newLines as parallel lists.
        const TRenamePlan plan
            = finder.planRename(text, c.line, c.column, QString::fromLatin1(c.newName), "BP");
        EXPECT_EQ(plan.refusal, QString::fromLatin1(c.refusal)) << c.name;
        // The parallel lists are zipped into a map from line to new text, so the comparison
        // ignores the order in which lines were listed.
        QMap<int, QString> changed;
        for (int i = 0; i < plan.changedLines.size(); ++i)
            changed.insert(plan.changedLines[i], plan.newLines[i]);
        EXPECT_EQ(changed, c.changed) << c.name;
        // In every case here the plan can be applied exactly when it changes some line.
        EXPECT_EQ(plan.canApply(), c.changed.size() > 0) << c.name;
    }
}

TEST_F(SymbolSearch, RenameOfANumericLabelKeepsItALabel)
{
    const QStringList text = program({ "      GOTO 100", "100   STOP" });
    // Column 12 of "      GOTO 100" falls on the 100.
    const TRenamePlan plan = TSymbolSearch(basic()).planRename(text, 0, 12, "FINISH", "BP");
    ASSERT_TRUE(plan.canApply()) << plan.refusal.toStdString();
    // The colon is added after the new name, because only the number stood as a label without one;
    // the spaces after the old 100 are kept.
    EXPECT_EQ(plan.newLines, QStringList({ "      GOTO FINISH", "FINISH:   STOP" }));
}

TEST_F(SymbolSearch, RenameRefusesANameAnIncludeUses)
{
    const TRenamePlan plan = search().planRename(Program, 2, 8, "CUSTOMER.NAME", "BP");
    EXPECT_EQ(plan.refusal,
        QStringLiteral("CUST.NAME is also used in the included item BP CUST.EQU, line 2; a rename here would "
                       "not reach it"));
    EXPECT_FALSE(plan.canApply());
}

TEST_F(SymbolSearch, HoverShowsWhatTheWordIs)
{
    const TSymbolSearch finder = search();
    // Only CRT has an entry, matched in any case. Its text has eight lines and trailing blank
    // lines, so the cap on the hover's length shows.
    const auto keywords = [](const QString& keyword, QString& text) {
        if (keyword.compare("CRT", Qt::CaseInsensitive) != 0)
            return false;
        text = "CRT expr\nPrints to the terminal.\n3\n4\n5\n6\n7\n8\n\n";
        return true;
    };
    struct Case {
        const char* name;
        int line, column;
        const char* expected;
    };
    const Case cases[] = {
        { "a keyword: its first lines", 3, 26,
            "CRT expr\nPrints to the terminal.\n3\n4\n5\n6 ...\n\nShift+F1 for more" },
        { "a label: the comments above it", 3, 14,
            "Label READ.CUST, line 12\nReads the customer\nfrom the file." },
        { "a label without comments", 14, 1, "Label DONE, line 15" },
        { "an EQU name from the include", 2, 8, "EQU CUST.NAME TO 1, CUST.CITY TO 2\n(BP CUST.EQU, line 2)" },
        { "a CALL: the SUBROUTINE line", 6, 13,
            "SUBROUTINE LIST.SUB(FILE, ID,\nCOUNT)\n(BP LIST.SUB, line 2)" },
        { "a plain variable", 5, 9, "" },
        { "a keyword without an entry", 7, 7, "" },
        { "a string", 2, 21, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(
            finder.hoverText(Program, c.line, c.column, "BP", keywords), QString::fromLatin1(c.expected))
            << c.name;
}

// A CALL the account's catalog sends elsewhere shows the item it reaches;
// a name the catalog does not know is the own file's item.
TEST_F(SymbolSearch, HoverOnACallFollowsTheCatalog)
{
    TSymbolSearch finder = search();
    // The callback maps a called name to another file and item. Here LIST.SUB goes to SUBS
    // LIST.SUB.V2, read through the same reader as includes.
    finder.setCalledItem([](const QString& name, QString& file, QString& item) {
        if (name != "LIST.SUB")
            return false;
        file = "SUBS";
        item = "LIST.SUB.V2";
        return true;
    });
    EXPECT_EQ(finder.hoverText(Program, 6, 13, "BP", {}),
        QStringLiteral("SUBROUTINE LIST.SUB.V2(FILE, ID)\n(SUBS LIST.SUB.V2, line 1)"));
    // A second setCalledItem replaces the first. This one knows no name, so the call falls back to
    // the item of the same name in the text's own file, BP.
    finder.setCalledItem([](const QString&, QString&, QString&) { return false; });
    EXPECT_EQ(finder.hoverText(Program, 6, 13, "BP", {}),
        QStringLiteral("SUBROUTINE LIST.SUB(FILE, ID,\nCOUNT)\n(BP LIST.SUB, line 2)"));
}

TEST_F(SymbolSearch, HoverOnAnEquOfTheText)
{
    const QStringList text
        = program({ "      EQU MAX.LINES TO 60 ;* a page", "      IF N > MAX.LINES THEN N = 0" });
    EXPECT_EQ(TSymbolSearch(basic()).hoverText(text, 1, 16, "BP", {}),
        QStringLiteral("EQU MAX.LINES TO 60 ;* a page\n(line 1)"));
}

} // namespace
