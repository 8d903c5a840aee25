/*
 * Tests how a developer server built for each database family searches a file for a word and looks
 * up keyword help. A ScriptedSession is installed as the session, so every command the server
 * sends lands in its log and its answers come from tables the test fills beforehand. For the EVAL
 * families a search is one SSELECT whose EVAL runs INDEX over the record, wrapped in UPCASE when
 * case is ignored, and the ids it selects come back as the list. For dbD3 the search runs "search
 * BP (o" with the word fed as input, and only output lines up to the count line are kept. Keyword
 * help is only found for dbUniVerse.
 */
#include "developerserver.h"

#include "dynarray.h"
#include "editorfilesearch.h"
#include "makedeveloperserver.h"
#include "scriptedsession.h"

#include <gtest/gtest.h>

namespace {

// Builds the server for one family and installs a ScriptedSession in it. The raw pointer is taken
// before the unique_ptr is moved into the server, so tests can fill answers and read the log while
// the server owns the session.
struct Fixture {
    explicit Fixture(int family)
        : server(MakeDeveloperServer(family))
    {
        auto owned = std::make_unique<ScriptedSession>(family);
        session = owned.get();
        server->setSession(std::move(owned));
    }
    std::unique_ptr<TCustomDeveloperServer> server;
    ScriptedSession* session = nullptr;
};

// Builds a search request from file, word and case flag; any other TEditorFileSearch fields stay
// default-constructed.
TEditorFileSearch request(const QString& file, const QString& word, bool ignoreCase)
{
    TEditorFileSearch search;
    search.FileName = file;
    search.SearchWord = word;
    search.IgnoreCase = ignoreCase;
    return search;
}

// One row per family and word; command is the exact select text expected, so any change in the
// spacing or quoting of the generated EVAL fails the row.
struct SearchCase {
    const char* name;
    int family;
    const char* word;
    bool ignoreCase;
    const char* command;
};

class EvalSearch : public ::testing::TestWithParam<SearchCase> { };

// The answer is registered under the exact command text, so the ids only come back when the server
// built that string; the log must then hold that one ExecuteSelect and nothing else.
TEST_P(EvalSearch, RunsSelectAndAnswersIds)
{
    const SearchCase& c = GetParam();
    Fixture f(c.family);
    f.session->selectResults.insert(c.command, marks("A^B"));
    QString list;
    EXPECT_TRUE(f.server->SearchFile(request("BP", c.word, c.ignoreCase), list));
    EXPECT_EQ(f.session->log, QStringList({ QStringLiteral("ExecuteSelect ") + c.command }));
    EXPECT_EQ(list, marks("A^B"));
}

// Worked example: with case ignored, 'print' is searched as UPCASE('print') in UPCASE(@RECORD),
// and dbUniData first CONVERTs every field mark of the record to CHAR(1). Quotes are taken out of
// the literal and joined as CHAR(34), CHAR(39) or CHAR(92), so say "hi" becomes 'say
// ':CHAR(34):'hi':CHAR(34), and a word made of a single quote leaves no literal at all.
const SearchCase searchCases[] = {
    { "UniVerseIgnoringCase", dbUniVerse, "print", true,
        R"x(SSELECT BP WITH EVAL "INDEX(UPCASE(@RECORD),UPCASE('print'),1)" > 0)x" },
    { "UniVerseExact", dbUniVerse, "print", false,
        R"x(SSELECT BP WITH EVAL "INDEX(@RECORD,'print',1)" > 0)x" },
    { "UniDataIgnoringCase", dbUniData, "print", true,
        R"x(SSELECT BP WITH EVAL "INDEX(UPCASE(CONVERT(@FM,CHAR(1),@RECORD)),UPCASE('print'),1)" > 0)x" },
    { "UniDataExact", dbUniData, "print", false,
        R"x(SSELECT BP WITH EVAL "INDEX(CONVERT(@FM,CHAR(1),@RECORD),'print',1)" > 0)x" },
    { "JBaseExact", dbJBase, "x", false, R"x(SSELECT BP WITH EVAL "INDEX(@RECORD,'x',1)" > 0)x" },
    { "OpenQMIgnoringCase", dbOpenQM, "x", true,
        R"x(SSELECT BP WITH EVAL "INDEX(UPCASE(@RECORD),UPCASE('x'),1)" > 0)x" },
    // Pattern codes and wildcards are text like any other.
    { "PatternCodesStayText", dbOpenQM, "3A...1N", false,
        R"x(SSELECT BP WITH EVAL "INDEX(@RECORD,'3A...1N',1)" > 0)x" },
    // Every quote character becomes CHAR(n), so none can end a literal.
    { "DoubleQuotes", dbUniVerse, R"x(say "hi")x", false,
        R"x(SSELECT BP WITH EVAL "INDEX(@RECORD,'say ':CHAR(34):'hi':CHAR(34),1)" > 0)x" },
    { "EveryQuote", dbOpenQM, R"x(a"b'c\d)x", false,
        R"x(SSELECT BP WITH EVAL "INDEX(@RECORD,'a':CHAR(34):'b':CHAR(39):'c':CHAR(92):'d',1)" > 0)x" },
    { "OnlyAQuote", dbOpenQM, "'", true,
        R"x(SSELECT BP WITH EVAL "INDEX(UPCASE(@RECORD),UPCASE(CHAR(39)),1)" > 0)x" },
};

// Each instance is named by the row's name field, so a failure reports the family and word.
INSTANTIATE_TEST_SUITE_P(Families, EvalSearch, ::testing::ValuesIn(searchCases),
    [](const auto& info) { return std::string(info.param.name); });

// An empty word, or a file name holding a double quote, a single quote and a backslash, makes
// SearchFile return false, empty the stale list and send no command.
TEST(EvalSearchRefusal, EmptyWordOrUnnameableFileRunsNothing)
{
    for (const auto& [file, word] :
        { std::pair<const char*, const char*> { "BP", "" }, { R"x(a"b'c\d)x", "word" } }) {
        // A fresh fixture for each pair keeps one pair's commands out of the other pair's log.
        Fixture f(dbUniVerse);
        QString list = "stale";
        EXPECT_FALSE(f.server->SearchFile(request(file, word, false), list)) << file;
        EXPECT_TRUE(list.isEmpty());
        EXPECT_TRUE(f.session->log.isEmpty());
    }
}

// Only "^" is a mark here: the output holds brackets of its own.
QString fieldMarks(const char* text) { return QString::fromUtf8(text).replace(QLatin1Char('^'), FieldMark); }

// output is what the search command prints, in fieldMarks notation, and ids is the list expected
// back.
struct D3SearchCase {
    const char* name;
    const char* output;
    const char* ids;
};

class D3Search : public ::testing::TestWithParam<D3SearchCase> { };

// The word is sent inside the same Execute call after the command, as "<word" ended by a field
// mark.
TEST_P(D3Search, KeepsLinesUpToEndMarker)
{
    Fixture f(dbD3);
    f.session->executeResults.insert("search BP (o", fieldMarks(GetParam().output));
    QString list;
    EXPECT_TRUE(f.server->SearchFile(request("BP", "word", true), list));
    EXPECT_EQ(f.session->log, QStringList({ QStringLiteral("Execute search BP (o <word") + FieldMark }));
    EXPECT_EQ(list, fieldMarks(GetParam().ids));
}

// Traced: 'ID1^ID2^[2000] 2 items listed^more' keeps ID1 and ID2 and drops the count line and all
// after it; 'ID1^^ID2' keeps ID1 and the blank line but stops before ID2, leaving a trailing field
// mark; with no count line every line is kept.
const D3SearchCase d3Cases[] = {
    { "TwoIdsThenEndMarker", "ID1^ID2^[2000] 2 items listed^more", "ID1^ID2" },
    { "EmptyLineKeptThenStops", "ID1^^ID2", "ID1^" },
    { "NoOutput", "", "" },
    { "NoEndMarker", "ID1^ID2", "ID1^ID2" },
};

INSTANTIATE_TEST_SUITE_P(Outputs, D3Search, ::testing::ValuesIn(d3Cases),
    [](const auto& info) { return std::string(info.param.name); });

// The command is listed in failingCommands, so the 'junk' output registered for it is never used;
// SearchFile still returns true and the stale list is emptied.
TEST(D3SearchFailure, CommandThatCannotRunAnswersTrueWithEmptyList)
{
    Fixture f(dbD3);
    f.session->failingCommands.append("search BP (o");
    f.session->executeResults.insert("search BP (o", marks("junk"));
    QString list = "stale";
    EXPECT_TRUE(f.server->SearchFile(request("BP", "word", true), list));
    EXPECT_TRUE(list.isEmpty());
}

// A field mark inside the word would add input after the word, so the search is refused before
// anything is logged.
TEST(D3SearchFailure, WordWithFieldMarkFeedsNoExtraInput)
{
    Fixture f(dbD3);
    QString list;
    EXPECT_FALSE(f.server->SearchFile(request("BP", marks("a^y"), true), list));
    EXPECT_TRUE(f.session->log.isEmpty());
}

// Record keys are written as FILE/ID. The keyword is upcased and its open bracket closed, giving
// OCONV(); BASIC.HELP is read first, then SYS.HELP, where it is found and the lookup stops.
TEST(KeyHelp, UniVerseLooksUpBracketedFunctionInHelpFilesInOrder)
{
    Fixture f(dbUniVerse);
    f.session->records.insert("SYS.HELP/OCONV()", "help text");
    QString text;
    EXPECT_TRUE(f.server->KeyHelp("", "oconv(", text));
    EXPECT_EQ(text, "help text");
    EXPECT_EQ(f.session->log, QStringList({ "QuickRead BASIC.HELP OCONV()", "QuickRead SYS.HELP OCONV()" }));
}

// No file holds the changed form, so the keyword is tried again as given: of the eight reads the
// fifth is BASIC.HELP with MixedCase, so each pass reads four files and SQL.HELP comes last.
TEST(KeyHelp, UniVerseFallsBackToKeywordAsGiven)
{
    Fixture f(dbUniVerse);
    f.session->records.insert("SQL.HELP/MixedCase", "sql");
    QString text;
    EXPECT_TRUE(f.server->KeyHelp("", "MixedCase", text));
    EXPECT_EQ(text, "sql");
    EXPECT_EQ(f.session->log.size(), 8);
    EXPECT_EQ(f.session->log.at(4), "QuickRead BASIC.HELP MixedCase");
}

// A keyword found in no help file returns false and empties the stale text.
TEST(KeyHelp, UniVerseMissingKeywordAnswersFalseAndEmptyText)
{
    Fixture f(dbUniVerse);
    QString text = "stale";
    EXPECT_FALSE(f.server->KeyHelp("", "NOSUCH", text));
    EXPECT_TRUE(text.isEmpty());
}

// Even with a BASIC.HELP record in place, each other family returns false, clears text and reads
// nothing.
TEST(KeyHelp, OtherFamiliesHaveNone)
{
    for (int family : { dbUniData, dbJBase, dbOpenQM, dbD3 }) {
        Fixture f(family);
        f.session->records.insert("BASIC.HELP/PRINT", "x");
        QString text = "stale";
        EXPECT_FALSE(f.server->KeyHelp("", "PRINT", text)) << family;
        EXPECT_TRUE(text.isEmpty()) << family;
        EXPECT_TRUE(f.session->log.isEmpty()) << family;
    }
}

} // namespace
