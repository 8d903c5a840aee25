// The words offered for completion: read from tokens, so strings and
// comments never count, with the labels and EQU names of included items.
#include "completionwords.h"
#include "customlanguage.h"
#include "languagefactory.h"
#include "parser.h"
#include "shippedlanguages.h"
#include "syntaxfolder.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

// Lines of an included item's text are joined with this mark, the way the include readers below
// return them.
const QChar FM(0xFE);

// The names in the comment, the string, the commented include and the include line itself are
// there to tempt a plain word scan.
const QStringList kProgram = {
    "$INCLUDE BP.EQU COMMON.EQU",
    "* GOSUB FAKE.SUB",
    "      EQU MAX.ROWS TO 10, LIMIT TO X(1, 2)",
    "      PRINT \"NOT.LABEL: HIDDEN.NAME\"",
    "      CUSTOMER.NAME = 'ABC' ; * $INCLUDE NEVER.READ",
    "      GOSUB SHOW.IT",
    "      STOP",
    "SHOW.IT:",
    "      CRT CUSTOMER.NAME",
    "      RETURN",
    "100 CRT 1",
};

class CompletionWordsTest : public WithShippedLanguages<::testing::Test> {
protected:
    void SetUp() override
    {
        // WithShippedLanguages provides the factory with the shipped definitions. Without UniVerse
        // Basic no test here can run.
        basic = factory->languageByName("UniVerse Basic");
        ASSERT_NE(basic, nullptr);
    }

    TCustomLanguage* basic = nullptr;
};

TEST_F(CompletionWordsTest, ItemWordsComeFromCodeNotFromStringsOrComments)
{
    // readItemWords reads only this text and follows no include. The numeric label 100 is not
    // expected among the labels, and X counts as a name even though it appears in an EQU.
    const TItemWords words = readItemWords(*basic, kProgram);
    EXPECT_EQ(words.labels, QStringList { "SHOW.IT" });
    EXPECT_EQ(words.equates, (QStringList { "MAX.ROWS", "LIMIT" }));
    for (const char* name : { "CUSTOMER.NAME", "X", "SHOW.IT", "MAX.ROWS" })
        EXPECT_TRUE(words.names.contains(name)) << name;
    for (const char* hidden :
        { "NOT.LABEL", "HIDDEN.NAME", "FAKE.SUB", "NEVER.READ", "BP.EQU", "COMMON.EQU" }) {
        EXPECT_FALSE(words.names.contains(hidden)) << hidden;
        EXPECT_FALSE(words.labels.contains(hidden)) << hidden;
    }
    // The include is kept as a (file, item) pair, BP.EQU and COMMON.EQU, and the one in the
    // comment is not.
    ASSERT_EQ(words.includes.size(), 1);
    EXPECT_EQ(words.includes[0], std::make_pair(QString("BP.EQU"), QString("COMMON.EQU")));
}

TEST_F(CompletionWordsTest, KeywordsAndFunctionsComeFromTheDefinition)
{
    // Keywords are taken from the language definition. Neither the @FM variable nor the <>
    // operator counts as one.
    const QStringList keywords = definitionKeywords(*basic->Parser());
    for (const char* word : { "GOSUB", "EQUATE", "OCONV", "LOCATE" })
        EXPECT_TRUE(keywords.contains(word)) << word;
    for (const char* word : { "@FM", "<>" })
        EXPECT_FALSE(keywords.contains(word)) << word;
}

// Includes are read through the reader, nested ones too, each item once even
// when they include each other; an include without a file is in the file of
// the item that names it.
TEST_F(CompletionWordsTest, LabelsAndEquatesOfIncludesAreOffered)
{
    // Items are keyed "file item". NESTED.EQU is named without a file, so it is looked up under
    // BP.EQU, and COMMON.EQU includes it back, forming a loop.
    const QHash<QString, QString> items = {
        { "BP.EQU COMMON.EQU",
            QString("      EQU INC.LIMIT TO 5") + FM + "INC.LABEL: RETURN" + FM + "$INCLUDE NESTED.EQU" + FM
                + "      INC.ONLY.VARIABLE = 1" },
        { "BP.EQU NESTED.EQU", QString("EQUATE DEEP.NAME TO 'X'") + FM + "$INCLUDE COMMON.EQU" },
    };
    QStringList asked;
    const TIncludeReader reader = [&](const QString& file, const QString& item) -> std::optional<QString> {
        asked << file + " " + item;
        const auto found = items.constFind(file + " " + item);
        return found == items.cend() ? std::nullopt : std::optional(*found);
    };
    // "BP" is the file of the item being edited, used for includes in kProgram that name no file.
    const QStringList words = completionWords(*basic, kProgram, "BP", reader);
    for (const char* word : { "INC.LIMIT", "INC.LABEL", "DEEP.NAME", "SHOW.IT", "CUSTOMER.NAME", "GOSUB" })
        EXPECT_TRUE(words.contains(word)) << word;
    // An assignment in an include is not offered. Only the labels and EQU names of included items
    // are.
    EXPECT_FALSE(words.contains("INC.ONLY.VARIABLE"));
    // Each item is asked for once, in the order it is reached, despite the loop.
    EXPECT_EQ(asked, (QStringList { "BP.EQU COMMON.EQU", "BP.EQU NESTED.EQU" }));
    // The list has no duplicates and is sorted without regard to case.
    EXPECT_EQ(words.count("CUSTOMER.NAME"), 1);
    QStringList sorted = words;
    std::sort(sorted.begin(), sorted.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(words, sorted);
}

TEST_F(CompletionWordsTest, AnUnreadableIncludeGivesOnlyTheItemsOwnWords)
{
    // A reader that finds nothing still leaves the item's own words, keywords and names.
    const QStringList words = completionWords(
        *basic, kProgram, "BP", [](const QString&, const QString&) { return std::optional<QString>(); });
    EXPECT_TRUE(words.contains("SHOW.IT"));
    EXPECT_FALSE(words.contains("INC.LABEL"));
}

TEST_F(CompletionWordsTest, ThePlaceOfTheCaretTellsWhatIsOffered)
{
    using P = TCompletionPlace;
    struct Case {
        const char* name;
        const char* left; // the line up to the caret
        // expected is the kind of place plus, for Items after an include's file, that file's name.
        P expected;
    };
    const Case cases[] = {
        { "code", "      X = CUST.NA", { P::Words, {} } },
        { "a comment", "* CUST.NA", { P::Quiet, {} } },
        { "a comment after code", "      X = 1 ;* CUST.NA", { P::Quiet, {} } },
        { "an open string", "      CRT \"CUST.NA", { P::Quiet, {} } },
        { "right after a closed string", "      CRT 'ABC'", { P::Quiet, {} } },
        { "code after a closed string", "      CRT 'ABC' : CUST.NA", { P::Words, {} } },
        { "a file name after OPEN", "      OPEN 'CUST", { P::Files, {} } },
        { "after OPEN's dictionary part", "      OPEN '', \"CUST", { P::Files, {} } },
        { "OPEN of a variable", "      OPEN FILE.NA", { P::Words, {} } },
        { "the first word of an include", "$INCLUDE CUS", { P::FilesAndItems, {} } },
        { "after an include's keyword", "      INCLUDE ", { P::FilesAndItems, {} } },
        { "the item after an include's file", "$INSERT BP.EQU COMM", { P::Items, "BP.EQU" } },
        { "after CALL", "      CALL PRINT.", { P::Items, {} } },
        { "after CALL behind THEN", "      IF X THEN CALL ", { P::Items, {} } },
        { "CALL's arguments", "      CALL SUB(A, B", { P::Words, {} } },
        { "a commented include", "* $INCLUDE BP", { P::Quiet, {} } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(completionPlace(*basic, QString::fromLatin1(c.left)), c.expected) << c.name;
}

} // namespace
