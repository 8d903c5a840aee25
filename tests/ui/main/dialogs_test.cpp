// The shared dialogs and the account settings grids.
#include "accountsettings.h"
#include "accountsettingsdialog.h"
#include "basicmemo.h"
#include "editorlookpage.h"
#include "memolook.h"
#include "namegrid.h"
#include "opendialog.h"
#include "pinnedform.h"
#include "promptentry.h"
#include "promptentrydialog.h"
#include "recordinginteraction.h"
#include "sequencedialog.h"
#include "settings.h"
#include "settingsdialog.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

namespace {

// Column 0 of each row, with an empty string where a row has no item, so missing cells compare
// equal to empty ones.
QStringList rowsOf(const TNameGrid& grid)
{
    QStringList rows;
    for (int r = 0; r < grid.rowCount(); ++r)
        rows << (grid.item(r, 0) ? grid.item(r, 0)->text() : QString());
    return rows;
}

} // namespace

TEST(AccountSettingsGrid, ListsNamesWithAnEmptyRowForANewEntry)
{
    // Each case holds the names as stored, the rows the grid shows, always ending in one blank row
    // for a new entry, and what names() writes back; the double space in "BP  X" becomes its own
    // blank row and survives the round trip.
    const struct {
        const char* stored;
        QStringList rows;
        const char* writtenBack;
    } cases[] = {
        { "BP PROGS", { "BP", "PROGS", "" }, "BP PROGS" },
        { "", { "" }, "" },
        { "BP  X", { "BP", "", "X", "" }, "BP  X" },
    };
    for (const auto& c : cases) {
        TNameGrid grid;
        grid.setNames(c.stored);
        EXPECT_EQ(rowsOf(grid), c.rows) << c.stored;
        EXPECT_EQ(grid.names(), c.writtenBack) << c.stored;
    }
}

// The grid starts as "BP" plus a blank row 1; typing into that last row appends a new blank one.
TEST(AccountSettingsGrid, TypingInTheLastRowAddsAnother)
{
    TNameGrid grid;
    grid.setNames("BP");
    grid.item(1, 0)->setText("LIB");
    EXPECT_EQ(rowsOf(grid), (QStringList { "BP", "LIB", "" }));
    EXPECT_EQ(grid.names(), "BP LIB");
    // Clearing a middle name keeps its row, so names() keeps the gap as a leading empty name: "
    // LIB".
    grid.item(0, 0)->setText("");
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.names(), " LIB");
}

// storeControls writes every control back into the settings and saves them; a second object on the
// same file, given the same Host and Account before Load, reads back what was saved.
TEST(AccountSettingsDialog, OkStoresEveryControlAndSavesTheSection)
{
    TempDir dir;
    TAccountSettings settings(dir.file("torvane.ini"));
    settings.Host = "srv1";
    settings.Account = "DEV";
    settings.Favourites = "BP PROGS";
    settings.BuildCommand = "BASIC %f %i";
    TfAccountSettings dialog(settings);
    // The favourites grid is filled from the settings when the dialog is built.
    EXPECT_EQ(rowsOf(*dialog.gFavourites), (QStringList { "BP", "PROGS", "" }));
    dialog.gSource->item(0, 0)->setText("LIB");
    dialog.chkPing->setChecked(true);
    dialog.chkDescribeDataChanges->setChecked(true);
    dialog.txtReadHandler->setText("READ.H");
    dialog.storeControls();

    TAccountSettings reread(dir.file("torvane.ini"));
    reread.Host = "srv1";
    reread.Account = "DEV";
    reread.Load();
    EXPECT_EQ(reread.Favourites, "BP PROGS");
    EXPECT_EQ(reread.Source, "LIB");
    // BuildCommand is never touched in the dialog, so this checks that untouched values are
    // written back unchanged.
    EXPECT_EQ(reread.BuildCommand, "BASIC %f %i");
    EXPECT_EQ(reread.ReadHandler, "READ.H");
    EXPECT_TRUE(reread.Ping);
    EXPECT_TRUE(reread.DescribeDataChanges);
}

TEST(SequenceDialog, OkChecksTextAndStartingNumber)
{
    // Each case gives the text and starting number typed and the one message checkInput must show,
    // or nullptr when the input passes and nothing is shown.
    const struct {
        const char* text;
        const char* start;
        const char* message;
    } cases[] = {
        { "", "1", "Please specify the text to replace with the sequence numbers" },
        { "##", "1a", "Please enter a valid starting number" },
        { "##", "10", nullptr },
    };
    for (const auto& c : cases) {
        // A new recorder per case keeps messages from earlier cases out of the comparison.
        RecordingInteraction ui;
        TfSequence dialog(ui);
        dialog.txtText->setText(c.text);
        dialog.txtStart->setText(c.start);
        EXPECT_EQ(dialog.checkInput(), c.message == nullptr) << c.start;
        EXPECT_EQ(ui.messages, c.message ? QStringList { c.message } : QStringList {});
    }
}

// The item-name dialog shows the names it is given; typing starts where the
// first one is missing.
TEST(ItemNameDialog, StartsWithTheGivenNames)
{
    // Focus goes to the item field only when a file is given and the item is missing.
    const struct {
        const char* file;
        const char* item;
        bool itemFocused;
    } rows[] = { { "BP", "PROG", false }, { "BP", "", true }, { "", "", false } };
    for (const auto& row : rows) {
        TfOpen dialog;
        QString file = row.file, item = row.item;
        QString shown;
        bool itemFocused = false;
        // ShowOpen runs the dialog modally; a zero-delay timer fires inside its event loop,
        // records the shown text and the focus, and accepts so that ShowOpen returns.
        QTimer::singleShot(0, &dialog, [&] {
            shown = dialog.txtFile->text() + " " + dialog.txtItem->text();
            itemFocused = dialog.focusWidget() == dialog.txtItem;
            dialog.accept();
        });
        EXPECT_TRUE(dialog.ShowOpen(file, item));
        EXPECT_EQ(shown, QString(row.file) + " " + row.item);
        EXPECT_EQ(itemFocused, row.itemFocused) << row.file << "/" << row.item;
        // file and item are in/out parameters: after Ok they hold what the fields showed.
        EXPECT_EQ(file + " " + item, shown); // Ok hands back what is shown
    }
}

TEST(PromptDialog, AnswersComeFromEachPromptsOwnControl)
{
    // As the assertions below require, the fifth field picks the control: 0 and 1 get line edits,
    // 5 a check box, 6 none.
    TPromptEntry name { "NAME", "Name", true, "", 0, "" };
    TPromptEntry label { "NOTE", "Just a note", false, "", 6, "" };
    TPromptEntry count { "COUNT", "How many", true, "", 1, "" };
    TPromptEntry flag { "FLAG", "Flag", true, "", 5, "" };
    RecordingInteraction ui;
    TfPromptEntry dialog(ui);
    dialog.buildControls({ &name, &label, &count, &flag });
    // The note prompt has no control, so its answer stays empty.
    EXPECT_EQ(dialog.entryControl(1), nullptr);
    EXPECT_EQ(dialog.focusWidget(), dialog.entryControl(0)); // typing starts in the first field
    static_cast<QLineEdit*>(dialog.entryControl(0))->setText("abc");
    static_cast<QLineEdit*>(dialog.entryControl(2))->setText("12a");
    // "12a" fails the whole-number check of the count prompt.
    EXPECT_FALSE(dialog.validatePrompts());
    EXPECT_EQ(ui.messages, QStringList { "How many should be a whole number" }); // the caption, not the name
    static_cast<QLineEdit*>(dialog.entryControl(2))->setText("12");
    static_cast<QCheckBox*>(dialog.entryControl(3))->setChecked(true);
    EXPECT_TRUE(dialog.validatePrompts());
    // Answers keep one slot per prompt in order, the control-less note included; a checked box
    // answers "1".
    EXPECT_EQ(dialog.answers(), (QStringList { "abc", "", "12", "1" }));
}

TEST(PinnedForm, TitleDragFloatsThePanelOnlyBeyondTenPixels)
{
    const struct {
        QPoint move;
        bool floats;
    } cases[] = { { { 10, 0 }, false }, { { 0, -10 }, false }, { { 11, 0 }, true }, { { 0, 11 }, true },
        { { -11, 3 }, true } };
    for (const auto& c : cases) {
        QWidget host;
        auto* panel = new TPinnedForm(&host);
        panel->titleMouseDown(QPoint(100, 100));
        panel->titleMouseMove(QPoint(100, 100) + c.move);
        EXPECT_EQ(panel->PinFormState() == TPinnedForm::psFloating, c.floats)
            << c.move.x() << "," << c.move.y();
        // A floating panel leaves its host and has no parent.
        EXPECT_EQ(panel->parent() == nullptr, c.floats);
        // Without a parent the host's destructor will not delete the floating panel, so the test
        // does; a docked one is deleted with its host.
        if (c.floats)
            delete panel;
    }
}

TEST(PinnedForm, PinRemembersTheSizeBeforeItsHostCollapses)
{
    TPinnedForm panel;
    panel.resize(230, 400);
    QSize seen;
    // The callback reads the stored size when it fires, which shows that PinClick stores it before
    // the collapse is announced.
    panel.OnPinClose = [&](QObject*) { seen = QSize(panel.PinFormWidth(), panel.PinFormHeight()); };
    panel.PinClick();
    EXPECT_EQ(seen, QSize(230, 400));
    int opened = 0;
    panel.OnPinOpen = [&](QObject*) { ++opened; };
    panel.PinRestore();
    EXPECT_EQ(opened, 1);
}

namespace {

// The editor part of the Settings dialog is written to the settings file,
// and a text control takes it.
TEST(SettingsDialog, EditorLookIsSavedAndApplied)
{
    TempDir dir;
    TSettings settings(dir.file("torvane.ini"));
    RecordingInteraction ui;
    // saveSettings returns false after recording its message through the interaction, which the
    // assertion prints.
    TfSettings dialog(settings, { "OpenQM Basic" }, ui);
    TEditorLookPage& page = *dialog.editorPage;
    // The default-font box stays checked, so the saved font name is empty.
    EXPECT_TRUE(page.chkDefaultFont->isChecked());
    page.spFontSize->setValue(14);
    page.spTabWidth->setValue(4);
    page.spIndent->setValue(2);
    page.chkWhitespace->setChecked(true);
    page.chkLineNumbers->setChecked(false);
    page.chkWrap->setChecked(true);
    // The combo index is taken to match the enum's order.
    page.cbTheme->setCurrentIndex(int(TEditorLook::Theme::Dark));
    ASSERT_TRUE(dialog.saveSettings()) << ui.messages.join("|").toStdString();

    const TSettings reread(dir.file("torvane.ini"));
    EXPECT_EQ(reread.Editor.fontName, "");
    EXPECT_EQ(reread.Editor.fontSize, 14);
    EXPECT_EQ(reread.Editor.tabWidth, 4);
    // The indent lives on TSettings itself, outside Editor.
    EXPECT_EQ(reread.Indent, 2);
    EXPECT_TRUE(reread.Editor.showWhitespace);
    EXPECT_FALSE(reread.Editor.lineNumbers);
    EXPECT_TRUE(reread.Editor.wordWrap);
    EXPECT_EQ(reread.Editor.theme, TEditorLook::Theme::Dark);

    TBasicMemo memo;
    applyEditorLook(memo, reread.Editor);
    EXPECT_EQ(memo.memoFont().pointSize(), 14);
    EXPECT_EQ(memo.tabWidth(), 4);
    EXPECT_EQ(memo.whitespaceVisibility(), QsciScintilla::WsVisible);
    // With line numbers off, margin 0 has no width.
    EXPECT_EQ(memo.marginWidth(0), 0); // no line numbers
    EXPECT_TRUE(memo.memoWordWrap());
}

} // namespace
