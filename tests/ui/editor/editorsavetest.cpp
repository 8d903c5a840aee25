// Saving the source editor when the server does not take the text, when its
// copy changed after the window loaded it, and the autosaved copy offered
// back when an item is opened.
#include "autosavecopies.h"
#include "basicmemo.h"
#include "compareview.h"
#include "editorform.h"
#include "fakeeditorservices.h"
#include "linediff.h"
#include "recordinginteraction.h"
#include "savecheck.h"
#include "tempdir.h"
#include "testapp.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

const QChar FM(0xFE);
const QString kLoaded = QString("A") + FM + "B";
const QString kServer = QString("A") + FM + "B from elsewhere";
const QString kTyped = QString("A") + FM + "B typed";

class EditorSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testApp();
        server.autoSaveFolder = folder.path();
        form = new TfEditorForm;
        form->setInteraction(&ui);
        form->setServices(&server);
        form->setDialogs(&dialogs);
        // Records each comparison as the left lines and right lines, each joined with "/". The
        // view answers with compareAnswer, where -1 means it was closed without a choice.
        form->setCompareView([this](const TCompareRequest& request) {
            compared << request.leftLines.join("/") + " | " + request.rightLines.join("/");
            return compareAnswer;
        });
        form->setFileName("BP");
        form->setItemName("MAIN");
        form->setRec(kLoaded);
        // The loaded record is what a save compares the server's copy against before writing.
        form->setLoadedRecord(kLoaded);
        form->setModified(false);
    }
    void TearDown() override { delete form.data(); }

    TAutoSaveCopies copies() const { return TAutoSaveCopies(folder.path()); }
    static TAutoSaveDocument mainItem()
    {
        return TAutoSaveDocument::item("srv", "C:\\accounts\\dev", "BP", "MAIN");
    }
    QString copyPath() const { return copies().pathOf(mainItem()); }
    void writeCopy(const QString& record)
    {
        // Copies are stored in text form, so FM is turned into CR LF before writing.
        ASSERT_TRUE(copies().write(mainItem(), QString(record).replace(FM, "\r\n")));
    }
    void type(const QString& line) { form->memo()->setLineText(1, line); }

    TempDir folder;
    RecordingInteraction ui;
    FakeEditorServices server;
    FakeEditorDialogs dialogs;
    QPointer<TfEditorForm> form;
    QStringList compared;
    int compareAnswer = -1;
};

TEST_F(EditorSaveTest, AFailedSaveKeepsTheChangesMarkedAndTheCopy)
{
    type("B typed");
    form->AutoSave();
    server.saveResult = false;
    EXPECT_FALSE(form->Save());
    EXPECT_TRUE(form->Modified());
    EXPECT_EQ(form->windowTitle(), "MAIN *");
    EXPECT_TRUE(form->memo()->isLineMarkedModified(1));
    // A failed save keeps the modified title, the line marker and the autosave copy, and gives a
    // reason that SaveFailure reports.
    EXPECT_EQ(form->SaveFailure(), "the server cannot be reached");
    EXPECT_TRUE(QFile::exists(copyPath()));
    // Once the server takes it the copy goes and the loaded record moves on.
    server.saveResult = true;
    EXPECT_TRUE(form->Save());
    EXPECT_FALSE(form->Modified());
    EXPECT_EQ(form->windowTitle(), "MAIN");
    EXPECT_FALSE(QFile::exists(copyPath()));
    // A successful save removes the copy and makes the typed record the new loaded record.
    EXPECT_EQ(form->LoadedRecord(), kTyped);
}

TEST_F(EditorSaveTest, CloseWithAFailedSaveStaysOpenAndSaysWhy)
{
    type("B typed");
    server.saveResult = false;
    ui.answers = { IInteraction::Answer::Yes };
    EXPECT_FALSE(form->canClose());
    EXPECT_EQ(ui.messages,
        QStringList { "BP MAIN was not saved: the server cannot be reached. Nothing has been closed." });
    // A cancelled check is the user's choice: no message then.
    server.saveResult = true;
    server.serverCopy = kServer;
    ui.messages.clear();
    ui.answers = { IInteraction::Answer::Yes };
    // Choice 2 cancels at the changed-on-server question, so canClose fails without a message.
    ui.choiceAnswers = { 2 };
    EXPECT_FALSE(form->canClose());
    EXPECT_TRUE(ui.messages.isEmpty());
}

struct ChangedCase {
    const char* name;
    // 0 is Overwrite, 1 is Compare, 2 is Cancel and -1 means the question was closed.
    int answer; // to "changed on the server"
    // 0 overwrites from the compare view, 1 takes the server's copy and -1 closes the view.
    int compareAnswer; // in the side-by-side view, when asked
    bool saved;
    QString text; // the window's record afterwards
    bool modified;
    int compares;
};

class ChangedOnServerTest : public EditorSaveTest, public ::testing::WithParamInterface<ChangedCase> { };

TEST_P(ChangedOnServerTest, EachAnswerDoesWhatItSays)
{
    const ChangedCase& c = GetParam();
    server.serverCopy = kServer;
    type("B typed");
    ui.choiceAnswers = { c.answer };
    compareAnswer = c.compareAnswer;
    EXPECT_EQ(form->Save(), c.saved);
    EXPECT_EQ(ui.choiceQuestions,
        QStringList { "BP MAIN was changed on the server since you opened it|Overwrite|Compare|Cancel" });
    EXPECT_EQ(form->Rec(), c.text);
    EXPECT_EQ(form->Modified(), c.modified);
    EXPECT_EQ(compared.size(), c.compares);
    if (c.compares) {
        EXPECT_EQ(compared[0], "A/B typed | A/B from elsewhere");
    }
    // The server keeps its own copy unless the save went through.
    EXPECT_EQ(*server.serverCopy, c.saved ? kTyped : kServer);
    EXPECT_TRUE(form->SaveFailure().isEmpty());
    // The window checked against what it had loaded, and an overwrite against
    // what it was told the server holds.
    EXPECT_EQ(server.loadedRecords.first(), kLoaded);
    if (c.saved) {
        EXPECT_EQ(server.loadedRecords.last(), kServer);
    }
}

// Takes the server's copy via Compare and answer 1: the form then shows kServer, unmodified, and
// nothing is saved.
INSTANTIATE_TEST_SUITE_P(Answers, ChangedOnServerTest,
    ::testing::Values(ChangedCase { "Overwrite", 0, -1, true, kTyped, false, 0 },
        ChangedCase { "CompareThenOverwrite", 1, 0, true, kTyped, false, 1 },
        ChangedCase { "CompareThenTakeTheServersCopy", 1, 1, false, kServer, false, 1 },
        ChangedCase { "CompareThenClose", 1, -1, false, kTyped, true, 1 },
        ChangedCase { "Cancel", 2, -1, false, kTyped, true, 0 },
        ChangedCase { "QuestionClosed", -1, -1, false, kTyped, true, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorSaveTest, TakingTheServersCopyMakesItTheLoadedRecord)
{
    server.serverCopy = kServer;
    type("B typed");
    // Compare, then take the server's copy; Save returns false because nothing was written.
    ui.choiceAnswers = { 1 };
    compareAnswer = 1;
    EXPECT_FALSE(form->Save());
    EXPECT_EQ(form->LoadedRecord(), kServer);
    type("B again");
    // The loaded record is now kServer, which the server still holds, so no second question is
    // asked.
    EXPECT_TRUE(form->Save()); // no question: the server still has what was taken
    EXPECT_EQ(ui.choiceQuestions.size(), 1);
}

struct OfferCase {
    const char* name;
    // 0 uses the autosaved text, 1 compares and 2 discards the copy; -1 means the question was
    // closed.
    int answer; // to the offer
    int compareAnswer;
    QString text;
    bool modified;
    bool copyKept;
};

class AutoSaveOfferTest : public EditorSaveTest, public ::testing::WithParamInterface<OfferCase> { };

TEST_P(AutoSaveOfferTest, EachAnswerDoesWhatItSays)
{
    const OfferCase& c = GetParam();
    // The copy on disk holds the typed text, which differs from the loaded record.
    writeCopy(kTyped);
    ui.choiceAnswers = { c.answer };
    compareAnswer = c.compareAnswer;
    form->offerAutoSavedText();
    EXPECT_EQ(ui.choiceQuestions,
        QStringList { "An autosaved copy of BP MAIN differs from the text on the server. Use the autosaved "
                      "text?|Use the autosaved text|Compare|Discard" });
    EXPECT_EQ(form->Rec(), c.text);
    EXPECT_EQ(form->Modified(), c.modified);
    // Even when the copy's text is used, the loaded record stays kLoaded, so a later save still
    // checks the server against it.
    EXPECT_EQ(form->LoadedRecord(), kLoaded); // a save still checks against the server's text
    EXPECT_EQ(QFile::exists(copyPath()), c.copyKept);
    // The next autosave pass never puts the server's text over a kept copy.
    form->AutoSave();
    if (c.copyKept) {
        QString copy;
        ASSERT_TRUE(copies().read(mainItem(), copy));
        EXPECT_EQ(copy, "A\r\nB typed");
    }
}

// Closing either the offer or the compare view leaves the loaded text in place and keeps the copy
// for a later offer.
INSTANTIATE_TEST_SUITE_P(Answers, AutoSaveOfferTest,
    ::testing::Values(OfferCase { "UseTheCopy", 0, -1, kTyped, true, true },
        OfferCase { "CompareThenUse", 1, 0, kTyped, true, true },
        OfferCase { "CompareThenDiscard", 1, 1, kLoaded, false, false },
        OfferCase { "CompareThenClose", 1, -1, kLoaded, false, true },
        OfferCase { "Discard", 2, -1, kLoaded, false, false },
        OfferCase { "QuestionClosed", -1, -1, kLoaded, false, true }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorSaveTest, ACopyEqualToTheServersTextIsNotOffered)
{
    // The copy matches the loaded record, so there is nothing to offer and the form stays
    // unmodified.
    writeCopy(kLoaded);
    form->offerAutoSavedText();
    EXPECT_TRUE(ui.choiceQuestions.isEmpty());
    EXPECT_FALSE(form->Modified());
}

TEST_F(EditorSaveTest, ReopenedAfterReconnectKeepsTheText)
{
    // Changed on the server meanwhile: the text stays, and the next save asks.
    server.serverCopy = kServer;
    type("B typed");
    // After a reconnect the form reopens the item, and the fake returns file number 7.
    EXPECT_TRUE(form->doAction(acReconnected));
    EXPECT_EQ(server.calls, QStringList { "open BP MAIN" });
    EXPECT_EQ(form->FileNo(), 7);
    EXPECT_EQ(form->Rec(), kTyped);
    EXPECT_TRUE(form->Modified());
    EXPECT_FALSE(form->IsReadOnly());
    // The server changed since load, so the next save asks; choice 2 cancels it.
    ui.choiceAnswers = { 2 };
    EXPECT_FALSE(form->Save());
    EXPECT_EQ(ui.choiceQuestions.size(), 1);
}

TEST_F(EditorSaveTest, ReopenedLockedByAnotherUserTurnsReadOnlyAndStillAsksBeforeClosing)
{
    type("B typed");
    // The reopen reports the item as read only, which turns the window read only but keeps its
    // typed text.
    server.openResult = orReadOnly;
    form->doAction(acReconnected);
    EXPECT_TRUE(form->IsReadOnly());
    EXPECT_EQ(form->Rec(), kTyped);
    EXPECT_TRUE(form->windowTitle().endsWith(" (Read only)"));
    // Saving over another user's lock is refused; the close question still comes.
    EXPECT_FALSE(form->Save());
    ui.answers = { IInteraction::Answer::Cancel };
    EXPECT_FALSE(form->canClose());
    EXPECT_EQ(ui.questions.size(), 1);
}

TEST_F(EditorSaveTest, AWindowOpenedForViewingIsViewedAgain)
{
    // A form opened only for viewing is viewed again on reconnect instead of opened, and does not
    // become read only.
    form->setOpenedForUpdate(false);
    form->doAction(acReconnected);
    EXPECT_EQ(server.calls, QStringList { "view BP MAIN" });
    EXPECT_FALSE(form->IsReadOnly());
}

TEST(LineDiff, MarksTheLinesOutsideTheCommonSequence)
{
    struct Case {
        QStringList left, right;
        QList<bool> leftChanged, rightChanged;
    };
    const Case cases[] = {
        { { "a", "b", "c" }, { "a", "b", "c" }, { false, false, false }, { false, false, false } },
        { { "a", "b", "c" }, { "a", "x", "c" }, { false, true, false }, { false, true, false } },
        { { "a", "c" }, { "a", "b", "c" }, { false, false }, { false, true, false } },
        { { "x", "a", "y", "b" }, { "a", "z", "b", "w" }, { true, false, true, false },
            { false, true, false, true } },
        { {}, { "a" }, {}, { true } },
    };
    for (const Case& c : cases) {
        const TLineDiff diff = DiffLines(c.left, c.right);
        EXPECT_EQ(diff.leftChanged, c.leftChanged) << c.left.join(",").toStdString();
        EXPECT_EQ(diff.rightChanged, c.rightChanged) << c.right.join(",").toStdString();
    }
    // Past the size limit the middle is marked changed without comparing.
    const TLineDiff big = DiffLines({ "s", "a", "b", "e" }, { "s", "b", "a", "e" }, 1);
    EXPECT_EQ(big.leftChanged, (QList<bool> { false, true, true, false }));
}

TEST(CompareView, ShowsBothSidesAndAnswersTheChosenButton)
{
    testApp();
    TCompareRequest request { "BP MAIN", "Yours", "Server", { "a", "b" }, { "a", "c" },
        { "Overwrite", "Take" } };
    TfCompareView view(request);
    EXPECT_EQ(view.leftView()->toPlainText(), "a\nb");
    EXPECT_EQ(view.rightView()->toPlainText(), "a\nc");
    // Only line b differs on the left, so that side gets one extra selection.
    EXPECT_EQ(view.leftView()->extraSelections().size(), 1);
    EXPECT_EQ(view.choice(), -1);
    for (QPushButton* button : view.findChildren<QPushButton*>()) {
        if (button->text() == "Take")
            button->click();
    }
    // Take is the second button in the request, so clicking it sets the choice to index 1. Before
    // any click the choice is -1.
    EXPECT_EQ(view.choice(), 1);
}

// Marks inside a line are drawn as labelled blobs in both views; the text
// itself keeps the mark characters, so a save hands back exactly the record.
TEST_F(EditorSaveTest, MarksInsideLinesShowAsBlobsAndSaveAsTheyCame)
{
    const QString record = QString("X = 1") + QChar(0xFD) + "2" + QChar(0xFC) + "3" + QChar(0xFB) + "4" + FM
        + QString(QChar(0xFD)) + FM + "END";
    form->setRec(record);
    form->setLoadedRecord(record);
    form->setSplit(true);
    const std::pair<QChar, QByteArray> blobs[]
        = { { QChar(0xFD), "VM" }, { QChar(0xFC), "SM" }, { QChar(0xFB), "TM" } };
    for (TBasicMemo* view : { form->memo(), form->memo2() }) {
        for (const auto& [mark, label] : blobs) {
            const QByteArray encoded = QString(mark).toUtf8();
            // SCI_GETREPRESENTATION writes the label for a character into this buffer; the
            // two-letter labels fit in eight bytes.
            char shown[8] = {};
            view->SendScintilla(QsciScintillaBase::SCI_GETREPRESENTATION, encoded.constData(), shown);
            EXPECT_EQ(QByteArray(shown), label);
        }
    }
    // Only the display changes: the line text still contains the mark characters.
    EXPECT_EQ(form->memo()->lineText(0), record.section(FM, 0, 0));

    type("2" + QString(QChar(0xFD)) + "3");
    ASSERT_TRUE(form->Save());
    ASSERT_FALSE(server.savedRecords.isEmpty());
    const QString expected = record.section(FM, 0, 0) + FM + "2" + QChar(0xFD) + "3" + FM + "END";
    EXPECT_EQ(server.savedRecords.last(), expected);
}

// --- Work kept on this machine: new documents, local files, failed writes

class LocalWorkTest : public EditorSaveTest {
protected:
    // A window as the main window makes it for a new document.
    TfEditorForm* newDocument(const QString& text)
    {
        // Each window is owned by others, so it is freed when the fixture is destroyed.
        auto* made = new TfEditorForm;
        others.emplace_back(made);
        made->setInteraction(&ui);
        made->setServices(&server);
        made->setDialogs(&dialogs);
        made->setItemName("Untitled");
        // The form is marked modified only after its text is set, so AutoSave sees a change worth
        // copying.
        made->setModified(false);
        made->memo()->setAllText(text);
        made->setModified(true);
        return made;
    }
    std::vector<std::unique_ptr<TfEditorForm>> others;
};

TEST_F(LocalWorkTest, EachNewDocumentKeepsItsOwnCopy)
{
    TfEditorForm* first = newDocument("first text");
    TfEditorForm* second = newDocument("second text");
    first->AutoSave();
    second->AutoSave();
    QStringList texts;
    for (const TAutoSaveCopy& copy : copies().list()) {
        EXPECT_EQ(copy.document.kind, TAutoSaveDocument::Kind::Untitled);
        texts << copy.text;
    }
    texts.sort();
    EXPECT_EQ(texts, QStringList({ "first text", "second text" }));
    EXPECT_TRUE(copies().exists(first->autoSaveDocument()));
    // Two new documents get distinct copy keys, both of the Untitled kind, so neither copy
    // overwrites the other.
    EXPECT_FALSE(first->autoSaveDocument().sameAs(second->autoSaveDocument()));
}

TEST_F(LocalWorkTest, ALocalFileKeepsACopyAndAFailedLocalSaveKeepsTheChangesAndSaysWhy)
{
    const QString path = folder.write("local/notes.txt", "old text\r\n");
    form->setLocalFileName(path);
    type("B typed");
    // A local file's copy is keyed by its path and holds the typed text in CR LF form.
    form->AutoSave();
    QString copy;
    ASSERT_TRUE(copies().read(TAutoSaveDocument::local(path), copy));
    EXPECT_EQ(copy, "A\r\nB typed");

    // The save dialog returns a path whose folders do not exist, so the write fails and the form
    // says why.
    dialogs.localPath = folder.file("no/such/folder/notes.txt");
    EXPECT_FALSE(form->SaveLocal());
    EXPECT_TRUE(form->Modified());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(
        "Cannot write the local file " + folder.file("no/such/folder/notes.txt") + ": "))
        << ui.messages[0].toStdString();
    // After the failed local save the form stays modified and the copy remains.
    EXPECT_TRUE(copies().exists(TAutoSaveDocument::local(path)));

    dialogs.localPath = path;
    EXPECT_TRUE(form->SaveLocal());
    EXPECT_FALSE(form->Modified());
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("A\r\nB typed\r\n")); // every line ends CR LF in a local file
    // A successful local save removes the copy.
    EXPECT_FALSE(copies().exists(TAutoSaveDocument::local(path)));
}

TEST_F(LocalWorkTest, AFailedAutoSaveIsSaidOnceUntilACopyIsWrittenAgain)
{
    QStringList said;
    form->OnOutput = [&](QObject*, const QString& text) { said << text; };
    // A file sits where the autosave folder's parent should be, so the copy cannot be written.
    folder.write("taken", "a file where the folder should be");
    server.autoSaveFolder = folder.file("taken/autosave");
    type("B typed");
    form->AutoSave();
    // The second failing pass adds no second message.
    form->AutoSave();
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said[0].startsWith("The autosave copy of MAIN could not be written: "))
        << said[0].toStdString();
    server.autoSaveFolder = folder.path();
    // This write succeeds and rearms the warning, so the next failure is reported again.
    form->AutoSave();
    EXPECT_EQ(said.size(), 1);
    server.autoSaveFolder = folder.file("taken/autosave");
    form->AutoSave();
    EXPECT_EQ(said.size(), 2);
}

TEST_F(LocalWorkTest, ChangesGivenUpWithNoLeaveNoCopyBehind)
{
    TfEditorForm* untitled = newDocument("new text");
    type("B typed");
    for (TfEditorForm* window : { form.data(), untitled }) {
        window->AutoSave();
        ASSERT_TRUE(copies().exists(window->autoSaveDocument()));
        // Answering No gives up the changes: canClose succeeds and the window's copy is deleted,
        // for the server item and the new document alike.
        ui.answers = { IInteraction::Answer::No };
        EXPECT_TRUE(window->canClose());
        EXPECT_FALSE(copies().exists(window->autoSaveDocument()));
    }
    EXPECT_TRUE(copies().list().isEmpty());
}

} // namespace
