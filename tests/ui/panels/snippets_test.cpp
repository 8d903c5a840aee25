/*
 * Tests the snippets panel over a manager whose store gets three snippets in two sections before
 * loadSnippets fills the grid. gridRows reads column 1 and indents snippet rows, so sections and
 * snippets can be told apart in one list. The tests cover double-click insertion through
 * OnInsertSnippet, folding by section, the add frame storing and saving new snippets, a failed
 * save, empty input, and the line-break conversion done by snippetWithCrLf.
 */
#include "snippetspanel.h"

#include "addsnippetframe.h"
#include "panelfixture.h"
#include "settings.h"
#include "snippets.h"
#include "snippettext.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

// The grid rows as "caption" for sections and "  text" for snippets.
QStringList gridRows(const TfSnippets& panel)
{
    QStringList rows;
    for (int row = 0; row < panel.grid()->rowCount(); ++row) {
        // Every row must have an item in column 1 for this read.
        const QString text = panel.grid()->item(row, 1)->text();
        rows << (panel.isSectionRow(row) ? text : "  " + text);
    }
    return rows;
}

class SnippetsPanelTest : public ::testing::Test {
protected:
    SnippetsPanelTest()
    {
        TSnippets& store = account.manager().Snippets();
        // Stored with a lone CR between its lines; the grid shows it as a newline, and insertion
        // turns it into CR LF.
        store.addSnippet("BASIC", std::make_unique<TSnippet>("loop", "FOR I = 1 TO {n}\rNEXT I"));
        store.addSnippet("BASIC", std::make_unique<TSnippet>("crt", "CRT {what}"));
        store.addSnippet("PROC", std::make_unique<TSnippet>("pq", "PQ"));
        panel.Manager = &account.manager();
        panel.OnInsertSnippet = [this](QObject*, const QString& text) { inserted << text; };
        panel.loadSnippets();
    }

    ConnectedManager account;
    TfSnippets panel;
    QStringList inserted;
};

TEST_F(SnippetsPanelTest, GridShowsEachSectionFollowedByItsSnippets)
{
    EXPECT_EQ(gridRows(panel), QStringList({"BASIC", "  FOR I = 1 TO {n}\nNEXT I", "  CRT {what}", "PROC", "  PQ"}));
    EXPECT_EQ(panel.addFrame()->sections(), QStringList({"BASIC", "PROC"}));
}

TEST_F(SnippetsPanelTest, DoubleClickInsertsSnippetsWithCrLfAndSectionsNothing)
{
    // Row 0 is the BASIC section, row 1 the loop snippet and row 4 PQ; the section row inserts
    // nothing.
    panel.rowDoubleClicked(0);
    panel.rowDoubleClicked(1);
    panel.rowDoubleClicked(4);
    EXPECT_EQ(inserted, QStringList({"FOR I = 1 TO {n}\r\nNEXT I", "PQ"}));
}

TEST_F(SnippetsPanelTest, ClickingASectionFoldsAndUnfoldsItsGroupOnly)
{
    // Clicking BASIC hides only its two snippet rows and leaves PROC and its snippet visible; a
    // second click shows them again.
    panel.rowClicked(0);
    EXPECT_TRUE(panel.grid()->isRowHidden(1));
    EXPECT_TRUE(panel.grid()->isRowHidden(2));
    EXPECT_FALSE(panel.grid()->isRowHidden(3));
    EXPECT_FALSE(panel.grid()->isRowHidden(4));
    panel.rowClicked(0);
    EXPECT_FALSE(panel.grid()->isRowHidden(1));
    EXPECT_FALSE(panel.grid()->isRowHidden(2));
}

TEST_F(SnippetsPanelTest, AddingToANewSectionCreatesItEverywhereAndSavesTheStore)
{
    panel.showAddPanel();
    panel.addFrame()->sectionBox()->setEditText("JCL");
    panel.addFrame()->titleBox()->setText("Two lines");
    panel.addFrame()->snippetBox()->setPlainText("LINE 1\nLINE 2");
    // JCL is new, so the add creates the section in the store, in the add frame's list and in the
    // grid; the typed LF is stored as CR LF.
    panel.addFrame()->addButton()->click();

    const QList<TSnippet*> added = account.manager().Snippets().snippetsOf("JCL");
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0]->content(), "LINE 1\r\nLINE 2");
    EXPECT_EQ(added[0]->title(), "Two lines");
    EXPECT_TRUE(panel.addFrame()->sections().contains("JCL"));
    EXPECT_TRUE(gridRows(panel).contains("JCL"));
    // Added: the window closes, emptied for the next one but for its section.
    EXPECT_FALSE(panel.addPanel()->isVisible());
    EXPECT_EQ(panel.addFrame()->sectionBox()->currentText(), "JCL");
    EXPECT_EQ(panel.addFrame()->snippetBox()->toPlainText(), "");
    EXPECT_EQ(panel.addFrame()->titleBox()->text(), "");

    // A separate store reads the saved file back, which shows the add was written to disk.
    TSnippets reread;
    ASSERT_TRUE(reread.load(account.manager().Settings().SnippetFile));
    ASSERT_EQ(reread.snippetsOf("JCL").size(), 1);
    // Inserting it after a reload gives the same single line break.
    EXPECT_EQ(snippetWithCrLf(reread.snippetsOf("JCL")[0]->content()), "LINE 1\r\nLINE 2");
}

TEST_F(SnippetsPanelTest, ASaveThatFailsIsToldAndTheSnippetStaysInThePanel)
{
    // A folder where the file should be: the store cannot write it.
    const QString file = account.manager().Settings().SnippetFile;
    // A folder is made at the file's path so the write fails. One message naming that path is
    // expected, and the snippet stays in the grid.
    ASSERT_TRUE(QDir().mkpath(file));
    panel.addFrame()->sectionBox()->setEditText("BASIC");
    panel.addFrame()->snippetBox()->setPlainText("PRINT 1");
    panel.addFrame()->addButton()->click();
    ASSERT_EQ(account.ui.messages.size(), 1);
    EXPECT_TRUE(account.ui.messages[0].contains(file));
    EXPECT_TRUE(gridRows(panel).contains("  PRINT 1"));
}

TEST_F(SnippetsPanelTest, EmptyTextOrSectionAddsNothing)
{
    panel.addFrame()->sectionBox()->setEditText("BASIC");
    // The first click has no text and the second no section; neither adds anything, and no file is
    // written.
    panel.addFrame()->addButton()->click();
    panel.addFrame()->sectionBox()->setEditText("");
    panel.addFrame()->snippetBox()->setPlainText("X");
    panel.addFrame()->addButton()->click();
    EXPECT_EQ(account.manager().Snippets().snippetsOf("BASIC").size(), 2);
    EXPECT_FALSE(QFile::exists(account.manager().Settings().SnippetFile));
}

TEST_F(SnippetsPanelTest, ClosingOnlyHidesThePanel)
{
    bool closed = false;
    {
        // close only hides the panel and does not raise OnClosePlugin; the handler fires when the
        // panel object is destroyed at the end of this block.
        TfSnippets other;
        other.OnClosePlugin = [&](QObject*) { closed = true; };
        other.show();
        other.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(closed);
        EXPECT_FALSE(other.isVisible());
    }
    EXPECT_TRUE(closed);
}

struct LineBreakCase {
    const char* name;
    QString text;
    QString withCrLf;
};

class SnippetLineBreakTest : public ::testing::TestWithParam<LineBreakCase> {};

TEST_P(SnippetLineBreakTest, EveryBreakBecomesOneCrLf)
{
    EXPECT_EQ(snippetWithCrLf(GetParam().text), GetParam().withCrLf);
}

// Each lone CR, lone LF or CR LF pair becomes one CR LF, so two CRs in a row give a blank line.
INSTANTIATE_TEST_SUITE_P(Breaks, SnippetLineBreakTest,
    ::testing::Values(LineBreakCase{"LoneCrFromTheFile", "A\rB", "A\r\nB"},
                      LineBreakCase{"LoneLfFromATextBox", "A\nB", "A\r\nB"},
                      LineBreakCase{"CrLfStays", "A\r\nB", "A\r\nB"},
                      LineBreakCase{"BlankLineKept", "A\r\rB", "A\r\n\r\nB"},
                      LineBreakCase{"NoBreak", "A", "A"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
