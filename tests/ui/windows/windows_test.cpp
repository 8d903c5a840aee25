// The capture, version history and help windows on their own, without a
// server: what each answers through IEditWindow, and the commands that work
// on their text (go to, find, print, save local, the close question).
#include "basicmemo.h"
#include "capture.h"
#include "fakewindowdialogs.h"
#include "findinfo.h"
#include "helpviewer.h"
#include "recordinginteraction.h"
#include "savecheck.h"
#include "tempdir.h"
#include "versionhist.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>

#include <functional>
#include <memory>
#include <optional>

namespace {

// setRec splits on FM into one memo line per part, and lines are split on FM when a record is read
// back. VM stays inside a line.
const QString FM(QChar(0xFE));
const QString VM(QChar(0xFD));

// Deferred deletions are sent first, so a window that deleted itself is gone before the next
// check; then other pending events run.
void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Answers an empty array when the file cannot be opened, so a file that was never written compares
// as empty.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A window of one of the three kinds, with recorded messages and fake dialogs.
struct Windows {
    RecordingInteraction ui;
    FakeWindowDialogs dialogs;

    // The window gets pointers to ui and dialogs, so each test declares its Windows before the
    // unique_ptr or QPointer that holds the window. That keeps both alive until the window is
    // gone.
    template <typename W> W* make()
    {
        auto* window = new W;
        window->setInteraction(&ui);
        window->setDialogs(&dialogs);
        return window;
    }
};

// capabilities lists the codes for which can() must answer true; every other code that the test
// probes must answer false.
struct WindowKind {
    const char* name;
    std::function<TDocumentWindow*(Windows&)> make;
    QList<int> capabilities;
    bool fetchesEmptyBuildCommand;
};

const WindowKind kKinds[] = {
    { "Capture", [](Windows& w) { return w.make<TfCapture>(); }, { 1, 2, 3, 4, 11, 12, 13, 14 }, true },
    { "VersionHistory", [](Windows& w) { return w.make<TfVersionHist>(); }, { 11 }, false },
    { "Help", [](Windows& w) { return w.make<TfHelp>(); }, { 3, 4, 11, 12 }, true },
};

class EachWindow : public ::testing::TestWithParam<WindowKind> { };

// Code 99 stands for a code that no kind handles. Only kinds with fetchesEmptyBuildCommand answer
// the build-command fetch, and they hand back an empty value in place of "before".
TEST_P(EachWindow, AnswersItsCapabilitiesAndFetchCodes)
{
    Windows w;
    std::unique_ptr<TDocumentWindow> window(GetParam().make(w));
    for (int code : { 1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 99 })
        EXPECT_EQ(window->can(code), GetParam().capabilities.contains(code)) << "capability " << code;
    QString value = "before";
    EXPECT_EQ(window->fetch(fcBuildCommand, value), GetParam().fetchesEmptyBuildCommand);
    if (GetParam().fetchesEmptyBuildCommand) {
        EXPECT_TRUE(value.isEmpty());
    }
    // None of the three kinds answers these fetch codes, whatever value is passed.
    for (int code : { fcCatalogCommand, fcTokenAtCursor, fcFileName, fcItemName })
        EXPECT_FALSE(window->fetch(code, value)) << "fetch " << code;
    // setActive and an unknown action answer false in each overload of doAction.
    EXPECT_FALSE(window->setActive());
    EXPECT_FALSE(window->doAction(99));
    EXPECT_FALSE(window->doAction(99, 1));
    EXPECT_FALSE(window->doAction(99, QString("x")));
    EXPECT_FALSE(window->doAction(99, TFindInfo()));
}

TEST_P(EachWindow, ClosesItselfOnCloseAndStillAnswersFalse)
{
    Windows w;
    // The window deletes itself, so a QPointer, not a unique_ptr, holds it; the QPointer goes null
    // once the deletion has run.
    QPointer<TDocumentWindow> window(GetParam().make(w));
    int closedEvents = 0;
    IEditWindow* reported = nullptr;
    window->OnCloseEditor = [&](QObject*, IEditWindow* editWin) {
        ++closedEvents;
        reported = editWin;
    };
    // The interface pointer is taken before the window goes and is only compared afterwards, never
    // dereferenced.
    IEditWindow* asInterface = window.data();
    window->show();
    // acClose answers false even though the window closes. Deletion is deferred, so settle must
    // run before the QPointer is null, and OnCloseEditor must fire exactly once with the window as
    // its IEditWindow.
    EXPECT_FALSE(window->doAction(acClose));
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(closedEvents, 1);
    EXPECT_EQ(reported, asInterface);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EachWindow, ::testing::ValuesIn(kKinds),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Windows, ContainsComparesNamesExactly)
{
    Windows w;
    std::unique_ptr<TfCapture> capture(w.make<TfCapture>());
    // The capture matches only its file name with an empty item, compared case by case. The
    // history needs both names, and the help window matches nothing.
    capture->setFileName("BP.OUT");
    EXPECT_TRUE(capture->contains("BP.OUT", ""));
    EXPECT_FALSE(capture->contains("BP.OUT", "LIST"));
    EXPECT_FALSE(capture->contains("bp.out", ""));

    std::unique_ptr<TfVersionHist> history(w.make<TfVersionHist>());
    history->showVersion("BP", "MAIN", "1");
    EXPECT_TRUE(history->contains("BP", "MAIN"));
    EXPECT_FALSE(history->contains("bp", "MAIN"));
    EXPECT_FALSE(history->contains("BP", ""));

    std::unique_ptr<TfHelp> help(w.make<TfHelp>());
    EXPECT_FALSE(help->contains("", ""));
}

TEST(Windows, ArgumentLessActionsAnswerFalseAfterActing)
{
    Windows w;
    std::unique_ptr<TfCapture> capture(w.make<TfCapture>());
    capture->setRec("one" + FM + "two");
    capture->memo()->setCaret(1, 3);
    capture->doAction(acInsertText, QString("!"));
    EXPECT_EQ(capture->Rec(), "one" + FM + "two!");
    EXPECT_FALSE(capture->doAction(acUndo));
    EXPECT_EQ(capture->Rec(), "one" + FM + "two");

    std::unique_ptr<TfHelp> help(w.make<TfHelp>());
    help->ShowHelp("BASIC X", "a" + FM + "b" + FM + "c");
    // The answer "3" counts lines from 1, so CurY becomes 2, yet the argument-less acGoToLine
    // still answers false.
    w.ui.inputAnswers = { QString("3") };
    EXPECT_FALSE(help->doAction(acGoToLine));
    EXPECT_EQ(help->memo()->CurY(), 2);
    // The forms with an argument answer true for what they handle.
    EXPECT_TRUE(help->doAction(acGoToLine, 1));
    EXPECT_EQ(help->memo()->CurY(), 0);
    EXPECT_TRUE(help->doAction(acFontSize, 14));
}

struct GoToCase {
    const char* name;
    int action; // acGoToLine or acGoToCol
    std::optional<QString> answer;
    int line, column; // where the caret ends (from 0)
    const char* message;
};

class GoTo : public ::testing::TestWithParam<GoToCase> { };

TEST_P(GoTo, AsksAndMovesOrRefuses)
{
    const GoToCase& c = GetParam();
    Windows w;
    std::unique_ptr<TfCapture> capture(w.make<TfCapture>());
    capture->setRec("first line" + FM + "second line" + FM + "third line");
    capture->memo()->setCaret(1, 2);
    w.ui.inputAnswers = { c.answer };
    capture->doAction(c.action);
    EXPECT_EQ(w.ui.inputs,
        QStringList({ c.action == acGoToCol ? "Torvane|Column Number" : "Torvane|Line Number" }));
    EXPECT_EQ(capture->memo()->CurY(), c.line);
    EXPECT_EQ(capture->memo()->CurX(), c.column);
    EXPECT_EQ(w.ui.messages.join("|"), QString(c.message));
}

const GoToCase kGoToCases[] = {
    { "Line", acGoToLine, QString("3"), 2, 2, "" },
    { "Column", acGoToCol, QString("5"), 1, 4, "" },
    { "LineNotANumber", acGoToLine, QString("x"), 1, 2, "Please enter a valid line number" },
    { "ColumnZero", acGoToCol, QString("0"), 1, 2, "Please enter a valid column number" },
    { "EmptyAnswer", acGoToLine, QString(""), 1, 2, "" },
    { "Cancelled", acGoToLine, std::nullopt, 1, 2, "" },
};

INSTANTIATE_TEST_SUITE_P(Cases, GoTo, ::testing::ValuesIn(kGoToCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Windows, FindGoesOnFromTheCaretInEitherDirection)
{
    Windows w;
    std::unique_ptr<TfCapture> capture(w.make<TfCapture>());
    capture->setRec("Name one" + FM + "name two" + FM + "NAME three");
    TBasicMemo& memo = *capture->memo();
    TFindInfo info;
    info.FindText = "name";
    info.Direction = fdUp;
    memo.setCaret(2, 10);
    EXPECT_TRUE(capture->doAction(acFind, info));
    EXPECT_EQ(memo.selStartLine(), 2);
    capture->doAction(acFindAgain, info);
    EXPECT_EQ(memo.selStartLine(), 1);
    info.MatchCase = true;
    info.Direction = fdDown;
    memo.setCaret(0, 0);
    capture->doAction(acFind, info);
    EXPECT_EQ(memo.selStartLine(), 1);
    info.FindText = "NAME";
    info.ReplaceText = "Customer";
    info.MatchCase = false;
    capture->doAction(acReplaceAll, info);
    EXPECT_EQ(capture->Rec(), "Customer one" + FM + "Customer two" + FM + "Customer three");
}

// Output not yet kept anywhere asks before it is lost, saved under a name
// before or not; Yes on a capture without a name asks for one.
TEST(Windows, AModifiedCaptureAsksBeforeItCloses)
{
    Windows w;
    std::unique_ptr<TfCapture> capture(w.make<TfCapture>());
    EXPECT_EQ(capture->windowTitle(), "Capture");
    // The question is asked only once text is set. Its answers are taken in order: Cancel keeps
    // the window open; Yes opens the item-name dialog, which the empty itemName cancels, so the
    // window stays open; No lets it close.
    EXPECT_TRUE(capture->canClose()); // nothing captured: nothing to lose
    capture->setRec("output");
    EXPECT_TRUE(capture->Modified());
    // setRec marks the window modified but puts no modified mark on any line.
    EXPECT_FALSE(capture->memo()->isLineMarkedModified(0)); // the bar marks edits, not the output
    EXPECT_EQ(capture->windowTitle(), "Capture *");
    w.ui.answers = { IInteraction::Answer::Cancel, IInteraction::Answer::Yes, IInteraction::Answer::No };
    EXPECT_FALSE(capture->canClose());
    EXPECT_FALSE(capture->canClose()); // Yes, and the name dialog was cancelled
    EXPECT_TRUE(capture->canClose());
    EXPECT_EQ(w.ui.questions, QStringList(3, "New item has not been saved. Do you wish to save changes?"));

    w.ui.questions.clear();
    // Once a file and item are set, the title and the question both name them, and the title keeps
    // its " *".
    capture->setFileName("BP.OUT");
    capture->setItemName("LIST");
    EXPECT_EQ(capture->windowTitle(), "LIST *");
    w.ui.answers = { IInteraction::Answer::Cancel, IInteraction::Answer::No };
    EXPECT_FALSE(capture->canClose());
    EXPECT_TRUE(capture->canClose());
    EXPECT_EQ(w.ui.questions.value(0), "BP.OUT LIST has been modified. Do you wish to save changes?");
}

// The server side of the capture's save: holds one record, which another
// program may have changed, or refuses every write.
struct FakeSaveTarget : ICheckedSaveTarget {
    QString stored;
    bool refuse = false;
    TSaveResult saveItemChecked(
        int, QString&, QString&, QString& record, const QString& loaded, QString& serverRecord) override
    {
        if (refuse)
            return srFailed;
        if (stored != loaded) {
            serverRecord = stored;
            return srChangedOnServer;
        }
        stored = record;
        return srSaved;
    }
    QString lastError() const override { return refuse ? "the server cannot be reached" : QString(); }
};

struct CaptureSaveCase {
    const char* name;
    bool refuse;
    QList<int> choices; // answers to the question
    bool saved;
    const char* message; // the start of what the window says, or empty
};

class CaptureSave : public ::testing::TestWithParam<CaptureSaveCase> { };

TEST_P(CaptureSave, AChangedServerCopyIsNeverOverwrittenSilently)
{
    const CaptureSaveCase& c = GetParam();
    Windows w;
    FakeSaveTarget server;
    std::unique_ptr<TfCapture> capture(w.make<TfCapture>());
    capture->setSaveTarget(&server);
    capture->setFileName("BP.OUT");
    capture->setItemName("LIST");
    capture->setRec("typed");
    // stored is text the window never saw, so a save that reaches the target always meets a
    // changed server copy and the question.
    server.stored = "written elsewhere";
    server.refuse = c.refuse;
    // Choice 0 is Overwrite and 2 is Cancel, in the order the recorded question lists them. An
    // empty list means the question was closed without an answer.
    w.ui.choiceAnswers = c.choices;

    EXPECT_EQ(capture->Save(), c.saved);
    EXPECT_EQ(server.stored, c.saved ? "typed" : "written elsewhere");
    EXPECT_EQ(capture->Modified(), !c.saved);
    // Whatever happens, the window's text stays its own; the server copy never replaces it.
    EXPECT_EQ(capture->Rec(), "typed");
    if (c.refuse) {
        // A refused save fails before any comparison, so no question is asked.
        EXPECT_TRUE(w.ui.choiceQuestions.isEmpty());
    } else {
        EXPECT_EQ(w.ui.choiceQuestions.value(0),
            "BP.OUT LIST was changed on the server since you opened it|Overwrite|Compare|Cancel");
    }
    if (*c.message) {
        ASSERT_EQ(w.ui.messages.size(), 1);
        EXPECT_TRUE(w.ui.messages[0].startsWith(c.message)) << w.ui.messages[0].toStdString();
    } else {
        EXPECT_TRUE(w.ui.messages.isEmpty()) << w.ui.messages.join("|").toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CaptureSave,
    ::testing::Values(CaptureSaveCase { "Overwrite", false, { 0 }, true, "" },
        CaptureSaveCase { "Cancel", false, { 2 }, false,
            "Could not save BP.OUT LIST: it was changed on the server and not overwritten" },
        CaptureSaveCase { "QuestionClosed", false, {}, false, "Could not save BP.OUT LIST" },
        CaptureSaveCase {
            "Refused", true, {}, false, "Could not save BP.OUT LIST: the server cannot be reached" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Windows, CaptureSavesLocallyAsLinesAndReportsAFailure)
{
    TempDir dir;
    Windows w;
    std::unique_ptr<TfCapture> capture(w.make<TfCapture>());
    capture->setRec("LIST" + FM + "a" + VM + "b" + FM);
    capture->memo()->setCaret(2, 0);
    capture->doAction(acInsertText, QString("pasted\n"));

    // The folder does not exist, so the write fails. The message starts with the file's name, and
    // the window stays modified.
    w.dialogs.localPath = dir.file("missing/out.txt");
    EXPECT_FALSE(capture->doAction(acSaveLocal));
    ASSERT_EQ(w.ui.messages.size(), 1);
    // The reason follows the file's name.
    EXPECT_TRUE(
        w.ui.messages[0].startsWith("Cannot write the local file " + dir.file("missing/out.txt") + ": "))
        << w.ui.messages[0].toStdString();
    EXPECT_TRUE(capture->Modified());

    w.dialogs.localPath = dir.file("out.txt");
    capture->doAction(acSaveLocal);
    EXPECT_EQ(fileBytes(dir.file("out.txt")),
        QByteArray("LIST\r\na\xFD"
                   "b\r\npasted\r\n"));
    EXPECT_FALSE(capture->Modified());
    // A successful local save clears Modified, gives the file name as the title and records the
    // full path.
    EXPECT_EQ(capture->windowTitle(), "out.txt");
    EXPECT_EQ(capture->LocalPath(), dir.file("out.txt"));
}

TEST(Windows, CaptureAndHelpPrintToPdf)
{
    TempDir dir;
    Windows w;
    std::unique_ptr<TfCapture> capture(w.make<TfCapture>());
    capture->setRec("line one" + FM + "line two");
    std::unique_ptr<TfHelp> help(w.make<TfHelp>());
    help->showKeywordHelp("BASIC", "OCONV", "OCONV(expression, conversion)");

    // The fake printer dialog is cancelled while pdfPath is empty, so no message is shown and no
    // file is written.
    capture->doAction(acPrint); // the printer dialog is cancelled: nothing is said
    EXPECT_TRUE(w.ui.messages.isEmpty());
    w.dialogs.pdfPath = dir.file("capture.pdf");
    capture->doAction(acPrint);
    w.dialogs.pdfPath = dir.file("help.pdf");
    help->doAction(acPrint);
    // Each print that reaches a PDF file says one sentence, and each file starts with the PDF
    // signature.
    EXPECT_EQ(w.ui.messages,
        QStringList({ "Document has been sent to the printer", "Document has been sent to the printer" }));
    EXPECT_TRUE(fileBytes(dir.file("capture.pdf")).startsWith("%PDF"));
    EXPECT_TRUE(fileBytes(dir.file("help.pdf")).startsWith("%PDF"));
}

TEST(Windows, HelpShowsOneLinePerFieldAndSavesItLocally)
{
    TempDir dir;
    Windows w;
    std::unique_ptr<TfHelp> help(w.make<TfHelp>());
    // Both FM and the "\n" inside a field start a new line, which gives three lines. The memo is
    // read-only, so the inserted text is dropped.
    help->showKeywordHelp("BASIC", "OCONV", "OCONV(x, c)" + FM + "Converts.\nExample:");
    EXPECT_EQ(help->captionLabelText(), "BASIC OCONV");
    EXPECT_EQ(help->memo()->lineCount(), 3);
    EXPECT_EQ(help->memo()->lineText(1), "Converts.");
    EXPECT_TRUE(help->memo()->isReadOnly());
    EXPECT_FALSE(help->memo()->isLineMarkedModified(0)); // shown text is no change
    help->doAction(acInsertText, QString("typed"));
    EXPECT_EQ(help->memo()->lineText(0), "OCONV(x, c)");
    // An empty localPath cancels the path dialog, so the first save answers false.
    EXPECT_FALSE(help->doAction(acSaveLocal)); // cancelled
    w.dialogs.localPath = dir.file("oconv.txt");
    help->doAction(acSaveLocal);
    EXPECT_EQ(fileBytes(dir.file("oconv.txt")), QByteArray("OCONV(x, c)\r\nConverts.\r\nExample:\r\n"));
}

TEST(Windows, HistoryListsVersionsUnderItsHeader)
{
    Windows w;
    std::unique_ptr<TfVersionHist> history(w.make<TfVersionHist>());
    QTableWidget& grid = *history->grid();
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "Version");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Date/Time");
    EXPECT_EQ(grid.horizontalHeaderItem(2)->text(), "Details");
    // The first part lists versions separated by VM, the second dates and the third details.
    // Values that are missing give empty cells: only row 0 has a date.
    history->showVersion("BP", "MAIN", "3" + VM + "2" + VM + "1" + FM + "today" + FM + "fix" + VM + "start");
    EXPECT_EQ(history->captionLabelText(), "BP MAIN");
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(2, 0)->text(), "1");
    EXPECT_EQ(grid.item(0, 1)->text(), "today");
    EXPECT_EQ(grid.item(1, 1)->text(), "");
    EXPECT_EQ(grid.item(1, 2)->text(), "start");
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);

    // Without a server every version is refused; the label stays.
    emit grid.cellDoubleClicked(2, 0);
    EXPECT_EQ(w.ui.messages, QStringList({ "Cannot get version" }));
    EXPECT_EQ(history->versionLabelText(), "No version selected");

    // An empty record clears every row.
    history->showVersion("BP", "MAIN", "");
    EXPECT_EQ(grid.rowCount(), 0);
}

} // namespace
