// Windows open inside the available screen area, whatever the screen's size
// and scale (run once more at one and a half times the size on a 1600x1000
// screen, where the main window used to be larger than the screen).
#include "aboutbox.h"
#include "fmain.h"
#include "mainwindowfixture.h"
#include "productversion.h"
#include "screenfit.h"
#include "sidepanels.h"
#include "snippetspanel.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

namespace {

TEST(ScreenFit, ARectangleIsShrunkAndMovedInside)
{
    const QRect screen(0, 0, 1000, 600);
    const struct {
        const char* name;
        QRect wanted;
        QRect expected;
    } cases[] = {
        { "inside", QRect(10, 10, 200, 100), QRect(10, 10, 200, 100) },
        { "larger", QRect(0, 0, 1200, 800), QRect(0, 0, 1000, 600) },
        { "off the right and bottom", QRect(900, 550, 260, 240), QRect(740, 360, 260, 240) },
        { "off the left and top", QRect(-50, -20, 100, 100), QRect(0, 0, 100, 100) },
        { "larger and off the edge", QRect(500, 100, 1200, 300), QRect(0, 100, 1000, 300) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenFit::fitted(c.wanted, screen), c.expected) << c.name;
    EXPECT_EQ(ScreenFit::fitted(QRect(5, 5, 50, 50), QRect()), QRect(5, 5, 50, 50)) << "no screen";
}

class ScreenFitWindows : public MainWindowTest {
protected:
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(ScreenFitWindows, TheMainWindowOpensInsideTheScreen)
{
    makeMain();
    main->show();
    EXPECT_TRUE(available().contains(main->frameGeometry()))
        << "main window " << main->frameGeometry().width() << "x" << main->frameGeometry().height() << " on "
        << available().width() << "x" << available().height();
}

TEST_F(ScreenFitWindows, TheAddSnippetFrameStaysOnTheScreen)
{
    makeMain();
    connectScripted();
    main->show();
    auto* snippets = main->findChild<TfSnippets*>();
    ASSERT_NE(snippets, nullptr);
    // Wherever its button is, even in the corner of the screen.
    snippets->showAddPanel();
    for (const QPoint at : { snippets->addButton()->mapToGlobal(QPoint(0, 0)), available().bottomRight() }) {
        ScreenFit::moveInside(snippets->addPanel(), at);
        EXPECT_TRUE(available().contains(snippets->addPanel()->frameGeometry()));
    }
    snippets->showAddPanel();
    const QRect shown = snippets->addPanel()->frameGeometry();
    EXPECT_TRUE(available().contains(shown))
        << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height() << " on "
        << available().width() << "x" << available().height();
    snippets->addPanel()->hide();
}

// The About box shows its whole title and the version the caption shows.
TEST_F(ScreenFitWindows, TheAboutBoxShowsItsTitleAndTheCaptionsVersion)
{
    makeMain();
    TfAbout about(main.get());
    about.show();
    EXPECT_GE(about.width(), about.widthForTitle());
    EXPECT_EQ(about.lblVersion->text(), "Version " + ProductVersion());
    const QString major = ProductVersion().section('.', 0, 0);
    EXPECT_EQ(main->windowTitle(), "Torvane " + major);
    EXPECT_TRUE(available().contains(about.frameGeometry()));
}

} // namespace
