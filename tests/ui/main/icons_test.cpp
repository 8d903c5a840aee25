// Icons: every command shows one, taken from the desktop's icon theme when
// the theme has it and from our own drawings when it has not; every ribbon
// button and menu entry shows its command's icon; the program has its own.
#include "commandicons.h"
#include "commandtable.h"
#include "fmain.h"
#include "mainwindowfixture.h"
#include "ribbon.h"

#include <QAction>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

namespace {

// Puts a theme in place for one test and brings back the desktop's after it.
class IconsTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        MainWindowTest::TearDown();
        QIcon::setThemeSearchPaths(fSearchPaths);
        QIcon::setFallbackSearchPaths(fFallbackPaths);
        QIcon::setThemeName(fTheme);
    }
    // A desktop without any icon theme.
    void useNoTheme()
    {
        QIcon::setThemeSearchPaths({ dir.file("no-themes") });
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName("none");
    }
    // A theme that has one icon, `name`, drawn in one plain colour.
    void useThemeWith(const QString& name, QColor colour)
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        const QString themes = dir.file("themes");
        dir.write("themes/probe/index.theme",
            "[Icon Theme]\nName=Probe\nDirectories=16x16/actions\n\n"
            "[16x16/actions]\nSize=16\nContext=Actions\nType=Fixed\n");
        QDir().mkpath(themes + "/probe/16x16/actions");
        ASSERT_TRUE(image.save(themes + "/probe/16x16/actions/" + name + ".png"));
        QIcon::setThemeSearchPaths({ themes });
        QIcon::setFallbackSearchPaths({});
        QIcon::setThemeName("probe");
    }

private:
    QStringList fSearchPaths = QIcon::themeSearchPaths();
    QStringList fFallbackPaths = QIcon::fallbackSearchPaths();
    QString fTheme = QIcon::themeName();
};

bool shows(const QIcon& icon, int side) { return !icon.pixmap(side, side).isNull(); }

QColor centreOf(const QIcon& icon) { return icon.pixmap(16, 16).toImage().pixelColor(8, 8); }

// Every action of a menu and its sub-menus, with the sub-menus' own entries.
QList<QAction*> menuEntries(const QMenu* menu)
{
    QList<QAction*> entries;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        entries << action;
        if (action->menu())
            entries << menuEntries(action->menu());
    }
    return entries;
}

} // namespace

// Our own drawings stand in for every icon a desktop's theme may lack.
TEST_F(IconsTest, EveryCommandHasAnIconWithoutAnyTheme)
{
    useNoTheme();
    makeMain();
    for (const TCommandDef& def : main->commands().commands()) {
        const QString name = commandIconName(def.id);
        EXPECT_FALSE(name.isEmpty()) << qPrintable(def.id) << " names no icon";
        EXPECT_TRUE(shows(QIcon(ownIconPath(name)), 16))
            << qPrintable(def.id) << ": no drawing of our own for " << qPrintable(name);
        EXPECT_TRUE(shows(main->commands().action(def.id)->icon(), 16))
            << qPrintable(def.id) << " shows no icon";
    }
}

TEST_F(IconsTest, ThemeIconIsPreferredToOurOwn)
{
    ASSERT_NO_FATAL_FAILURE(useThemeWith("edit-copy", Qt::red));
    EXPECT_EQ(centreOf(commandIcon("copy")), QColor(Qt::red));
    // The theme has no scissors: ours stand in.
    const QIcon cut = commandIcon("cut");
    EXPECT_TRUE(shows(cut, 16));
    EXPECT_EQ(centreOf(cut), centreOf(QIcon(ownIconPath("edit-cut"))));
    EXPECT_TRUE(commandIcon("no-such-command").isNull());
}

TEST_F(IconsTest, EveryRibbonButtonAndMenuEntryShowsAnIcon)
{
    useNoTheme();
    makeMain();
    TRibbon& ribbon = main->ribbon();
    for (QToolButton* button : ribbon.findChildren<QToolButton*>()) {
        // Drop-down arrows show an arrow, and the File button its caption.
        if (button->arrowType() != Qt::NoArrow || button == ribbon.appMenuButton())
            continue;
        const QString what = button->objectName() + " (" + button->text() + ")";
        EXPECT_NE(button->toolButtonStyle(), Qt::ToolButtonTextOnly) << qPrintable(what);
        EXPECT_TRUE(shows(button->icon(), button->iconSize().width())) << qPrintable(what);
    }
    const QList<QMenu*> menus = ribbon.findChildren<QMenu*>();
    ASSERT_TRUE(menus.contains(ribbon.appMenuButton()->menu()));
    for (const QMenu* menu : menus) {
        for (const QAction* entry : menuEntries(menu)) {
            if (!entry->menu() && entry->text().isEmpty())
                continue; // a control lent to a collapsed group's menu
            EXPECT_TRUE(shows(entry->icon(), 16)) << qPrintable(entry->text()) << " in a menu";
        }
    }
}

TEST_F(IconsTest, ProgramHasItsOwnIconAtEverySize)
{
    useNoTheme();
    const QIcon icon = applicationIcon();
    for (int side : { 16, 22, 24, 32, 48, 64, 128, 256 }) {
        const QPixmap pixmap = icon.pixmap(side, side);
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), QSize(side, side)) << side << " px";
    }
}
