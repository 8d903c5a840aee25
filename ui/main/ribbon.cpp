/*
 * Builds a ribbon of tabbed pages whose groups are grids of tool buttons and widgets, all wired to
 * actions looked up in the shared command table, plus a "File" application menu and a right-corner
 * menu button. Each add call goes through group(), which finds or creates the page and the group
 * box, and then places the control in the group's grid. The same commands are also added to the
 * group's collapsed menu, so they stay reachable when the page hides the box. Every placement
 * records the command's button in fButtons and its first location in fPlaces, which placeOf() and
 * popupUnder() read back later.
 */
#include "ribbon.h"

#include "commandtable.h"
#include "ribbonlentcontrol.h"
#include "ribbonpage.h"
#include "screenfit.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

TRibbon::TRibbon(const TCommandTable& commands, QWidget* parent)
    : QTabWidget(parent)
    , fCommands(commands)
{
    // Document mode drops the tab frame, and the fixed vertical policy keeps the ribbon at its own
    // height when the window grows.
    setDocumentMode(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fAppButton = new QToolButton(this);
    fAppButton->setText("File");
    fAppButton->setPopupMode(QToolButton::InstantPopup);
    fAppButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The menu is parented to the button, so it is deleted with it; setAppMenu() fills it later.
    fAppMenu = new QMenu(fAppButton);
    fAppButton->setMenu(fAppMenu);
    setCornerWidget(fAppButton, Qt::TopLeftCorner);
}

namespace {

// Small controls fill a group's grid column by column, three to a column.
const int kGroupRows = 3;
const int kSmallIcon = 16;
const int kLargeIcon = 32;

} // namespace

TRibbon::Group& TRibbon::group(const QString& page, const QString& name)
{
    // Group keys combine page and group name, so groups with the same name on different pages stay
    // separate.
    const QString key = page + '/' + name;
    auto found = fGroups.find(key);
    if (found != fGroups.end())
        return *found;
    TRibbonPage* pageWidget = nullptr;
    for (int i = 0; i < count(); ++i) {
        // If several tabs match, the last match wins; when none does, a new page is appended as a
        // tab.
        if (QString(tabText(i)).remove('&') == page) // captions may carry an access key
            pageWidget = static_cast<TRibbonPage*>(widget(i));
    }
    if (!pageWidget) {
        pageWidget = new TRibbonPage(this);
        addTab(pageWidget, page);
    }
    // The box stacks the grid, a stretch and a disabled, centred caption label, so the caption
    // sits at the bottom of the group.
    auto* box = new QFrame(pageWidget);
    box->setObjectName(name);
    box->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(2, 2, 2, 0);
    column->setSpacing(0);
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    column->addLayout(grid);
    column->addStretch();
    auto* caption = new QLabel(name, box);
    caption->setAlignment(Qt::AlignCenter);
    caption->setEnabled(false);
    column->addWidget(caption);
    pageWidget->addGroup(box, name);
    // The collapsed menu is fetched right after addGroup(), so it always belongs to this box.
    return *fGroups.insert(key, Group { grid, 0, pageWidget, pageWidget->collapsedMenu(box), false });
}

void TRibbon::place(Group& g, QWidget* control)
{
    // Cells follow from the running count: count 4 gives row 1, column 1, the middle cell of the
    // second column.
    g.grid->addWidget(control, g.count % kGroupRows, g.count / kGroupRows);
    ++g.count;
}

void TRibbon::placeFullHeight(Group& g, QWidget* control)
{
    // Rounds up to the first column that is still empty, e.g. count 4 gives column 2, spanning all
    // three rows.
    const int column = (g.count + kGroupRows - 1) / kGroupRows;
    g.grid->addWidget(control, 0, column, kGroupRows, 1);
    // Pushes the count to the start of the next column, e.g. column 2 gives count 9, so the next
    // small control lands at row 0, column 3.
    g.count = (column + 1) * kGroupRows;
}

QToolButton* TRibbon::addButton(const QString& page, const QString& groupName, const QString& id,
    const QString& dropId, const QStringList& menuIds)
{
    return addCommandButton(page, groupName, id, dropId, menuIds, Size::Small);
}

QToolButton* TRibbon::addLargeButton(const QString& page, const QString& groupName, const QString& id,
    const QString& dropId, const QStringList& menuIds)
{
    return addCommandButton(page, groupName, id, dropId, menuIds, Size::Large);
}

QToolButton* TRibbon::addCommandButton(const QString& page, const QString& groupName, const QString& id,
    const QString& dropId, const QStringList& menuIds, Size size)
{
    Group& g = group(page, groupName);
    // The grid sits in the box's layout, so its parent widget is the group's QFrame.
    QWidget* box = g.grid->parentWidget();
    QToolButton* button = commandButton(box, id, size);
    if (!menuIds.isEmpty()) {
        auto* menu = new QMenu(button);
        for (const QString& sub : menuIds)
            menu->addAction(fCommands.action(sub));
        button->setMenu(menu);
        // MenuButtonPopup keeps a click on the button running the command, while its side arrow
        // opens the menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    // With a drop command, the button and its arrow are wrapped in one control, which is what goes
    // into the grid.
    QWidget* control = dropId.isEmpty() ? button : withDropArrow(button, dropId, size);
    if (size == Size::Large)
        placeFullHeight(g, control);
    else
        place(g, control);
    // The collapsed menu is fed in the same order the buttons are placed, so it lists the group's
    // commands in group order.
    offerCollapsed(g, id, dropId, menuIds);
    // Only the first command button of a group sets the collapsed button's icon; widgets added by
    // addWidget() never do.
    if (!g.hasCollapsedIcon) {
        g.page->setCollapsedIcon(box, button->icon());
        g.hasCollapsedIcon = true;
    }
    // A later button for the same id replaces the earlier one in fButtons, although notePlace
    // keeps the first place.
    fButtons.insert(id, button);
    const QString where = page + QStringLiteral(" > ") + groupName;
    // notePlace ignores empty ids, so an absent dropId records nothing.
    notePlace(id, where);
    notePlace(dropId, where);
    for (const QString& sub : menuIds)
        notePlace(sub, where + QStringLiteral(" > ") + fCommands.action(id)->text());
    return button;
}

QToolButton* TRibbon::commandButton(QWidget* box, const QString& id, Size size) const
{
    const bool large = size == Size::Large;
    auto* button = new QToolButton(box);
    button->setDefaultAction(fCommands.action(id));
    // Large buttons put the text under a 32-pixel icon; small ones put it beside a 16-pixel icon.
    button->setToolButtonStyle(large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    const int iconSide = large ? kLargeIcon : kSmallIcon;
    button->setIconSize(QSize(iconSide, iconSide));
    // The expanding vertical policy lets a large button fill the three rows it spans.
    if (large)
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    button->setAutoRaise(true);
    // The object name is "tb" followed by the command id, which lets a button be found by its
    // command.
    button->setObjectName("tb" + id);
    return button;
}

QWidget* TRibbon::withDropArrow(QToolButton* button, const QString& dropId, Size size)
{
    // The arrow goes beside a small button and under a large one.
    const bool large = size == Size::Large;
    // The wrapper takes the button's current parent (the group box), and the button is then moved
    // into it.
    auto* control = new QWidget(button->parentWidget());
    auto* row = new QBoxLayout(large ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, control);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    button->setParent(control);
    auto* arrow = new QToolButton(control);
    arrow->setDefaultAction(fCommands.action(dropId));
    arrow->setArrowType(Qt::DownArrow);
    arrow->setToolButtonStyle(Qt::ToolButtonIconOnly);
    arrow->setAutoRaise(true);
    arrow->setObjectName("tb" + dropId);
    if (large) {
        // Under a large button the arrow is a half-height strip that stretches across the button's
        // width.
        arrow->setIconSize(QSize(kSmallIcon, kSmallIcon / 2));
        arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    row->addWidget(button);
    row->addWidget(arrow);
    // fButtons maps the drop command to the arrow, so popupUnder(dropId) opens panels right under
    // the arrow.
    fButtons.insert(dropId, arrow);
    return control;
}

// A command shown in several places is listed where it was placed first.
void TRibbon::notePlace(const QString& id, const QString& place)
{
    // Empty ids are skipped, and the first recorded place of an id is never overwritten.
    if (!id.isEmpty() && !fPlaces.contains(id))
        fPlaces.insert(id, place);
}

QToolButton* TRibbon::addCornerButton(const QString& caption, const QStringList& menuIds)
{
    fCornerButton = new QToolButton(this);
    fCornerButton->setText(caption);
    fCornerButton->setObjectName(QStringLiteral("tbCorner"));
    fCornerButton->setPopupMode(QToolButton::InstantPopup);
    // The "?" shows as the help icon; its text stays for screen readers.
    fCornerButton->setIcon(fCommands.action(menuIds.value(0))->icon());
    fCornerButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    fCornerButton->setToolTip(QStringLiteral("Help"));
    auto* menu = new QMenu(fCornerButton);
    for (const QString& id : menuIds) {
        menu->addAction(fCommands.action(id));
        // Corner commands are placed under the corner button's caption, with no page in front.
        notePlace(id, caption);
    }
    fCornerButton->setMenu(menu);
    setCornerWidget(fCornerButton, Qt::TopRightCorner);
    return fCornerButton;
}

QStringList TRibbon::pageCaptions() const
{
    QStringList captions;
    // Captions are returned as stored, so they still contain their '&' access-key markers.
    for (int i = 0; i < count(); ++i)
        captions << tabText(i);
    return captions;
}

void TRibbon::offerCollapsed(
    const Group& g, const QString& id, const QString& dropId, const QStringList& menuIds)
{
    QAction* command = fCommands.action(id);
    if (menuIds.isEmpty()) {
        // A plain command goes straight into the collapsed menu; its drop command, if any, follows
        // as a separate entry.
        g.collapsedMenu->addAction(command);
    } else {
        // A button with a menu becomes a sub-menu: the command, then its menu.
        QMenu* sub = g.collapsedMenu->addMenu(command->icon(), command->text());
        // Inside the sub-menu the command itself comes first, above a separator, so the user can
        // still run it as well as reach its menu.
        sub->addAction(command);
        sub->addSeparator();
        for (const QString& subId : menuIds)
            sub->addAction(fCommands.action(subId));
    }
    if (!dropId.isEmpty())
        g.collapsedMenu->addAction(fCommands.action(dropId));
}

void TRibbon::addWidget(const QString& page, const QString& groupName, QWidget* widget)
{
    Group& g = group(page, groupName);
    QWidget* box = g.grid->parentWidget();
    // The widget is reparented into the group box before placement, so it lives in the same box as
    // the buttons.
    widget->setParent(box);
    // The cell is read before place() increments the count; the lent control needs it to return
    // the widget to this cell.
    const int row = g.count % kGroupRows;
    const int column = g.count / kGroupRows;
    place(g, widget);
    // The page keeps the lent control, and if the group is already collapsed it moves the widget
    // into the menu at once.
    g.page->lendWhenCollapsed(box, new TRibbonLentControl(widget, g.grid, row, column, g.page));
}

void TRibbon::setAppMenu(const QList<TAppMenuItem>& items)
{
    // Clearing first lets repeated calls replace the whole menu instead of appending to it.
    fAppMenu->clear();
    // Places of app-menu commands begin with the app button's text, e.g. "File > Save As".
    const QString file = fAppButton->text();
    for (const TAppMenuItem& item : items) {
        if (item.subIds.isEmpty()) {
            fAppMenu->addAction(fCommands.action(item.id));
            notePlace(item.id, file);
            continue;
        }
        // A sub-menu shows the icon of its first command.
        QMenu* sub = fAppMenu->addMenu(fCommands.action(item.subIds.first())->icon(), item.caption);
        for (const QString& id : item.subIds) {
            sub->addAction(fCommands.action(id));
            notePlace(id, file + QStringLiteral(" > ") + item.caption);
        }
    }
}

void TRibbon::openAppMenu() { fAppButton->showMenu(); }

void TRibbon::popupUnder(const QString& id, QWidget* panel) const
{
    QWidget* anchor = fButtons.value(id);
    // Unknown ids and a null panel do nothing.
    if (!anchor || !panel)
        return;
    for (int i = 0; i < count(); ++i) {
        if (widget(i)->isAncestorOf(anchor))
            anchor = static_cast<TRibbonPage*>(widget(i))->visibleAnchor(anchor);
    }
    // The panel is shown first, then moved to the point just below the anchor's bottom-left corner
    // via ScreenFit::moveInside, then raised above other windows.
    panel->show();
    ScreenFit::moveInside(panel, anchor->mapToGlobal(QPoint(0, anchor->height())));
    panel->raise();
}
