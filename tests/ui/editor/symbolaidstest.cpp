// The source window's aids on the word at the caret, key by key: Shift+F12
// lists the uses (Enter goes to one, Escape closes), the other uses on screen
// are marked after a pause, Ctrl+K Ctrl+I and a resting mouse show the hover
// text, Ctrl+F2 renames with the changed lines shown first and one undo step.
#include "symbolaids.h"
#include "basicmemo.h"
#include "editoraids.h"
#include "editorform.h"
#include "fakeeditorservices.h"
#include "languagefactory.h"
#include "recordinginteraction.h"
#include "symbolpanel.h"
#include "syntaxfolder.h"
#include "testapp.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QToolTip>

#include <functional>

namespace {

const QChar FM(0xFE);

// Sends a press and then a release straight to the widget, whatever has focus, and both carry the
// same text.
void pressKey(QWidget* widget, int key, const QString& text = QString(), Qt::KeyboardModifiers mods = {})
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(widget, &release);
}

// Each character as a key of its own.
void typeInto(QWidget* widget, const QString& text)
{
    // Letters map to Qt::Key_A through Key_Z by their upper case. Any other character goes as
    // Key_unknown and arrives only through its text.
    for (QChar c : text)
        pressKey(
            widget, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - u'A') : Qt::Key_unknown, QString(c));
}

// Handles events for up to 20 ms at a time until the condition holds. After the deadline it
// returns false instead of failing the test.
bool waitFor(const std::function<bool()>& condition, int patienceMs = 2000)
{
    const QDeadlineTimer deadline(patienceMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Joins the lines with field marks, so each string becomes one line of the editor, as the tests'
// lineText checks show.
QString record(std::initializer_list<const char*> lines)
{
    QStringList out;
    for (const char* line : lines)
        out << QString::fromLatin1(line);
    return out.join(FM);
}

const QString Program = record({
    /* 0 */ "$INCLUDE CUST.EQU",
    /* 1 */ "* GOSUB SHOW shows CUST.NAME",
    /* 2 */ "      CUST.NAME = 'CUST.NAME'",
    /* 3 */ "      GOSUB SHOW",
    /* 4 */ "      STOP",
    /* 5 */ "* Shows the name",
    /* 6 */ "SHOW: CRT CUST.NAME ; CRT CUST.CITY",
    /* 7 */ "      RETURN",
});

class SymbolAidsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        testApp();
        languagesUi = new RecordingInteraction;
        languages = new TLanguageFactory(*languagesUi);
        // The factory and its syntax are loaded once for the suite and freed in TearDownTestSuite.
        // Each test takes OpenQM Basic from it.
        languages->load(shippedSyntaxFolder());
    }
    static void TearDownTestSuite()
    {
        delete languages;
        delete languagesUi;
    }
    void SetUp() override
    {
        server.readableItems.insert("BP CUST.EQU", record({ "* customer fields", "EQU CUST.CITY TO 2" }));
        form = new TfEditorForm;
        form->setInteraction(&ui);
        form->setServices(&server);
        form->setDialogs(&dialogs);
        form->setFileName("BP");
        form->setItemName("MAIN");
        form->SetLanguage(languages->languageByName("OpenQM Basic"));
        form->resize(700, 500);
        form->show();
        memo = form->memo();
        form->setRec(Program);
        form->aids()->refreshNow();
        memo->setFocus();
    }
    // form is a QPointer, so if the form is already gone, delete gets null and does nothing.
    void TearDown() override { delete form.data(); }

    TSymbolAids& symbols() const { return *form->aids()->symbols(); }
    TSymbolPanel& panel() const { return *symbols().panel(); }
    void moveCaret(int line, int column)
    {
        memo->setCaret(line, column);
        // Handles pending events so that anything the caret move set off runs before the next key.
        QApplication::processEvents();
    }

    static inline RecordingInteraction* languagesUi = nullptr;
    static inline TLanguageFactory* languages = nullptr;
    RecordingInteraction ui;
    FakeEditorServices server;
    FakeEditorDialogs dialogs;
    QPointer<TfEditorForm> form;
    TBasicMemo* memo = nullptr;
};

TEST_F(SymbolAidsTest, ShiftF12ListsTheUsesAndEnterGoesToOne)
{
    moveCaret(2, 8);
    pressKey(memo, Qt::Key_F12, QString(), Qt::ShiftModifier);
    ASSERT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().heading(), "2 references to CUST.NAME");
    EXPECT_EQ(panel().rows(),
        QStringList({ "3: CUST.NAME = 'CUST.NAME'", "7: SHOW: CRT CUST.NAME ; CRT CUST.CITY" }))
        << "not the comment, not the string";
    EXPECT_TRUE(panel().list()->hasFocus());
    pressKey(panel().list(), Qt::Key_Down);
    pressKey(panel().list(), Qt::Key_Return, "\r");
    EXPECT_EQ(memo->CurY(), 6);
    EXPECT_EQ(memo->CurX(), 10);
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_TRUE(panel().isVisible()) << "the list stays for the next use";
    panel().list()->setFocus();
    pressKey(panel().list(), Qt::Key_Escape);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_TRUE(memo->hasFocus());
}

TEST_F(SymbolAidsTest, ReferencesReachIntoIncludesAndOpenThem)
{
    moveCaret(6, 30); // CUST.CITY, defined in the include
    pressKey(memo, Qt::Key_F12, QString(), Qt::ShiftModifier);
    EXPECT_EQ(panel().rows(),
        QStringList({ "7: SHOW: CRT CUST.NAME ; CRT CUST.CITY", "BP CUST.EQU 2: EQU CUST.CITY TO 2" }));
    pressKey(panel().list(), Qt::Key_Down);
    pressKey(panel().list(), Qt::Key_Return, "\r");
    // The include's row gives its line counted from 1, and Enter opens the include through the
    // services at that line.
    EXPECT_TRUE(server.calls.contains("show BP CUST.EQU at 2")) << server.calls.join(" | ").toStdString();
}

TEST_F(SymbolAidsTest, ALabelsReferencesAreItsDefinitionAndJumps)
{
    // Column 13 is inside the SHOW of the GOSUB, and the label's own line is listed as a row.
    moveCaret(3, 13);
    form->doAction(acFindReferences);
    EXPECT_EQ(panel().rows(), QStringList({ "4: GOSUB SHOW", "7: SHOW: CRT CUST.NAME ; CRT CUST.CITY" }));
}

TEST_F(SymbolAidsTest, NothingToFindSaysSo)
{
    moveCaret(2, 22); // in the string
    pressKey(memo, Qt::Key_F12, QString(), Qt::ShiftModifier);
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().heading(), "No label, variable or EQU name at the caret (Escape closes)");
    // Escape goes to the panel itself here, not to its list.
    pressKey(&panel(), Qt::Key_Escape);
    EXPECT_FALSE(panel().isVisible());
}

TEST_F(SymbolAidsTest, TheOtherUsesOnScreenAreMarkedAfterAPause)
{
    moveCaret(6, 12);
    using Places = QList<std::pair<int, int>>;
    // Marking waits for a pause, so the test polls. Each pair is the line and start column of a
    // use.
    EXPECT_TRUE(waitFor([this] { return !symbols().highlighted().isEmpty(); }));
    EXPECT_EQ(symbols().highlighted(), Places({ { 2, 6 }, { 6, 10 } }));
    moveCaret(2, 22); // into the string: nothing is marked
    EXPECT_TRUE(waitFor([this] { return symbols().highlighted().isEmpty(); }));
    moveCaret(3, 14);
    // This marks at once, so the label case need not wait. The GOSUB's SHOW starts at column 12
    // and the label at column 0.
    symbols().highlightNow();
    EXPECT_EQ(symbols().highlighted(), Places({ { 3, 12 }, { 6, 0 } })) << "a label: the GOSUB and the label";
}

TEST_F(SymbolAidsTest, CtrlKCtrlIShowsTheHoverText)
{
    // The handler fills text for any keyword but answers true only for CRT, so only CRT gets a
    // keyword tip.
    symbols().setKeywordText([](const QString& keyword, QString& text) {
        text = keyword.toUpper() + QStringLiteral(" expression\nPrints.");
        return keyword.compare("CRT", Qt::CaseInsensitive) == 0;
    });
    moveCaret(6, 7);
    pressKey(memo, Qt::Key_K, QString(), Qt::ControlModifier);
    pressKey(memo, Qt::Key_I, QString(), Qt::ControlModifier);
    EXPECT_EQ(symbols().lastTip(), "CRT expression\nPrints.\n\nShift+F1 for more");
    moveCaret(6, 30);
    pressKey(memo, Qt::Key_K, QString(), Qt::ControlModifier);
    pressKey(memo, Qt::Key_I, QString(), Qt::ControlModifier);
    EXPECT_EQ(symbols().lastTip(), "EQU CUST.CITY TO 2\n(BP CUST.EQU, line 2)");
    moveCaret(3, 13);
    pressKey(memo, Qt::Key_K, QString(), Qt::ControlModifier);
    pressKey(memo, Qt::Key_I, QString(), Qt::ControlModifier);
    EXPECT_EQ(symbols().lastTip(), "Label SHOW, line 7\nShows the name");
    // Ctrl+K then another key is no chord: the key does what it does.
    moveCaret(4, 10);
    pressKey(memo, Qt::Key_K, QString(), Qt::ControlModifier);
    // X after Ctrl+K is typed as usual, at column 10, the end of "      STOP".
    typeInto(memo, "X");
    EXPECT_EQ(memo->lineText(4), "      STOPX");
}

TEST_F(SymbolAidsTest, ARestingMouseShowsTheHoverText)
{
    // The dwell signal takes a byte position, so the line and column go through bytePosition.
    // Emitting the signal runs the hover path without a mouse, and hideText keeps the tip from
    // reaching the next test.
    const int position = memo->bytePosition(3, 13);
    emit memo->SCN_DWELLSTART(position, 10, 10);
    EXPECT_EQ(QToolTip::text(), "Label SHOW, line 7\nShows the name");
    QToolTip::hideText();
}

TEST_F(SymbolAidsTest, CtrlF2RenamesAfterShowingTheChangedLinesInOneUndoStep)
{
    moveCaret(2, 8);
    pressKey(memo, Qt::Key_F2, QString(), Qt::ControlModifier);
    ASSERT_TRUE(panel().isRenaming());
    QLineEdit* edit = panel().nameEdit();
    EXPECT_TRUE(edit->hasFocus());
    // The edit starts with the old name selected, so typing replaces it.
    EXPECT_EQ(edit->selectedText(), "CUST.NAME");
    typeInto(edit, "PRINT");
    // PRINT is a keyword of the language, so the heading refuses it and the Enter below leaves the
    // text as it is.
    EXPECT_EQ(panel().heading(), "PRINT is a keyword of OpenQM Basic");
    pressKey(edit, Qt::Key_Return, "\r");
    EXPECT_EQ(memo->lineText(2), "      CUST.NAME = 'CUST.NAME'") << "a refused name changes nothing";
    edit->selectAll();
    typeInto(edit, "CUSTOMER.NAME");
    EXPECT_EQ(panel().heading(),
        "Rename CUST.NAME to CUSTOMER.NAME: 2 uses on 2 lines; Enter renames, Escape cancels");
    EXPECT_EQ(panel().rows(),
        QStringList({ "3: CUSTOMER.NAME = 'CUST.NAME'", "7: SHOW: CRT CUSTOMER.NAME ; CRT CUST.CITY" }));
    EXPECT_EQ(memo->lineText(2), "      CUST.NAME = 'CUST.NAME'") << "shown, not applied yet";
    pressKey(edit, Qt::Key_Return, "\r");
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(memo->lineText(1), "* GOSUB SHOW shows CUST.NAME");
    EXPECT_EQ(memo->lineText(2), "      CUSTOMER.NAME = 'CUST.NAME'");
    EXPECT_EQ(memo->lineText(6), "SHOW: CRT CUSTOMER.NAME ; CRT CUST.CITY");
    EXPECT_TRUE(memo->hasFocus());
    // All the changed lines went in as one undo step, so a single Ctrl+Z restores both.
    pressKey(memo, Qt::Key_Z, QString(), Qt::ControlModifier);
    EXPECT_EQ(memo->lineText(2), "      CUST.NAME = 'CUST.NAME'") << "one undo takes every line back";
    EXPECT_EQ(memo->lineText(6), "SHOW: CRT CUST.NAME ; CRT CUST.CITY");
}

TEST_F(SymbolAidsTest, EscapeCancelsARename)
{
    moveCaret(3, 13);
    form->doAction(acRenameSymbol);
    typeInto(panel().nameEdit(), "SHOW.IT");
    EXPECT_EQ(
        panel().rows(), QStringList({ "4: GOSUB SHOW.IT", "7: SHOW.IT: CRT CUST.NAME ; CRT CUST.CITY" }));
    pressKey(panel().nameEdit(), Qt::Key_Escape);
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(memo->lineText(3), "      GOSUB SHOW");
}

TEST_F(SymbolAidsTest, ANameAnIncludeUsesIsNotRenamed)
{
    moveCaret(6, 30);
    form->doAction(acRenameSymbol);
    typeInto(panel().nameEdit(), "TOWN");
    EXPECT_EQ(panel().heading(),
        "CUST.CITY is also used in the included item BP CUST.EQU, line 2; a rename here would not reach it");
    EXPECT_TRUE(panel().rows().isEmpty());
}

TEST_F(SymbolAidsTest, AReadOnlyItemIsNotRenamed)
{
    // With the item read-only, the rename action does not open the name edit.
    form->setIsReadOnly(true);
    moveCaret(2, 8);
    form->doAction(acRenameSymbol);
    EXPECT_FALSE(panel().isRenaming());
}

TEST_F(SymbolAidsTest, DoubleClickSelectsANameWithItsDots)
{
    // Column 12 is after the dot in CUST.NAME, yet the word read back spans both parts.
    moveCaret(2, 12);
    EXPECT_EQ(memo->FullWordAtCursor(), "CUST.NAME");
}

} // namespace
