// Completion in the source editor: when the list comes up, and which words it
// offers for a small program with traps (a label inside a string, a GOSUB in
// a comment, an EQU defined in an include).
#include "basiclanguage.h"
#include "basicmemo.h"
#include "editoraids.h"
#include "editorform.h"
#include "fakeeditorservices.h"
#include "parser.h"
#include "recordinginteraction.h"
#include "testapp.h"

#include <gtest/gtest.h>

#include <Qsci/qsciabstractapis.h>
#include <Qsci/qscilexer.h>

#include <QKeyEvent>
#include <QPointer>

namespace {

// Joins lines into the record form that setRec takes.
const QChar FM(0xFE);

// A small definition whose styles tell comments, labels, strings and names apart; the traps in the
// record below only work if a starred line is a comment and a quoted word a string.
const char* const kDefinition
    = "DESCRIPTION=Small\r\nFAMILY=BASIC\r\n"
      "TOKENS05=^\\*.$\r\nSTYLE05=Comment,green,white\r\n"
      "TOKENS06=^[A-Z][A-Z0-9.]+:\r\nSTYLE06=Label,maroon,white\r\nTYPE=START\r\n"
      "TOKENS10=$INCLUDE\r\nSTYLE10=Directive,purple,white\r\n"
      "TOKENS01=GOSUB\r\n|EQU\r\n|CRT\r\n|RETURN\r\n|TO\r\nSTYLE01=Statement,navy,white\r\n"
      "TOKENS02=COUNT\r\nSTYLE02=Function,blue,white\r\n"
      "TOKENS03=\".\"\r\nSTYLE03=String,teal,white\r\n"
      "TOKENS07=[A-Z][A-Z0-9.]+\r\n|[A-Z]\r\nSTYLE07=Name,black,white\r\n"
      "TOKENS04=[0-9]+\r\nSTYLE04=Number,olive,white\r\n"
      "TOKENS00==\r\n|,\r\n|(\r\n|)\r\nSTYLE00=Operator,gray,white\r\n";

class CompletionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        auto parser = std::make_unique<TParser>();
        parser->InitTokens();
        parser->LoadFromText(QString::fromLatin1(kDefinition));
        language.setParser(std::move(parser));
        // CUSTOMER.LIMIT and CUSTOMER.INCLUDED appear only here, never in the item, so seeing them
        // offered proves the include was read.
        server.serverCopy = QString("EQU CUSTOMER.LIMIT TO 5") + FM + "CUSTOMER.INCLUDED: RETURN";
        form = new TfEditorForm;
        form->setInteraction(&ui);
        form->setServices(&server);
        form->setFileName("BP");
        form->setItemName("MAIN");
        form->SetLanguage(&language);
        // Nine lines, the last one empty; the label inside the string and the GOSUB after the star
        // must give no words.
        form->setRec(
            QStringList({ "$INCLUDE INC.EQU", "* GOSUB COMMENTED.LABEL", "COUNTER.TOTAL = COUNT(X, \",\")",
                            "CRT \"CUSTOMER.IN.STRING:\"", "GOSUB CUSTOMER.SHOW",
                            "CUSTOMER.SHOW:", "CRT CUSTOMER.NAME", "RETURN", "" })
                .join(FM));
        form->setModified(false);
        // The words are those of the last reading of the text, which comes a
        // moment after it changes.
        form->aids()->refreshNow();
        form->memo()->setCaret(8, 0);
    }
    void TearDown() override { delete form.data(); }

    // One key press per character, carrying the character as the event's text; no release is sent.
    void type(const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(form->memo(), &event);
        }
    }
    // Asks the lexer's APIs for the list a prefix would get, without any pop-up, with the typed
    // word as the only context word.
    QStringList offered(const QString& typed)
    {
        QStringList list;
        form->memo()->lexer()->apis()->updateAutoCompletionList({ typed }, list);
        return list;
    }
    // Counts exact entries of this read in the fake's call log.
    int includeReads() const { return int(server.calls.count("read BP INC.EQU")); }

    TBasicLanguage language;
    RecordingInteraction ui;
    FakeEditorServices server;
    QPointer<TfEditorForm> form;
};

TEST_F(CompletionTest, TheListComesUpAtTheThirdCharacterOrOnCtrlSpace)
{
    type("CU");
    EXPECT_FALSE(form->memo()->isListActive());
    // The third character brings the list up by itself.
    type("S");
    EXPECT_TRUE(form->memo()->isListActive());
    form->memo()->cancelList();

    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(form->memo(), &enter);
    type("G");
    EXPECT_FALSE(form->memo()->isListActive());
    QKeyEvent ctrlSpace(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, " ");
    QApplication::sendEvent(form->memo(), &ctrlSpace);
    EXPECT_TRUE(form->memo()->isListActive());
    EXPECT_EQ(form->memo()->lineText(9), "G"); // the key typed no blank
}

// A list that came up by itself never changes what Enter ends: the line
// keeps the typed text. Tab takes the choice; so does Enter on a list asked
// for with Ctrl+Space.
TEST_F(CompletionTest, EnterEndsTheLineAsTypedUnlessTheListWasAskedFor)
{
    const auto press = [this](Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(form->memo(), &event);
    };
    type("CUS");
    ASSERT_TRUE(form->memo()->isListActive());
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_FALSE(form->memo()->isListActive());
    EXPECT_EQ(form->memo()->lineText(8), "CUS");
    EXPECT_EQ(form->memo()->CurY(), 9);

    type("CUS");
    ASSERT_TRUE(form->memo()->isListActive());
    press(Qt::Key_Tab, Qt::NoModifier, "\t");
    // Tab took the first choice for CUS, which in the sorted list is CUSTOMER.INCLUDED.
    EXPECT_EQ(form->memo()->lineText(9), "CUSTOMER.INCLUDED");

    press(Qt::Key_Return, Qt::NoModifier, "\r");
    type("CO");
    press(Qt::Key_Space, Qt::ControlModifier, " ");
    ASSERT_TRUE(form->memo()->isListActive());
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    // On a list asked for, Enter takes the first choice, COUNT, ahead of COUNTER.TOTAL.
    EXPECT_EQ(form->memo()->lineText(10), "COUNT");
}

TEST_F(CompletionTest, OffersTheWordsOfTheLanguageTheItemAndItsIncludesNotOfStringsOrComments)
{
    EXPECT_EQ(offered("CUS"),
        (QStringList { "CUSTOMER.INCLUDED", "CUSTOMER.LIMIT", "CUSTOMER.NAME", "CUSTOMER.SHOW" }));
    // Matching ignores case, while the words keep their own.
    EXPECT_EQ(offered("cou"), (QStringList { "COUNT", "COUNTER.TOTAL" }));
    // COMMENTED.LABEL appears only in a comment, so no word starts with COM.
    EXPECT_TRUE(offered("COM").isEmpty());
    EXPECT_EQ(offered("GOSUB"), QStringList()); // the word typed in full is not offered again
    EXPECT_EQ(includeReads(), 1); // read once for the window
}

TEST_F(CompletionTest, ALocalFileReadsNoIncludes)
{
    form->setLocalFileName("/tmp/main.txt");
    // Clearing the log drops the read made during setup; even so, the include's words read then
    // are no longer offered.
    server.calls.clear();
    EXPECT_EQ(offered("CUS"), (QStringList { "CUSTOMER.NAME", "CUSTOMER.SHOW" }));
    EXPECT_EQ(includeReads(), 0);
}

TEST_F(CompletionTest, AWordTypedIsOfferedAfterTheNextReadingNotReadAtEachPopUp)
{
    type("ORDER.TOTAL = 1");
    // Typing alone does not bring in new words.
    EXPECT_FALSE(offered("ORD").contains("ORDER.TOTAL")) << "the text is not read again for the pop-up";
    form->aids()->refreshNow();
    EXPECT_EQ(offered("ORD"), QStringList { "ORDER.TOTAL" });
}

TEST_F(CompletionTest, AnIncludeAddedLaterOffersItsWords)
{
    server.readableItems.insert("BP INC.EQU", QString("EQU CUSTOMER.LIMIT TO 5"));
    server.readableItems.insert("BP LATER.EQU", QString("EQU LATE.LIMIT TO 9"));
    form->aids()->refreshNow();
    // The include is not yet in the text, so its words stay unknown although the service could
    // read it.
    EXPECT_TRUE(offered("LATE").isEmpty());
    form->memo()->insertLine(0, "$INCLUDE LATER.EQU");
    form->aids()->refreshNow(); // the reading after the pause
    form->aids()->refreshNow(); // and the one after the include was read
    EXPECT_EQ(offered("LATE"), QStringList { "LATE.LIMIT" });
}

TEST_F(CompletionTest, NothingComesUpInCommentsAndStrings)
{
    type("* CUS");
    EXPECT_FALSE(form->memo()->isListActive());
    // Enter starts a new line, so the string test below is not inside the comment.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(form->memo(), &enter);
    type("CRT \"CUS");
    EXPECT_FALSE(form->memo()->isListActive());
}

TEST_F(CompletionTest, FileNamesAfterOpenAndIncludeItemNamesAfterTheFileAndCall)
{
    server.fileNameList = { "CUSTOMERS", "BP", "CUST.ARCHIVE" };
    server.itemNameLists.insert("BP", { "MAIN", "CUST.REPORT", "CUST.EQU" });
    server.itemNameLists.insert("SYSCOM", { "KEYS.H", "CUST.SYS" });
    type("OPEN \"CUS");
    EXPECT_TRUE(form->memo()->isListActive());
    // After OPEN and a quote, file names are offered; BP does not start with CUS.
    EXPECT_EQ(offered("CUS"), (QStringList { "CUST.ARCHIVE", "CUSTOMERS" }));
    form->memo()->cancelList();
    form->memo()->setText(QString());
    type("$INCLUDE SYSCOM CU");
    // A file named after $INCLUDE turns the list to that file's items.
    EXPECT_EQ(offered("CU"), QStringList { "CUST.SYS" });
    form->memo()->setText(QString());
    type("$INCLUDE CU");
    EXPECT_EQ(offered("CU"), (QStringList { "CUST.ARCHIVE", "CUST.EQU", "CUST.REPORT", "CUSTOMERS" }))
        << "a file, or an item of the program's own file";
    form->memo()->setText(QString());
    // After CALL only items of the program's own file BP are offered, no file names.
    type("CALL CUST.");
    EXPECT_EQ(offered("CUST."), (QStringList { "CUST.EQU", "CUST.REPORT" }));
    EXPECT_EQ(server.calls.count("items BP"), 1) << "the list is read once, not at each pop-up";
}

} // namespace
