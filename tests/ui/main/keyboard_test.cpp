// Keys typed as a user types them: each goes to the window that has the
// focus, through the application's shortcuts, into the real dialogs.
#include "mainwindowfixture.h"

#include "basicmemo.h"
#include "commandtable.h"
#include "fmain.h"
#include "ribbon.h"
#include "scriptedsession.h"
#include "tabgroups.h"
#include "uiinteraction.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// The main window with its own (real) dialogs and a real source editor on
// BP PROG, shown and active, the caret at the start of the text.
class KeyboardTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        main = std::make_unique<TFMain>();
        connectScripted();
        session->records.insert("BP/PROG", QString("LINE1") + QChar(0xFE) + "LINE2" + QChar(0xFE) + "LINE3");
        main->askItemName = [this](QString&, QString&, bool) { return ++itemNameAsked, false; };
        main->show();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        main->openForEdit("BP", "PROG");
        memo = qobject_cast<TBasicMemo*>(QApplication::focusWidget());
        ASSERT_NE(memo, nullptr) << "the editor has the focus once opened";
    }

    // One key to whatever window has the focus, as the keyboard sends it
    // (window activation is asynchronous, so wait until one has it).
    static QWindow* focusWindow()
    {
        (void)QTest::qWaitFor([] { return QGuiApplication::focusWindow() != nullptr; });
        return QGuiApplication::focusWindow();
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        if (QWindow* window = focusWindow())
            QTest::keyClick(window, key, mods);
    }
    static void type(const QString& text)
    {
        for (QChar c : text) {
            if (QWindow* window = focusWindow())
                QTest::keyClick(window, c.toLatin1());
        }
    }
    // Runs `typing` once a modal dialog is up (the dialog's own event loop
    // keeps the test's caller waiting in exec()).
    static void whenDialogOpens(std::function<void()> typing)
    {
        auto* poll = new QTimer(qApp); // the application takes it along should no dialog open
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, typing] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog || QGuiApplication::focusWindow() != dialog->windowHandle())
                return;
            poll->stop();
            poll->deleteLater();
            typing();
        });
        poll->start();
    }

    TBasicMemo* memo = nullptr;
    int itemNameAsked = 0;
};

TEST_F(KeyboardTest, AltKeysRunCommandsAndNeverType)
{
    const struct {
        Qt::Key key;
        const char* what;
    } keys[] = { { Qt::Key_O, "Open" }, { Qt::Key_X, "no command" }, { Qt::Key_I, "Insert page" },
        { Qt::Key_H, "Home page" } };
    for (const auto& k : keys) {
        press(k.key, Qt::AltModifier);
        EXPECT_EQ(memo->lineText(0), "LINE1") << "Alt with " << k.what << " typed into the editor";
    }
    EXPECT_EQ(itemNameAsked, 1); // Alt+O opened the item-name dialog
    EXPECT_EQ(main->ribbon().tabText(main->ribbon().currentIndex()), "&Home");
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

TEST_F(KeyboardTest, RibbonPagesHaveAccessKeys)
{
    for (const char* page : { "&Home", "&Insert", "&Tools" }) {
        const QString caption = page;
        press(Qt::Key(QKeySequence::mnemonic(caption)[0].key()), Qt::AltModifier);
        EXPECT_EQ(main->ribbon().tabText(main->ribbon().currentIndex()), caption);
    }
    EXPECT_EQ(memo->lineText(0), "LINE1");
}

TEST_F(KeyboardTest, AltFOpensTheFileMenuFromTheEditor)
{
    QMenu* menu = main->ribbon().appMenuButton()->menu();
    bool shown = false;
    QObject::connect(menu, &QMenu::aboutToShow, menu, [&shown, menu] {
        shown = true;
        QTimer::singleShot(0, menu, &QMenu::close);
    });
    press(Qt::Key_F, Qt::AltModifier);
    EXPECT_TRUE(shown);
    EXPECT_EQ(memo->lineText(0), "LINE1");
}

// Ctrl+W closes the document as its tab's button does; the editor takes no
// character from it.
TEST_F(KeyboardTest, CtrlWClosesTheDocument)
{
    press(Qt::Key_W, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(main->tabGroups().tabMain()->count(), 0);
}

TEST_F(KeyboardTest, AfterGoToLineTypingGoesIntoTheEditor)
{
    whenDialogOpens([] {
        type("2");
        press(Qt::Key_Return);
    });
    main->commands().run("goToLine");
    type("X");
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->lineText(1), "XLINE2");
}

TEST_F(KeyboardTest, PromptTakesTheTypingThenTheEditorHasItBack)
{
    whenDialogOpens([] {
        type("ab");
        press(Qt::Key_Return);
    });
    main->insertSnippet("A={x}");
    type("Z");
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(memo->lineText(0), "A=abZLINE1");
}

// The command palette opens from the editor and takes the typing; Escape
// gives the editor its focus back with the text untouched.
TEST_F(KeyboardTest, CommandPaletteOpensFromTheEditorAndTakesTheTyping)
{
    QString typedInto;
    whenDialogOpens([&typedInto] {
        type("go to");
        if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            typedInto = edit->text();
        press(Qt::Key_Escape);
    });
    press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(typedInto, "go to");
    EXPECT_EQ(memo->lineText(0), "LINE1");
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == memo; }));
}

} // namespace
