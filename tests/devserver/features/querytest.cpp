/*
 * Runs query commands (SELECT, SSELECT, COUNT, LIST, SORT) through runQuery against MemorySource
 * fixtures and checks the select list, the status, and the exact output lines. Parameterised
 * tables cover selections, reports and error messages. Each case builds no data of its own:
 * fixture and limitsFixture are built once as function statics and only read. The limit tests pass
 * a CommandBudget into runQuery to check time, memory, nesting and cancellation. Failures answer
 * status -1, or -3 for a refused TRANS field, with a single line and no list.
 */
#include "commandbudget.h"
#include "memorysource.h"
#include "query/queryengine.h"

#include <gtest/gtest.h>

using devserver::QueryOutcome;
using devserver::runQuery;

namespace {

// A VOC laid out like a fresh account of the reference server (file order
// scrambled, as a hashed file gives it), a CUSTOMERS file with a dictionary
// of every item kind, and a small CITIES file for XLATE.
MemorySource makeFixture()
{
    MemorySource s;
    // Only F/f and Q/q entries are files or file pointers for the FileLists selections; the V, K
    // and PA entries must stay out of them. BP.OUT is what makes BP count as source in the Source
    // case.
    const QList<QPair<QString, QString>> voc = {
        { "SYSCOM", "F^SYSCOM^SYSCOM.DIC" },
        { "$HOLD", "F^$HOLD^$HOLD.DIC" },
        { "BP", "F Programs^BP^BP.DIC" },
        { "MD", "Q^^VOC" },
        { "LIST", "V^LIST" },
        { "$ACC", "F^$ACC" },
        { "ERRMSG", "F^ERRMSG" },
        { "BP.OUT", "F^BP.OUT" },
        { "ITEMS", "F^ITEMS^ITEMS.DIC" },
        { "SETUP", "F^SETUP" },
        { "$MAP", "F^$MAP" },
        { "QM.ACCOUNTS", "q^QMSYS^ACCOUNTS" },
        { "NEWVOC", "F^NEWVOC" },
        { "$FORMS", "F^$FORMS" },
        { "DICT.DICT", "F^DICT.DICT" },
        { "$SAVEDLISTS", "F^$SAVEDLISTS" },
        { "QM.VOCLIB", "F^QM.VOCLIB" },
        { "VOC", "F^VOC^VOC.DIC" },
        { "$SCREENS", "F^$SCREENS" },
        { "WITH", "K^WITH" },
        { "LOGIN", "PA^DATE" },
        { "FILE.STAT", "V^FILE.STAT" },
        { "QUIT", "V^QUIT" },
    };
    for (const auto& [id, record] : voc)
        s.add("VOC", id, record);

    // Ids are added out of order, so SELECT (file order) and SSELECT (sorted) differ. "007" and
    // "7" are equal as numbers but not as text. Field 4 mixes forms: "100.00" and "100" are the
    // same number, "0900" equals "900", and "abc" is not a number. Record 3 is almost empty, for
    // the NO and WITHOUT cases.
    s.add("CUSTOMERS", "10", "Brown^London^555-1111^100.00^18000^n/a");
    s.add("CUSTOMERS", "2", "jones^Paris^555-2222]555-3333^0900^18263^100");
    s.add("CUSTOMERS", "1", "Smith^london^^100^17000^0900");
    s.add("CUSTOMERS", "007", "Adams^Rome^555-4444\\555-5555^50^^900");
    s.add("CUSTOMERS", "7", "smithers^Paris^555-6666]555-7777^12^19000^75");
    s.add("CUSTOMERS", "3", "Zeta^^^abc^^");

    // Each record is a dictionary item: D items give a field number, conversion, heading, format
    // and S or M. Also present are an I-type, a V-type, a Pick A-type with an MCU conversion, a PH
    // phrase, and BROKEN, whose expression has an unclosed parenthesis.
    s.add("DICT CUSTOMERS", "@ID", "D^0^^Customer^8L^S");
    s.add("DICT CUSTOMERS", "NAME", "D Customer name^1^^Name^20L^S");
    s.add("DICT CUSTOMERS", "CITY", "D^2^^City^12L^S");
    s.add("DICT CUSTOMERS", "PHONES", "D^3^^Phones^12L^M");
    // MD2 scales by 100, so a stored 100 displays and compares as 1.00, and 12 as 0.12.
    s.add("DICT CUSTOMERS", "BALANCE", "D^4^MD2^Balance^10R^S");
    s.add("DICT CUSTOMERS", "JOINED", "D^5^D2/^Joined^10R^S");
    s.add("DICT CUSTOMERS", "CODE", "D^6^^Code^6L^S");
    s.add("DICT CUSTOMERS", "UNAME", "I^UPCASE(NAME)^^Upper name^20L^S");
    s.add("DICT CUSTOMERS", "LABEL", "V^NAME:' of ':CITY^^Label^30L^S");
    s.add("DICT CUSTOMERS", "TOTAL", "I^BALANCE + 1^^Total^8R^S");
    s.add("DICT CUSTOMERS", "PCITY", "A^2^City^^^^MCU^^L^12");
    s.add("DICT CUSTOMERS", "ADDRESS", "PH^NAME CITY");
    s.add("DICT CUSTOMERS", "BROKEN", "I^UPCASE(NAME^^^10L^S");

    // Item a holds three values, b two different ones, c one. In d, the first value holds two
    // sub-values. e holds no "x" at all.
    s.add("TAGS", "a", "x]x]x");
    s.add("TAGS", "b", "x]y");
    s.add("TAGS", "c", "x");
    s.add("TAGS", "d", "x\\x]x");
    s.add("TAGS", "e", "y]z");

    s.add("CITIES", "Paris", "France");
    s.add("CITIES", "London", "UK");
    // An empty file, so a SAMPLE larger than the file selects nothing.
    s.addFile("BP");
    return s;
}

const MemorySource& fixture()
{
    static const MemorySource source = makeFixture();
    return source;
}

struct SelectCase {
    const char* name;
    const char* command;
    QStringList ids; // the select list, in order
};

class SelectTable : public ::testing::TestWithParam<SelectCase> { };

// Every selection also has to set status to the count and produce exactly one message line naming
// list 0.
TEST_P(SelectTable, SelectsWhatTheServerSelects)
{
    const SelectCase& c = GetParam();
    const QueryOutcome outcome = runQuery(QString::fromLatin1(c.command), fixture());
    ASSERT_FALSE(outcome.aborted) << outcome.abortMessage.toStdString();
    ASSERT_TRUE(outcome.list.has_value()) << outcome.lines.join('\n').toStdString();
    EXPECT_EQ(*outcome.list, c.ids);
    EXPECT_EQ(outcome.status, c.ids.size());
    ASSERT_EQ(outcome.lines.size(), 1);
    EXPECT_TRUE(
        outcome.lines.first().endsWith(QStringLiteral("%1 record(s) selected to list 0").arg(c.ids.size())))
        << outcome.lines.first().toStdString();
}

const char* const kAll = "SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f... OR F1 LIKE Q... OR F1 LIKE q...)";

// In the Source case, XLATE reads VOC field 1 of @ID followed by ".OUT". That is non-empty only
// for BP, because BP.OUT exists.
INSTANTIATE_TEST_SUITE_P(FileLists, SelectTable,
    ::testing::Values(SelectCase { "Regular",
                          "SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f...) AND WITH @ID UNLIKE \"$...\"",
                          { "BP", "BP.OUT", "DICT.DICT", "ERRMSG", "ITEMS", "NEWVOC", "QM.VOCLIB", "SETUP",
                              "SYSCOM", "VOC" } },
        SelectCase { "System", "SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f...) AND WITH @ID LIKE \"$...\"",
            { "$ACC", "$FORMS", "$HOLD", "$MAP", "$SAVEDLISTS", "$SCREENS" } },
        SelectCase { "Pointers", "SSELECT VOC WITH (F1 LIKE Q... OR F1 LIKE q...)", { "MD", "QM.ACCOUNTS" } },
        SelectCase { "Source",
            "SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f... OR F1 LIKE Q... OR F1 LIKE q...) AND WITH EVAL "
            "\"XLATE('VOC',@ID:'.OUT',1,'X')\" <> \"\"",
            { "BP" } },
        SelectCase { "All", kAll,
            { "$ACC", "$FORMS", "$HOLD", "$MAP", "$SAVEDLISTS", "$SCREENS", "BP", "BP.OUT", "DICT.DICT",
                "ERRMSG", "ITEMS", "MD", "NEWVOC", "QM.ACCOUNTS", "QM.VOCLIB", "SETUP", "SYSCOM", "VOC" } }),
    [](const auto& info) { return std::string(info.param.name); });

// Worked examples: GT "100" compares numbers with numbers, so "0900" (record 1) passes and "75"
// (record 7) does not, while "n/a" (record 10) compares as text and passes. AND and OR group from
// left to right, so (Paris OR Rome) AND s... leaves only smithers. @ID > "5" takes "007" as 7, and
// SSELECT orders ids as text, so "007" comes before "1".
INSTANTIATE_TEST_SUITE_P(Conditions, SelectTable,
    ::testing::Values(
        SelectCase { "SselectSortsById", "SSELECT CUSTOMERS", { "007", "1", "10", "2", "3", "7" } },
        SelectCase { "SelectKeepsFileOrder", "SELECT CUSTOMERS", { "10", "2", "1", "007", "7", "3" } },
        SelectCase { "LikeIsCaseSensitive", "SSELECT CUSTOMERS WITH NAME LIKE \"s...\"", { "7" } },
        SelectCase {
            "NoCaseAfterOperator", "SSELECT CUSTOMERS WITH NAME LIKE NO.CASE \"s...\"", { "1", "7" } },
        SelectCase { "LikeBothEnds", "SSELECT CUSTOMERS WITH NAME LIKE \"...th...\"", { "1", "7" } },
        SelectCase { "UnlikeEnd", "SSELECT CUSTOMERS WITH NAME UNLIKE \"...s\"", { "1", "10", "3" } },
        SelectCase { "EqualIsCaseSensitive", "SSELECT CUSTOMERS WITH NAME = \"smith\"", {} },
        SelectCase { "NumbersCompareAsNumbers", "SSELECT CUSTOMERS WITH CODE = \"100.00\"", { "2" } },
        SelectCase { "LeadingZeroIsTheSameNumber", "SSELECT CUSTOMERS WITH CODE EQ \"900\"", { "007", "1" } },
        SelectCase {
            "TextAgainstNumberComparesText", "SSELECT CUSTOMERS WITH CODE GT \"100\"", { "007", "1", "10" } },
        SelectCase { "IdEqualIsExact", "SSELECT CUSTOMERS WITH @ID = \"7\"", { "7" } },
        SelectCase { "IdGreaterIsNumeric", "SSELECT CUSTOMERS WITH @ID > \"5\"", { "007", "10", "7" } },
        SelectCase { "AttachedOperator", "SSELECT CUSTOMERS WITH @ID>\"5\"", { "007", "10", "7" } },
        SelectCase { "AndOrLeftToRight",
            "SSELECT CUSTOMERS WITH CITY = \"Paris\" OR CITY = \"Rome\" AND NAME LIKE \"s...\"", { "7" } },
        SelectCase { "ParenthesesGroup",
            "SSELECT CUSTOMERS WITH CITY = \"Paris\" OR (CITY = \"Rome\" AND NAME LIKE \"s...\")",
            { "2", "7" } },
        SelectCase {
            "RepeatedWithIsAnd", "SSELECT CUSTOMERS WITH CITY = \"Paris\" WITH NAME LIKE \"j...\"", { "2" } },
        SelectCase {
            "OrWith", "SSELECT CUSTOMERS WITH CITY = \"Rome\" OR WITH CITY = \"london\"", { "007", "1" } },
        SelectCase {
            "SeveralValuesAnyMatches", "SSELECT CUSTOMERS WITH CITY = \"Rome\" \"london\"", { "007", "1" } },
        SelectCase { "NotEqualWords", "SSELECT CUSTOMERS WITH CITY NE \"Paris\" AND WITH CITY # \"\"",
            { "007", "1", "10" } },
        SelectCase { "LessEqual", "SSELECT CUSTOMERS WITH @ID <= \"2\"", { "1", "2" } },
        SelectCase { "MultiValueAnyValue", "SSELECT CUSTOMERS WITH PHONES = \"555-3333\"", { "2" } },
        SelectCase { "MultiValueSubValue", "SSELECT CUSTOMERS WITH PHONES = \"555-5555\"", { "007" } },
        SelectCase { "FieldNumberIsWholeField", "SSELECT CUSTOMERS WITH F3 = \"555-3333\"", {} },
        SelectCase {
            "EveryValue", "SSELECT CUSTOMERS WITH EVERY PHONES LIKE \"555-...\"", { "007", "10", "2", "7" } },
        SelectCase { "PresentAndAbsent", "SSELECT CUSTOMERS WITH NO CITY", { "3" } },
        SelectCase {
            "LikeTestsDisplayedDate", "SSELECT CUSTOMERS WITH JOINED LIKE \"...17\"", { "10", "2" } },
        SelectCase { "EqualConvertsTheLiteral", "SSELECT CUSTOMERS WITH JOINED = \"12/31/17\"", { "2" } },
        SelectCase { "ScaledNumber", "SSELECT CUSTOMERS WITH BALANCE = \"1.00\"", { "1", "10" } },
        SelectCase { "PickItemConversion", "SSELECT CUSTOMERS WITH PCITY LIKE \"LONDON\"", { "1", "10" } },
        SelectCase { "ITypeItem", "SSELECT CUSTOMERS WITH UNAME = \"SMITH\"", { "1" } },
        SelectCase { "VTypeItem", "SSELECT CUSTOMERS WITH LABEL LIKE \"...of Paris\"", { "2", "7" } },
        SelectCase {
            "EvalRecordField", "SSELECT CUSTOMERS WITH EVAL \"UPCASE(@RECORD<1>)\" = \"SMITH\"", { "1" } },
        SelectCase { "EvalConcatenation",
            "SSELECT CUSTOMERS WITH EVAL \"DOWNCASE(NAME):'/':CITY\" = \"jones/Paris\"", { "2" } },
        SelectCase { "EvalConvert",
            "SSELECT CUSTOMERS WITH EVAL \"CONVERT('-','',@RECORD<3>)\" = \"5551111\"", { "10" } },
        SelectCase { "EvalXlate", "SSELECT CUSTOMERS WITH EVAL \"XLATE('CITIES',CITY,1,'X')\" = \"France\"",
            { "2", "7" } },
        SelectCase { "ExplicitIds", "SELECT CUSTOMERS \"2\" \"1\" \"99\"", { "2", "1" } },
        SelectCase { "BareWordsAreIds", "SSELECT CUSTOMERS 2 1", { "1", "2" } },
        SelectCase { "BareIdsBeforeACondition", "SSELECT CUSTOMERS 2 7 WITH NAME LIKE \"s...\"", { "7" } },
        SelectCase { "DictionaryFile", "SSELECT DICT CUSTOMERS WITH F1 LIKE \"I...\"",
            { "BROKEN", "TOTAL", "UNAME" } }),
    [](const auto& info) { return std::string(info.param.name); });

// NOT.MATCHING "0N" leaves only "n/a", because the empty code of record 3 matches zero digits.
// "5A" takes exactly five letters: Adams, Brown, Smith and jones, but not smithers or Zeta.
INSTANTIATE_TEST_SUITE_P(Patterns, SelectTable,
    ::testing::Values(SelectCase { "Digits", "SSELECT CUSTOMERS WITH CODE MATCHES \"3N\"", { "007", "2" } },
        SelectCase {
            "AnyNumberOfDigits", "SSELECT CUSTOMERS WITH CODE MATCHING \"1N0N\"", { "007", "1", "2", "7" } },
        SelectCase { "LiteralInQuotes", "SSELECT CUSTOMERS WITH F3 MATCHES \"3N'-'4N\"", { "10" } },
        SelectCase { "MultiValuedItemAnyValue", "SSELECT CUSTOMERS WITH PHONES MATCHES \"3N'-'4N\"",
            { "007", "10", "2", "7" } },
        SelectCase { "EndsWith", "SSELECT CUSTOMERS WITH NAME MATCHES \"0X'ers'\"", { "7" } },
        SelectCase { "PatternsSeparatedByValueMark",
            "SSELECT CUSTOMERS WITH CODE MATCHES \"2N\xFD"
            "4N\"",
            { "1", "7" } },
        SelectCase {
            "SeveralQuotedPatterns", "SSELECT CUSTOMERS WITH CODE MATCHES \"2N\" \"4N\"", { "1", "7" } },
        SelectCase { "NotMatching", "SSELECT CUSTOMERS WITH CODE NOT.MATCHING \"0N\"", { "10" } },
        SelectCase { "LettersOnly", "SSELECT CUSTOMERS WITH NAME MATCHES \"5A\"", { "007", "1", "10", "2" } },
        SelectCase { "MatchesIsNotLike", "SSELECT CUSTOMERS WITH NAME MATCHES \"s...\"", {} }),
    [](const auto& info) { return std::string(info.param.name); });

// BETWEEN includes both ends and converts its bounds like the item. BALANCE between "0.5" and
// "1.00" becomes 50 to 100, which takes 50, 100 and 100.00 but not 12 or 0900. The negated cases
// select record 3, whose city is empty.
INSTANTIATE_TEST_SUITE_P(RangesAndEmptiness, SelectTable,
    ::testing::Values(SelectCase { "BetweenNumbers", "SSELECT CUSTOMERS WITH CODE BETWEEN \"75\" \"900\"",
                          { "007", "1", "2", "7" } },
        SelectCase { "BetweenText", "SSELECT CUSTOMERS WITH NAME BETWEEN \"A\" \"C\"", { "007", "10" } },
        SelectCase { "BetweenMixedIsText", "SSELECT CUSTOMERS WITH CODE BETWEEN \"100\" \"n/z\"",
            { "007", "10", "2", "7" } },
        SelectCase {
            "BetweenIncludesBothEnds", "SSELECT CUSTOMERS WITH @ID BETWEEN 2 7", { "007", "2", "3", "7" } },
        SelectCase { "BetweenConvertsTheBounds", "SSELECT CUSTOMERS WITH BALANCE BETWEEN \"0.5\" \"1.00\"",
            { "007", "1", "10" } },
        SelectCase { "WithFieldIsNotEmpty", "SSELECT CUSTOMERS WITH PHONES", { "007", "10", "2", "7" } },
        SelectCase { "WithNoField", "SSELECT CUSTOMERS WITH NO PHONES", { "1", "3" } },
        SelectCase { "Without", "SSELECT CUSTOMERS WITHOUT PHONES", { "1", "3" } },
        SelectCase { "WithoutAndWith", "SSELECT CUSTOMERS WITHOUT PHONES WITH CITY", { "1" } },
        SelectCase {
            "WithoutCondition", "SSELECT CUSTOMERS WITHOUT CITY = \"Paris\"", { "007", "1", "10", "3" } },
        SelectCase {
            "NotCondition", "SSELECT CUSTOMERS WITH NOT CITY = \"Paris\"", { "007", "1", "10", "3" } },
        SelectCase { "NotGroup", "SSELECT CUSTOMERS WITH NOT (CITY = \"Paris\" OR CITY = \"Rome\")",
            { "1", "10", "3" } },
        SelectCase {
            "NotInChain", "SSELECT CUSTOMERS WITH CITY AND NOT NAME MATCHES \"1A0A's'\"", { "1", "10" } }),
    [](const auto& info) { return std::string(info.param.name); });

// A field number compares the whole field, marks included, so only c equals "x". With EVERY, each
// value must match, and d passes even though one value holds sub-values. NOT EVERY selects the
// records where at least one value differs.
INSTANTIATE_TEST_SUITE_P(EveryValue, SelectTable,
    ::testing::Values(SelectCase { "FieldNumberIsWhole", "SSELECT TAGS WITH F1 = \"x\"", { "c" } },
        SelectCase { "EverySplitsFieldNumber", "SSELECT TAGS WITH EVERY F1 = \"x\"", { "a", "c", "d" } },
        SelectCase { "EachIsEvery", "SSELECT TAGS WITH EACH F1 = \"x\"", { "a", "c", "d" } },
        SelectCase { "EveryNotEqual", "SSELECT TAGS WITH EVERY F1 # \"x\"", { "e" } },
        SelectCase {
            "EveryPattern", "SSELECT TAGS WITH EVERY F1 MATCHES \"1A\"", { "a", "b", "c", "d", "e" } },
        SelectCase {
            "EveryOnPhones", "SSELECT CUSTOMERS WITH EVERY F3 LIKE \"555-...\"", { "007", "10", "2", "7" } },
        SelectCase { "NotEvery", "SSELECT TAGS WITH NOT EVERY F1 = \"x\"", { "b", "e" } }),
    [](const auto& info) { return std::string(info.param.name); });

// BALANCE is right-justified, so it sorts as numbers: 12, 50, 100, 100.00, 0900, and the tie
// between 1 and 10 stays in id order in both directions. CODE is left-justified, so it sorts by
// bytes: "", "0900", "100", "75", "900", "n/a". Upper case sorts before lower, so London comes
// before Paris, Rome and then london. SAMPLE 3 takes 10, 2 and 1 from file order and only then
// sorts them.
INSTANTIATE_TEST_SUITE_P(Sorting, SelectTable,
    ::testing::Values(SelectCase { "RightJustifiedSortsNumbers",
                          "SSELECT CUSTOMERS WITH F4 # \"abc\" BY BALANCE", { "7", "007", "1", "10", "2" } },
        SelectCase { "DescendingKeepsIdAscending", "SSELECT CUSTOMERS WITH F4 # \"abc\" BY.DSND BALANCE",
            { "2", "1", "10", "007", "7" } },
        SelectCase {
            "LeftJustifiedSortsBytes", "SSELECT CUSTOMERS BY CODE", { "3", "1", "2", "7", "007", "10" } },
        SelectCase {
            "TwoKeys", "SSELECT CUSTOMERS BY CITY BY.DSND NAME", { "3", "10", "7", "2", "007", "1" } },
        SelectCase { "SelectWithBy", "SELECT CUSTOMERS BY NAME", { "007", "10", "1", "3", "2", "7" } },
        SelectCase { "SampleTakesFileOrderThenSorts", "SSELECT CUSTOMERS SAMPLE 3", { "1", "10", "2" } },
        SelectCase { "SampleOfMatches", "SELECT CUSTOMERS WITH CITY = \"Paris\" SAMPLE 1", { "2" } },
        SelectCase { "SampleLargerThanFile", "SSELECT BP SAMPLE 16384", {} }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueryMessages, SampleSaysSo)
{
    const QueryOutcome outcome = runQuery("SSELECT CUSTOMERS SAMPLE 2", fixture());
    EXPECT_EQ(outcome.lines, QStringList { "Sample of 2 record(s) selected to list 0" });
}

TEST(QueryMessages, ToNamesTheList)
{
    const QueryOutcome outcome = runQuery("SELECT CUSTOMERS WITH CITY = \"Paris\" TO 3", fixture());
    // TO sets listNumber, and the message names that list instead of list 0.
    EXPECT_EQ(outcome.listNumber, 3);
    EXPECT_EQ(outcome.lines, QStringList { "2 record(s) selected to list 3" });
}

TEST(QueryMessages, CountMakesNoList)
{
    // COUNT reports the count in status and the message, but leaves list empty.
    const QueryOutcome outcome = runQuery("COUNT CUSTOMERS WITH CITY = \"Paris\"", fixture());
    EXPECT_EQ(outcome.status, 2);
    EXPECT_FALSE(outcome.list.has_value());
    EXPECT_EQ(outcome.lines, QStringList { "2 record(s) counted" });
}

TEST(QueryList, ShowsConvertedColumnsAndCount)
{
    const QueryOutcome outcome = runQuery("LIST CUSTOMERS NAME JOINED PHONES WITH @ID = \"2\"", fixture());
    ASSERT_FALSE(outcome.aborted);
    EXPECT_EQ(outcome.status, 1);
    const QString text = outcome.lines.join('\n');
    EXPECT_TRUE(text.contains("Name")) << text.toStdString();
    EXPECT_TRUE(text.contains("12/31/17")) << text.toStdString();
    EXPECT_TRUE(text.contains("555-3333")) << text.toStdString();
    EXPECT_EQ(outcome.lines.last(), "1 record(s) listed");
}

struct ReportCase {
    const char* name;
    const char* command;
    QStringList lines;
};

class ReportTable : public ::testing::TestWithParam<ReportCase> { };

TEST_P(ReportTable, PrintsTheReport)
{
    const ReportCase& c = GetParam();
    const QueryOutcome outcome = runQuery(QString::fromLatin1(c.command), fixture());
    ASSERT_FALSE(outcome.aborted) << outcome.abortMessage.toStdString();
    EXPECT_EQ(outcome.lines, c.lines) << outcome.lines.join('\n').toStdString();
}

// BALANCE totals 1.00 + 9.00 + 1.00 + 0.50 + 0.12 = 11.62, since record 3 is excluded by F4 #
// "abc". ItemNamedTotal shows that TOTAL with no item after it is read as the dictionary item,
// giving 100 + 1 = 101. TotalOfText totals names, which are not numbers, to 0.
INSTANTIATE_TEST_SUITE_P(Options, ReportTable,
    ::testing::Values(
        ReportCase { "Columns", "LIST CUSTOMERS NAME CITY BALANCE \"10\" \"2\"",
            { "CUSTOMERS Name................ City........ Balance...",
                "10        Brown                London             1.00",
                "2         jones                Paris              9.00", "", "2 record(s) listed" } },
        ReportCase { "IdAndCountSuppressed", "LIST CUSTOMERS NAME ID.SUP COUNT.SUP WITH CITY = \"Paris\"",
            { "Name................", "jones", "smithers" } },
        ReportCase { "Total", "LIST CUSTOMERS NAME TOTAL BALANCE WITH F4 # \"abc\"",
            { "CUSTOMERS Name................ Balance...", "10        Brown                      1.00",
                "2         jones                      9.00", "1         Smith                      1.00",
                "007       Adams                      0.50", "7         smithers                   0.12",
                "                               ==========", "***                                 11.62", "",
                "5 record(s) listed" } },
        ReportCase { "BreakOnWithTotals",
            "SORT CUSTOMERS BY CITY BREAK.ON CITY TOTAL BALANCE ID.SUP WITH CITY",
            { "City........ Balance...", "London             1.00", "             ----------",
                "***                1.00", "", "Paris              9.00", "                   0.12",
                "             ----------", "***                9.12", "", "Rome               0.50",
                "             ----------", "***                0.50", "", "london             1.00",
                "             ----------", "***                1.00", "",
                "             ==========", "***               11.62", "", "5 record(s) listed" } },
        ReportCase { "BreakOnAlone", "SORT TAGS BY F1 BREAK.ON F1 COUNT.SUP",
            { "TAGS...... F1........", "c          x", "           ***", "", "d          x", "           x",
                "           x", "a", "           ***", "", "b          x", "           y", "           ***",
                "", "e          y", "           z", "           ***", "" } },
        ReportCase { "ItemNamedTotal", "LIST CUSTOMERS TOTAL WITH @ID = \"1\"",
            { "CUSTOMERS Total...", "1              101", "", "1 record(s) listed" } },
        ReportCase { "TotalOfText", "LIST CUSTOMERS TOTAL NAME ID.SUP WITH @ID = \"1\" COUNT.SUP",
            { "Name................", "Smith", "====================", "0" } },
        ReportCase { "NothingListed", "LIST CUSTOMERS TOTAL BALANCE WITH CITY = \"Oslo\"",
            { "CUSTOMERS Balance...", "          ==========", "***             0.00", "",
                "0 record(s) listed" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueryList, NonNumericArithmeticAborts)
{
    // TOTAL at the end of the command is read as the item BALANCE + 1, and record 3's balance
    // "abc" is not a number, so the report aborts.
    const QueryOutcome outcome = runQuery("LIST CUSTOMERS NAME TOTAL", fixture());
    EXPECT_TRUE(outcome.aborted);
    EXPECT_TRUE(outcome.abortMessage.contains("Non-numeric")) << outcome.abortMessage.toStdString();
}

struct ErrorCase {
    const char* name;
    const char* command;
    const char* messagePart;
};

class ErrorTable : public ::testing::TestWithParam<ErrorCase> { };

TEST_P(ErrorTable, AnswersMinusOneAndOneLine)
{
    const ErrorCase& c = GetParam();
    const QueryOutcome outcome = runQuery(QString::fromLatin1(c.command), fixture());
    // Status -1 with no list and exactly one line, which names the cause.
    EXPECT_EQ(outcome.status, -1);
    EXPECT_FALSE(outcome.list.has_value());
    ASSERT_EQ(outcome.lines.size(), 1);
    EXPECT_TRUE(outcome.lines.first().contains(QLatin1String(c.messagePart)))
        << outcome.lines.first().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Malformed, ErrorTable,
    ::testing::Values(ErrorCase { "MissingFile", "SSELECT NOFILE", "NOFILE" },
        ErrorCase { "NoFileName", "SSELECT", "File name expected" },
        ErrorCase { "UnknownField", "SSELECT CUSTOMERS WITH NOSUCH = 1", "NOSUCH" },
        ErrorCase { "UnterminatedText", "SSELECT CUSTOMERS WITH NAME = \"abc", "Unterminated" },
        ErrorCase { "MissingValue", "SSELECT CUSTOMERS WITH NAME LIKE", "Value expected after LIKE" },
        ErrorCase { "OpenParenthesis", "SSELECT CUSTOMERS WITH (NAME = \"A\"", "parenthesis" },
        ErrorCase { "StrayParenthesis", "SSELECT CUSTOMERS WITH NAME = \"A\")", "Unexpected )" },
        ErrorCase { "DanglingAnd", "SSELECT CUSTOMERS WITH NAME = \"A\" AND", "after AND" },
        ErrorCase { "EmptyWith", "SSELECT CUSTOMERS WITH", "after WITH" },
        ErrorCase { "SampleNeedsNumber", "SSELECT CUSTOMERS SAMPLE x", "SAMPLE needs a whole number" },
        ErrorCase { "BadEval", "SSELECT CUSTOMERS WITH EVAL \"UPCASE(\" = \"X\"", "Bad EVAL" },
        ErrorCase { "EvalWithoutQuotes", "SSELECT CUSTOMERS WITH EVAL UPCASE", "EVAL needs" },
        ErrorCase { "BrokenDictionaryItem", "SSELECT CUSTOMERS WITH BROKEN = 1", "BROKEN" },
        ErrorCase { "PhraseIsNoField", "SSELECT CUSTOMERS WITH ADDRESS = 1", "ADDRESS" },
        ErrorCase { "ListTooHigh", "SELECT CUSTOMERS TO 11", "out of range" }),
    [](const auto& info) { return std::string(info.param.name); });

// Words the engine cannot take as record ids, where an empty answer would
// hide the typing error.
INSTANTIATE_TEST_SUITE_P(UnknownWords, ErrorTable,
    ::testing::Values(ErrorCase { "MisspeltOperator", "SSELECT CUSTOMERS WITH NAME LIKEE \"s...\"",
                          "Unknown operator LIKEE in query after NAME" },
        ErrorCase { "MisspeltWordOperator", "SSELECT CUSTOMERS WITH BALANCE GRT \"5\"", "GRT" },
        ErrorCase { "OperatorFromAnotherLanguage", "SSELECT CUSTOMERS WITH NAME != \"Smith\"",
            "Unknown operator ! in query after NAME" },
        ErrorCase { "UnknownSymbols", "SSELECT CUSTOMERS WITH NAME =>= \"Smith\"", "=>=" },
        ErrorCase { "OperatorAfterEval", "SSELECT CUSTOMERS WITH EVAL \"NAME\" IS \"Smith\"",
            "Unknown operator IS in query after EVAL" },
        ErrorCase { "ComparisonWithoutWith", "SSELECT CUSTOMERS NAME = \"Smith\"", "Unexpected = in query" },
        ErrorCase { "WordOperatorWithoutWith", "SSELECT CUSTOMERS LIKE \"s...\"", "Unexpected LIKE" },
        ErrorCase { "UnknownFieldAfterAnd", "SSELECT CUSTOMERS WITH NAME = \"x\" AND NAAM = \"y\"", "NAAM" },
        ErrorCase { "UnknownSortField", "SSELECT CUSTOMERS BY NAAM", "NAAM" },
        ErrorCase { "UnterminatedPatternText", "SSELECT CUSTOMERS WITH NAME MATCHES \"0X'son\"",
            "Unterminated quoted text in pattern \"0X'son\"" },
        ErrorCase { "PatternMissing", "SSELECT CUSTOMERS WITH NAME MATCHES", "Value expected after MATCHES" },
        ErrorCase { "MisspeltOperatorBeforeBareWord", "SSELECT CUSTOMERS WITH NAME LIKEE s...",
            "Unknown word LIKEE in query" },
        ErrorCase { "NoCaseAfterTheValue", "SSELECT CUSTOMERS WITH NAME LIKE \"s...\" NO.CASE",
            "Unknown word NO.CASE in query" },
        ErrorCase { "WordAfterCondition", "SSELECT CUSTOMERS WITH NAME = \"X\" JUNK", "Unknown word JUNK" },
        ErrorCase { "WordAfterWithout", "LIST CUSTOMERS WITHOUT NAME JUNK", "Unknown word JUNK" },
        ErrorCase { "WordAfterSortOfCondition", "SSELECT CUSTOMERS WITH NAME BY NAME JUNK", "JUNK" }),
    [](const auto& info) { return std::string(info.param.name); });

// TRANS and XLATE take a field number; a name, known to the dictionary or
// not, is refused when the query is compiled, selecting nothing.
TEST(QueryCompile, TransWithAFieldNameIsRefused)
{
    // These compiled refusals answer status -3 rather than the -1 used for other errors. A field
    // given as a number, as text "1" or as -1, is accepted and selects Paris.
    for (const char* command : { "SELECT CUSTOMERS WITH EVAL \"TRANS('CUSTOMERS',@ID,'NAME','X')\" = \"1\"",
             "SELECT CUSTOMERS WITH EVAL \"XLATE('CUSTOMERS',@ID,'NAAM','X')\" = \"1\"",
             "SELECT CUSTOMERS WITH EVAL \"TRANS('CUSTOMERS',@ID,NAME,'X')\" = \"1\"",
             "SELECT CUSTOMERS WITH EVAL \"XLATE('CITIES',CITY,'F1','X')\" = \"x\"" }) {
        const QueryOutcome outcome = runQuery(QString::fromLatin1(command), fixture());
        EXPECT_EQ(outcome.status, -3) << command;
        EXPECT_EQ(outcome.lines, QStringList { "Invalid TRANS() field number/name" }) << command;
        EXPECT_FALSE(outcome.list.has_value()) << command;
    }
    for (const char* command : { "SSELECT CUSTOMERS WITH EVAL \"XLATE('CITIES',CITY,'1','X')\" = \"France\"",
             "SSELECT CUSTOMERS WITH EVAL \"XLATE('CITIES',CITY,-1,'X')\" = \"France\"" }) {
        const QueryOutcome outcome = runQuery(QString::fromLatin1(command), fixture());
        EXPECT_EQ(outcome.list, QStringList({ "2", "7" })) << command;
    }
}

TEST(QueryLimits, DeepNestingIsAnErrorNotACrash)
{
    // 5,000 nested parentheses are refused with a message and status -1 instead of recursing that
    // deep.
    const QString line
        = "SSELECT CUSTOMERS WITH " + QString(5000, u'(') + "@ID = \"1\"" + QString(5000, u')');
    const QueryOutcome outcome = runQuery(line, fixture());
    EXPECT_EQ(outcome.status, -1);
    EXPECT_EQ(outcome.lines, QStringList { "Query nested too deeply" });
}

// Joins count copies of term with joiner; a count of 0 gives an empty string.
QString repeated(const QString& term, const QString& joiner, int count)
{
    QStringList terms;
    for (int i = 0; i < count; ++i)
        terms.append(term);
    return terms.join(joiner);
}

// A file T of two records whose dictionary holds the hostile items: a
// 30,000-term I-type, one nested deeper than any query allows, one of 60,000
// letters, items that
// read the next item twice (31 levels: doubling work, doubling strings), and
// a chain of 40 items each reading the next.
MemorySource makeLimitsFixture()
{
    MemorySource s;
    s.add("T", "1", "a");
    s.add("T", "2", "b");
    // LONG adds up 30,000 ones, giving 30000. DEEP nests 300 calls. XS builds 60,000 x's.
    s.add("DICT T", "LONG", "I^" + repeated("1", "+", 30000));
    s.add("DICT T", "DEEP", "I^" + QString("UPCASE(").repeated(300) + "1" + QString(")").repeated(300));
    s.add("DICT T", "XS", "I^CONVERT(' ', 'x', SPACE(60000))");
    // SUM31 is 1, and each level adds the next level to itself, so SUM1 is 2^30 = 1073741824.
    // TEXT1 doubles a one-character string the same way, reaching 2^30 characters.
    for (int level = 1; level <= 31; ++level) {
        const bool last = level == 31;
        s.add(
            "DICT T", QString("SUM%1").arg(level), last ? "I^1" : QString("I^SUM%1 + SUM%1").arg(level + 1));
        s.add("DICT T", QString("TEXT%1").arg(level),
            last ? "I^'x'" : QString("I^TEXT%1 : TEXT%1").arg(level + 1));
    }
    // Four items of 60 nested calls each, 240 levels in all, reached through items that read the
    // next item.
    for (int level = 1; level <= 4; ++level) // nested close to what a query allows
        s.add("DICT T", QString("CALLS%1").arg(level),
            "I^" + QString("UPCASE(").repeated(60) + (level == 4 ? "'z'" : QString("CALLS%1").arg(level + 1))
                + QString(")").repeated(60));
    // READS1 to READS40 form a chain of 40 item reads, beyond the 32 levels allowed.
    for (int level = 1; level <= 40; ++level)
        s.add("DICT T", QString("READS%1").arg(level),
            level == 40 ? "I^1" : QString("I^READS%1").arg(level + 1));
    return s;
}

const MemorySource& limitsFixture()
{
    static const MemorySource source = makeLimitsFixture();
    return source;
}

TEST(QueryLimits, ChainsOfAnyLengthRun)
{
    const QString sum = repeated("1", "+", 30000);
    // The 30,000-term sum is 30000, so "= 1" selects nothing and "= 30000" selects both records.
    // 30,000 ORs select record 1 only, and 30,000 WITH clauses, each excluding "3", keep both
    // records.
    EXPECT_EQ(runQuery("SELECT T WITH EVAL \"" + sum + "\" = 1", limitsFixture()).status, 0);
    EXPECT_EQ(runQuery("SELECT T WITH EVAL \"" + sum + "\" = 30000", limitsFixture()).status, 2);
    const QueryOutcome list = runQuery("LIST T LONG", limitsFixture());
    EXPECT_EQ(list.status, 2);
    EXPECT_TRUE(list.lines.join('\n').contains("30000")) << list.lines.join('\n').toStdString();
    EXPECT_EQ(runQuery("SELECT T WITH " + repeated("@ID = \"1\"", " OR ", 30000), limitsFixture()).status, 1);
    EXPECT_EQ(runQuery("SELECT T " + repeated("WITH @ID # \"3\"", " ", 30000), limitsFixture()).status, 2);
}

// The deepest nesting a query allows fits the stack of a connection thread
// (also under the address sanitizer).
TEST(QueryLimits, TheDeepestNestingAllowedRuns)
{
    const QueryOutcome list = runQuery("LIST T CALLS1", limitsFixture());
    EXPECT_EQ(list.status, 2) << list.lines.join('\n').toStdString();
}

// A calculated item is worked out once per record, however often it is read.
TEST(QueryLimits, ItemsReadManyTimesAreWorkedOutOnce)
{
    const QueryOutcome list = runQuery("LIST T SUM1", limitsFixture());
    EXPECT_EQ(list.status, 2);
    // The value 2^30 shows the result without the work: SUM1 reads SUM2 twice at every level, so
    // working each read out anew would take about 2^30 steps per record.
    EXPECT_TRUE(list.lines.join('\n').contains("1073741824")) << list.lines.join('\n').toStdString();
}

struct LimitCase {
    const char* name;
    QString command;
    devserver::CommandLimits limits;
    const char* messagePart;
};

// Only time and stringBytes are set; every other CommandLimits field keeps its default.
devserver::CommandLimits limits(std::chrono::milliseconds time, qint64 stringBytes)
{
    devserver::CommandLimits l;
    l.time = time;
    l.stringBytes = stringBytes;
    return l;
}

class LimitTable : public ::testing::TestWithParam<LimitCase> { };

// A query over a limit answers status -1 and one line saying which.
TEST_P(LimitTable, StopsWithOneLine)
{
    const LimitCase& c = GetParam();
    // No stop flag and no client check, so only the limits can stop these queries.
    devserver::CommandBudget budget(c.limits, nullptr, {});
    const QueryOutcome outcome = runQuery(c.command, limitsFixture(), {}, budget);
    EXPECT_EQ(outcome.status, -1);
    EXPECT_FALSE(outcome.list.has_value());
    ASSERT_EQ(outcome.lines.size(), 1) << outcome.lines.join('\n').toStdString();
    EXPECT_TRUE(outcome.lines.first().contains(QLatin1String(c.messagePart)))
        << outcome.lines.first().toStdString();
}

// 130 KB of query text asking for 1.3 GB of blanks.
const QString kSpaceChain = "SELECT T WITH EVAL \"" + repeated("SPACE(65535)", ":", 10000) + "\" = \"\"";
// 256 << 20 bytes is 256 MB, large enough that only the limit under test is reached.
const devserver::CommandLimits kGenerous = limits(std::chrono::seconds(60), qint64(256) << 20);

// Memory limits show up in MB when they are whole megabytes (8 << 20 gives "8 MB") and in bytes
// otherwise ("200000 bytes"). kSpaceChain asks for 10,000 × 65,535 = 655,350,000 blanks.
// SlowPattern keeps only record 2 and then tries 20,000 "0X" codes against 60,000 blanks that hold
// no 'y'. ParsingOverTheBudget uses up memory on 100,000 bare ids before any record is read.
INSTANTIATE_TEST_SUITE_P(Hostile, LimitTable,
    ::testing::Values(LimitCase { "DeepItem", "LIST T DEEP", kGenerous, "nested too deeply" },
        LimitCase { "ItemsReadingItemsTooDeep", "LIST T READS1", kGenerous, "more than 32 levels deep" },
        LimitCase { "HugeConcatenation", kSpaceChain, limits(std::chrono::seconds(60), 8 << 20),
            "memory limit of 8 MB" },
        LimitCase { "DoublingItems", "LIST T TEXT1", limits(std::chrono::seconds(60), 1 << 20),
            "memory limit of 1 MB" },
        LimitCase { "ListingOverTheBudget", "LIST T XS", limits(std::chrono::seconds(60), 200000),
            "memory limit of 200000 bytes" },
        LimitCase { "SlowPattern",
            "SELECT T WITH @ID = \"2\" AND EVAL \"SPACE(60000)\" MATCHES \"" + QString("0X").repeated(20000)
                + "'y'\"",
            limits(std::chrono::milliseconds(100), qint64(1) << 40), "time limit of 100 ms" },
        LimitCase { "ParsingOverTheBudget", "SELECT T " + QStringLiteral("1 ").repeated(100000),
            limits(std::chrono::seconds(60), 1 << 20), "memory limit of 1 MB" },
        LimitCase { "SlowQuery", kSpaceChain, limits(std::chrono::milliseconds(1), qint64(1) << 40),
            "time limit of 1 ms" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueryLimits, CancelledQueriesStop)
{
    std::atomic<bool> stopping { true };
    // The stop flag is already set, so the query is cancelled with the server message.
    devserver::CommandBudget serverStops(kGenerous, &stopping, {});
    EXPECT_EQ(runQuery(kSpaceChain, limitsFixture(), {}, serverStops).lines,
        QStringList { "Command cancelled: the server is stopping" });
    // The callback always reports the client gone, so the query stops with that message instead.
    devserver::CommandBudget clientGone(kGenerous, nullptr, [] { return true; });
    EXPECT_EQ(runQuery(kSpaceChain, limitsFixture(), {}, clientGone).lines,
        QStringList { "Command cancelled: the client has gone" });
}

} // namespace
