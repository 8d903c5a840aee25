#pragma once

#include <QObject>

class QDockWidget;
class QMainWindow;
class QPoint;
class QTabWidget;
class TPinnedForm;

// The side tab groups of the main window (tabLeft, tabRight) and the bottom
// group (tabBase), each in a dock area, and the pinning of side panels:
// pinning a panel collapses its group to the tab strip, clicking its tab
// restores the group's size.
class TPanelDock : public QObject {
    Q_OBJECT
public:
    explicit TPanelDock(QMainWindow* window);

    QTabWidget* tabLeft() const { return fTabLeft; }
    QTabWidget* tabRight() const { return fTabRight; }
    QTabWidget* tabBase() const { return fTabBase; }
    QDockWidget* dockOf(QTabWidget* group) const;

    // Docks a panel into a group on a page of its own: the title takes the
    // caption, the pin events are attached, PinDockOwner is the group.
    void dockPanel(TPinnedForm* panel, QTabWidget* group, int clientWidth = 200);

    // The pin handlers (also used on their own).
    void pinClose(TPinnedForm* panel);
    void pinOpen(TPinnedForm* panel);
    void pinDocked(TPinnedForm* panel);
    // Docks a floating panel into the group under a screen point, if any.
    bool dockAt(TPinnedForm* panel, const QPoint& globalPos);

private:
    QTabWidget* makeGroup(const QString& name, Qt::DockWidgetArea area, QDockWidget*& dock);
    void restoreOnTabClick(QTabWidget* group, int index);

    QMainWindow* fWindow;
    QTabWidget* fTabLeft = nullptr;
    QTabWidget* fTabRight = nullptr;
    QTabWidget* fTabBase = nullptr;
    QDockWidget* fDockLeft = nullptr;
    QDockWidget* fDockRight = nullptr;
    QDockWidget* fDockBase = nullptr;
};
