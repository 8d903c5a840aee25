/*
 * Tests the selection panel and its helpers. listNames and searchResultIds split server lists,
 * recordPreviewText and matchingLines turn records into text, and TfSelection runs searches on a
 * scripted UniVerse session. SelectionTest fills the file drop-down in its constructor. searchBp
 * sets the file, the text and the ignore-case box, then clicks Search, which sends an SSELECT with
 * an INDEX test and lists the ids found. Handlers log open, grid, view, history and preview calls
 * into events, and preview answers with a two-field record, so every search also reads each item
 * it finds.
 */
#include "selection.h"

#include "itempopup.h"
#include "listnames.h"
#include "panelfixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// One parameter row: the raw list with '^' for field marks, what listNames must return and what
// searchResultIds must return.
struct ListCase {
    const char* name;
    const char* list; // "^" is the field mark
    QStringList names;
    QStringList searchIds;
};

// How server lists turn into names (file and item lists) and into the ids
// of a search answer.
class ListNamesTest : public ::testing::TestWithParam<ListCase> { };

TEST_P(ListNamesTest, SplitsFieldByField)
{
    const ListCase& c = GetParam();
    EXPECT_EQ(listNames(marks(c.list)), c.names);
    EXPECT_EQ(searchResultIds(marks(c.list)), c.searchIds);
}

// The two functions differ only on empty fields. listNames keeps empty fields inside and before
// the names, though not after a trailing mark, while searchResultIds drops every empty field.
// Value marks stay inside a name in both.
INSTANTIATE_TEST_SUITE_P(Lists, ListNamesTest,
    ::testing::Values(ListCase { "Empty", "", {}, {} }, ListCase { "One", "MAIN", { "MAIN" }, { "MAIN" } },
        ListCase { "Several", "A^B^C", { "A", "B", "C" }, { "A", "B", "C" } },
        ListCase { "TrailingMark", "A^B^", { "A", "B" }, { "A", "B" } },
        ListCase { "EmptyFieldInside", "A^^B", { "A", "", "B" }, { "A", "B" } },
        ListCase { "LeadingMark", "^A", { "", "A" }, { "A" } },
        ListCase { "ValueMarksStayInTheName", "A]1^B", { marks("A]1"), "B" }, { marks("A]1"), "B" } }),
    [](const auto& info) { return std::string(info.param.name); });

// A selection panel over a UniVerse account whose regular files are CUST and
// ORDERS; a case-blind search for "print" in BP finds MAIN and SUB.
class SelectionTest : public ::testing::Test {
protected:
    SelectionTest()
    {
        account.session().fileLists = { { flRegular, marks("CUST^ORDERS") } };
        // The scripted answer ends with a field mark, and the expected results show no empty
        // trailing id.
        account.session().selectResults[kSearchBp] = marks("MAIN^SUB^");
        panel.Manager = &account.manager();
        panel.OnOpenFile = record("open");
        panel.OnOpenGrid = record("grid");
        panel.OnViewFile = record("view");
        panel.OnGetHistory = record("history");
        panel.OnGetPreview = [this](QObject*, const QString& f, const QString& i, QString& rec) {
            events << "preview " + f + " " + i;
            rec = marks("X^Y");
        };
        // Filling the drop-down here means every test starts with the regular files listed.
        panel.GetFileList();
    }

    TFileItemEvent record(const QString& what)
    {
        return [this, what](
                   QObject*, const QString& f, const QString& i) { events << what + " " + f + " " + i; };
    }

    QStringList fileChoices() const
    {
        QStringList names;
        for (int i = 0; i < panel.fileBox()->count(); ++i)
            names << panel.fileBox()->itemText(i);
        return names;
    }

    QStringList results() const
    {
        QStringList names;
        for (int i = 0; i < panel.resultList()->count(); ++i)
            names << panel.resultList()->item(i)->text();
        return names;
    }

    void searchBp()
    {
        panel.fileBox()->setEditText("BP");
        panel.searchBox()->setText("print");
        panel.ignoreCaseBox()->setChecked(true);
        panel.searchButton()->click();
    }

    // The exact text of the case-blind command: both the record and the search word are upcased
    // inside INDEX, and a match needs a result above zero.
    static inline const QString kSearchBp
        = QStringLiteral("SSELECT BP WITH EVAL \"INDEX(UPCASE(@RECORD),UPCASE('print'),1)\" > 0");
    ConnectedManager account;
    TfSelection panel;
    QStringList events;
};

TEST(RecordPreview, FieldsBecomeLinesAndTheOtherMarksTheirLabels)
{
    // Per the expected string, each 0xFE ends a line, the other marks appear as bracketed VM, SM
    // and TM labels, and the final 0xFF is kept as it is.
    const QString record = QString("NAME") + QChar(0xFE) + "A" + QChar(0xFD) + "B" + QChar(0xFC) + "C"
        + QChar(0xFB) + "D" + QChar(0xFE) + QChar(0xFF);
    EXPECT_EQ(recordPreviewText(record), QString("NAME\nA\u2039VM\u203AB\u2039SM\u203AC\u2039TM\u203AD\n")
            + QChar(0xFF));
}

TEST_F(SelectionTest, FileListFillsTheDropDown)
{
    EXPECT_EQ(fileChoices(), QStringList({ "CUST", "ORDERS" }));
}

TEST_F(SelectionTest, EmptyFileListGivesOneEmptyEntry)
{
    // A fresh account with no file lists scripted: the drop-down gets a single empty entry rather
    // than none.
    ConnectedManager empty;
    TfSelection other;
    other.Manager = &empty.manager();
    other.GetFileList();
    ASSERT_EQ(other.fileBox()->count(), 1);
    EXPECT_EQ(other.fileBox()->itemText(0), "");
}

TEST_F(SelectionTest, SearchListsTheIdsAndAddsANewFileAtTheEnd)
{
    searchBp();
    EXPECT_TRUE(account.session().log.contains("ExecuteSelect " + kSearchBp));
    EXPECT_EQ(results(), QStringList({ "MAIN", "SUB" }));
    EXPECT_EQ(panel.searchedFile(), "BP");
    // BP was typed, not listed, so the search appends it; the second search finds it already there
    // and adds nothing.
    EXPECT_EQ(fileChoices(), QStringList({ "CUST", "ORDERS", "BP" }));
    searchBp();
    EXPECT_EQ(fileChoices(), QStringList({ "CUST", "ORDERS", "BP" }));
}

TEST_F(SelectionTest, ExactSearchSendsTheWordAsTyped)
{
    panel.fileBox()->setEditText("CUST");
    panel.searchBox()->setText("Smith");
    panel.ignoreCaseBox()->setChecked(false);
    // With ignore-case off there are no UPCASE calls, and the word goes into the quoted INDEX test
    // as typed.
    panel.Search();
    EXPECT_TRUE(account.session().log.contains(
        "ExecuteSelect SSELECT CUST WITH EVAL \"INDEX(@RECORD,'Smith',1)\" > 0"));
}

TEST_F(SelectionTest, DoubleClickBeforeAnySearchShowsTheMessageAndOpensNothing)
{
    // An entry added by hand with no search run leaves the panel without a searched file, so it
    // shows the message instead of raising open.
    panel.resultList()->addItem("STRAY");
    panel.entryDoubleClicked(panel.resultList()->item(0));
    EXPECT_EQ(account.ui.messages, QStringList({ "Please select a file or enter a search" }));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(SelectionTest, DoubleClickAfterASearchOpensTheEntryInTheSearchedFile)
{
    searchBp();
    // The searched file stays BP, so entry 1 opens as BP SUB, and the null entry is ignored.
    panel.fileBox()->setEditText("CUST"); // typing elsewhere does not change the searched file
    panel.entryDoubleClicked(panel.resultList()->item(1));
    panel.entryDoubleClicked(nullptr);
    // The search read each item found, for its lines.
    EXPECT_EQ(events, QStringList({ "preview BP MAIN", "preview BP SUB", "open BP SUB" }));
    EXPECT_TRUE(account.ui.messages.isEmpty());
}

// Each line that holds the word is an entry of its own, in the case rule of
// the search; Enter in the text box searches; a double-click hands on the
// entry's item and line.
TEST_F(SelectionTest, EachMatchingLineIsAnEntryAndOpensAtItsLine)
{
    // MAIN's record matches "print" case-blind in fields 2 and 4. SUB's has no match, so SUB shows
    // as a bare id.
    panel.OnGetPreview = [](QObject*, const QString&, const QString& item, QString& rec) {
        rec = item == "MAIN" ? marks("* main^  PRINT X^CRT 1^print]Y") : marks("no such word");
    };
    QList<QStringList> opened;
    panel.OnOpenMatch = [&](QObject*, const QString& f, const QString& i, int line) {
        opened << QStringList { f, i, QString::number(line) };
    };
    panel.fileBox()->setEditText("BP");
    panel.searchBox()->setText("print");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(panel.searchBox(), &enter);
    // Each entry is item, field number and the line text, trimmed of leading spaces; a value mark
    // inside the line shows as the VM label.
    EXPECT_EQ(results(), QStringList({ "MAIN 2: PRINT X", "MAIN 4: print\u2039VM\u203AY", "SUB" }));
    panel.entryDoubleClicked(panel.resultList()->item(1));
    panel.entryDoubleClicked(panel.resultList()->item(2));
    // A line entry opens at its field number; an entry without a line match opens at 0.
    EXPECT_EQ(opened, (QList<QStringList> { { "BP", "MAIN", "4" }, { "BP", "SUB", "0" } }));
    // A popup opened on a line entry still names only the item, MAIN.
    ASSERT_TRUE(panel.openItemPopup(panel.resultList()->item(1)));
    EXPECT_EQ(panel.popupItem(), "MAIN");
}

TEST(LineMatches, EveryFieldThatHoldsTheTextInTheCaseRule)
{
    const QString record = marks("PRINT A^x = 1^Print B]C^");
    // Fields are numbered from 1. Field 2 has no match and the empty trailing field is skipped.
    // The case-blind search finds both PRINT and Print, the exact one only Print, and empty text
    // finds nothing.
    EXPECT_EQ(matchingLines(record, "print", false),
        (QList<TLineMatch> { { 1, "PRINT A" }, { 3, marks("Print B]C") } }));
    EXPECT_EQ(matchingLines(record, "Print", true), (QList<TLineMatch> { { 3, marks("Print B]C") } }));
    EXPECT_TRUE(matchingLines(record, "", false).isEmpty());
    EXPECT_TRUE(matchingLines(record, "nothing", false).isEmpty());
}

TEST_F(SelectionTest, PopupShowsThePreviewAndItsEntriesRaiseTheirEvents)
{
    searchBp();
    EXPECT_FALSE(panel.openItemPopup(nullptr));
    ASSERT_TRUE(panel.openItemPopup(panel.resultList()->item(0)));
    EXPECT_EQ(panel.popupItem(), "MAIN");
    EXPECT_EQ(panel.itemPopup()->headerText(), "BP MAIN");
    EXPECT_EQ(panel.itemPopup()->previewBox()->toPlainText(), "X\nY");
    panel.itemPopup()->entryButton(TItemRequest::Grid)->click();
    panel.openItemPopup(panel.resultList()->item(1));
    panel.itemPopup()->entryButton(TItemRequest::View)->click();
    // The first two previews come from the search itself; each popup opening reads its item again
    // before its entry fires.
    EXPECT_EQ(events,
        QStringList({ "preview BP MAIN", "preview BP SUB", // the search, for the lines
            "preview BP MAIN", "grid BP MAIN", "preview BP SUB", "view BP SUB" }));

    // This account has no development interface: no history, and the entry says why.
    QAbstractButton* history = panel.itemPopup()->entryButton(TItemRequest::History);
    // Without a development interface the History entry is disabled, and its tooltip gives the
    // manager's reason text.
    EXPECT_FALSE(history->isEnabled());
    EXPECT_EQ(history->toolTip(), TDevManager::NoInterfaceReason());
}

} // namespace
