#pragma once

#include <QPoint>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// Base of every side panel: a title bar with a pin button ("Auto Hide") that
// docks into a tab group of the main window, can be pinned away (collapsing
// its host), restored, floated by dragging its title and docked again.
class TPinnedForm : public QWidget {
    Q_OBJECT
public:
    enum { psDocked = 0, psFloating = 2 };
    using TNotifyEvent = std::function<void(QObject* sender)>;

    explicit TPinnedForm(QWidget* parent = nullptr);

    TNotifyEvent OnPinDocked;
    TNotifyEvent OnPinClose;
    TNotifyEvent OnPinOpen;
    // The title of the floating panel was dragged and let go at a screen
    // point: the owner docks the panel there when a tab group lies under it
    // (and calls endDock), answering whether it did.
    std::function<bool(TPinnedForm* panel, const QPoint& globalPos)> OnDropAt;

    QWidget* PinDockOwner() const { return fPinDockOwner; }
    void setPinDockOwner(QWidget* owner) { fPinDockOwner = owner; }
    int PinFormWidth() const { return fPinWidth; }
    void setPinFormWidth(int value) { fPinWidth = value; }
    int PinFormHeight() const { return fPinHeight; }
    int PinFormState() const { return fPinState; }
    bool ShowPin() const { return fPinShown; }
    void setShowPin(bool value);

    QString title() const;
    void setTitle(const QString& text);

    void PinClick();
    void PinRestore();
    void Undock();
    // The user docked the panel into `host`.
    void endDock(QWidget* host);

    // Title drag (also what the mouse events of the title label call):
    // docked, a drag floats the panel; floating, it moves the panel and
    // letting go over a tab group docks it there.
    void titleMouseDown(const QPoint& globalPos);
    void titleMouseMove(const QPoint& globalPos);
    void titleMouseUp(const QPoint& globalPos);

    QToolButton* pinButton() const { return btnPin; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Where the panel's own controls go.
    QWidget* body() const { return fBody; }

private:
    QPoint fPinFormMouseLocation;
    bool fPinFormMouseMoving = false;
    QPoint fFloatDragWindowStart; // where the floating panel stood when the drag began
    QWidget* fPinDockOwner = nullptr;
    int fPinWidth = 0;
    int fPinHeight = 0;
    int fPinState = psDocked;
    bool fPinShown = true;
    QLabel* lblTitle = nullptr;
    QToolButton* btnPin = nullptr;
    QWidget* fBody = nullptr;
};
