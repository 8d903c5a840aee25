/*
 * Lays out one ribbon page: group boxes and their hidden collapsed buttons sit in a row, followed
 * by a stretch. On each resize and show, fitTo() collapses the fewest groups from the right so
 * that the page fits its width. Collapsing swaps a box for its drop-down button and moves that
 * group's lent controls into the button's menu; expanding reverses this.
 */
#include "ribbonpage.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QToolButton>
#include <QWidgetAction>

namespace {

const int kCollapsedIcon = 32; // as large as the icon of a large button

} // namespace

TRibbonPage::TRibbonPage(QWidget* parent)
    : QWidget(parent)
{
    fLayout = new QHBoxLayout(this);
    fLayout->setContentsMargins(2, 2, 2, 2);
    fLayout->setSpacing(3);
    // The trailing stretch keeps groups packed to the left; addGroup() inserts in front of it.
    fLayout->addStretch();
}

void TRibbonPage::addGroup(QWidget* box, const QString& title)
{
    auto* collapsed = new QToolButton(this);
    collapsed->setObjectName("collapsed" + box->objectName());
    collapsed->setText(title);
    collapsed->setToolTip(title);
    collapsed->setToolButtonStyle(Qt::ToolButtonTextOnly);
    collapsed->setPopupMode(QToolButton::InstantPopup);
    collapsed->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Each collapsed button owns its menu, which TRibbon fills with the group's commands.
    collapsed->setMenu(new QMenu(collapsed));
    collapsed->hide();
    const int at = fLayout->count() - 1; // before the closing stretch
    fLayout->insertWidget(at, collapsed);
    // Both widgets are inserted at the same index, so the box lands in front of its collapsed
    // button.
    fLayout->insertWidget(at, box);
    fGroups << Group { box, collapsed, {} };
}

void TRibbonPage::setCollapsedIcon(QWidget* box, const QIcon& icon)
{
    for (Group& g : fGroups) {
        if (g.box != box)
            continue;
        g.collapsed->setIcon(icon);
        g.collapsed->setIconSize(QSize(kCollapsedIcon, kCollapsedIcon));
        g.collapsed->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    }
}

QMenu* TRibbonPage::collapsedMenu(QWidget* box) const
{
    for (const Group& g : fGroups) {
        if (g.box == box)
            return g.collapsed->menu();
    }
    return nullptr;
}

void TRibbonPage::lendWhenCollapsed(QWidget* box, QWidgetAction* lent)
{
    for (Group& g : fGroups) {
        if (g.box != box)
            continue;
        g.lent << lent;
        // When the group is already collapsed the control is lent at once; otherwise
        // setCollapsed() lends it later.
        if (box->isHidden())
            g.collapsed->menu()->addAction(lent);
    }
}

QWidget* TRibbonPage::visibleAnchor(QWidget* control) const
{
    for (const Group& g : fGroups) {
        if (g.box->isAncestorOf(control))
            return g.box->isHidden() ? g.collapsed : control;
    }
    return control;
}

int TRibbonPage::widthWith(int collapsed) const
{
    const QMargins margins = fLayout->contentsMargins();
    int width = margins.left() + margins.right();
    // With 3 groups and collapsed = 1, firstCollapsed is 2: groups 0 and 1 count their box width,
    // group 2 counts its collapsed button, plus two spacings.
    const int firstCollapsed = int(fGroups.size()) - collapsed;
    for (int i = 0; i < fGroups.size(); ++i) {
        const Group& g = fGroups[i];
        width += (i < firstCollapsed ? g.box : g.collapsed)->sizeHint().width();
        if (i > 0)
            width += fLayout->spacing();
    }
    return width;
}

int TRibbonPage::tallestGroup() const
{
    int height = 0;
    for (const Group& g : fGroups)
        height = qMax(height, qMax(g.box->sizeHint().height(), g.collapsed->sizeHint().height()));
    const QMargins margins = fLayout->contentsMargins();
    return height + margins.top() + margins.bottom();
}

// The page asks for room for every group, and accepts any width down to the
// one with all groups collapsed; its height never changes with collapsing.
QSize TRibbonPage::sizeHint() const { return QSize(widthWith(0), tallestGroup()); }

QSize TRibbonPage::minimumSizeHint() const { return QSize(widthWith(int(fGroups.size())), tallestGroup()); }

void TRibbonPage::fitTo(int width)
{
    int collapsed = 0;
    // Stops at the first count that fits; if even all collapsed is too wide, every group
    // collapses.
    while (collapsed < fGroups.size() && widthWith(collapsed) > width)
        ++collapsed;
    fCollapsed = collapsed;
    const int firstCollapsed = int(fGroups.size()) - collapsed;
    for (int i = 0; i < fGroups.size(); ++i)
        setCollapsed(fGroups[i], i >= firstCollapsed);
}

void TRibbonPage::setCollapsed(Group& g, bool collapsed)
{
    // An early return on no change keeps the menu from receiving the lent controls twice.
    if (g.box->isHidden() == collapsed && g.collapsed->isHidden() == !collapsed)
        return;
    g.box->setHidden(collapsed);
    g.collapsed->setHidden(!collapsed);
    QMenu* menu = g.collapsed->menu();
    // Lent controls come first in the menu, in their order in the group.
    QAction* first = menu->actions().value(0);
    for (QWidgetAction* lent : g.lent) {
        if (collapsed)
            menu->insertAction(first, lent);
        else
            menu->removeAction(lent);
    }
}

void TRibbonPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Fitting to the new width lets groups collapse or expand as the window is resized.
    fitTo(event->size().width());
}

void TRibbonPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Fitting again on show catches widths set while the page was hidden.
    fitTo(width());
}
