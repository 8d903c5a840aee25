/*
 * Tests the dev server's command verbs by running command lines against a DemoAccount that each
 * test constructs for itself, then checking the CommandResult status, the output split at field
 * marks, select list 0 of user 1, and the account's files and VOC records. The verbs covered are
 * the query verbs SSELECT, COUNT and LIST, then BASIC, CATALOG, CD, CREATE.FILE, DELETE.FILE and
 * TERM. Three parameterized suites take a table of cases each: selects with their expected ids,
 * refused catalogs with a message fragment, and refused file commands with an optional VOC record
 * written first.
 */
#include "commandinput.h"
#include "commands/programcatalog.h"
#include "demoaccount.h"
#include "marks.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

using devserver::CommandResult;
using devserver::kFieldMark;

namespace {

// Output lines are separated by kFieldMark, so tests index the result of this split; an empty
// output still gives one empty string.
QStringList lines(const CommandResult& r) { return r.output.split(kFieldMark); }

// One SSELECT case: name becomes the test-name suffix, and ids is the exact list expected in list
// 0, in sorted order, whose size is also the expected status.
struct ListCase {
    const char* name;
    const char* command;
    QStringList ids;
};

class DemoQueries : public ::testing::TestWithParam<ListCase> { };

// The commands the OpenQM session and server object send, run on the demo account.
TEST_P(DemoQueries, SelectIntoListZero)
{
    DemoAccount demo;
    // GetParam gives the ListCase from the table instantiated below.
    const ListCase& c = GetParam();
    const CommandResult r = demo.execute(QString::fromLatin1(c.command));
    // An aborted command has no meaningful status or list, so the test stops here and prints the
    // error.
    ASSERT_FALSE(r.aborted) << r.error.toStdString();
    EXPECT_EQ(r.status, c.ids.size()) << r.output.toStdString();
    // The list is compared in order, so the sort SSELECT applies matters; for ITypeWithTranslate,
    // BY.DSND BALANCE must give 1001, 1005, 1003.
    EXPECT_EQ(demo.user(1).lists->takeAll(0), c.ids);
}

// The lambda names each test after ListCase::name, so names must be unique and made only of
// letters, digits and underscores. SystemFiles expects an empty list, so its status must be 0.
INSTANTIATE_TEST_SUITE_P(OpenQmCommands, DemoQueries,
    ::testing::Values(ListCase { "RegularFiles",
                          "SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f...) AND WITH @ID UNLIKE \"$...\"",
                          { "BP", "BP.OUT", "CITIES", "CUSTOMERS", "INCLUDES", "VOC" } },
        ListCase {
            "SystemFiles", "SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f...) AND WITH @ID LIKE \"$...\"", {} },
        ListCase { "PointerFiles", "SSELECT VOC WITH (F1 LIKE Q... OR F1 LIKE q...)", { "CUST" } },
        ListCase { "SourceFiles",
            "SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f... OR F1 LIKE Q... OR F1 LIKE q...) AND WITH EVAL "
            "\"XLATE('VOC',@ID:'.OUT',1,'X')\" <> \"\"",
            { "BP" } },
        ListCase { "ItemListWithSample", "SSELECT CUSTOMERS SAMPLE 2", { "1001", "1002" } },
        ListCase { "SearchIgnoringCase", "SSELECT BP WITH EVAL \"UPCASE(@RECORD)\" LIKE \"...READU...\"",
            { "UPDATE.BALANCE" } },
        ListCase { "SearchExact", "SSELECT BP WITH EVAL \"@RECORD\" LIKE \"...FOR I...\"",
            { "CHECK.DEMO", "FORMAT.PHONES" } },
        ListCase { "ITypeWithTranslate", "SSELECT CUSTOMERS WITH COUNTRY = \"UK\" BY.DSND BALANCE",
            { "1001", "1005", "1003" } },
        ListCase { "QPointer", "SSELECT CUST WITH PHONES LIKE \"...105\"", { "1003" } },
        ListCase { "SubValueMatch", "SSELECT CUSTOMERS WITH PHONES = \"105\"", { "1003" } },
        ListCase { "DateConversion", "SSELECT CUSTOMERS WITH JOINED < \"01/01/2023\"", { "1001", "1003" } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QueryVerbs, ErrorLeavesNoList)
{
    DemoAccount demo;
    // A stale list is put in slot 0 so the test can show a failed select leaves it untouched.
    demo.user(1).lists->set(0, { "stale" });
    const CommandResult r = demo.execute("SSELECT CUSTOMERS WITH NOSUCH = 1");
    EXPECT_EQ(r.status, -1);
    // The message must name the unknown field NOSUCH.
    EXPECT_TRUE(r.output.contains("NOSUCH"));
    EXPECT_EQ(demo.user(1).lists->takeAll(0), QStringList { "stale" });
}

TEST(QueryVerbs, CountAndList)
{
    DemoAccount demo;
    // COUNT answers with the number of matching items, two London customers here.
    EXPECT_EQ(demo.execute("COUNT CUSTOMERS WITH CITY = \"London\"").status, 2);
    const CommandResult list = demo.execute("LIST CUSTOMERS NAME COUNTRY JOINED WITH @ID = \"1002\"");
    EXPECT_EQ(list.status, 1);
    EXPECT_TRUE(list.output.contains("France")) << list.output.toStdString();
    // JOINED is shown through its date conversion, not as a stored internal number.
    EXPECT_TRUE(list.output.contains("01/12/2023")) << list.output.toStdString();
}

TEST(QueryVerbs, ListWithoutColumnsUsesTheDefaultPhrase)
{
    DemoAccount demo;
    // With no columns named, LIST still shows the customer's name and a balance.
    const CommandResult list = demo.execute("LIST CUSTOMERS WITH @ID = \"1006\"");
    EXPECT_EQ(list.status, 1);
    EXPECT_TRUE(list.output.contains("Ferraro SpA")) << list.output.toStdString();
    EXPECT_TRUE(list.output.contains("3100.50")) << list.output.toStdString();
}

TEST(BasicVerb, ChecksOneProgram)
{
    DemoAccount demo;
    const CommandResult r = demo.execute("BASIC BP HELLO");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.output.contains("no object code"));
    EXPECT_TRUE(lines(r).contains("Compiling BP HELLO"));
    EXPECT_EQ(lines(r).mid(1),
        QStringList({ "Compiling BP HELLO", "0 error(s)", "Compiled 1 program(s) with no errors" }));
}

TEST(BasicVerb, EveryDemoProgramButTheBrokenOnePasses)
{
    DemoAccount demo;
    // Status 6 against the summary's 7 programs: one of the seven, CHECK.DEMO, fails.
    const CommandResult r = demo.execute("BASIC BP *");
    EXPECT_EQ(r.status, 6) << r.output.toStdString(); // the programs that compiled
    const QStringList out = lines(r);
    const qsizetype at = out.indexOf("Compiling BP CHECK.DEMO");
    // Stops before indexing out[at + 1] if CHECK.DEMO was never compiled.
    ASSERT_GE(at, 0);
    // Each error line begins with a line number and ": ".
    EXPECT_TRUE(QRegularExpression("^\\d+: ").match(out[at + 1]).hasMatch()) << out[at + 1].toStdString();
    EXPECT_EQ(
        out.mid(out.size() - 2), QStringList({ "Compiled 7 program(s) with errors in:", "   CHECK.DEMO" }));
    // All four faults in CHECK.DEMO are reported, not just the first.
    EXPECT_TRUE(r.output.contains("Label MISSING.LABEL not found"));
    EXPECT_TRUE(r.output.contains("Include item NO.SUCH.ITEM not found"));
    EXPECT_TRUE(r.output.contains("Unterminated string"));
    EXPECT_TRUE(r.output.contains("FOR I without NEXT"));
}

TEST(BasicVerb, APassingCheckMakesTheFileASourceFile)
{
    DemoAccount demo;
    // Same query as the SourceFiles case: files whose ".OUT" companion exists in VOC.
    const QString sourceList
        = "SSELECT VOC WITH (F1 LIKE F... OR F1 LIKE f... OR F1 LIKE Q... OR F1 LIKE q...) "
          "AND WITH EVAL \"XLATE('VOC',@ID:'.OUT',1,'X')\" <> \"\"";
    EXPECT_EQ(demo.execute(sourceList).status, 1);
    // Checking one item in INCLUDES creates INCLUDES.OUT, so INCLUDES now counts as a source file
    // and the list grows from BP alone to BP and INCLUDES.
    EXPECT_EQ(demo.execute("BASIC INCLUDES COMMON.EQU").status, 1);
    EXPECT_TRUE(demo.account().openFile("INCLUDES.OUT").has_value());
    EXPECT_EQ(demo.execute(sourceList).status, 2);
    EXPECT_EQ(demo.user(1).lists->takeAll(0), QStringList({ "BP", "INCLUDES" }));
}

TEST(BasicVerb, MisuseAnswersMinusOne)
{
    DemoAccount demo;
    EXPECT_EQ(demo.execute("BASIC").status, -1);
    EXPECT_EQ(demo.execute("BASIC NOFILE X").status, -1);
    const CommandResult missing = demo.execute("BASIC BP NOSUCH");
    // A missing item is not misuse: status 0, meaning nothing compiled, with a message.
    EXPECT_EQ(missing.status, 0);
    EXPECT_TRUE(missing.output.contains("Item NOSUCH not found"));
}

TEST(CatalogVerb, CataloguesAProgramThatPasses)
{
    DemoAccount demo;
    const CommandResult r = demo.execute("CATALOG BP UPDATE.BALANCE");
    // CATALOG answers 0 on success, unlike BASIC's count of compiled programs.
    EXPECT_EQ(r.status, 0) << r.output.toStdString();
    // A fresh ProgramCatalog over the account must see the new entry and its source file.
    const auto entry = devserver::ProgramCatalog(demo.account()).find("UPDATE.BALANCE");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->file, "BP");
}

// One refused CATALOG: messagePart is a fragment the output must contain.
struct RefusedCatalog {
    const char* name;
    const char* command;
    const char* messagePart;
};

class CatalogRefusals : public ::testing::TestWithParam<RefusedCatalog> { };

TEST_P(CatalogRefusals, ChangeNothing)
{
    DemoAccount demo;
    QString before;
    // The VOC record BP is read before and after so a refusal can be shown to leave it unchanged.
    demo.account().voc().read("BP", before);
    const CommandResult r = demo.execute(QString::fromLatin1(GetParam().command));
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.output.contains(QLatin1String(GetParam().messagePart))) << r.output.toStdString();
    // Whatever the case, CHECK.DEMO must not end up catalogued.
    EXPECT_FALSE(devserver::ProgramCatalog(demo.account()).find("CHECK.DEMO"));
    QString after;
    demo.account().voc().read("BP", after);
    EXPECT_EQ(before, after);
    // The ServerSubroutine case tries to catalog under this name, so its entry must survive every
    // refusal.
    EXPECT_TRUE(devserver::ProgramCatalog(demo.account()).hasServerSubroutine("larkspan_interface"));
}

// "CATALOG BP HELLO BP" asks for catalog name BP, which is already a VOC entry of another kind.
INSTANTIATE_TEST_SUITE_P(Refused, CatalogRefusals,
    ::testing::Values(RefusedCatalog { "FailsTheCheck", "CATALOG BP CHECK.DEMO", "does not pass the check" },
        RefusedCatalog { "NameOfAFilePointer", "CATALOG BP HELLO BP", "another kind" },
        RefusedCatalog { "ServerSubroutine", "CATALOG BP HELLO larkspan_interface", "server subroutine" },
        RefusedCatalog { "MissingItem", "CATALOG BP NOSUCH", "not found" },
        RefusedCatalog { "NoItem", "CATALOG BP", "Usage" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompileDictVerb, ChecksEveryIType)
{
    DemoAccount demo;
    // With no items named, CD checks every I-type in the dictionary.
    const CommandResult r = demo.execute("CD CUSTOMERS");
    EXPECT_EQ(r.status, 0) << r.output.toStdString();
    const QStringList out = lines(r);
    for (const char* item : { "UPPER.NAME", "COUNTRY", "ORDER.COUNT", "LABEL" }) {
        const qsizetype at = out.indexOf("Compiling DICT CUSTOMERS " + QString::fromLatin1(item));
        ASSERT_GE(at, 0) << item;
        EXPECT_EQ(out.value(at + 1), "Expression checked, no errors") << item;
    }
    // Four items at two lines each make 8, so no other dictionary item is reported.
    EXPECT_EQ(out.size(), 8);
}

// Listed like a compiler: each item named, its fault on the record line of
// the expression.
TEST(CompileDictVerb, ReportsEachFaultyItem)
{
    DemoAccount demo;
    const auto dict = demo.account().openFile("DICT CUSTOMERS");
    ASSERT_TRUE(dict);
    dict->write("BAD.NAME", "I" + QString(kFieldMark) + "UPCASE(NOPE)");
    dict->write("BAD.SYNTAX", "I" + QString(kFieldMark) + "UPCASE(NAME");
    dict->write("BAD.FUNCTION", "I" + QString(kFieldMark) + "FROB(NAME)");
    // Lines pair up per item: BAD.NAME 0-1, BAD.SYNTAX 2-3, BAD.FUNCTION 4-5, NAME 6-7, NOSUCH
    // 8-9, LABEL 10-11. Status 4 matches the three faulty items plus the missing one; NAME is
    // skipped, not counted.
    const CommandResult r = demo.execute("CD CUSTOMERS BAD.NAME BAD.SYNTAX BAD.FUNCTION NAME NOSUCH LABEL");
    EXPECT_EQ(r.status, 4) << r.output.toStdString();
    const QStringList out = lines(r);
    ASSERT_EQ(out.size(), 12);
    EXPECT_EQ(out[0], "Compiling DICT CUSTOMERS BAD.NAME");
    EXPECT_EQ(out[1], "2: Unknown name NOPE");
    EXPECT_EQ(out[2], "Compiling DICT CUSTOMERS BAD.SYNTAX");
    EXPECT_TRUE(out[3].startsWith("2: ")) << out[3].toStdString();
    EXPECT_EQ(out[5], "2: Unknown function FROB");
    EXPECT_EQ(out[6], "Compiling DICT CUSTOMERS NAME");
    EXPECT_EQ(out[7], "Not an I-type item, nothing to check");
    EXPECT_EQ(out[9], "Not found in DICT CUSTOMERS");
    EXPECT_EQ(out[10], "Compiling DICT CUSTOMERS LABEL");
    EXPECT_EQ(out[11], "Expression checked, no errors");
}

// CD and the query engine agree on the nesting a query allows: what CD
// reports clean runs, what it reports faulty answers -1 and one line.
TEST(CompileDictVerb, ReportsItemsNestedBeyondWhatAQueryAllows)
{
    DemoAccount demo;
    const auto dict = demo.account().openFile("DICT CUSTOMERS");
    ASSERT_TRUE(dict);
    const QString fm(kFieldMark);
    QStringList sum;
    // LONG is 30000 terms joined by "+", long but flat, and must check clean.
    for (int i = 0; i < 30000; ++i)
        sum.append("1");
    dict->write("LONG", "I" + fm + sum.join('+'));
    // DEEP nests 300 UPCASE calls, too deep to be accepted.
    dict->write("DEEP", "I" + fm + QString("UPCASE(").repeated(300) + "1" + QString(")").repeated(300));
    // R1 reads R2 and so on to R40, which holds 1: from R1 that is 39 reads between items, past
    // the 32 allowed, while R10 needs 30 and passes.
    for (int level = 1; level <= 40; ++level)
        dict->write(
            QString("R%1").arg(level), "I" + fm + (level == 40 ? "1" : QString("R%1").arg(level + 1)));
    // H1 to H6 each put 89 unary minuses before the next item, so H1 spans six such items and H5
    // only two.
    for (int level = 1; level <= 6; ++level) // each read 90 levels down
        dict->write(QString("H%1").arg(level),
            "I" + fm + QString("-").repeated(89) + (level == 6 ? "1" : QString("H%1").arg(level + 1)));
    // LOOP.A and LOOP.B read each other, a cycle.
    dict->write("LOOP.A", "I" + fm + "LOOP.B + 1");
    dict->write("LOOP.B", "I" + fm + "LOOP.A + 1");

    const CommandResult r = demo.execute("CD CUSTOMERS LONG DEEP R1 R10 H1 H5 LOOP.A");
    QStringList out = lines(r);
    // Seven items at two lines each.
    ASSERT_EQ(out.size(), 14) << r.output.toStdString();
    for (int i = 0; i < out.size(); i += 2)
        EXPECT_TRUE(out[i].startsWith("Compiling DICT CUSTOMERS ")) << out[i].toStdString();
    // Moves each result line into slot i; the source 2i+1 is never below i, so no source is
    // overwritten before it is read.
    for (int i = 0; i < out.size() / 2; ++i)
        out[i] = out[2 * i + 1]; // the results, one per item
    out.resize(7);
    EXPECT_EQ(out[0], "Expression checked, no errors");
    EXPECT_TRUE(out[1].startsWith("2: expression nested too deeply")) << out[1].toStdString();
    EXPECT_EQ(out[2], "2: calculated items read each other more than 32 levels deep");
    EXPECT_EQ(out[3], "Expression checked, no errors");
    EXPECT_TRUE(out[4].startsWith("2: the expression nests")) << out[4].toStdString();
    EXPECT_EQ(out[5], "Expression checked, no errors");
    EXPECT_EQ(out[6], "2: the expression refers to itself through LOOP.B");
    // Status 4 counts DEEP, R1, H1 and LOOP.A, the items reported faulty.
    EXPECT_EQ(r.status, 4);

    // Items CD passes must also evaluate in a real query.
    for (const char* item : { "LONG", "R10", "H5" })
        EXPECT_EQ(demo.execute(QString("COUNT CUSTOMERS WITH %1 # \"\"").arg(item)).status, 6) << item;
    // Items CD rejects make the query answer -1 with a single line, matching CD's verdict.
    for (const char* item : { "DEEP", "R1", "H1" }) {
        const CommandResult list = demo.execute(QString("LIST CUSTOMERS %1").arg(item));
        EXPECT_EQ(list.status, -1) << item;
        EXPECT_EQ(lines(list).size(), 1) << item << ": " << list.output.toStdString();
    }
}

TEST(FileVerbs, CreateUseAndDeleteAFile)
{
    DemoAccount demo;
    // CREATE.FILE makes both the data file and a dictionary that already holds @ID.
    ASSERT_EQ(demo.execute("CREATE.FILE WORK").status, 0);
    const auto data = demo.account().openFile("WORK");
    ASSERT_TRUE(data);
    EXPECT_TRUE(demo.account().openFile("DICT WORK")->contains("@ID"));
    ASSERT_EQ(data->write("NOTE", "hello"), devserver::ItemStatus::Ok);
    EXPECT_EQ(demo.execute("SSELECT WORK").status, 1);
    // A second CREATE.FILE of the same name is refused.
    EXPECT_EQ(demo.execute("CREATE.FILE WORK").status, -1); // exists already

    ASSERT_EQ(demo.execute("DELETE.FILE WORK").status, 0);
    EXPECT_FALSE(demo.account().openFile("WORK"));
    // DELETE.FILE removes both folders, WORK and WORK.DIC, under the account path.
    EXPECT_FALSE(QDir(demo.account().path() + "/WORK").exists());
    EXPECT_FALSE(QDir(demo.account().path() + "/WORK.DIC").exists());
}

// Without a name on the command line the file verbs ask for it; nothing
// changes until the answer has come, and an empty answer refuses.
TEST(FileVerbs, AskForAMissingFileName)
{
    DemoAccount demo;
    devserver::CommandContext& user = demo.user(1);
    // Installs a CommandInput with scripted answers for one command, then clears the pointer,
    // since input is a local that is gone once the lambda returns.
    const auto runWith = [&](const QString& line, const QStringList& answers) {
        devserver::CommandInput input(answers);
        user.input = &input;
        const CommandResult result = demo.registry().execute(user, line);
        user.input = nullptr;
        return result;
    };
    for (const char* verb : { "CREATE.FILE", "DELETE.FILE" }) {
        // With no answer available the verb asks and waits instead of failing.
        const CommandResult asked = runWith(verb, {});
        EXPECT_TRUE(asked.waitingForInput) << verb;
        EXPECT_EQ(asked.question, "File name: ") << verb;
        // An empty answer is refused with -1.
        EXPECT_EQ(runWith(verb, { "" }).status, -1) << verb;
    }
    EXPECT_FALSE(demo.account().openFile("WORK"));
    EXPECT_EQ(runWith("CREATE.FILE", { "WORK" }).status, 0);
    EXPECT_TRUE(demo.account().openFile("WORK"));
    // The answer " WORK " still finds the file, so surrounding spaces are trimmed.
    EXPECT_EQ(runWith("DELETE.FILE", { " WORK " }).status, 0);
    EXPECT_FALSE(demo.account().openFile("WORK"));
}

TEST(CoreVerbs, TermTakesAPairOfPositiveSizes)
{
    DemoAccount demo;
    // TERM takes no argument, a width alone, or width,height with both positive; zero, words or a
    // space-separated pair answer -1.
    const struct {
        const char* line;
        int status;
    } cases[] = { { "TERM", 0 }, { "TERM 250,9999", 0 }, { "TERM 132", 0 }, { "TERM 0,24", -1 },
        { "TERM WIDE", -1 }, { "TERM 80 24", -1 } };
    for (const auto& c : cases)
        EXPECT_EQ(demo.execute(c.line).status, c.status) << c.line;
}

struct FileRefusal {
    const char* name;
    const char* command;
    // Optional VOC record to write before the command; null means none.
    const char* pointer = nullptr; // "X=F]VOC]BP": VOC record X written first, "]" for field marks
};

class FileRefusals : public ::testing::TestWithParam<FileRefusal> { };

TEST_P(FileRefusals, AnswerMinusOneAndKeepTheAccount)
{
    DemoAccount demo;
    if (const char* pointer = GetParam().pointer) {
        // Splits "X=F]VOC]BP" into id X and body "F]VOC]BP", whose "]" become field marks.
        const QStringList parts = QString::fromLatin1(pointer).split('=');
        ASSERT_EQ(demo.account().voc().write(parts[0], QString(parts[1]).replace(']', kFieldMark)),
            devserver::ItemStatus::Ok);
    }
    // Snapshots are taken after the pointer write, so only the command's own effect is compared.
    const QStringList before = demo.account().fileNames();
    const qsizetype vocItems = demo.account().voc().ids().size();
    const CommandResult r = demo.execute(QString::fromLatin1(GetParam().command));
    EXPECT_EQ(r.status, -1);
    EXPECT_FALSE(r.output.isEmpty());
    // The refusal must give its own reason rather than a generic lookup failure.
    EXPECT_FALSE(r.output.contains("Record not found")) << r.output.toStdString();
    EXPECT_EQ(demo.account().fileNames(), before);
    EXPECT_EQ(demo.account().voc().ids().size(), vocItems);
    // BP must survive, on disk and by content, even when an alias points at it.
    EXPECT_TRUE(QDir(demo.account().path() + "/BP").exists());
    EXPECT_TRUE(demo.account().openFile("BP")->contains("CHECK.DEMO"));
}

// The alias cases point X at VOC, at BP with a dictionary X.DIC, at the account folder itself and
// at a path above the account.
INSTANTIATE_TEST_SUITE_P(Refused, FileRefusals,
    ::testing::Values(FileRefusal { "HashedType", "CREATE.FILE WORK DYNAMIC" },
        FileRefusal { "PathInName", "CREATE.FILE ../WORK" }, FileRefusal { "NoName", "CREATE.FILE" },
        FileRefusal { "DeleteVoc", "DELETE.FILE VOC" }, FileRefusal { "DeleteVerb", "DELETE.FILE BASIC" },
        FileRefusal { "DeleteMissing", "DELETE.FILE NOSUCH" },
        FileRefusal { "DeleteTwo", "DELETE.FILE BP CITIES" },
        FileRefusal { "DeleteAliasOfVoc", "DELETE.FILE X", "X=F]VOC]BP" },
        FileRefusal { "DeleteAliasOfBP", "DELETE.FILE X", "X=F]BP]X.DIC" },
        FileRefusal { "DeleteAccountFolder", "DELETE.FILE X", "X=F]." },
        FileRefusal { "DeleteOutsideTheAccount", "DELETE.FILE X", "X=F]../.." }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
