/*
 * Checks the search panel's four buttons and its key handling by recording each event as one
 * formatted line: event name, find mode, search and replace text, case and whole-word flags, and
 * direction. The constructor wires all four handlers to the same formatter, so each test compares
 * the whole `raised` list at once.
 */
#include "searchpanel.h"

#include "findinfo.h"
#include "panelfixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

class SearchPanelTest : public ::testing::Test {
protected:
    SearchPanelTest()
    {
        panelTestApp();
        auto recordAs = [this](const QString& event) {
            // The mode is printed as its integer; the expected lines show 0 for find and findAll,
            // 1 for replace and 2 for replaceAll.
            return [this, event](QObject*, const TFindInfo& info) {
                raised << QStringLiteral("%1 %2 [%3>%4] case=%5 word=%6 %7")
                              .arg(event)
                              .arg(int(info.FindMode))
                              .arg(info.FindText, info.ReplaceText)
                              .arg(info.MatchCase)
                              .arg(info.WholeWord)
                              .arg(info.Direction == fdUp ? "up" : "down");
            };
        };
        panel.OnFind = recordAs("find");
        panel.OnFindAll = recordAs("findAll");
        panel.OnReplace = recordAs("replace");
        panel.OnReplaceAll = recordAs("replaceAll");
    }

    void press(QWidget* box, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &event);
    }

    TfSearch panel;
    QStringList raised;
};

TEST_F(SearchPanelTest, ButtonsRaiseTheirEventWithTheControlsAsOptions)
{
    panel.searchBox()->setText("CRT");
    panel.replaceBox()->setText("PRINT");
    panel.matchCaseBox()->setChecked(true);
    panel.findButton()->click();
    // Options are read when each button is clicked: the first find sees whole word off and down,
    // while the later three see the changed controls.
    panel.upButton()->setChecked(true);
    panel.wholeWordBox()->setChecked(true);
    panel.findAllButton()->click();
    panel.replaceButton()->click();
    panel.replaceAllButton()->click();
    EXPECT_EQ(raised, QStringList({"find 0 [CRT>PRINT] case=1 word=0 down",
                                   "findAll 0 [CRT>PRINT] case=1 word=1 up",
                                   "replace 1 [CRT>PRINT] case=1 word=1 up",
                                   "replaceAll 2 [CRT>PRINT] case=1 word=1 up"}));
}

TEST_F(SearchPanelTest, EnterAndF3RunFindInTheSearchBoxAndReplaceInTheReplaceBox)
{
    // Return and F3 in the search box each run find. With both boxes empty, the text fields are
    // blank and the defaults show.
    press(panel.searchBox(), Qt::Key_Return);
    press(panel.searchBox(), Qt::Key_F3);
    // With an empty search box Enter in the replace box still replaces.
    press(panel.replaceBox(), Qt::Key_Enter);
    EXPECT_EQ(raised, QStringList({"find 0 [>] case=0 word=0 down", "find 0 [>] case=0 word=0 down",
                                   "replace 1 [>] case=0 word=0 down"}));
}

TEST_F(SearchPanelTest, DefaultButtonFollowsWhatWasTyped)
{
    panel.searchBox()->setText("X");
    EXPECT_TRUE(panel.findButton()->isDefault());
    EXPECT_FALSE(panel.replaceButton()->isDefault());
    // Typing a replacement moves the default to Replace, and clearing it gives the default back to
    // Find.
    panel.replaceBox()->setText("Y");
    EXPECT_TRUE(panel.replaceButton()->isDefault());
    EXPECT_FALSE(panel.findButton()->isDefault());
    panel.replaceBox()->clear();
    EXPECT_TRUE(panel.findButton()->isDefault());
}

}  // namespace
