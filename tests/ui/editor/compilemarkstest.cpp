// Compiler messages on the lines of the source editor: marks, squiggles and
// annotations, F4 between them, and what editing and a new build do to them.
#include "basiclanguage.h"
#include "basicmemo.h"
#include "compilemarks.h"
#include "customlanguage.h"
#include "editorform.h"
#include "editwindow.h"
#include "fakeeditorservices.h"
#include "linemessages.h"
#include "parser.h"
#include "recordinginteraction.h"
#include "tempdir.h"
#include "testapp.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPointer>

namespace {

// Joins lines into the record form that setRec takes, one element per memo line.
const QChar FM(0xFE);

// Reads the indicator at the first non-blank character of the line, so a squiggle that starts
// after the indent still counts; any non-zero value means the line carries that indicator.
bool squiggled(const TBasicMemo& memo, int line, int indicator)
{
    const long position = memo.SendScintilla(QsciScintillaBase::SCI_GETLINEINDENTPOSITION, line);
    return memo.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, indicator, position) != 0;
}

TEST(LineMessages, MarkSquiggleAndAnnotateTheirLinesWarningsApart)
{
    testApp();
    TBasicMemo memo;
    memo.setAllText("PROGRAM P\r\n   X = (1\r\n   Y = 2\r\nEND");
    TLineMessages& messages = memo.lineMessages();
    messages.show({ { 1, "Mismatched brackets" }, { 1, "Data item not found" }, { 3, "Unused Y", true },
        { 7, "beyond the text" } });

    EXPECT_EQ(messages.annotation(1), "Mismatched brackets\nData item not found");
    EXPECT_FALSE(messages.isWarning(1));
    EXPECT_TRUE(squiggled(memo, 1, TLineMessages::ErrorIndicator));
    EXPECT_TRUE(messages.isWarning(3));
    EXPECT_TRUE(squiggled(memo, 3, TLineMessages::WarningIndicator));
    // A warning line carries the warning indicator alone, not the error one as well.
    EXPECT_FALSE(squiggled(memo, 3, TLineMessages::ErrorIndicator));
    for (int line : { 0, 2 }) {
        EXPECT_FALSE(messages.hasMessage(line)) << line;
        EXPECT_TRUE(messages.annotation(line).isEmpty()) << line;
    }

    // Round the end in both directions.
    EXPECT_EQ(messages.nextLine(1, true), 3);
    // Forward from 3, the last marked line, wraps round to 1.
    EXPECT_EQ(messages.nextLine(3, true), 1);
    EXPECT_EQ(messages.nextLine(1, false), 3);
    EXPECT_EQ(messages.nextLine(2, false), 1);

    // Editing a line takes its marks away; the others move with their lines.
    memo.setCaret(1, 4);
    memo.InsertText("Z");
    EXPECT_FALSE(messages.hasMessage(1));
    EXPECT_TRUE(messages.annotation(1).isEmpty());
    EXPECT_FALSE(squiggled(memo, 1, TLineMessages::ErrorIndicator));
    memo.setCaret(0, 0);
    memo.InsertText("* new first line\r\n");
    EXPECT_TRUE(messages.hasMessage(4));
    EXPECT_EQ(messages.annotation(4), "Unused Y");

    // A new set replaces all.
    messages.show({ { 0, "First" } });
    EXPECT_FALSE(messages.hasMessage(4));
    EXPECT_TRUE(messages.annotation(4).isEmpty());
    EXPECT_EQ(messages.nextLine(0, true), 0);
    messages.clear();
    // -1 is the answer when no line is marked at all.
    EXPECT_EQ(messages.nextLine(0, true), -1);
}

class CompileMarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        auto parser = std::make_unique<TParser>();
        parser->InitTokens();
        // The listing gets three line shapes: one naming the file and item being compiled, an
        // error carrying a line number, and a warning with no line number; the named groups are
        // what the marks are read from.
        parser->LoadFromText(QStringLiteral("DESCRIPTION=Marks\r\nFAMILY=BASIC\r\n"
                                            "COMPILEITEM01=^Compiling (?<file>\\S+) (?<item>\\S+)$\r\n"
                                            "COMPILEERROR02=^(?<line>\\d+): (?<message>.+)$\r\n"
                                            "COMPILEWARNING03=^WARNING: (?<message>.+)$\r\n"));
        language.setParser(std::move(parser));
        // A BASIC language: only they build.
        language.setDefaultBuild("BASIC %f %i");
        form = new TfEditorForm;
        form->setInteraction(&ui);
        form->setServices(&server);
        form->setFileName("BP");
        form->setItemName("MAIN");
        form->SetLanguage(&language);
        form->setRec(
            QStringList({ "PROGRAM MAIN", "   X = (1", "   CRT X", "   GOSUB 100", "   Y = 1" }).join(FM));
        // Makes the loaded record count as unchanged, so nothing asks to save before the tests
        // act.
        form->setModified(false);
    }
    // The guarded pointer yields null if the form is already gone, and deleting null does nothing.
    void TearDown() override { delete form.data(); }

    void pressF4(Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_F4, mods);
        // Sent straight to the memo, so no window focus is needed for F4 to reach it.
        QApplication::sendEvent(form->memo(), &event);
    }

    TCustomLanguage language;
    RecordingInteraction ui;
    FakeEditorServices server;
    QPointer<TfEditorForm> form;
};

TEST_F(CompileMarksTest, BuildMarksTheLinesOfItsOwnItemAndF4GoesRoundThem)
{
    // Only the lines after 'Compiling BP MAIN' up to the next Compiling header belong to this
    // item; OTHER's '3: Not this item' must be ignored, and the summary lines match no pattern.
    server.listing
        = QStringList({ "Compiling BP MAIN", "2: Mismatched brackets", "4: Label 100 not found",
                          "WARNING: Final END statement is missing", "Compiling BP OTHER", "3: Not this item",
                          "2 error(s)", "Compiled 2 program(s) with errors in:", "   MAIN", "   OTHER" })
              .join("\r\n");
    form->Build("BASIC BP MAIN");
    const TLineMessages& messages = form->memo()->lineMessages();
    EXPECT_EQ(messages.annotation(1), "Mismatched brackets");
    EXPECT_EQ(messages.annotation(3), "Label 100 not found");
    EXPECT_FALSE(messages.hasMessage(2)); // OTHER's line 3
    EXPECT_TRUE(messages.isWarning(4)); // no line: the last one

    form->memo()->setCaret(0, 0);
    QList<int> visited;
    for (int i = 0; i < 4; ++i) {
        pressF4();
        visited << form->memo()->CurY();
    }
    EXPECT_EQ(visited, (QList<int> { 1, 3, 4, 1 }));
    // Shift+F4 goes backward: from 1 there is nothing before it, so it wraps to the last mark, 4.
    pressF4(Qt::ShiftModifier);
    EXPECT_EQ(form->memo()->CurY(), 4);

    server.listing = "Compiling BP MAIN\r\n0 error(s)";
    // A later clean listing, here from a Publish rather than a Build, takes away every mark the
    // earlier build left.
    form->Publish("CATALOG BP MAIN");
    for (int line = 0; line < form->memo()->lineCount(); ++line)
        EXPECT_FALSE(messages.hasMessage(line)) << line;
}

// Run's preparation: a changed text is saved first, a text built cleanly
// before is not built again, a warning does not stop it, and an error
// leaves its marks and answers not ready until a build is clean again.
TEST_F(CompileMarksTest, PrepareRunSavesBuildsWhenChangedAndStopsAtErrors)
{
    // Warnings alone with 0 errors count as a clean build.
    const QString clean = "Compiling BP MAIN\r\nWARNING: Final END statement is missing\r\n0 error(s)";
    server.listing = clean;
    form->setText("PROGRAM MAIN\r\nCRT 1");
    // The text differs from the record, so preparing saves it first and then builds with the
    // default command filled in with BP and MAIN.
    EXPECT_TRUE(form->doAction(acPrepareRun));
    EXPECT_EQ(server.calls, QStringList({ "save BP MAIN" }));
    EXPECT_EQ(server.commands, QStringList({ "build BASIC BP MAIN" }));
    EXPECT_TRUE(form->doAction(acPrepareRun)); // nothing changed since
    // Still one build: a clean build of unchanged text is not repeated.
    EXPECT_EQ(server.commands.size(), 1);

    server.listing = "Compiling BP MAIN\r\n2: Mismatched brackets\r\n1 error(s)";
    form->setText("PROGRAM MAIN\r\nCRT (1");
    EXPECT_FALSE(form->doAction(acPrepareRun));
    EXPECT_EQ(form->memo()->lineMessages().annotation(1), "Mismatched brackets");
    EXPECT_FALSE(form->doAction(acPrepareRun)); // built again, still wrong
    // Three builds in all: the first clean one, the failing one, and the repeat that failed again,
    // since a failed build never counts as done.
    EXPECT_EQ(server.commands.size(), 3);

    server.listing = clean;
    EXPECT_TRUE(form->doAction(acPrepareRun));
    // Two saves in all, one for each changed text; the runs over unchanged text built but saved
    // nothing more.
    EXPECT_EQ(server.calls, QStringList({ "save BP MAIN", "save BP MAIN" }));

    // A save that fails builds nothing (its text is kept in an autosave copy).
    TempDir autosave;
    server.autoSaveFolder = autosave.path();
    server.saveResult = false;
    form->setText("PROGRAM MAIN\r\nCRT 2");
    EXPECT_FALSE(form->doAction(acPrepareRun));
    // Still four builds: the clean build before made the fourth, and the failed save adds none.
    EXPECT_EQ(server.commands.size(), 4);
}

// An error inside an included item ("LINE.SUBLINE: message") marks the
// include line of the program, naming the included item and its line.
TEST(CompileMarksFor, AnErrorInsideAnIncludeMarksTheIncludeLineNamingTheItem)
{
    TBasicLanguage basic;
    auto parser = std::make_unique<TParser>();
    parser->InitTokens();
    parser->LoadFromText(QStringLiteral("DESCRIPTION=B\r\nFAMILY=BASIC\r\n"
                                        "COMPILEITEM01=^Compiling (?<file>\\S+) (?<item>.+?)$\r\n"
                                        "COMPILEERROR02=^(?<line>\\d+)(?:\\.(?<subline>\\d+))?: (?<message>.+)$\r\n"));
    basic.setParser(std::move(parser));
    const QStringList lines = { "* program", "$INCLUDE INCLUDES BAD.EQU", "$INCLUDE OWN.EQU", "CRT 1" };
    const QString listing = QStringList({ "Compiling BP MAIN", "2.3: Misformed EQUATE",
                                            "3.1: Unterminated string", "4.2: Not an include line", "4: Plain" })
                                .join("\r\n");
    // Each 'LINE.SUBLINE' goes to memo line LINE-1: 2.3 lands on '$INCLUDE INCLUDES BAD.EQU',
    // which names its file; 3.1 on '$INCLUDE OWN.EQU', which names none, so the program's file BP
    // is used; 4.2 on 'CRT 1', which includes nothing, so no item can be named.
    const QList<TLineMessage> marks = compileMarksFor(&basic, listing, "BP", "MAIN", lines);
    QStringList shown;
    for (const TLineMessage& mark : marks)
        shown << QString::number(mark.line) + " " + mark.text;
    EXPECT_EQ(shown,
        QStringList({ "1 In INCLUDES BAD.EQU, line 3: Misformed EQUATE", "2 In BP OWN.EQU, line 1: Unterminated string",
            "3 In an included item, line 2: Not an include line", "3 Plain" }));
}

} // namespace
