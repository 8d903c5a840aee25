#include "paneldock.h"

#include "pinnedform.h"

#include <QDockWidget>
#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>

TPanelDock::TPanelDock(QMainWindow* window)
    : QObject(window)
    , fWindow(window)
{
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
    connect(fTabLeft, &QTabWidget::tabBarClicked, this,
        [this](int index) { restoreOnTabClick(fTabLeft, index); });
    connect(fTabRight, &QTabWidget::tabBarClicked, this,
        [this](int index) { restoreOnTabClick(fTabRight, index); });
}

QTabWidget* TPanelDock::makeGroup(const QString& name, Qt::DockWidgetArea area, QDockWidget*& dock)
{
    dock = new QDockWidget(fWindow);
    dock->setObjectName("dock_" + name);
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
    auto* group = qobject_cast<QTabWidget*>(panel->PinDockOwner());
    QDockWidget* dock = group ? dockOf(group) : nullptr;
    if (!dock)
        return;
    const QRect tab = group->tabBar()->tabRect(0);
    if (group == fTabBase)
        fWindow->resizeDocks({ dock }, { tab.height() }, Qt::Vertical);
    else
        fWindow->resizeDocks({ dock }, { tab.width() }, Qt::Horizontal);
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
        fWindow->resizeDocks({ dock }, { panel->PinFormWidth() }, Qt::Horizontal);
}

void TPanelDock::pinDocked(TPinnedForm* panel)
{
    QWidget* host = panel->PinDockOwner();
    panel->setShowPin(host == fTabLeft || host == fTabRight);
}

bool TPanelDock::dockAt(TPinnedForm* panel, const QPoint& globalPos)
{
    for (QTabWidget* group : { fTabLeft, fTabRight, fTabBase }) {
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
    if (auto* panel = qobject_cast<TPinnedForm*>(group->widget(index)))
        panel->PinRestore();
}
