/*
 * Tests the editor form: record and text conversion, saving, close questions, read-only behaviour,
 * docking, search, build and catalogue, autosave, key handling, and local files. Each test builds
 * one form in SetUp and connects it to a recording interaction, fake services and fake dialogs.
 * Expectations read the calls, questions, messages and records those collaborators kept. Tests
 * that set a language clear it before the end, because the language object is a local that dies
 * before TearDown deletes the form.
 */
#include "editorform.h"
#include "autosavecopies.h"
#include "basiclanguage.h"
#include "customlanguage.h"
#include "basicmemo.h"
#include "fakeeditorservices.h"
#include "recordinginteraction.h"
#include "tempdir.h"
#include "testapp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QKeyEvent>
#include <QPointer>
#include <QTabWidget>
#include <QToolButton>

namespace {

const QChar FM(0xFE);
const QChar VM(0xFD);

class EditorFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        form = new TfEditorForm;
        form->setInteraction(&ui);
        form->setServices(&server);
        form->setDialogs(&dialogs);
        form->setFileName("BP");
        form->setItemName("MAIN");
        // The trailing FM leaves an empty third line, so the record has lines A, B and an empty
        // one.
        form->setRec(QString("A") + FM + "B" + FM);
        form->setModified(false);
    }
    void TearDown() override { delete form.data(); }

    RecordingInteraction ui;
    FakeEditorServices server;
    FakeEditorDialogs dialogs;
    QPointer<TfEditorForm> form;
};

TEST_F(EditorFormTest, RecordAndTextConvert)
{
    // Text joins the lines with CR LF, so the empty last line becomes a trailing CR LF.
    EXPECT_EQ(form->Text(), "A\r\nB\r\n");
    EXPECT_EQ(form->memo()->lineCount(), 3);
    EXPECT_EQ(form->Rec(), QString("A") + FM + "B" + FM);
    form->setRec(QString("X") + VM + "1" + FM + "Y");
    EXPECT_EQ(form->memo()->lineCount(), 2);
    EXPECT_EQ(form->memo()->lineText(0), QString("X") + VM + "1");
    // A lone line feed inside a field is data, not a line break: it survives.
    form->setRec(QString("A\nB") + FM + "C");
    EXPECT_EQ(form->Rec(), QString("A\nB") + FM + "C");
}

TEST_F(EditorFormTest, SaveJoinsLinesWithFieldMarks)
{
    // Setting a line's text makes the form modified and marks that line. After the save, both must
    // be cleared.
    form->memo()->setLineText(1, "CHANGED");
    ASSERT_TRUE(form->Modified());
    ASSERT_TRUE(form->Save());
    EXPECT_EQ(server.calls, QStringList { "save BP MAIN" });
    EXPECT_EQ(server.savedRecords, QStringList { QString("A") + FM + "CHANGED" + FM });
    EXPECT_FALSE(form->Modified());
    EXPECT_FALSE(form->memo()->isLineMarkedModified(1));
}

// Undo back to the saved text is no change: the window is not modified and
// its title loses the marker; a redo makes it modified again.
TEST_F(EditorFormTest, UndoBackToTheSavedTextIsNoChange)
{
    form->memo()->setLineText(1, "CHANGED");
    ASSERT_TRUE(form->Modified());
    form->memo()->undo();
    EXPECT_EQ(form->Rec(), QString("A") + FM + "B" + FM);
    EXPECT_FALSE(form->Modified());
    EXPECT_FALSE(form->windowTitle().endsWith("*")) << form->windowTitle().toStdString();
    form->memo()->redo();
    EXPECT_TRUE(form->Modified());
}

TEST_F(EditorFormTest, SaveLoadsTheRecordTheServerChanged)
{
    // The fake server hands back a different record after the save; the form shows that record and
    // counts it as unmodified.
    server.recordAfterSave = QString("NEW") + FM + "TEXT";
    ASSERT_TRUE(form->Save());
    EXPECT_EQ(form->memo()->lineText(1), "TEXT");
    EXPECT_FALSE(form->Modified());
}

TEST_F(EditorFormTest, SaveWithoutItemNameAsksAndCancelLeavesItUnsaved)
{
    // With no item name, Save asks the dialogs for one. The expectations show that nothing reaches
    // the server and the form stays modified.
    form->setItemName("");
    form->setText("X");
    EXPECT_FALSE(form->Save());
    EXPECT_EQ(dialogs.itemNameAsked, 1);
    EXPECT_TRUE(server.savedRecords.isEmpty());
    EXPECT_TRUE(form->Modified());
}

TEST_F(EditorFormTest, SaveAsReleasesAndTakesTheNewNames)
{
    // Save As takes the new file and item joined by FM. The old item is released before the copy
    // is saved under the new names.
    ASSERT_TRUE(form->doAction(acSaveAs, QString("BP2") + FM + "COPY"));
    EXPECT_EQ(server.calls, (QStringList { "release BP MAIN", "saveAs BP MAIN -> BP2 COPY" }));
    EXPECT_TRUE(form->contains("BP2", "COPY"));
    // contains compares the file name with case, so bp2 does not match BP2.
    EXPECT_FALSE(form->contains("bp2", "COPY"));
}

TEST_F(EditorFormTest, CloseQuery)
{
    struct Case {
        const char* name;
        IInteraction::Answer answer;
        bool saveWorks;
        bool mayClose;
        // Counts the records the fake server took. A failed save still counts one, as the
        // yes_with_failed_save_stays row shows.
        int saves;
    };
    const Case cases[] = {
        { "yes_saves", IInteraction::Answer::Yes, true, true, 1 },
        { "yes_with_failed_save_stays", IInteraction::Answer::Yes, false, false, 1 },
        { "no_drops_changes", IInteraction::Answer::No, true, true, 0 },
        { "cancel_stays", IInteraction::Answer::Cancel, true, false, 0 },
    };
    for (const Case& c : cases) {
        // The form is reused, so each case makes it modified again before asking canClose.
        form->setText("changed");
        server.savedRecords.clear();
        server.saveResult = c.saveWorks;
        ui.questions.clear();
        ui.answers = { c.answer };
        EXPECT_EQ(form->canClose(), c.mayClose) << c.name;
        EXPECT_EQ(ui.questions, QStringList { "BP MAIN has been modified. Do you wish to save changes?" })
            << c.name;
        EXPECT_EQ(server.savedRecords.size(), c.saves) << c.name;
    }
}

TEST_F(EditorFormTest, CloseQueryOfNewItemAndOfUnchangedWindow)
{
    // An unmodified form closes without a question; only the second canClose adds the one recorded
    // question.
    EXPECT_TRUE(form->canClose());
    form->setItemName("");
    form->setText("x");
    ui.answers = { IInteraction::Answer::No };
    EXPECT_TRUE(form->canClose());
    // A form with no item name asks with the new-item wording instead of the file and item names.
    EXPECT_EQ(ui.questions, QStringList { "New item has not been saved. Do you wish to save changes?" });
}

TEST_F(EditorFormTest, ReadOnlyWindow)
{
    form->setIsReadOnly(true);
    EXPECT_TRUE(form->memo()->isReadOnly());
    EXPECT_TRUE(form->memo2()->isReadOnly());
    // Insert, paste and replace-all must all leave the read-only record as it was.
    form->InsertText("X");
    form->doAction(acPaste);
    TFindInfo replace;
    replace.FindText = "A";
    replace.ReplaceText = "Z";
    form->doAction(acReplaceAll, replace);
    EXPECT_EQ(form->Rec(), QString("A") + FM + "B" + FM);
    form->setText("changed by the program");
    // Even after the program changed its text, a read-only form closes without asking.
    EXPECT_TRUE(form->canClose());
    EXPECT_TRUE(ui.questions.isEmpty());
}

// Searches all descendants of parent, returns the first tool button whose text matches exactly,
// and returns null if none does.
QToolButton* buttonNamed(QWidget* parent, const QString& text)
{
    for (QToolButton* button : parent->findChildren<QToolButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

TEST_F(EditorFormTest, PinnedWindowFloatsAndItsDockButtonPutsItBack)
{
    // QTabWidget deletes its pages when destroyed, so the re-docked form goes with tabs. The
    // QPointer then reads null and TearDown deletes nothing.
    QTabWidget tabs;
    tabs.addTab(new QWidget, "Other");
    // The form is tab 1 with tooltip BP MAIN; docking back must restore that same index, text and
    // tooltip.
    tabs.setTabToolTip(tabs.addTab(form, "MAIN"), "BP MAIN");
    tabs.setCurrentIndex(0);
    QToolButton* pin = buttonNamed(form, "Pin");
    QToolButton* dock = buttonNamed(form, "Dock");
    ASSERT_TRUE(pin && dock);
    // While docked, only Pin is shown; the two buttons swap visibility on each move.
    EXPECT_FALSE(dock->isVisibleTo(form));

    pin->click();
    EXPECT_TRUE(form->isWindow());
    EXPECT_EQ(tabs.indexOf(form), -1);
    EXPECT_TRUE(dock->isVisibleTo(form));
    EXPECT_FALSE(pin->isVisibleTo(form));

    dock->click();
    EXPECT_FALSE(form->isWindow());
    ASSERT_EQ(tabs.indexOf(form), 1);
    EXPECT_EQ(tabs.tabText(1), "MAIN");
    EXPECT_EQ(tabs.tabToolTip(1), "BP MAIN");
    EXPECT_EQ(tabs.currentWidget(), form);
    EXPECT_TRUE(pin->isVisibleTo(form));
    EXPECT_FALSE(dock->isVisibleTo(form));
}

TEST_F(EditorFormTest, InsertTextTurnsFieldMarksIntoLines)
{
    form->memo()->setCaret(2, 0);
    form->InsertText(QString("X") + FM + "Y");
    EXPECT_EQ(form->Rec(), QString("A") + FM + "B" + FM + "X" + FM + "Y");
    EXPECT_TRUE(form->Modified());
}

TEST_F(EditorFormTest, IndentAndTrimWorkWithoutALanguage)
{
    form->setRec(QString("  A") + VM + "  " + FM + "B");
    form->memo()->setCaret(0, 0);
    form->doAction(acTrimB);
    form->doAction(acOutdent, 1);
    EXPECT_EQ(form->Rec(), QString(" A") + VM + FM + "B");
    form->setIsReadOnly(true);
    // In read-only mode the same outdent leaves the record unchanged.
    form->doAction(acOutdent, 1);
    EXPECT_EQ(form->Rec(), QString(" A") + VM + FM + "B");
}

TEST_F(EditorFormTest, FindAllSendsNumberedLines)
{
    form->setRec(QString("crt x") + FM + "print" + FM + "CRT " + VM);
    TFindInfo info;
    info.FindText = "crt";
    ASSERT_TRUE(form->doAction(acFindUse, info));
    const QStringList expected = { "1: crt x", QString("3: CRT ") + VM };
    EXPECT_EQ(form->FindList(), expected);
    EXPECT_EQ(server.references, expected);
}

TEST_F(EditorFormTest, FindAsksToStartAgainFromTheTop)
{
    form->setRec(QString("needle") + FM + "hay");
    form->memo()->setCaret(1, 0);
    TFindInfo info;
    info.FindText = "needle";
    ui.answers = { IInteraction::Answer::Yes };
    EXPECT_TRUE(form->Find(info));
    EXPECT_EQ(ui.questions, QStringList { "Search text not found. Start again from the top?" });
    EXPECT_EQ(form->memo()->selStartLine(), 0);

    // After wrapping, absent is still not found, so Find returns false.
    ui.answers = { IInteraction::Answer::Yes };
    info.FindText = "absent";
    EXPECT_FALSE(form->Find(info));
    info.Direction = fdUp;
    ui.questions.clear();
    // An upward search that fails records no question.
    EXPECT_FALSE(form->Find(info));
    EXPECT_TRUE(ui.questions.isEmpty());
}

TEST_F(EditorFormTest, BuildUsesGivenAccountOrLanguageCommand)
{
    TBasicLanguage basic;
    form->SetLanguage(&basic);
    // The command's %f takes the file and %i the item. "BASIC %f %i" becomes "build BASIC BP
    // MAIN", and "COMPILE %i" becomes "build COMPILE MAIN".
    server.buildCommand = "BASIC %f %i";
    form->Build();
    form->Build("COMPILE %i");
    server.buildCommand.clear();
    form->Build(); // the language's default
    // An item name with a space is quoted in the command it is given in.
    form->setItemName("my prog");
    form->Build();
    EXPECT_EQ(server.commands,
        (QStringList { "build BASIC BP MAIN", "build COMPILE MAIN", "build BASIC BP MAIN",
            "build BASIC BP \"my prog\"" }));
    form->SetLanguage(nullptr);
}

TEST_F(EditorFormTest, BuildSavesAModifiedWindowFirstAndStopsWhenThatFails)
{
    TBasicLanguage basic;
    form->SetLanguage(&basic);
    form->setText("X");
    // The modified form must be saved first; when that save fails, no build command is sent.
    server.saveResult = false;
    form->Build("B");
    EXPECT_TRUE(server.commands.isEmpty());
    form->SetLanguage(nullptr);
}

// Only BASIC programs are built and catalogued: anything else is refused
// with its reason, before anything is saved or sent.
TEST_F(EditorFormTest, BuildAndCatalogRefuseWhatIsNoProgram)
{
    TBasicLanguage basic;
    TCustomLanguage paragraph;
    const struct {
        const char* name;
        TCustomLanguage* language;
        const char* file;
        const char* item;
        const char* reason;
    } rows[] = {
        { "NoLanguage", nullptr, "BP", "MAIN", "Only BASIC programs are built and catalogued" },
        { "NotBasic", &paragraph, "BP", "MAIN", "Only BASIC programs are built and catalogued" },
        { "StoredCommandOfVoc", &basic, "VOC", "LISTC", "Items of VOC are stored commands" },
        { "NameNoCommandCarries", &basic, "BP", "a\"b'c\\d", "cannot be given in a command" },
    };
    QStringList outputs;
    // Collects every line the form writes out, so each row can check the build and catalogue
    // refusals.
    form->OnOutput = [&](QObject*, const QString& text) { outputs << text; };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        form->SetLanguage(row.language);
        form->setFileName(row.file);
        form->setItemName(row.item);
        // Each row makes the form modified, so a save before the refusal would show as Modified
        // turning false.
        form->setText("changed");
        outputs.clear();
        form->Build();
        form->Publish();
        EXPECT_TRUE(server.commands.isEmpty()) << server.commands.join("|").toStdString();
        // One refusal line comes from Build and one from Publish, in that order.
        ASSERT_EQ(outputs.size(), 2);
        EXPECT_TRUE(outputs[0].contains(" was not built: ")) << outputs[0].toStdString();
        EXPECT_TRUE(outputs[1].contains(" was not catalogued: ")) << outputs[1].toStdString();
        EXPECT_TRUE(outputs[0].contains(row.reason)) << outputs[0].toStdString();
        EXPECT_TRUE(form->Modified()); // not saved either
        // Only the name with quote characters keeps Build offered with an empty fetched reason.
        // The other rows are refused in advance with their reason.
        const bool offered = QString(row.name) == "NameNoCommandCarries";
        EXPECT_EQ(form->can(cpBuild), offered);
        QString reason;
        EXPECT_TRUE(form->fetch(fcBuildRefusal, reason));
        EXPECT_EQ(reason.isEmpty(), offered) << reason.toStdString();
    }
    form->SetLanguage(nullptr);
}

TEST_F(EditorFormTest, GoToValue)
{
    // Column 0 holds A, 1 VM, 2 B, 3 VM and 4 C, so value 3 starts at column 4.
    form->setRec(QString("A") + VM + "B" + VM + "C");
    form->memo()->setCaret(0, 0);
    form->doAction(acGoToValue, 3);
    EXPECT_EQ(form->memo()->CurX(), 4);
    // There is no value 4, so the caret stays at column 4.
    form->doAction(acGoToValue, 4);
    EXPECT_EQ(form->memo()->CurX(), 4);
}

TEST_F(EditorFormTest, GoToLinePromptRejectsNonNumbers)
{
    ui.inputAnswers = { QString("abc") };
    form->doAction(acGoToLine);
    // The fake records each input prompt as caption and label joined by a bar. The answer abc is
    // refused with a message.
    EXPECT_EQ(ui.inputs, QStringList { "Torvane|Line Number" });
    EXPECT_EQ(ui.messages, QStringList { "Please enter a valid line number" });
}

TEST_F(EditorFormTest, AutoSaveWritesTheNamedCopyOnlyOfAChangedText)
{
    TempDir dir;
    server.autoSaveFolder = dir.path();
    const TAutoSaveCopies copies(dir.path());
    // This key must match the names the form takes from the fake services, so that copies finds
    // what the form writes.
    const TAutoSaveDocument main = TAutoSaveDocument::item("srv", "C:\\accounts\\dev", "BP", "MAIN");
    form->AutoSave();
    EXPECT_FALSE(copies.exists(main)); // nothing changed since it was opened
    form->memo()->setLineText(0, "Z");
    form->AutoSave();
    QString copy;
    ASSERT_TRUE(copies.read(main, copy));
    // The copy holds the text form: lines joined by CR LF, including the trailing empty line.
    EXPECT_EQ(copy, "Z\r\nB\r\n");
}

TEST_F(EditorFormTest, CapabilitiesAndFetch)
{
    EXPECT_TRUE(form->can(cpSave));
    EXPECT_TRUE(form->can(cpReplaceAll));
    EXPECT_FALSE(form->can(cpBuild)); // no language
    // 99 and 42 are ids the form does not know; can, doAction and fetch all answer false.
    EXPECT_FALSE(form->can(99));
    EXPECT_FALSE(form->doAction(99));
    QString value;
    EXPECT_TRUE(form->fetch(fcItemName, value));
    EXPECT_EQ(value, "MAIN");
    EXPECT_FALSE(form->fetch(42, value));
}

TEST_F(EditorFormTest, ClosingReleasesTheItemAndTellsTheMainWindow)
{
    QStringList closed;
    form->OnCloseEditor = [&](QObject*, IEditWindow* window) { closed << (window ? "closed" : "null"); };
    form->doAction(acClosing);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    // Closing releases the item with a closing note and passes the form itself, not null, to
    // OnCloseEditor.
    EXPECT_EQ(server.calls, QStringList { "release BP MAIN closing" });
    EXPECT_EQ(closed, QStringList { "closed" });
}

TEST_F(EditorFormTest, FormKeysInsertMarksAndPassOtherKeysOn)
{
    QList<int> passed;
    form->OnKey = [&](int& key, Qt::KeyboardModifiers) { passed << key; };
    // The caret is after A, so the two marks typed next land at columns 1 and 2.
    form->memo()->setCaret(0, 1);
    const auto press = [&](int key, Qt::KeyboardModifiers mods) {
        QKeyEvent event(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(form->memo(), &event);
    };
    press(Qt::Key_BracketRight, Qt::ControlModifier);
    press(Qt::Key_Backslash, Qt::ControlModifier);
    press(Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(form->memo()->lineText(0), QString("A") + VM + QChar(0xFC));
    EXPECT_EQ(passed, (QList<int> { Qt::Key_BracketRight, Qt::Key_Backslash, Qt::Key_F5 }));
}

TEST_F(EditorFormTest, LocalFileCaptionAndSaveLocal)
{
    TempDir dir;
    const QString path = dir.file("prog.txt");
    form->setItemName("");
    form->setLocalFileName(path);
    form->setText(QString("X") + VM);
    // With no item name the title is the local file's name, with " *" while modified.
    EXPECT_EQ(form->windowTitle(), "prog.txt *");
    ASSERT_TRUE(form->doAction(acSaveLocal, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds X, the mark as the single byte shown, and CR LF at the end of the line.
    EXPECT_EQ(file.readAll(), QByteArray("X\xFD\r\n"));
}

} // namespace

namespace {

// "Item at Cursor" opens the item the caret's line names at once; only a
// line that names nothing asks, starting from this window's file.
TEST_F(EditorFormTest, ItemAtCursorOpensTheNamedItemDirectly)
{
    TBasicLanguage basic;
    form->SetLanguage(&basic);
    // Each row is the only line of the record, and the caret is left on it for acLoadItem.
    const struct {
        const char* line;
        const char* opened; // nullptr: the item-name dialog is asked
    } rows[] = {
        { "$INCLUDE INCLUDES COMMON.EQU", "show INCLUDES COMMON.EQU" },
        { "$INCLUDE COMMON.EQU", "show BP COMMON.EQU" },
        { "INCLUDE INCLUDES COMMON.EQU", "show INCLUDES COMMON.EQU" },
        { "$INSERT INCLUDES COMMON.EQU", "show INCLUDES COMMON.EQU" },
        { "   CALL SUB(A, B)", "show BP SUB" },
        { "IF X THEN CALL SUB", "show BP SUB" },
        { "CALL @VAR(A)", nullptr },
        { "CRT 'CALL X'", nullptr },
    };
    for (const auto& row : rows) {
        form->setRec(QString::fromLatin1(row.line));
        server.calls.clear();
        dialogs.itemNameAsked = 0;
        form->doAction(acLoadItem);
        if (row.opened) {
            EXPECT_EQ(server.calls.filter("show"), QStringList { row.opened }) << row.line;
            EXPECT_EQ(dialogs.itemNameAsked, 0) << row.line;
        } else {
            EXPECT_TRUE(server.calls.filter("show").isEmpty()) << row.line;
            EXPECT_EQ(dialogs.itemNameAsked, 1) << row.line;
            // The dialog is opened with this window's file name and a space, ready for an item
            // name.
            EXPECT_EQ(dialogs.askedWith, "BP ") << row.line;
        }
    }
    form->SetLanguage(nullptr);
}

} // namespace

namespace {

// Comment and Uncomment act on the lines the selection covers and keep them
// selected, so that the second undoes the first; Format keeps the caret's line.
TEST_F(EditorFormTest, LineCommandsKeepTheSelectionAndTheCaretsLine)
{
    TBasicLanguage basic;
    form->SetLanguage(&basic);
    const QString original = QString("A = 1") + FM + "B = 2" + FM + "C = 3" + FM + "D = 4";
    form->setRec(original);
    TBasicMemo* memo = form->memo();

    // Lines 1 and 2, the selection ending at the start of line 3.
    memo->setSel(1, 0, 3, 0);
    form->doAction(acCommentOut);
    EXPECT_EQ(form->Rec(), QString("A = 1") + FM + "* B = 2" + FM + "* C = 3" + FM + "D = 4");
    EXPECT_TRUE(memo->hasSelectedText());
    EXPECT_EQ(memo->selStartLine(), 1);
    EXPECT_EQ(memo->selectionEndLine(), 2);
    form->doAction(acCommentIn);
    EXPECT_EQ(form->Rec(), original);

    // Format keeps the caret on its line.
    form->setRec(QString("IF X THEN") + FM + "Y = 1" + FM + "END" + FM + "Z = 2");
    memo->setCaret(3, 0);
    form->doAction(acFormat);
    EXPECT_EQ(memo->caretLine(), 3);
    form->SetLanguage(nullptr);
}

} // namespace
