// The autosave copies through the main window: the list offered after
// connecting, Restore all, Compare and Discard; the copies written when the
// desktop session ends; the signals that end it.
#include "autosavecopies.h"
#include "autosavedentries.h"
#include "compareview.h"
#include "devmanager.h"
#include "editorform.h"
#include "editwindow.h"
#include "fmain.h"
#include "mainwindowfixture.h"
#include "quitsignals.h"
#include "scriptedsession.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <csignal>

namespace {

// A one-character string of code point 0xFE. The scripted records below use it between fields, and
// those fields come back as separate lines.
QString fm() { return QString(QChar(0xFE)); }

using Doc = TAutoSaveDocument;

// Each test starts with a main window whose autosave folder is inside the work folder, plus one
// local file. No connection is made until connect is called.
class AutoSaveRestoreTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        makeMain(true);
        // Points the window at the same folder that copies() reads, so the copies the tests write
        // are the ones the window finds.
        main->manager().Settings().AutoSavePath = dir.file("autosave");
        // Instead of showing the list, the window hands its entries to the test, which keeps the
        // latest list in offered.
        main->autoSavedCopiesList = [this](const QList<TAutoSavedEntry>& entries) { offered = entries; };
        // A real local file whose contents differ from its autosave copy, which gives the "differs
        // from the local file" row.
        localFile = dir.write("notes.txt", "the file's line\n");
    }
    void connect()
    {
        // The window owns the session after connectWith. The raw pointer is kept so files and
        // records can be filled in before the move.
        auto owned = std::make_unique<ScriptedSession>(0);
        session = owned.get();
        session->openableFiles = { "BP" };
        // "CRT 1" with the separator and "END" differs from PROG's copy "CRT 9\r\nEND". SAME's
        // record matches its copy "CRT 2\r\nEND" once fields are compared as lines.
        session->records.insert("BP/PROG", "CRT 1" + fm() + "END");
        session->records.insert("BP/SAME", "CRT 2" + fm() + "END");
        ASSERT_TRUE(main->connectWith(std::move(owned)));
    }
    // A new reader over the folder on each call, so it reflects what is on disk at that moment.
    TAutoSaveCopies copies() const { return TAutoSaveCopies(dir.file("autosave")); }
    // Builds "document | state" rows. Callers sort them because the order of the offer is not
    // checked.
    QStringList offeredRows() const
    {
        QStringList rows;
        for (const TAutoSavedEntry& entry : offered)
            rows << entry.document + " | " + entry.state;
        return rows;
    }
    // Finds an editor by its caption. Modified windows show " *" after the name, as the restore
    // cases expect.
    TfEditorForm* editorShowing(const QString& caption) const
    {
        for (IEditWindow* window : main->editors().items()) {
            auto* form = dynamic_cast<TfEditorForm*>(window);
            if (form && form->windowTitle() == caption)
                return form;
        }
        return nullptr;
    }

    QList<TAutoSavedEntry> offered;
    QString localFile;
    // Made once per fixture, so the copy written under this id can be matched with the restored
    // editor's UntitledId.
    const QString untitledId = Doc::newUntitledId();
};

TEST_F(AutoSaveRestoreTest, TheListSaysWhatEachCopyIsAndRestoreAllOpensEveryOne)
{
    ASSERT_TRUE(copies().write(Doc::item("srv1", "DEV", "BP", "PROG"), "CRT 9\r\nEND"));
    ASSERT_TRUE(copies().write(Doc::item("srv1", "DEV", "BP", "SAME"), "CRT 2\r\nEND"));
    ASSERT_TRUE(copies().write(Doc::item("srv2", "DEV", "BP", "PROG"), "another server's"));
    ASSERT_TRUE(copies().write(Doc::untitled(untitledId), "\r\n   my new program\r\nEND"));
    ASSERT_TRUE(copies().write(Doc::local(localFile), "the file's line changed\r\n"));
    // Connecting triggers the offer. Only four of the five copies are listed: the srv2 copy is
    // left out.
    connect();
    QStringList rows = offeredRows();
    rows.sort();
    // The untitled row takes its name from the first non-blank line. The leading empty line is
    // skipped and "   my new program" is shown trimmed.
    EXPECT_EQ(rows,
        QStringList({ localFile + " | differs from the local file",
            "BP PROG (srv1, DEV) | differs from the server's copy",
            "BP SAME (srv1, DEV) | same as the server's copy", "untitled: my new program | never saved" }));
    for (const TAutoSavedEntry& entry : offered)
        EXPECT_TRUE(entry.copy.written.isValid());

    // Restore all opens all four offered copies at once, each modified and holding the copy's
    // text.
    main->restoreAutoSaved(offered);
    ASSERT_EQ(main->editors().count(), 4);
    const struct {
        const char* caption;
        QString text;
    } restored[] = { { "PROG *", "CRT 9\r\nEND" }, { "SAME *", "CRT 2\r\nEND" },
        { "Untitled *", "\r\n   my new program\r\nEND" }, { "notes.txt *", "the file's line changed\r\n" } };
    for (const auto& r : restored) {
        TfEditorForm* form = editorShowing(r.caption);
        ASSERT_NE(form, nullptr) << r.caption;
        EXPECT_EQ(form->Text(), r.text) << r.caption;
        EXPECT_TRUE(form->Modified()) << r.caption;
    }
    // The new document keeps its copy's name: its next copy replaces the old.
    EXPECT_EQ(editorShowing("Untitled *")->UntitledId(), untitledId);
    EXPECT_EQ(editorShowing("notes.txt *")->LocalPath(), localFile);
    EXPECT_TRUE(ui.choiceQuestions.isEmpty()); // nothing asked once more per item
    // Restoring deletes nothing: all five copies, including the srv2 one that was never offered,
    // are still on disk.
    EXPECT_EQ(copies().list().size(), 5);
}

TEST_F(AutoSaveRestoreTest, CompareRestoresOrDiscardsTheCopyItShows)
{
    ASSERT_TRUE(copies().write(Doc::item("srv1", "DEV", "BP", "PROG"), "CRT 9\r\nEND"));
    ASSERT_TRUE(copies().write(Doc::untitled(untitledId), "new text"));
    connect();
    ASSERT_EQ(offered.size(), 2);
    QList<TCompareRequest> shown;
    int answer = -1;
    // The compare view is replaced. It records each request and returns answer: -1 closes the
    // view, while 0 and 1 pick "Restore" and "Discard" in the order of choices.
    main->compareView = [&](const TCompareRequest& request) {
        shown << request;
        return answer;
    };
    // The order of the offer is not fixed, so the item and the untitled entry are told apart by
    // their kind.
    const TAutoSavedEntry item = offered[0].copy.document.kind == Doc::Kind::Item ? offered[0] : offered[1];
    const TAutoSavedEntry untitled
        = offered[0].copy.document.kind == Doc::Kind::Item ? offered[1] : offered[0];

    EXPECT_FALSE(main->compareAutoSaved(item)); // closed: nothing happens
    ASSERT_EQ(shown.size(), 1);
    // The left side is the copy split into lines. The right side is the server record split at its
    // field separators.
    EXPECT_EQ(shown[0].leftLines, QStringList({ "CRT 9", "END" }));
    EXPECT_EQ(shown[0].rightLines, QStringList({ "CRT 1", "END" }));
    EXPECT_EQ(shown[0].rightCaption, "On the server");
    EXPECT_EQ(shown[0].choices, QStringList({ "Restore", "Discard" }));
    EXPECT_EQ(main->editors().count(), 0);

    answer = 1;
    EXPECT_TRUE(main->compareAutoSaved(untitled));
    // Discard deletes the untitled copy and opens no window.
    EXPECT_FALSE(copies().exists(untitled.copy.document));
    EXPECT_EQ(main->editors().count(), 0);

    answer = 0;
    EXPECT_TRUE(main->compareAutoSaved(item));
    ASSERT_EQ(main->editors().count(), 1);
    EXPECT_EQ(editorShowing("PROG *")->Text(), "CRT 9\r\nEND");

    main->discardAutoSaved(item);
    // Discarding the restored item's copy leaves the folder empty.
    EXPECT_TRUE(copies().list().isEmpty());
}

TEST_F(AutoSaveRestoreTest, TheEndOfTheSessionWritesEveryChangedDocumentWithoutAQuestion)
{
    connect();
    // Two untitled editors each get text, so both count as changed.
    main->newSourceEditor(QString());
    main->router().doAction(acInsertText, QString("first"));
    main->newSourceEditor(QString());
    main->router().doAction(acInsertText, QString("second"));
    main->openForEdit("BP", "SAME"); // unchanged: no copy
    // Ending the session writes copies of the changed documents only, and asks no question of any
    // kind.
    main->endSession();
    QStringList texts;
    for (const TAutoSaveCopy& copy : copies().list())
        texts << copy.text;
    texts.sort();
    EXPECT_EQ(texts, QStringList({ "first", "second" }));
    EXPECT_TRUE(ui.questions.isEmpty());
    EXPECT_TRUE(ui.choiceQuestions.isEmpty());

    // The next start offers both back.
    offered.clear();
    // The window is destroyed and rebuilt. The autosave path and the list callback must be set
    // again, because they belonged to the old window.
    main.reset();
    makeMain(true);
    main->manager().Settings().AutoSavePath = dir.file("autosave");
    main->autoSavedCopiesList = [this](const QList<TAutoSavedEntry>& entries) { offered = entries; };
    connect();
    QStringList rows = offeredRows();
    rows.sort();
    EXPECT_EQ(rows, QStringList({ "untitled: first | never saved", "untitled: second | never saved" }));
}

TEST(QuitSignals, TermAndHupReachTheEventLoop)
{
    TQuitSignals watcher;
    ASSERT_TRUE(watcher.isWatching());
    QList<int> received;
    QObject::connect(&watcher, &TQuitSignals::received, [&](int number) { received << number; });
    // Both signals are raised in this process. The watcher must turn them into received emissions
    // delivered through the event loop.
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_EQ(::raise(SIGHUP), 0);
    // Events are processed in steps of up to 50 ms until both arrive or 10 seconds pass. The
    // numbers must arrive in the order they were raised.
    QDeadlineTimer deadline(10000);
    while (received.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(received, QList<int>({ SIGTERM, SIGHUP }));
}

} // namespace
