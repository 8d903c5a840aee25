/*
 * Builds a panel with a title bar (a label plus a pin button) above a body widget, and implements
 * pinning, restoring, floating and docking. Mouse events on the title label reach titleMouseDown,
 * titleMouseMove and titleMouseUp through eventFilter. A drag floats a docked panel once it moves
 * far enough, or moves a floating panel and offers the drop point to OnDropAt. Pin and dock
 * changes are reported through the On* callbacks that the owner sets.
 */
#include "pinnedform.h"

#include "screenfit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

TPinnedForm::TPinnedForm(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle("Pinned Form");
    auto* bar = new QWidget(this);
    lblTitle = new QLabel("Explorer", bar);
    // The form filters the label's events so that a drag on the title can move or float the panel.
    lblTitle->installEventFilter(this);
    btnPin = new QToolButton(bar);
    btnPin->setText(QString(QChar(0x21E4)));
    btnPin->setToolTip("Auto Hide");
    btnPin->setAutoRaise(true);
    connect(btnPin, &QToolButton::clicked, this, [this] { PinClick(); });
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 0, 0, 0);
    barLayout->addWidget(lblTitle, 1);
    barLayout->addWidget(btnPin);
    fBody = new QWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(fBody, 1);
    // The width before any layout or show becomes the initial remembered pin width.
    fPinWidth = width();
}

void TPinnedForm::setShowPin(bool value)
{
    fPinShown = value;
    btnPin->setVisible(value);
}

QString TPinnedForm::title() const { return lblTitle->text(); }

void TPinnedForm::setTitle(const QString& text) { lblTitle->setText(text); }

void TPinnedForm::PinClick()
{
    // Without an OnPinClose handler the click does nothing, and the size is not recorded either.
    if (!OnPinClose)
        return;
    // Recorded before the handler runs, so the stored size is the one the panel had when it was
    // pinned.
    fPinWidth = width();
    fPinHeight = height();
    OnPinClose(this);
}

void TPinnedForm::PinRestore()
{
    if (OnPinOpen)
        OnPinOpen(this);
}

void TPinnedForm::Undock()
{
    btnPin->setVisible(false);
    fPinState = psFloating;
    // Taken before setParent, while the position still maps through the old parent.
    const QPoint at = mapToGlobal(QPoint(0, 0));
    const QSize size = this->size();
    setParent(nullptr);
    // Reparenting and changing window flags hide a widget in Qt, so show is needed after the
    // geometry is set.
    setWindowFlags(Qt::Tool);
    setGeometry(ScreenFit::fitted(QRect(at, size), ScreenFit::availableAt(at, this)));
    show();
}

void TPinnedForm::endDock(QWidget* host)
{
    fPinDockOwner = host;
    btnPin->setVisible(fPinShown);
    fPinState = psDocked;
    if (OnPinDocked)
        OnPinDocked(this);
}

void TPinnedForm::titleMouseDown(const QPoint& globalPos)
{
    fPinFormMouseLocation = globalPos;
    fPinFormMouseMoving = true;
    fFloatDragWindowStart = pos();
}

void TPinnedForm::titleMouseMove(const QPoint& globalPos)
{
    if (!fPinFormMouseMoving)
        return;
    const QPoint moved = globalPos - fPinFormMouseLocation;
    if (fPinState == psFloating) {
        move(fFloatDragWindowStart + moved);
        return;
    }
    // A docked panel floats only once the pointer has moved more than 10 pixels on either axis; a
    // move of (8, 11) undocks. The drag then ends, so moving the floating panel needs a new press.
    if (qAbs(moved.x()) > 10 || qAbs(moved.y()) > 10) {
        fPinFormMouseMoving = false;
        Undock();
    }
}

void TPinnedForm::titleMouseUp(const QPoint& globalPos)
{
    // Only a drag still in progress on a floating panel counts as a drop; a drag that undocked the
    // panel has already been ended.
    const bool wasDraggingFloating = fPinFormMouseMoving && fPinState == psFloating;
    fPinFormMouseMoving = false;
    if (wasDraggingFloating && OnDropAt)
        OnDropAt(this, globalPos);
}

bool TPinnedForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblTitle) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            titleMouseDown(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::MouseMove:
            titleMouseMove(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            break;
        case QEvent::MouseButtonRelease:
            titleMouseUp(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            break;
        default:
            break;
        }
    }
    // Events are never consumed here, so the label still receives them.
    return QWidget::eventFilter(watched, event);
}
