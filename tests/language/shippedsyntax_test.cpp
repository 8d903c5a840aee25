// Every shipped definition file loads cleanly and colours a representative
// program of its language to the end of every line.
#include "customlanguage.h"
#include "languagefactory.h"
#include "parser.h"
#include "promptentry.h"
#include "recordinginteraction.h"
#include "shippedlanguages.h"
#include "syntaxfolder.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Touches the forms a Basic lexer must cover: comments with *, ! and REM and after a semicolon,
// three kinds of string quote, named and numbered labels, dynamic array references, operators and
// two 8-bit characters outside strings.
const QStringList basicProgram = {
    QStringLiteral("* Update the customer balances"),
    QStringLiteral("$INCLUDE BP EQUATES"),
    QStringLiteral("      OPEN 'CUSTOMERS' TO F.CUST ELSE STOP 201, \"CUSTOMERS\""),
    QStringLiteral("      EQU AM TO @FM, VM TO CHAR(253)"),
    QStringLiteral("MAIN:"),
    QStringLiteral("      SELECT F.CUST ; * every customer"),
    QStringLiteral("      LOOP"),
    QStringLiteral("         READNEXT ID ELSE EXIT"),
    QStringLiteral("         READU REC FROM F.CUST, ID LOCKED"),
    QStringLiteral("            CRT \\locked\\ : ID"),
    QStringLiteral("         END ELSE REC = ''"),
    QStringLiteral("         TOTAL = 0 ; BAL.DUE = REC<3,1> * 1.05 + .5"),
    QStringLiteral("         FOR I = 1 TO DCOUNT(REC<4>, @VM) STEP 1"),
    QStringLiteral("            IF REC<4,I> # '' AND REC<5,I> >= 10 THEN TOTAL += REC<5,I>"),
    QStringLiteral("         NEXT I"),
    QStringLiteral("         BEGIN CASE"),
    QStringLiteral("            CASE TOTAL > 1000 ; GOSUB 100"),
    QStringLiteral("            CASE 1 ! not reached"),
    QStringLiteral("         END CASE"),
    QStringLiteral("         WRITE REC ON F.CUST, ID ON ERROR CRT 'Failed'"),
    QStringLiteral("      REPEAT"),
    QStringLiteral("      REM finished"),
    QStringLiteral("      STOP"),
    QStringLiteral("100   X = OCONV(DATE(), 'D4/') : \xfe : \xfd ; RETURN"),
    QStringLiteral("! the end"),
};

// A PROC with comment, select and list lines, numbered labels with jumps, and calls in parentheses
// and brackets.
const QStringList procProgram = {
    QStringLiteral("PQ"),
    QStringLiteral("C Select the open orders"),
    QStringLiteral("HSSELECT ORDERS WITH STATUS = \"OPEN\""),
    QStringLiteral("STON"),
    QStringLiteral("HLIST ORDERS"),
    QStringLiteral("10 IF A1 = X GO 99"),
    QStringLiteral("IF # A2 G 20"),
    QStringLiteral("(BP SUBPROC)"),
    QStringLiteral("[DICT CUST FORMATS] 3"),
    QStringLiteral("S1"),
    QStringLiteral("A\\2"),
    QStringLiteral("20 O Done"),
    QStringLiteral("99 X"),
    QStringLiteral("P"),
};

// A paragraph with prompts in double angle brackets, a labelled line and a trailing comment.
const QStringList paragraphProgram = {
    QStringLiteral("PA"),
    QStringLiteral("* Report for one customer"),
    QStringLiteral("DISPLAY Listing customers"),
    QStringLiteral("IF <<Customer number>> = \"\" THEN GO 10"),
    QStringLiteral("LIST CUSTOMERS WITH @ID = \"<<Customer number>>\" NAME BALANCE"),
    QStringLiteral("10: DISPLAY Done ; * finished"),
    QStringLiteral("CLEARDATA"),
};

// Dictionary expressions using @ variables, dynamic array references and functions.
const QStringList dictionaryProgram = {
    QStringLiteral("IF @RECORD<3> > 0 THEN OCONV(@RECORD<3>, 'MD2') ELSE 'none'"),
    QStringLiteral("TRANS(CUSTOMERS, @ID, 1, 'X') : \" \" : @VM ; @1 * 1.5"),
};

// The program is held by pointer so several dialects share one sample.
struct SampleCase {
    const char* language;
    const QStringList* program;
};

class ShippedSyntax : public ShippedLanguages<SampleCase> {};

TEST_P(ShippedSyntax, ColoursEveryCharacterOfItsSample)
{
    ASSERT_TRUE(loaded);
    // Any message recorded while the folder loaded fails every case, so files must load without
    // complaint.
    EXPECT_TRUE(interaction->messages.isEmpty()) << interaction->messages.join(u'\n').toStdString();
    // The language is found by its display name as given in the case.
    const TCustomLanguage* language = factory->languageByName(QString::fromLatin1(GetParam().language));
    ASSERT_NE(language, nullptr);
    const TParser& parser = *language->Parser();
    for (const QString& line : *GetParam().program) {
        // Each line starts from a fresh lexer state, so nothing carries over from the previous
        // line.
        TLexState state;
        state.setText(line);
        int type = 0;
        QString value;
        const TParserStyle* style = nullptr;
        // Tokens are only consumed; the loop runs until NextToken returns false.
        while (parser.NextToken(type, value, style, state)) {
        }
        // Ptr reaching Size means every character was taken by some token; otherwise the column
        // where lexing stopped is printed.
        EXPECT_EQ(state.Ptr, state.Size) << "uncoloured from column " << state.Ptr << " of: " << line.toStdString();
    }
}

// The four Basic dialects and Pellory Basic all lex the same Basic sample.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedSyntax,
    ::testing::Values(SampleCase{"UniVerse Basic", &basicProgram}, SampleCase{"UniData Basic", &basicProgram},
        SampleCase{"D3 Basic", &basicProgram}, SampleCase{"OpenQM Basic", &basicProgram},
        SampleCase{"Pellory Basic", &basicProgram}, SampleCase{"PROC", &procProgram},
        SampleCase{"Paragraph", &paragraphProgram}, SampleCase{"Dictionary", &dictionaryProgram}),
    [](const auto& info) {
        QString name = QString::fromLatin1(info.param.language);
        // GoogleTest names allow only letters, digits and underscores, so UniVerse Basic becomes
        // UniVerseBasic.
        name.remove(u' ');
        return name.toStdString();
    });

}  // namespace
