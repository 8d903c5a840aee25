#pragma once

#include <QPointer>
#include <QString>

class QTabWidget;
class QWidget;

// Takes a page out of its tab group into a window of its own at the same
// screen place and size, and puts it back into that group on request, with
// its tab text and hint.
class TFloatingPage {
public:
    explicit TFloatingPage(QWidget& page);

    bool isFloating() const { return fFloating; }
    // Whether there is a tab group to go back to.
    bool canDock() const { return fFloating && !fGroup.isNull(); }

    void floatOut();
    // Back into the group it came from, as its current page; false (and
    // still floating) when that group is gone.
    bool dockBack();

private:
    QWidget& fPage;
    QPointer<QTabWidget> fGroup;
    QString fTabText;
    QString fTabHint;
    bool fFloating = false;
};
