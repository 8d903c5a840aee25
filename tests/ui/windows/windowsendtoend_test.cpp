// The capture, version history and help windows driven through the main
// window's commands, against the development server run in this process on
// a copy of the demo account.
#include "basicmemo.h"
#include "capture.h"
#include "commandtable.h"
#include "demoserver.h"
#include "devmanager.h"
#include "devserver.h"
#include "dictform.h"
#include "dictionarytable.h"
#include "editorform.h"
#include "fakewindowdialogs.h"
#include "fmain.h"
#include "helpviewer.h"
#include "linemessages.h"
#include "memostyletable.h"
#include "outputpane.h"
#include "qmsession.h"
#include "recordinginteraction.h"
#include "tempdir.h"
#include "userstore.h"
#include "versionhist.h"

#include "account.h"
#include "commandregistry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>

#include <csignal>
#include <map>
#include <set>

namespace {

const QString FM(QChar(0xFE));

// The ini written in SetUp takes its syntax and help folders from this variable, so the tests need
// it set.
QString sourceDir() { return qEnvironmentVariable("TORVANE_SOURCE_DIR"); }

// The loop runs three times, so work posted while one pass runs, such as a deletion that posts
// more events, is handled too.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// The press is sent straight to the widget with no release, so it does not depend on which widget
// has focus.
void pressShiftF1(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier);
    QCoreApplication::sendEvent(target, &press);
}

class WindowsEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Test mode keeps standard user folders away from the real ones. The server starts before
        // anything tries to connect to it.
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        ASSERT_TRUE(server.start(error)) << error.toStdString();

        oldDir = QDir::currentPath();
        QDir().mkpath(work.file("run"));
        // The current folder changes to the work folder before torvane.ini is written under its
        // relative name, and before TFMain is made.
        QDir::setCurrent(work.file("run"));
        // User-scope settings go to the temporary folder, so no run reads or changes the real
        // settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work.file("config"));
        QFile ini("torvane.ini");
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(("[General]\nSyntaxPath=" + sourceDir() + "/syntax\nHelpPath=" + sourceDir()
            + "/tests/support/help\nDefaultLanguage=OpenQM Basic\nSnippetFile=\nAutosaveInterval=0\n")
                      .toUtf8());
        ini.close();

        main = std::make_unique<TFMain>(&ui);
        // The fake dialogs are set before the window is shown and before any command can ask for a
        // name, path or printer.
        main->windowDialogs = &dialogs;
        main->show();
        auto session = std::make_unique<TQMSession>(QStringList { TORVANE_QMCLIENT_LIBRARY });
        ASSERT_TRUE(session->CreateSession()) << session->GetLastError().toStdString();
        // Connects to the in-process server on its port, using the DEMO account and the demo user.
        ASSERT_TRUE(session->OpenConnection("127.0.0.1:" + QString::number(server.port()), "DEMO",
            DemoServer::kUser, DemoServer::kPassword, QString()))
            << session->GetLastError().toStdString();
        // The session is moved into the main window, which owns it from here on.
        ASSERT_TRUE(main->connectWith(std::move(session))) << ui.messages.join("|").toStdString();
    }

    void TearDown() override
    {
        main.reset(); // disconnects before the server stops
        server.stop();
        QDir::setCurrent(oldDir);
    }

    // Reads the item straight from the account files under the server's root, so the test sees
    // what was really stored, not what the client shows.
    QString stored(const QString& file, const QString& item)
    {
        QString record;
        devserver::Account::open(server.root(), "DEMO")->openFile(file)->read(item, record);
        return record;
    }

    // A failed write asserts inside this helper and returns only from the helper; the calling test
    // goes on.
    void writeItem(const QString& file, const QString& item, const QString& record)
    {
        QString error;
        ASSERT_EQ(
            devserver::Account::open(server.root(), "DEMO")->openFile(file)->write(item, record, &error),
            devserver::ItemStatus::Ok)
            << error.toStdString();
    }

    // Answers null when the active editor is of another kind, which the tests check with
    // ASSERT_NE.
    template <typename W> W* active() { return dynamic_cast<W*>(main->activeEditor()); }

    TempDir work;
    QString oldDir;
    RecordingInteraction ui;
    FakeWindowDialogs dialogs;
    DemoServer server;
    // main is declared last, so it is destroyed first; TearDown already resets it before stopping
    // the server.
    std::unique_ptr<TFMain> main;
};

TEST_F(WindowsEndToEnd, CaptureListsCustomersAndSavesThemAsARecordAndLocally)
{
    main->commands().run("capture");
    auto* capture = active<TfCapture>();
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(main->editors().count(), 1);

    capture->commandEdit()->setText("LIST CUSTOMERS");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the command box runs the command through the session, and the output fills the
    // capture's memo.
    QCoreApplication::sendEvent(capture->commandEdit(), &enter);
    const QString text = capture->memo()->allText();
    ASSERT_TRUE(text.contains("Ashworth Trading")) << text.toStdString();
    EXPECT_GT(capture->memo()->lineCount(), 5);
    EXPECT_TRUE(capture->Modified());

    // Saved as a record: the command opens the item-name dialog first.
    dialogs.fileName = "BP.OUT";
    dialogs.itemName = "CUST.LIST";
    // Both prompts that the save may raise are answered with the same text.
    ui.promptAnswers = { QStringList { "captured list" }, QStringList { "captured list" } };
    main->commands().run("save");
    const QString record = stored("BP.OUT", "CUST.LIST");
    EXPECT_EQ(record, capture->Rec()) << ui.messages.join("|").toStdString();
    QStringList lines;
    for (int line = 0; line < capture->memo()->lineCount(); ++line)
        lines << capture->memo()->lineText(line);
    // The stored record has one FM-separated part per memo line, in order.
    EXPECT_EQ(record.split(FM), lines);
    EXPECT_FALSE(capture->Modified());
    EXPECT_EQ(capture->windowTitle(), "CUST.LIST");
    EXPECT_TRUE(capture->contains("BP.OUT", ""));

    // Saved locally through Save As, Local File.
    dialogs.localPath = work.file("customers.txt");
    main->commands().run("saveAsLocal");
    QFile local(dialogs.localPath);
    ASSERT_TRUE(local.open(QIODevice::ReadOnly));
    // The local file is read as Latin-1, with each line followed by a CRLF.
    EXPECT_EQ(QString::fromLatin1(local.readAll()), lines.join("\r\n") + "\r\n");
}

TEST_F(WindowsEndToEnd, VersionHistoryShowsBothSavesAndOpensVersionOneColoured)
{
    const QString original = "* kept as version 1" + FM + "      PRINT 'one'" + FM + "   END";
    // The written item is version 1. Each of the two saves below takes the next prompt answer as
    // its description, which gives versions 2 and 3.
    writeItem("BP", "HIST.PROG", original);
    main->openForEdit("BP", "HIST.PROG");
    ASSERT_EQ(main->editors().count(), 1);
    ui.promptAnswers = { QStringList { "first change" }, QStringList { "second change" } };
    main->router().doAction(acInsertText, QString("* first change\r\n"));
    main->save();
    main->router().doAction(acInsertText, QString("* second change\r\n"));
    main->save();
    ASSERT_TRUE(stored("BP", "HIST.PROG").startsWith("* first change" + FM + "* second change"))
        << ui.messages.join("|").toStdString();

    // Answers the item-name question of the "history" command with the item edited above.
    main->askItemName = [](QString& file, QString& item, bool) {
        file = "BP";
        item = "HIST.PROG";
        return true;
    };
    main->commands().run("history");
    auto* history = active<TfVersionHist>();
    ASSERT_NE(history, nullptr) << ui.messages.join("|").toStdString();
    EXPECT_EQ(main->editors().count(), 2);
    EXPECT_EQ(history->captionLabelText(), "BP HIST.PROG");
    QTableWidget& grid = *history->grid();
    std::map<QString, QString> details;
    int versionOne = -1;
    // Grid order is not assumed, so the loop maps version to details and looks for the row of
    // version 1.
    for (int row = 0; row < grid.rowCount(); ++row) {
        details[grid.item(row, 0)->text()] = grid.item(row, 2)->text();
        if (grid.item(row, 0)->text() == "1")
            versionOne = row;
    }
    ASSERT_EQ(details.size(), 3u);
    EXPECT_TRUE(details["2"].startsWith("first change"));
    EXPECT_TRUE(details["3"].startsWith("second change"));
    ASSERT_GE(versionOne, 0);

    emit grid.cellDoubleClicked(versionOne, 0);
    EXPECT_EQ(history->versionLabelText(), "Version 1");
    TBasicMemo& memo = *history->memo();
    EXPECT_EQ(memo.allText(), "* kept as version 1\r\n      PRINT 'one'\r\n   END");
    EXPECT_TRUE(history->HasLanguage());
    // Coloured: the comment, the keyword and the string of the program do not
    // all share one colour.
    memo.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    std::set<TColor> colours;
    for (int line = 0; line < memo.lineCount(); ++line) {
        for (int column = 0; column < memo.lineText(line).size(); ++column) {
            const int style = int(memo.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
                static_cast<unsigned long>(memo.bytePosition(line, column))));
            colours.insert(memo.styleTable()->lookOf(style).fore);
        }
    }
    EXPECT_GE(colours.size(), 3u);

    // Two versions side by side, the older on the left.
    int versionThree = -1;
    for (int row = 0; row < grid.rowCount(); ++row)
        if (grid.item(row, 0)->text() == "3")
            versionThree = row;
    // Selects whole rows, so a selection of two rows can be built in any order.
    const auto choose = [&grid](QList<int> rows) {
        grid.clearSelection();
        for (int row : rows)
            grid.selectionModel()->select(
                grid.model()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    TCompareRequest compared;
    // The callback records the request and shows nothing.
    history->setCompare([&compared](const TCompareRequest& request) {
        compared = request;
        return 0;
    });
    choose({ versionThree });
    EXPECT_FALSE(history->compareButton()->isEnabled());
    // With one row the compare button is off, and with two it is on. Version 3 is chosen first,
    // yet the older version goes on the left.
    choose({ versionThree, versionOne });
    ASSERT_TRUE(history->compareButton()->isEnabled());
    history->compareButton()->click();
    EXPECT_EQ(compared.leftCaption, "Version 1");
    EXPECT_EQ(compared.rightCaption, "Version 3");
    EXPECT_EQ(compared.leftLines.value(0), "* kept as version 1");
    // Version 3's first line is "* first change", because the second insert went in below the
    // first one.
    EXPECT_EQ(compared.rightLines.value(0), "* first change");

    // Version 1 restored: saved again as the newest text, with its own description.
    choose({ versionOne });
    ASSERT_TRUE(history->restoreButton()->isEnabled());
    ui.promptAnswers = { QStringList { "back to version one" } };
    // Restoring asks for a description and saves version 1's text again, so the stored record
    // equals the original exactly.
    history->restoreButton()->click();
    EXPECT_EQ(stored("BP", "HIST.PROG"), original) << ui.messages.join("|").toStdString();
    main->activateEditor(history);

    // A version the server refuses: the text and the label stay.
    history->showVersion("BP", "HIST.PROG", "99");
    ui.messages.clear();
    // Row 0 now holds version 99, which the server refuses, so the message is shown and the label
    // and text of version 1 stay.
    emit grid.cellDoubleClicked(0, 0);
    EXPECT_TRUE(ui.messages.contains("Cannot get version")) << ui.messages.join("|").toStdString();
    EXPECT_EQ(history->versionLabelText(), "Version 1");
    EXPECT_TRUE(memo.allText().startsWith("* kept as version 1"));
}

TEST_F(WindowsEndToEnd, ShiftF1OpensTheReferenceEntryInOneReusedHelpViewer)
{
    writeItem("BP", "HELP.PROG",
        "      D = ICONV('31/12/1967', 'D4/')" + FM + "      PRINT OCONV(D, 'D4/')" + FM + "      PRINT D");
    main->openForEdit("BP", "HELP.PROG");
    IEditWindow* editor = main->activeEditor();
    ASSERT_NE(editor, nullptr);
    auto* editorForm = dynamic_cast<TfEditorForm*>(editor);
    ASSERT_NE(editorForm, nullptr);
    TBasicMemo* memo = editorForm->memo();

    memo->setCaret(1, 14); // inside OCONV
    pressShiftF1(memo);
    auto* help = active<TfHelp>();
    ASSERT_NE(help, nullptr) << main->statusBar()->currentMessage().toStdString();
    EXPECT_EQ(main->editors().count(), 2);
    EXPECT_EQ(help->captionLabelText(), "BASIC OCONV");
    EXPECT_EQ(help->memo()->lineText(0), "OCONV(expression, conversion)");
    EXPECT_TRUE(help->memo()->allText().contains("PRINT OCONV(DATE(), \"D4/\")"));

    // A second request reuses the window; its text replaces the first.
    main->activateEditor(editor);
    memo->setCaret(0, 11); // inside ICONV
    pressShiftF1(memo);
    EXPECT_EQ(active<TfHelp>(), help);
    EXPECT_EQ(main->editors().count(), 2);
    EXPECT_EQ(help->captionLabelText(), "BASIC ICONV");
    EXPECT_EQ(help->memo()->lineText(0), "ICONV(expression, conversion)");

    // A keyword the reference lacks: the status line says so, no message box,
    // and the viewer keeps its text.
    main->activateEditor(editor);
    memo->setCaret(2, 8); // inside PRINT
    pressShiftF1(memo);
    EXPECT_EQ(main->statusBar()->currentMessage(), "No help for PRINT");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    EXPECT_EQ(help->captionLabelText(), "BASIC ICONV");

    // On the blanks before a statement there is no word to look up.
    main->activateEditor(editor);
    memo->setCaret(2, 2);
    pressShiftF1(memo);
    EXPECT_EQ(main->statusBar()->currentMessage(), "No keyword at the cursor");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
    // Help texts wrap at the window's edge.
    EXPECT_TRUE(help->memo()->memoWordWrap());

    // Closed, the viewer is forgotten; the next request makes a new one.
    help->doAction(acClose);
    // Closing defers the deletion; settle lets it run, and the main window drops the viewer from
    // its editors.
    settle();
    EXPECT_EQ(main->editors().count(), 1);
    main->activateEditor(editor);
    memo->setCaret(1, 14);
    pressShiftF1(memo);
    ASSERT_NE(active<TfHelp>(), nullptr);
    EXPECT_EQ(main->editors().count(), 2);
}

// The demo's broken program built on the development server: each fault
// stands on its line of the stored record, F4 goes from one to the next, and
// the output pane knows the same messages.
TEST_F(WindowsEndToEnd, BuildingTheBrokenDemoMarksItsFaultsOnTheirLines)
{
    main->openForEdit("BP", "CHECK.DEMO");
    auto* editor = active<TfEditorForm>();
    ASSERT_NE(editor, nullptr);
    editor->Build();
    settle();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();

    TBasicMemo& memo = *editor->memo();
    const TLineMessages& messages = memo.lineMessages();
    const QStringList record = stored("BP", "CHECK.DEMO").split(FM);
    // The keys count memo lines from 0. Every line is checked, so a mark on any other line fails
    // the test as well.
    const std::map<int, QString> expected = { { 2, "FOR I without NEXT" }, { 4, "Unterminated string" },
        { 6, "Label MISSING.LABEL not found" }, { 7, "Include item NO.SUCH.ITEM not found" } };
    for (int line = 0; line < memo.lineCount(); ++line) {
        const auto it = expected.find(line);
        EXPECT_EQ(messages.hasMessage(line), it != expected.end())
            << line << " " << record.value(line).toStdString();
        if (it != expected.end()) {
            EXPECT_TRUE(messages.annotation(line).contains(it->second))
                << messages.annotation(line).toStdString();
        }
    }

    memo.setCaret(0, 0);
    QList<int> visited;
    for (int i = 0; i < 5; ++i) {
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QCoreApplication::sendEvent(&memo, &f4);
        visited << memo.CurY();
    }
    EXPECT_EQ(visited, (QList<int> { 2, 4, 6, 7, 2 }));

    const QStringList output = main->outputPane().toPlainText().split('\n');
    const int unterminated = int(output.indexOf("5: Unterminated string"));
    ASSERT_GE(unterminated, 0) << output.join("|").toStdString();
    const auto message = main->outputPane().messageAt(unterminated);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->item, "CHECK.DEMO");
    EXPECT_EQ(message->line, 5);
}

// A dictionary compile on the development server: its fault is read into the
// output pane, marks the expression line of an editor showing the item, and
// the pane's message leads back to that line.
TEST_F(WindowsEndToEnd, ADictionaryCompileMarksItsFaultOnTheExpressionLine)
{
    writeItem(
        "DICT CUSTOMERS", "BAD.TOTAL", "I" + FM + "UPCASE(NOPE)" + FM + FM + "Total" + FM + "10R" + FM + "S");
    main->openForEdit("DICT CUSTOMERS", "BAD.TOTAL");
    auto* editor = active<TfEditorForm>();
    ASSERT_NE(editor, nullptr);
    main->openDictionaryEditor("CUSTOMERS");
    auto* dict = active<TfDictionary>();
    ASSERT_NE(dict, nullptr);
    dict->Compile();
    settle();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();

    const TLineMessages& messages = editor->memo()->lineMessages();
    for (int line = 0; line < editor->memo()->lineCount(); ++line)
        EXPECT_EQ(messages.hasMessage(line), line == 1) << line;
    EXPECT_EQ(messages.annotation(1), "Unknown name NOPE");

    const QStringList output = main->outputPane().toPlainText().split('\n');
    const int fault = int(output.indexOf("2: Unknown name NOPE"));
    ASSERT_GE(fault, 0) << output.join("|").toStdString();
    const auto message = main->outputPane().messageAt(fault);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->file, "DICT CUSTOMERS");
    EXPECT_EQ(message->item, "BAD.TOTAL");
    EXPECT_EQ(message->line, 2);

    // The caret is moved away first, so the check below proves that openAtLine moved it. The
    // already open editor is reused, not opened a second time.
    editor->memo()->setCaret(4, 0);
    main->openAtLine(message->file, message->item, message->line);
    EXPECT_EQ(active<TfEditorForm>(), editor);
    EXPECT_EQ(editor->memo()->CurY(), 1);

    // The listing ends on an item that compiled; its last line still says
    // which did not, and the dictionary editor marks that row.
    EXPECT_TRUE(output.last().endsWith("DICT CUSTOMERS: 1 item did not compile: BAD.TOTAL"))
        << output.join("|").toStdString();
    EXPECT_FALSE(output.last().contains("no errors"));
    TDictTable* calculated = dict->table(dpCalc);
    // Only the BAD.TOTAL row carries a fault, and that fault names the line.
    for (int row = 0; row < calculated->rowCount(); ++row)
        EXPECT_EQ(calculated->fault(row).isEmpty(), calculated->rowId(row) != "BAD.TOTAL")
            << calculated->rowId(row).toStdString();
    EXPECT_EQ(calculated->fault(calculated->rowsWithId("BAD.TOTAL").value(0)), "Line 2: Unknown name NOPE");
}

// A fault inside an included item: the program's include line is marked with
// the included item, its line and the message; F4 stops there; and a
// double-click on the message in the output opens the included item at its
// own line, marked too.
TEST_F(WindowsEndToEnd, AFaultInsideAnIncludedItemMarksTheIncludeAndLeadsToTheItem)
{
    writeItem("INCLUDES", "BAD.EQU", "* constants" + FM + "EQU A TO 1" + FM + "EQU B 2");
    writeItem("BP", "USES.BAD",
        "* uses a faulty include" + FM + "CRT 1" + FM + "X = 2" + FM + "$INCLUDE INCLUDES BAD.EQU" + FM
            + "END");
    main->openForEdit("BP", "USES.BAD");
    auto* program = active<TfEditorForm>();
    ASSERT_NE(program, nullptr);
    program->Build();
    settle();
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();

    TBasicMemo& memo = *program->memo();
    for (int line = 0; line < memo.lineCount(); ++line)
        EXPECT_EQ(memo.lineMessages().hasMessage(line), line == 3) << line;
    EXPECT_EQ(memo.lineMessages().annotation(3), "In INCLUDES BAD.EQU, line 3: Misformed EQUATE");
    memo.setCaret(0, 0);
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    QCoreApplication::sendEvent(&memo, &f4);
    EXPECT_EQ(memo.CurY(), 3);

    TOutputPane& pane = main->outputPane();
    const int fault = int(pane.toPlainText().split('\n').indexOf("4.3: Misformed EQUATE"));
    ASSERT_GE(fault, 0) << pane.toPlainText().toStdString();
    const auto message = pane.messageAt(fault);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->item, "USES.BAD");
    EXPECT_EQ(message->line, 4);
    EXPECT_EQ(message->subLine, 3);

    QTextCursor cursor(pane.document()->findBlockByNumber(fault));
    // The centre of the cursor rectangle at the start of the fault's text line is the point that
    // is double-clicked. The event carries both the viewport position and the global position.
    const QPoint at = pane.cursorRect(cursor).center();
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, pane.viewport()->mapToGlobal(at), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pane.viewport(), &doubleClick);
    settle();
    auto* included = active<TfEditorForm>();
    ASSERT_NE(included, nullptr);
    EXPECT_TRUE(included->contains("INCLUDES", "BAD.EQU"));
    EXPECT_EQ(included->memo()->CurY(), 2);
    for (int line = 0; line < included->memo()->lineCount(); ++line)
        EXPECT_EQ(included->memo()->lineMessages().hasMessage(line), line == 2) << line;
    EXPECT_EQ(included->memo()->lineMessages().annotation(2), "Misformed EQUATE");
}

} // namespace
