/*
 * Builds the three docked tab groups and runs the auto-hide of the two side groups. The pin
 * callbacks that dockPanel attaches toggle a side group in fAutoHidden and store its shown width
 * in fShownWidth, and collapse caps the dock at its tab strip. The event filter on the side docks
 * expands a hidden group when the mouse enters and collapses it on leave unless the focus is
 * inside; application focus changes do the same by focus. The bottom group has no auto-hide: its
 * pin only resizes its dock.
 */
#include "paneldock.h"

#include "pinnedform.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>

TPanelDock::TPanelDock(QMainWindow* window)
    : QObject(window)
    , fWindow(window)
{
    // Only the left group has close buttons; a close request closes the page widget itself.
    fTabLeft = makeGroup("tabLeft", Qt::LeftDockWidgetArea, fDockLeft);
    fTabLeft->setTabPosition(QTabWidget::West);
    fTabLeft->setTabsClosable(true);
    fTabRight = makeGroup("tabRight", Qt::RightDockWidgetArea, fDockRight);
    fTabRight->setTabPosition(QTabWidget::East);
    fTabBase = makeGroup("tabBase", Qt::BottomDockWidgetArea, fDockBase);
    connect(fTabLeft, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (QWidget* page = fTabLeft->widget(index))
            page->close();
    });
    // A click on a side tab calls PinRestore on a TPinnedForm page; other pages are left alone.
    connect(fTabLeft, &QTabWidget::tabBarClicked, this,
        [this](int index) { restoreOnTabClick(fTabLeft, index); });
    connect(fTabRight, &QTabWidget::tabBarClicked, this,
        [this](int index) { restoreOnTabClick(fTabRight, index); });
    // Only the side docks are watched, for mouse enter and leave; the bottom dock never
    // auto-hides.
    for (QDockWidget* dock : { fDockLeft, fDockRight })
        dock->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { followFocus(now); });
}

QTabWidget* TPanelDock::groupOfDock(QObject* dock) const
{
    if (dock == fDockLeft)
        return fTabLeft;
    if (dock == fDockRight)
        return fTabRight;
    return nullptr;
}

// The group collapses to its tab strip: the dock may be no wider than the strip.
void TPanelDock::collapse(QTabWidget* group)
{
    QDockWidget* dock = dockOf(group);
    // Two pixels are added to the tab bar's preferred width, and the minimum drops to 0 so the cap
    // can shrink the dock.
    const int strip = group->tabBar()->sizeHint().width() + 2;
    dock->setMinimumWidth(0);
    dock->setMaximumWidth(strip);
}

void TPanelDock::expand(QTabWidget* group, int width)
{
    QDockWidget* dock = dockOf(group);
    // The cap set by collapse is lifted first; widths under 80 become 80, so an unset fShownWidth
    // entry, read as 0, still gives an 80 pixel dock.
    dock->setMaximumWidth(QWIDGETSIZE_MAX);
    fWindow->resizeDocks({ dock }, { qMax(width, 80) }, Qt::Horizontal);
}

bool TPanelDock::eventFilter(QObject* watched, QEvent* event)
{
    QTabWidget* group = groupOfDock(watched);
    if (group && fAutoHidden.contains(group)) {
        // Leave collapses only when the focus is outside the group; followFocus covers the
        // opposite order, keeping the group open while the mouse is over it.
        if (event->type() == QEvent::Enter)
            expand(group, fShownWidth.value(group));
        else if (event->type() == QEvent::Leave && !group->isAncestorOf(QApplication::focusWidget()))
            collapse(group);
    }
    // Events are passed on, never consumed.
    return QObject::eventFilter(watched, event);
}

// A collapsed group shows while the focus is inside it (reached by keys or a
// click on its tab) and collapses again when the focus leaves it, unless the
// mouse is still over it.
void TPanelDock::followFocus(QWidget* now)
{
    for (QTabWidget* group : { fTabLeft, fTabRight }) {
        if (!fAutoHidden.contains(group))
            continue;
        // The mouse check keeps a group open that the pointer is still over while the focus moves
        // elsewhere.
        if (group->isAncestorOf(now))
            expand(group, fShownWidth.value(group));
        else if (!dockOf(group)->underMouse())
            collapse(group);
    }
}

QTabWidget* TPanelDock::makeGroup(const QString& name, Qt::DockWidgetArea area, QDockWidget*& dock)
{
    dock = new QDockWidget(fWindow);
    dock->setObjectName("dock_" + name);
    // An empty title bar widget hides the caption, and with no features the dock cannot be closed,
    // moved or floated.
    dock->setTitleBarWidget(new QWidget(dock));
    dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    auto* group = new QTabWidget(dock);
    group->setObjectName(name);
    group->setDocumentMode(true);
    dock->setWidget(group);
    fWindow->addDockWidget(area, dock);
    return group;
}

QDockWidget* TPanelDock::dockOf(QTabWidget* group) const
{
    if (group == fTabLeft)
        return fDockLeft;
    if (group == fTabRight)
        return fDockRight;
    if (group == fTabBase)
        return fDockBase;
    return nullptr;
}

void TPanelDock::dockPanel(TPinnedForm* panel, QTabWidget* group, int clientWidth)
{
    panel->setTitle(panel->windowTitle());
    // Each pin event comes back to this object's handlers with the panel it came from.
    panel->OnPinClose = [this, panel](QObject*) { pinClose(panel); };
    panel->OnPinOpen = [this, panel](QObject*) { pinOpen(panel); };
    panel->OnPinDocked = [this, panel](QObject*) { pinDocked(panel); };
    panel->OnDropAt = [this](TPinnedForm* dropped, const QPoint& at) { return dockAt(dropped, at); };
    panel->setPinDockOwner(group);
    panel->resize(clientWidth, panel->height());
    group->addTab(panel, panel->windowTitle());
    panel->setPinFormWidth(clientWidth);
}

void TPanelDock::pinClose(TPinnedForm* panel)
{
    // Panels not owned by one of the three groups are ignored.
    auto* group = qobject_cast<QTabWidget*>(panel->PinDockOwner());
    QDockWidget* dock = group ? dockOf(group) : nullptr;
    if (!dock)
        return;
    if (group == fTabBase) {
        // For the bottom group the pin shrinks the dock to the height of its first tab.
        fWindow->resizeDocks({ dock }, { group->tabBar()->tabRect(0).height() }, Qt::Vertical);
        return;
    }
    // The pin turns auto-hide on, and off again.
    if (fAutoHidden.remove(group)) {
        expand(group, fShownWidth.value(group));
        return;
    }
    // The remembered width is the larger of the dock's width and the panel's, so 150 and 200 give
    // 200.
    fShownWidth.insert(group, qMax(dock->width(), panel->PinFormWidth()));
    fAutoHidden.insert(group);
    collapse(group);
}

void TPanelDock::pinOpen(TPinnedForm* panel)
{
    auto* group = qobject_cast<QTabWidget*>(panel->PinDockOwner());
    QDockWidget* dock = group ? dockOf(group) : nullptr;
    if (!dock)
        return;
    if (group == fTabBase)
        fWindow->resizeDocks({ dock }, { panel->PinFormHeight() }, Qt::Vertical);
    else
        expand(group, fAutoHidden.contains(group) ? fShownWidth.value(group) : panel->PinFormWidth());
}

void TPanelDock::pinDocked(TPinnedForm* panel)
{
    QWidget* host = panel->PinDockOwner();
    // Only panels in a side group show the pin.
    panel->setShowPin(host == fTabLeft || host == fTabRight);
}

bool TPanelDock::dockAt(TPinnedForm* panel, const QPoint& globalPos)
{
    for (QTabWidget* group : { fTabLeft, fTabRight, fTabBase }) {
        // Groups are tried left, right, bottom; the first visible one whose rectangle holds the
        // point takes the panel.
        if (!group->isVisibleTo(fWindow) || !group->rect().contains(group->mapFromGlobal(globalPos)))
            continue;
        group->addTab(panel, panel->title()); // takes the floating window back as a page
        group->setCurrentWidget(panel);
        panel->endDock(group);
        return true;
    }
    return false;
}

void TPanelDock::restoreOnTabClick(QTabWidget* group, int index)
{
    // Pages that are not TPinnedForm are ignored.
    if (auto* panel = qobject_cast<TPinnedForm*>(group->widget(index)))
        panel->PinRestore();
}
