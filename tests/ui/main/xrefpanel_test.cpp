// The "Where Used" page on its own: its lists, the call tree and the jumps.
#include "customlanguage.h"
#include "languagefactory.h"
#include "recordinginteraction.h"
#include "syntaxfolder.h"
#include "xrefpanel.h"
#include "xrefscanner.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// The language factory is built once per suite, and every test gets a new index and panel.
class XrefPanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        interaction = new RecordingInteraction;
        factory = new TLanguageFactory(*interaction);
        factory->load(shippedSyntaxFolder());
    }
    static void TearDownTestSuite()
    {
        // The factory is deleted before the interaction it was built with.
        delete factory;
        delete interaction;
    }

    void SetUp() override
    {
        // In the items below, MAIN calls SUB.ONE, SUB.ONE and SUB.TWO call each other, SUB.TWO
        // also calls GONE, which has no item, and nothing calls OLD. FILES.EQU equates CUST.FILE
        // to CUSTOMERS, so MAIN's OPEN through its include counts as a use of CUSTOMERS.
        const TCustomLanguage* basic = factory->languageByName("UniVerse Basic");
        ASSERT_NE(basic, nullptr);
        TXrefScanner scanner(*basic);
        const char* items[][3] = {
            { "BP", "MAIN",
                "PROGRAM MAIN\n$INCLUDE INCLUDES FILES.EQU\nCALL SUB.ONE(X)\nOPEN CUST.FILE TO F ELSE STOP" },
            { "BP", "SUB.ONE", "SUBROUTINE SUB.ONE(X)\nCALL SUB.TWO\nRETURN" },
            { "BP", "SUB.TWO", "SUBROUTINE SUB.TWO\n  CALL SUB.ONE(Y)\nCALL GONE\nRETURN" },
            { "BP", "OLD", "PROGRAM OLD" },
            { "INCLUDES", "FILES.EQU", "EQU CUST.FILE TO \"CUSTOMERS\"" },
        };
        for (const auto& item : items)
            index.setItem(scanner.scan(item[0], item[1], item[2]));
    }

    // Each row as "item|line|text|kind", children indented by two blanks.
    QStringList rows(QTreeWidgetItem* parent = nullptr, int depth = 0) const
    {
        QStringList out;
        // A null parent walks the top-level rows; otherwise it walks that row's children, and each
        // row is listed before its children, depth first.
        const int count = parent ? parent->childCount() : panel.list()->topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* row = parent ? parent->child(i) : panel.list()->topLevelItem(i);
            out << QString(depth * 2, ' ') + row->text(0) + '|' + row->text(1) + '|' + row->text(2) + '|'
                    + row->text(3);
            out << rows(row, depth + 1);
        }
        return out;
    }

    // The (file, item, line) a double-click on a row asks to open.
    QList<QVariant> jumpOf(QTreeWidgetItem* row)
    {
        // The spy must exist before the emit to catch openItem; no signal gives an empty list.
        QSignalSpy opened(&panel, &TXrefPanel::openItem);
        emit panel.list()->itemDoubleClicked(row, 0);
        return opened.isEmpty() ? QList<QVariant>() : opened.takeFirst();
    }

    static inline RecordingInteraction* interaction = nullptr;
    static inline TLanguageFactory* factory = nullptr;
    TXrefIndex index;
    TXrefPanel panel;
};

TEST_F(XrefPanelTest, WhereUsedListsEachUseAndOpensItsLine)
{
    panel.showWhereUsed("SUB.ONE", index.whereUsed("SUB.ONE"));
    EXPECT_EQ(panel.title(), "Where Used: SUB.ONE");
    EXPECT_EQ(panel.status(), "2 uses");
    // SUB.TWO's source line is indented, but the row shows the text trimmed.
    EXPECT_EQ(rows(),
        QStringList(
            { "BP MAIN|3|CALL SUB.ONE(X)|call SUB.ONE", "BP SUB.TWO|2|CALL SUB.ONE(Y)|call SUB.ONE" }));
    EXPECT_EQ(jumpOf(panel.list()->topLevelItem(1)), QList<QVariant>({ "BP", "SUB.TWO", 2 }));

    panel.showWhereUsed("CUSTOMERS", index.whereUsed("CUSTOMERS"));
    EXPECT_EQ(rows(), QStringList({ "BP MAIN|4|OPEN CUST.FILE TO F ELSE STOP|open CUSTOMERS" }));
    // With an empty list of uses, no rows are shown and the status names the item instead.
    panel.showWhereUsed("NOBODY", {});
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(panel.status(), "No uses of NOBODY are known");
}

// The tree shows the first level each way; a branch is made when it is
// opened, by the mouse or the keyboard, and only a branch that has calls (or
// callers) shows an arrow: a cycle is marked and not followed.
TEST_F(XrefPanelTest, CallTreeOpensBothWaysABranchAtATimeAndShowsACycleOnce)
{
    panel.show();
    // The index is reached through a callback, so branches that are opened later are built from it
    // then.
    panel.showCallTree([this] { return &index; }, { "BP", "SUB.ONE" });
    EXPECT_EQ(panel.title(), "Call Tree: BP SUB.ONE");
    EXPECT_EQ(rows(),
        QStringList({
            "Calls|||",
            "  BP SUB.ONE|2|CALL SUB.TWO|call SUB.TWO",
            "Called by|||",
            "  BP MAIN|3|CALL SUB.ONE(X)|call SUB.ONE",
            "  BP SUB.TWO|2|CALL SUB.ONE(Y)|call SUB.ONE",
        }));
    QTreeWidgetItem* calls = panel.list()->topLevelItem(0);
    QTreeWidgetItem* calledBy = panel.list()->topLevelItem(1);
    // A row counts as showing an arrow when its indicator is forced on or its children are already
    // made.
    const auto hasArrow = [](QTreeWidgetItem* row) {
        return row->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator || row->childCount() > 0;
    };
    EXPECT_TRUE(hasArrow(calls->child(0)));
    EXPECT_FALSE(hasArrow(calledBy->child(0))) << "nothing calls MAIN";

    // One branch is opened through the item and the other with the Right arrow key, so both ways
    // are checked.
    calls->child(0)->setExpanded(true);
    panel.list()->setCurrentItem(calledBy->child(1));
    QTest::keyClick(panel.list(), Qt::Key_Right);
    EXPECT_EQ(rows(),
        QStringList({
            "Calls|||",
            "  BP SUB.ONE|2|CALL SUB.TWO|call SUB.TWO",
            "    BP SUB.TWO|2|CALL SUB.ONE(Y)|call SUB.ONE (cycle)",
            "    BP SUB.TWO|3|CALL GONE|call GONE (unresolved)",
            "Called by|||",
            "  BP MAIN|3|CALL SUB.ONE(X)|call SUB.ONE",
            "  BP SUB.TWO|2|CALL SUB.ONE(Y)|call SUB.ONE",
            "    BP SUB.ONE|2|CALL SUB.TWO|call SUB.TWO (cycle)",
        }));
    // Cycle rows and unresolved rows have nothing to open, so they show no arrow.
    for (QTreeWidgetItem* leaf :
        { calls->child(0)->child(0), calls->child(0)->child(1), calledBy->child(1)->child(0) })
        EXPECT_FALSE(hasArrow(leaf)) << leaf->text(3).toStdString();
    EXPECT_EQ(jumpOf(calls->child(0)->child(1)), QList<QVariant>({ "BP", "SUB.TWO", 3 }));
    EXPECT_EQ(jumpOf(calls), QList<QVariant>({ "BP", "SUB.ONE", 0 }));
}

// "*" opens every branch below a row, each opened branch making its own:
// the cycles end it on a small account, and a limit on a large one, where
// every path through many shared subroutines would be a row of its own.
TEST_F(XrefPanelTest, OpeningEveryBranchEndsAtCyclesAndAtTheRowLimit)
{
    panel.show();
    panel.showCallTree([this] { return &index; }, { "BP", "SUB.ONE" });
    panel.list()->setCurrentItem(panel.list()->topLevelItem(0));
    // The Asterisk key on the Calls heading opens every branch below it.
    QTest::keyClick(panel.list(), Qt::Key_Asterisk);
    EXPECT_EQ(rows().mid(0, 4),
        QStringList({
            "Calls|||",
            "  BP SUB.ONE|2|CALL SUB.TWO|call SUB.TWO",
            "    BP SUB.TWO|2|CALL SUB.ONE(Y)|call SUB.ONE (cycle)",
            "    BP SUB.TWO|3|CALL GONE|call GONE (unresolved)",
        }));

    const TCustomLanguage* basic = factory->languageByName("UniVerse Basic");
    TXrefScanner scanner(*basic);
    TXrefIndex wide;
    // ROOT calls S0 to S149, each of which calls T0 to T149, giving 150 + 22500 possible rows.
    const int fanOut = 150; // 150 + 150 * 150 rows below the root
    QStringList calls;
    for (int i = 0; i < fanOut; ++i)
        calls << QString("CALL S%1").arg(i);
    wide.setItem(scanner.scan("BP", "ROOT", calls.join('\n')));
    calls.replaceInStrings("CALL S", "CALL T");
    for (int i = 0; i < fanOut; ++i) {
        wide.setItem(scanner.scan("BP", QString("S%1").arg(i), calls.join('\n')));
        wide.setItem(scanner.scan("BP", QString("T%1").arg(i), "RETURN"));
    }
    panel.showCallTree([&wide] { return &wide; }, { "BP", "ROOT" });
    panel.list()->setCurrentItem(panel.list()->topLevelItem(0));
    QTest::keyClick(panel.list(), Qt::Key_Asterisk);
    int made = 0;
    for (QTreeWidgetItemIterator it(panel.list()); *it; ++it)
        ++made;
    // Beside the two headings, exactly the limit's number of call rows are made.
    EXPECT_EQ(made, 2 + TXrefPanel::MaxCallTreeRows);
    EXPECT_EQ(panel.status(), QString("Only the first %1 calls are shown").arg(TXrefPanel::MaxCallTreeRows));
}

TEST_F(XrefPanelTest, UnusedAndUnresolvedLists)
{
    panel.showUnused(index);
    EXPECT_EQ(panel.title(), "Unused");
    EXPECT_EQ(rows(), QStringList({ "BP MAIN|||PROGRAM", "BP OLD|||PROGRAM" }));
    EXPECT_EQ(jumpOf(panel.list()->topLevelItem(1)), QList<QVariant>({ "BP", "OLD", 0 }));
    panel.showUnresolved(index);
    // GONE is the only call with no item of its own.
    EXPECT_EQ(rows(), QStringList({ "BP SUB.TWO|3|CALL GONE|call GONE" }));
}

TEST_F(XrefPanelTest, ProgressWithCancelWhileARefreshRuns)
{
    panel.show();
    QSignalSpy cancelled(&panel, &TXrefPanel::cancelRequested);
    QSignalSpy refresh(&panel, &TXrefPanel::refreshRequested);
    // While a refresh runs, the bar shows the step (5 of 20) and the refresh button is disabled.
    panel.showProgress(5, 20);
    EXPECT_TRUE(panel.progressBar()->isVisible());
    EXPECT_EQ(panel.progressBar()->value(), 5);
    EXPECT_FALSE(panel.refreshButton()->isEnabled());
    panel.cancelButton()->click();
    EXPECT_EQ(cancelled.size(), 1);
    // Ending the progress hides both the bar and the cancel button, and makes refresh clickable
    // again.
    panel.endProgress();
    EXPECT_FALSE(panel.progressBar()->isVisible());
    EXPECT_FALSE(panel.cancelButton()->isVisible());
    panel.refreshButton()->click();
    EXPECT_EQ(refresh.size(), 1);
}

} // namespace
