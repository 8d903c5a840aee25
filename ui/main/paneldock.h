#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

class QDockWidget;
class QMainWindow;
class QPoint;
class QTabWidget;
class TPinnedForm;

// The side tab groups of the main window (tabLeft, tabRight) and the bottom
// group (tabBase), each in a dock area, and the pinning of side panels:
// the pin ("Auto Hide") collapses a side group to its tab strip; while the
// mouse is over it or the focus is in it, it shows at its size again, and
// collapses when both have left. Pinning again keeps it shown.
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
    bool autoHidden(QTabWidget* group) const { return fAutoHidden.contains(group); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void collapse(QTabWidget* group);
    void expand(QTabWidget* group, int width);
    void followFocus(QWidget* now);
    QTabWidget* groupOfDock(QObject* dock) const;

    QTabWidget* makeGroup(const QString& name, Qt::DockWidgetArea area, QDockWidget*& dock);
    void restoreOnTabClick(QTabWidget* group, int index);

    QMainWindow* fWindow;
    QTabWidget* fTabLeft = nullptr;
    QTabWidget* fTabRight = nullptr;
    QTabWidget* fTabBase = nullptr;
    QDockWidget* fDockLeft = nullptr;
    QDockWidget* fDockRight = nullptr;
    QDockWidget* fDockBase = nullptr;
    QSet<QTabWidget*> fAutoHidden;
    QHash<QTabWidget*, int> fShownWidth; // a side group's width when it is not collapsed
};
