// Compiler listings read with the patterns of the shipped BASIC definitions
// and of a user's own definition.
#include "compilemessages.h"
#include "parser.h"
#include "syntaxfolder.h"

#include <gtest/gtest.h>

namespace {

using Severity = TCompileSeverity;

TCompileMessageReader shippedReader(const QString& fileName)
{
    TParser parser;
    parser.InitTokens();
    EXPECT_TRUE(parser.LoadFromFile(shippedSyntaxFolder() + u'/' + fileName));
    // EXPECT rather than ASSERT lets a test carry on with whatever reader the definition gave,
    // reporting the pattern problems as well.
    const TCompileMessageReader reader = TCompileMessageReader::fromInfo(parser.Info());
    EXPECT_TRUE(reader.problems().isEmpty()) << reader.problems().join(u'\n').toStdString();
    return reader;
}

struct ListingCase {
    const char* name;
    QStringList listing;
    // Each message holds the file, the item, the line in the source, the text, the severity and
    // the 0-based index of the listing line it came from. An optional last value gives the line
    // inside an included item.
    QList<TCompileMessage> expected;
};

// Recorded listings: a real OpenQM server, the development server, an older
// development server, and a listing of two programs.
const QList<ListingCase>& listings()
{
    static const QList<ListingCase> cases = {
        { "OpenQmServer",
            { "Compiling BP MAIN", "9: Data item or constant not found where expected",
                "9: Mismatched brackets", "WARNING: Final END statement is missing", "2 error(s)",
                "Compiled 1 program(s) with errors in:", "   MAIN" },
            { { "BP", "MAIN", 9, "Data item or constant not found where expected", Severity::Error, 1 },
                { "BP", "MAIN", 9, "Mismatched brackets", Severity::Error, 2 },
                { "BP", "MAIN", 0, "Final END statement is missing", Severity::Warning, 3 } } },
        { "DevelopmentServer",
            { "Structure check only: the development server produces no object code",
                "Compiling BP CHECK.DEMO", "4: IF without END", "12: GOSUB to missing label 200",
                "2 error(s)", "Compiled 1 program(s) with errors in:", "   CHECK.DEMO" },
            { { "BP", "CHECK.DEMO", 4, "IF without END", Severity::Error, 2 },
                { "BP", "CHECK.DEMO", 12, "GOSUB to missing label 200", Severity::Error, 3 } } },
        { "OlderDevelopmentServer", { "Compiling BP OLD", "** Line    7: NEXT without FOR", "1 error(s)" },
            { { "BP", "OLD", 7, "NEXT without FOR", Severity::Error, 1 } } },
        { "TwoPrograms",
            { "Compiling BP ONE", "3: Unterminated string", "Compiling LIB TWO", "WARNING: Unused variable X",
                "5: Mismatched brackets" },
            { { "BP", "ONE", 3, "Unterminated string", Severity::Error, 1 },
                { "LIB", "TWO", 0, "Unused variable X", Severity::Warning, 3 },
                { "LIB", "TWO", 5, "Mismatched brackets", Severity::Error, 4 } } },
        { "CleanBuild", { "Compiling BP MAIN", "0 error(s)", "Compiled 1 program(s)" }, {} },
        // An error inside an included item: the line of the include, then
        // the line inside the included item.
        { "ErrorInAnInclude",
            { "Compiling BP MAIN", "4.3: Misformed EQUATE", "7: Mismatched brackets", "2 error(s)" },
            { { "BP", "MAIN", 4, "Misformed EQUATE", Severity::Error, 1, 3 },
                { "BP", "MAIN", 7, "Mismatched brackets", Severity::Error, 2 } } },
        { "ItemNameWithBlanks", { "Compiling BP my prog", "2: Unterminated string" },
            { { "BP", "my prog", 2, "Unterminated string", Severity::Error, 1 } } },
    };
    return cases;
}

TEST(CompileMessages, ShippedBasicDefinitionsReadRecordedListings)
{
    // Both shipped BASIC definitions must give identical messages for every recorded listing.
    for (const char* definition : { "OpenQM.txt", "Basic.txt" }) {
        const TCompileMessageReader reader = shippedReader(QString::fromLatin1(definition));
        for (const ListingCase& c : listings()) {
            SCOPED_TRACE(std::string(definition) + " " + c.name);
            // Each listing is joined both with CRLF and with 0xFE, and both must give the same
            // messages. BP and BUILT never show up, because every case names its item on a
            // Compiling line before any message.
            for (const QString& separator : { QStringLiteral("\r\n"), QString(QChar(0xFE)) })
                EXPECT_EQ(reader.read(c.listing.join(separator), "BP", "BUILT"), c.expected);
        }
    }
}

// The development server's dictionary compile, read with the dictionary
// definition; the BASIC definitions find no item of theirs in it.
TEST(CompileMessages, DictionaryDefinitionReadsTheDictionaryCompile)
{
    const QString listing
        = QStringList({ "Compiling DICT CUSTOMERS BAD.NAME", "2: Unknown name NOPE",
                          "Compiling DICT CUSTOMERS NAME", "Not an I-type item, nothing to check",
                          "Compiling DICT CUSTOMERS LABEL", "Expression checked, no errors" })
              .join(QChar(0xFE));
    EXPECT_EQ(shippedReader("Dictionary.txt").read(listing, QString(), QString()),
        (QList<TCompileMessage> {
            { "DICT CUSTOMERS", "BAD.NAME", 2, "Unknown name NOPE", Severity::Error, 1 } }));
    // The BASIC patterns may match lines of this listing, but none of their messages may carry an
    // item.
    for (const char* definition : { "OpenQM.txt", "Basic.txt" }) {
        for (const TCompileMessage& message :
            shippedReader(QString::fromLatin1(definition)).read(listing, QString(), QString()))
            EXPECT_TRUE(message.item.isEmpty()) << definition << " " << message.item.toStdString();
    }
}

TEST(CompileMessages, MessagesBeforeAnyItemLineBelongToTheBuiltItem)
{
    const TCompileMessageReader reader = shippedReader(QStringLiteral("OpenQM.txt"));
    const QList<TCompileMessage> expected = { { "BP", "MAIN", 2, "Syntax error", Severity::Error, 0 } };
    // The listing has no Compiling line, so the file and item passed to read are used and the
    // listing index is 0.
    EXPECT_EQ(reader.read(QStringLiteral("2: Syntax error"), "BP", "MAIN"), expected);
}

TEST(CompileMessages, UserPatternsFollowTheirNumberingAndOptionalGroups)
{
    // Another compiler's format: the item on every message line, and a
    // warning pattern that names no message group.
    const QHash<QString, QString> info = {
        { "COMPILEWARNING02", "^W\\d+ .*$" },
        { "COMPILEERROR01", "^(?<item>\\w+)\\((?<line>\\d+)\\) (?<message>.*)$" },
        { "COMPILEERROR03", "^(?<line>\\d+" },
        { "COMPILEITEMS", "ignored: no number" },
    };
    const TCompileMessageReader reader = TCompileMessageReader::fromInfo(info);
    // COMPILEERROR03 has an unclosed group, so it is the one problem, prefixed by its own key.
    // COMPILEITEMS carries no number and is reported as nothing.
    ASSERT_EQ(reader.problems().size(), 1);
    EXPECT_TRUE(reader.problems().first().startsWith("COMPILEERROR03: "))
        << reader.problems().first().toStdString();
    // PROG comes from the item group. The warning pattern names no groups, so its whole line is
    // the text, its line is 0 and its item falls back to OWN as passed to read. "nothing here"
    // matches nothing, and '\n' also works as the line separator.
    const QList<TCompileMessage> expected = {
        { "BP", "PROG", 14, "bad thing", Severity::Error, 0 },
        { "BP", "OWN", 0, "W12 shadowed name", Severity::Warning, 1 },
    };
    EXPECT_EQ(reader.read(QStringLiteral("PROG(14) bad thing\nW12 shadowed name\nnothing here"), "BP", "OWN"),
        expected);
}

TEST(CompileMessages, DefinitionWithoutPatternsReadsNothing)
{
    const TCompileMessageReader reader = TCompileMessageReader::fromInfo({ { "FAMILY", "BASIC" } });
    // With no COMPILE patterns the reader is empty and finds no message even in a listing the
    // shipped definitions would read.
    EXPECT_TRUE(reader.isEmpty());
    EXPECT_TRUE(reader.read(QStringLiteral("9: Mismatched brackets"), "BP", "MAIN").isEmpty());
}

} // namespace
