// The BASIC aids of the source editor window, driven as a user would: typing
// with auto-indent, block partners and folds, the outline drop-down, and go
// to definition by F12 and Ctrl+click, on programs whose strings and comments
// hold what would mislead a word scan.
#include "editoraids.h"
#include "basicmemo.h"
#include "blockfolding.h"
#include "blockmatcher.h"
#include "editorform.h"
#include "fakeeditorservices.h"
#include "languagefactory.h"
#include "linemessages.h"
#include "outlinebox.h"
#include "problemmarks.h"
#include "recordinginteraction.h"
#include "syntaxfolder.h"
#include "testapp.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>

#include <functional>

namespace {

const QChar FM(0xFE);

// Sends a press and then a release, as a real key stroke would.
void pressKey(QWidget* widget, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(widget, &release);
}

// Lets the event loop run until the condition holds; false after two seconds
// (or `patienceMs`).
bool waitFor(const std::function<bool()>& condition, int patienceMs = 2000)
{
    // Each pass lets pending events run for at most 20 ms before checking again, so timers and
    // worker results get delivered while the test waits.
    const QDeadlineTimer deadline(patienceMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Builds a record from Latin-1 lines joined by FM.
QString record(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* line : lines)
        out << QString::fromLatin1(line);
    return out.join(FM);
}

class EditorAidsTest : public ::testing::Test {
protected:
    // Languages are loaded once for the whole suite from the shipped syntax folder; each test then
    // looks up OpenQM Basic by name.
    static void SetUpTestSuite()
    {
        testApp();
        languagesUi = new RecordingInteraction;
        languages = new TLanguageFactory(*languagesUi);
        languages->load(shippedSyntaxFolder());
    }
    static void TearDownTestSuite()
    {
        delete languages;
        delete languagesUi;
    }
    void SetUp() override
    {
        form = new TfEditorForm;
        form->setInteraction(&ui);
        form->setServices(&server);
        form->setDialogs(&dialogs);
        form->setFileName("BP");
        form->setItemName("MAIN");
        form->SetLanguage(languages->languageByName("OpenQM Basic"));
        // Shown at a fixed size so the memo has a real view: caret moves are reported when it
        // updates, and the Ctrl+click test turns a text position into a point on screen.
        form->resize(700, 500);
        form->show();
        memo = form->memo();
    }
    void TearDown() override { delete form.data(); }

    // The control tells of caret moves when it next updates its view.
    void moveCaret(int line, int column)
    {
        memo->setCaret(line, column);
        QApplication::processEvents();
    }
    // Refreshes the aids at once, so tests need not wait for the pause after the text changes.
    void load(const QString& rec)
    {
        form->setRec(rec);
        form->aids()->refreshNow();
    }
    void type(const QString& text)
    {
        // A newline becomes Return with a carriage return as its text; a letter gets its own key
        // code (Key_A plus the offset of the upper-case letter, so 'e' gives Key_E); anything else
        // goes as Key_unknown with its text.
        for (QChar c : text) {
            if (c == u'\n')
                pressKey(memo, Qt::Key_Return, QStringLiteral("\r"));
            else
                pressKey(memo, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - u'A') : Qt::Key_unknown,
                    QString(c));
        }
    }
    // True when the block-match indicator covers the character at this line and column.
    bool boxed(int line, int column) const
    {
        return memo->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, TBlockMatcher::MatchIndicator,
                   long(memo->bytePosition(line, column)))
            != 0;
    }
    // Counts boxed characters over the whole text, so both words of a matched pair add their
    // lengths.
    int boxedCount() const
    {
        int count = 0;
        for (int line = 0; line < memo->lineCount(); ++line)
            for (int column = 0; column < memo->lineText(line).size(); ++column)
                count += boxed(line, column);
        return count;
    }

    static inline RecordingInteraction* languagesUi = nullptr;
    static inline TLanguageFactory* languages = nullptr;
    RecordingInteraction ui;
    FakeEditorServices server;
    FakeEditorDialogs dialogs;
    QPointer<TfEditorForm> form;
    TBasicMemo* memo = nullptr;
};

TEST_F(EditorAidsTest, TypingIndentsAfterOpenersAndMovesClosersBack)
{
    load(record({ "      LOOP" }));
    memo->setCaret(0, 10);
    type("\nLOOP\nX = 'REPEAT'\nREPEAT\nREPEAT\nBEGIN CASE\nCASE X = 1\nCRT \"END\" ; * END\nEND CASE\n");
    // Each opener adds three columns to the next line (6, 9, 12), and a closer goes back to its
    // opener's column; CASE under BEGIN CASE goes in three, while the quoted REPEAT and the END in
    // the string and after the comment's star move nothing.
    EXPECT_EQ(form->Text(),
        "      LOOP\r\n"
        "         LOOP\r\n"
        "            X = 'REPEAT'\r\n"
        "         REPEAT\r\n"
        "      REPEAT\r\n"
        "      BEGIN CASE\r\n"
        "         CASE X = 1\r\n"
        "            CRT \"END\" ; * END\r\n"
        "      END CASE\r\n"
        "      ");
    // The caret ends on the last line, at the indent of the block that holds it, column 6.
    EXPECT_EQ(memo->CurY(), 9);
    EXPECT_EQ(memo->CurX(), 6);
}

TEST_F(EditorAidsTest, AClosingWordTypedInTheMiddleOfALineMovesNothing)
{
    load(record({ "      IF X THEN", "         ENDING = 1" }));
    // Column 15 is just after ENDING, so the space ends a word that starts with END; the line must
    // keep its indent.
    memo->setCaret(1, 15);
    type(" ");
    // Typing before ENDING pushes it along without re-indenting the line.
    memo->setCaret(1, 9);
    type("Y = 1; ");
    EXPECT_EQ(memo->lineText(1), "         Y = 1; ENDING  = 1");
}

TEST_F(EditorAidsTest, NoIndentWithoutABasicLanguage)
{
    // Without a language no BASIC aid applies, so Enter keeps no indent and no outline is shown.
    form->SetLanguage(nullptr);
    load(record({ "      IF X THEN" }));
    memo->setCaret(0, 15);
    type("\n");
    EXPECT_EQ(memo->lineText(1), "");
    EXPECT_FALSE(form->aids()->outlineBox()->isVisible());
}

const QString Loops = record({
    /* 0 */ "      LOOP",
    /* 1 */ "         LOOP",
    /* 2 */ "            X = \"REPEAT\" ; * REPEAT",
    /* 3 */ "         REPEAT",
    /* 4 */ "      REPEAT",
    /* 5 */ "      IF A THEN",
    /* 6 */ "         CRT 1",
    /* 7 */ "      END",
});

TEST_F(EditorAidsTest, TheCaretOnABlockWordBoxesItsPartner)
{
    load(Loops);
    // Column 11 lies inside the inner REPEAT, which spans columns 9 to 14.
    moveCaret(3, 11); // the inner REPEAT
    EXPECT_TRUE(boxed(3, 9));
    EXPECT_TRUE(boxed(1, 9)) << "its LOOP";
    EXPECT_FALSE(boxed(0, 6)) << "not the outer LOOP";
    // Ten characters: the six of this REPEAT and the four of its LOOP.
    EXPECT_EQ(boxedCount(), 10);
    moveCaret(2, 19); // inside the string
    EXPECT_EQ(boxedCount(), 0);
    // Column 31 falls within the REPEAT after the comment's star.
    moveCaret(2, 31); // inside the comment
    EXPECT_EQ(boxedCount(), 0);
    moveCaret(7, 7);
    EXPECT_TRUE(boxed(5, 6)) << "END boxes its IF";
}

TEST_F(EditorAidsTest, BlocksFoldAndFollowEdits)
{
    load(Loops);
    const int levels[] = { 0, 1, 2, 1, 0, 0, 1, 0 };
    for (int line = 0; line < 8; ++line)
        EXPECT_EQ(blockfolding::levelOf(*memo, line), levels[line]) << line;
    EXPECT_TRUE(blockfolding::isHeader(*memo, 0));
    EXPECT_TRUE(blockfolding::isHeader(*memo, 5));
    EXPECT_FALSE(blockfolding::isHeader(*memo, 2));

    memo->SendScintilla(QsciScintillaBase::SCI_TOGGLEFOLD, 1UL);
    EXPECT_FALSE(memo->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 2UL));
    EXPECT_TRUE(memo->SendScintilla(QsciScintillaBase::SCI_GETLINEVISIBLE, 4UL));
    memo->SendScintilla(QsciScintillaBase::SCI_TOGGLEFOLD, 1UL);

    // Commenting out the inner REPEAT leaves the inner LOOP open to the end.
    memo->setLineText(3, "*        REPEAT");
    ASSERT_TRUE(waitFor([&] { return blockfolding::levelOf(*memo, 4) == 1; }));
    EXPECT_EQ(blockfolding::levelOf(*memo, 3), 2);
}

// A very large item gets its blocks, outline and problems too: read on a
// worker thread after the pause, typing goes on meanwhile.
TEST_F(EditorAidsTest, AVeryLargeItemGetsBlocksOutlineAndProblems)
{
    QStringList lines;
    for (int i = 0; i < 50000; ++i)
        lines << "      LOOP"
              << "      REPEAT";
    // Index 50000 is even, so the GOSUB goes between two pairs and every later LOOP moves to an
    // odd index.
    lines.insert(50000, "      GOSUB NOWHERE");
    load(lines.join(FM));
    EXPECT_TRUE(blockfolding::isHeader(*memo, 0));
    EXPECT_EQ(blockfolding::levelOf(*memo, 1), 0);

    memo->setCaret(50001, 0);
    type("NOWHERE: ");
    memo->setCaret(60001, 0);
    type("      LOOP\n");
    // A whole pass over so long a text, on a busy machine, may take a while.
    ASSERT_TRUE(waitFor(
        [&] { return blockfolding::isHeader(*memo, 60001) && blockfolding::levelOf(*memo, 60002) == 1; },
        30000));
    QStringList problems;
    for (const TCheckProblem& problem : form->aids()->problems())
        problems << QString::number(problem.line) + ": " + problem.message;
    // The label typed at 50001 answers the GOSUB, leaving only the extra LOOP; that label is the
    // outline's one entry.
    EXPECT_EQ(problems, QStringList { "60001: LOOP without REPEAT" });
    EXPECT_EQ(form->aids()->outlineBox()->count(), 1);
}

// --- Problems while typing

bool problemMarked(const TBasicMemo& memo, int line, int marker)
{
    // Markers come back as a bit mask, one bit per marker number.
    return memo.markersAtLine(line) & (1u << marker);
}

TEST_F(EditorAidsTest, ProblemsShowAfterAPauseInTyping)
{
    load(record({ "      CRT 'GOSUB NOWHERE'", "      LOOP", "         GOSUB NOWHERE", "      CRT TOTL" }));
    EXPECT_TRUE(problemMarked(*memo, 1, TProblemMarks::ErrorMarker)) << "LOOP without REPEAT";
    EXPECT_TRUE(problemMarked(*memo, 2, TProblemMarks::ErrorMarker)) << "missing label";
    EXPECT_TRUE(problemMarked(*memo, 3, TProblemMarks::WarningMarker)) << "never assigned";
    EXPECT_FALSE(problemMarked(*memo, 0, TProblemMarks::ErrorMarker)) << "the string names no label";
    EXPECT_EQ(memo->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, TProblemMarks::ErrorIndicator,
                  memo->bytePosition(2, 16)),
        1)
        << "the label's name is underlined";
    EXPECT_EQ(form->aids()->problems().size(), 3);

    // The fixes, typed: the marks go once the typing rests.
    memo->setCaret(3, 0);
    pressKey(memo, Qt::Key_End);
    // The new line both defines NOWHERE and closes the LOOP, so only the warning for TOTL should
    // remain.
    type("\nNOWHERE: REPEAT");
    ASSERT_TRUE(waitFor([&] { return form->aids()->problems().size() == 1; }));
    EXPECT_FALSE(problemMarked(*memo, 1, TProblemMarks::ErrorMarker));
    EXPECT_FALSE(problemMarked(*memo, 2, TProblemMarks::ErrorMarker));
    EXPECT_TRUE(problemMarked(*memo, 3, TProblemMarks::WarningMarker));
}

TEST_F(EditorAidsTest, IncludedItemsAreReadForTheChecker)
{
    server.readableItems["BP EQUATES"] = record({ "EQU LIMIT TO 10", "COMMON /C/ SHARED" });
    load(record({ "      $INCLUDE EQUATES", "      CRT LIMIT:SHARED", "      $INCLUDE NOSUCH" }));
    // The missing include is still asked for before its absence is reported.
    ASSERT_TRUE(waitFor([&] { return server.calls.contains("read BP NOSUCH"); }));
    ASSERT_TRUE(waitFor([&] { return form->aids()->problems().size() == 1; }));
    const TCheckProblem problem = form->aids()->problems().first();
    EXPECT_EQ(problem.line, 2);
    EXPECT_FALSE(problem.isError()) << "the compiler may find it elsewhere";
}

// A CALL's argument count is checked against the item the account's catalog
// names for it, even in another file; a name it does not know is looked for
// in the program's own file.
TEST_F(EditorAidsTest, ACallIsCheckedAgainstTheItemTheCatalogNames)
{
    server.catalog["SEND.MAIL"] = "MAILSUBS SEND.MAIL.V2";
    server.readableItems["MAILSUBS SEND.MAIL.V2"] = record({ "SUBROUTINE SEND.MAIL.V2(TO, TEXT, ERR)", "RETURN" });
    server.readableItems["BP LOCAL.SUB"] = record({ "SUBROUTINE LOCAL.SUB(A)", "RETURN" });
    // Both CALLs pass two arguments, while SEND.MAIL.V2 declares three and LOCAL.SUB one.
    load(record({ "      A = 1 ; B = 2", "      CALL SEND.MAIL(A, B)", "      CALL LOCAL.SUB(A, B)" }));
    ASSERT_TRUE(waitFor([&] { return form->aids()->problems().size() == 2; }));
    const TCheckProblems problems = form->aids()->problems();
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_TRUE(problems[0].message.contains("takes 3")) << problems[0].message.toStdString();
    EXPECT_EQ(problems[1].line, 2);
    EXPECT_TRUE(problems[1].message.contains("takes 1")) << problems[1].message.toStdString();
}

TEST_F(EditorAidsTest, F4VisitsABuildsMessagesFirstThenProblems)
{
    load(record(
        { "      CRT 1", "      GOSUB NOWHERE", "      CRT 2", "      GOTO ELSEWHERE", "      CRT 3" }));
    form->showCompileMessages("Compiling BP MAIN\n3: Something the compiler says\n1 error(s)");
    EXPECT_TRUE(memo->lineMessages().hasMessage(2));
    memo->setCaret(0, 0);
    pressKey(memo, Qt::Key_F4);
    EXPECT_EQ(memo->CurY(), 2);
    pressKey(memo, Qt::Key_F4);
    EXPECT_EQ(memo->CurY(), 2) << "only the build's line while it has messages";

    memo->lineMessages().clear();
    pressKey(memo, Qt::Key_F4);
    EXPECT_EQ(memo->CurY(), 3);
    pressKey(memo, Qt::Key_F4);
    EXPECT_EQ(memo->CurY(), 1);
    pressKey(memo, Qt::Key_F4, QString(), Qt::ShiftModifier);
    EXPECT_EQ(memo->CurY(), 3);
}

TEST_F(EditorAidsTest, ABuildsMessageReplacesTheProblemOnItsLine)
{
    load(record({ "      GOSUB NOWHERE", "      GOTO ELSEWHERE" }));
    EXPECT_TRUE(problemMarked(*memo, 0, TProblemMarks::ErrorMarker));
    form->showCompileMessages("Compiling BP MAIN\n1: Label NOWHERE not found\n1 error(s)");
    EXPECT_FALSE(problemMarked(*memo, 0, TProblemMarks::ErrorMarker));
    EXPECT_TRUE(memo->lineMessages().hasMessage(0));
    EXPECT_TRUE(problemMarked(*memo, 1, TProblemMarks::ErrorMarker));
}

const QString Jumps = record({
    /* 0 */ "      CRT \"MAIN:\"",
    /* 1 */ "      GOSUB MAIN ; * GOSUB HIDDEN",
    /* 2 */ "      $INCLUDE EQUATES",
    /* 3 */ "      CRT LIMIT",
    /* 4 */ "      CALL SUB.ONE",
    /* 5 */ "MAIN: CRT 'MAIN'",
    /* 6 */ "HIDDEN:",
    /* 7 */ "      RETURN",
});

TEST_F(EditorAidsTest, OutlineListsFollowsAndJumps)
{
    load(Jumps);
    TOutlineBox* box = form->aids()->outlineBox();
    EXPECT_TRUE(box->isVisible());
    ASSERT_EQ(box->count(), 2);
    // MAIN is reached by a GOSUB, so it is shown as a subroutine; HIDDEN is only named in a
    // comment.
    EXPECT_EQ(box->itemText(0), "MAIN  (subroutine)");
    EXPECT_EQ(box->itemText(1), "HIDDEN") << "the GOSUB in the comment calls nothing";
    moveCaret(1, 0);
    EXPECT_EQ(box->currentIndex(), -1);
    moveCaret(7, 0);
    EXPECT_EQ(box->currentIndex(), 1);
    // Picking an entry moves the caret to its label and makes that entry current.
    emit box->activated(0);
    QApplication::processEvents();
    EXPECT_EQ(memo->CurY(), 5);
    EXPECT_EQ(box->currentIndex(), 0);

    memo->setLineText(7, "LAST: RETURN");
    ASSERT_TRUE(waitFor([&] { return box->count() == 3; }));
    EXPECT_EQ(box->itemText(2), "LAST");
}

TEST_F(EditorAidsTest, F12GoesToTheDefinition)
{
    server.readableItems["BP EQUATES"] = record({ "* shared", "EQU LIMIT TO 10" });
    load(Jumps);
    // Column 13 lies inside MAIN, which spans columns 12 to 15.
    memo->setCaret(1, 13); // GOSUB MAIN
    pressKey(memo, Qt::Key_F12);
    EXPECT_EQ(memo->CurY(), 5) << "the label, not the string that looks like it";

    // Column 30 lies inside HIDDEN after the comment's star, so F12 finds nothing there and the
    // caret stays.
    memo->setCaret(1, 30); // the GOSUB in the comment
    pressKey(memo, Qt::Key_F12);
    EXPECT_EQ(memo->CurY(), 1);

    memo->setCaret(3, 12); // LIMIT, defined in the include
    pressKey(memo, Qt::Key_F12);
    EXPECT_TRUE(server.calls.contains("read BP EQUATES"));
    EXPECT_TRUE(server.calls.contains("show BP EQUATES at 2"));

    memo->setCaret(4, 13); // CALL SUB.ONE
    pressKey(memo, Qt::Key_F12);
    EXPECT_TRUE(server.calls.contains("show BP SUB.ONE"));
    // Eight lines still, so seven line breaks.
    EXPECT_EQ(form->Text().count("\r\n"), 7) << "F12 types nothing";

    // Where the account's catalog sends the CALL.
    server.catalog["SUB.ONE"] = "SUBS SUB.ONE.V2";
    pressKey(memo, Qt::Key_F12);
    EXPECT_TRUE(server.calls.contains("show SUBS SUB.ONE.V2"));
}

TEST_F(EditorAidsTest, CtrlClickGoesToTheDefinition)
{
    load(Jumps);
    const long position = memo->bytePosition(1, 14);
    // Three pixels below the line's top so the point falls inside the text row, at column 14,
    // inside MAIN.
    const QPoint at(int(memo->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, position)),
        int(memo->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position)) + 3);
    const QPointF global = memo->viewport()->mapToGlobal(QPointF(at));
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(memo->viewport(), &press);
    QMouseEvent release(
        QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
    QApplication::sendEvent(memo->viewport(), &release);
    EXPECT_TRUE(waitFor([&] { return memo->CurY() == 5; }));
}

} // namespace
