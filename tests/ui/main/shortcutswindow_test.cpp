// The Keyboard Shortcuts window lists the keys the commands are bound to,
// where each command is found, and is reached from the '?' button.
#include "commandpalette.h"
#include "commandtable.h"
#include "fmain.h"
#include "mainwindowfixture.h"
#include "ribbon.h"
#include "shortcutswindow.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

namespace {

class ShortcutsWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        makeMain();
        connectScripted();
    }

    QString cell(const TfKeyboardShortcuts& window, int row, int column)
    {
        return window.gKeys->item(row, column)->text();
    }
};

TEST_F(ShortcutsWindowTest, EveryKeyShownIsTheKeyBound)
{
    TfKeyboardShortcuts window(main->commands(), main->ribbon());
    int withKeys = 0;
    for (const TCommandDef& def : main->commands().commands()) {
        const QString place = main->ribbon().placeOf(def.id);
        if (place.isEmpty() && def.shortcuts.isEmpty())
            continue;
        const int row = window.rowOf(QString(def.caption).remove('&'), place);
        ASSERT_GE(row, 0) << def.id.toStdString();
        QStringList bound;
        for (const QKeySequence& key : main->commands().action(def.id)->shortcuts()) {
            bound << key.toString(QKeySequence::NativeText);
            EXPECT_EQ(main->commands().commandForKey(key), def.id) << def.id.toStdString();
        }
        EXPECT_EQ(cell(window, row, TfKeyboardShortcuts::colKeys), bound.join(", ")) << def.id.toStdString();
        withKeys += bound.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(withKeys, 0); // the keys are bound once connected
}

TEST_F(ShortcutsWindowTest, CommandsAreListedWhereTheUserFindsThem)
{
    TfKeyboardShortcuts window(main->commands(), main->ribbon());
    const struct {
        const char* caption;
        const char* place;
        const char* keys;
    } rows[] = {
        { "Build", "Home > Build", "F8" },
        { "Include at Cursor", "Home > Navigation > Load", "" },
        { "Disconnect", "File", "" },
        { "Connect to Another Account", "File", "" },
        { "New Record", "File > Save As", "Shift+F2" },
        { "Keyboard Shortcuts", "?", "" },
        { "Home page", "Ribbon", "Alt+H" },
        { "Go to Definition", "Editor", "F12" },
        { "Next Message", "Editor", "F4" },
        { "Complete Word", "Editor", "Ctrl+Space" },
        { "Keyword Help", "Editor", "Shift+F1" },
        { "GoTo Line", "Editor", "Ctrl+G" },
        { "Find All References", "", "Shift+F12" },
        { "Show Hover", "", "Ctrl+K, Ctrl+I" },
        { "Rename Symbol", "", "Ctrl+F2" },
    };
    for (const auto& r : rows) {
        const int row = window.rowOf(r.caption, r.place);
        ASSERT_GE(row, 0) << r.caption;
        EXPECT_EQ(cell(window, row, TfKeyboardShortcuts::colKeys), r.keys) << r.caption;
    }
}

// The editor's aids on the word at the caret (and Close) are commands of the table:
// their keys reach the active window as action codes, and the palette
// finds them by name. F2 stays Save.
TEST_F(ShortcutsWindowTest, TheEditorsWordAidsAreCommandsWithKeys)
{
    const struct {
        const char* id;
        QKeySequence key;
    } commands[] = {
        { "findReferences", QKeySequence(Qt::SHIFT | Qt::Key_F12) },
        { "quickInfo", QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_I) },
        { "renameSymbol", QKeySequence(Qt::CTRL | Qt::Key_F2) },
        { "close", QKeySequence(Qt::CTRL | Qt::Key_W) },
        { "close", QKeySequence(Qt::CTRL | Qt::Key_F4) },
    };
    for (const auto& c : commands)
        EXPECT_EQ(main->commands().commandForKey(c.key), c.id) << c.id;
    EXPECT_EQ(main->commands().commandForKey(QKeySequence(Qt::Key_F2)), "save");
    TfCommandPalette palette(main->commands(), main->ribbon(), main.get());
    auto* filter = palette.findChild<QLineEdit*>();
    ASSERT_NE(filter, nullptr);
    QTest::keyClicks(filter, "rename sym");
    auto* list = palette.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    QStringList shown;
    for (int row = 0; row < list->count(); ++row)
        if (!list->item(row)->isHidden())
            shown << list->item(row)->text();
    EXPECT_EQ(shown, QStringList { "Rename Symbol\tCtrl+F2" });
}

TEST_F(ShortcutsWindowTest, TheQuestionMarkButtonOffersIt)
{
    QToolButton* help = main->ribbon().cornerButton();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "?");
    ASSERT_NE(help->menu(), nullptr);
    QAction* entry = nullptr;
    for (QAction* action : help->menu()->actions())
        if (action->text() == "Keyboard Shortcuts")
            entry = action;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    auto* window = main->findChild<TfKeyboardShortcuts*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    entry->trigger(); // the same window comes forward
    EXPECT_EQ(main->findChildren<TfKeyboardShortcuts*>().size(), 1);
}

} // namespace

namespace {

// The command palette finds a command by words of its name and runs it from
// the keyboard.
TEST_F(ShortcutsWindowTest, CommandPaletteRunsACommandFoundByItsName)
{
    TfCommandPalette palette(main->commands(), main->ribbon(), main.get());
    QTest::keyClicks(palette.txtFilter, "keyboard short");
    EXPECT_EQ(palette.chosenId(), "shortcuts");

    // Nothing matches: Enter runs nothing.
    palette.txtFilter->setText("no such command at all");
    EXPECT_EQ(palette.chosenId(), "");

    // Down moves through what the words match.
    palette.txtFilter->setText("open");
    const QString first = palette.chosenId();
    QTest::keyClick(palette.txtFilter, Qt::Key_Down);
    EXPECT_NE(palette.chosenId(), first);
    EXPECT_TRUE(main->commands().command(palette.chosenId())->caption.contains("Open", Qt::CaseInsensitive));

    // A command named by the words comes before one that only sits under that name.
    palette.txtFilter->setText("open item");
    EXPECT_EQ(palette.chosenId(), "openItem");
    // The command of that very name comes before one that holds it.
    palette.txtFilter->setText("settings");
    EXPECT_EQ(main->commands().command(palette.chosenId())->caption, "Settings");

    palette.txtFilter->setText("keyboard shortcuts");
    QTest::keyClick(palette.txtFilter, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(palette.isVisible());
    auto* window = main->findChild<TfKeyboardShortcuts*>();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(main->commands().commandForKey(QKeySequence("Ctrl+Shift+P")), "commandPalette");
}

} // namespace
