/*
 * Keeps top-level windows on the available area of a screen. fitted does the clamping: it shrinks
 * a rectangle to the area's size, then pushes it back in across each edge. availableAt picks which
 * screen's area applies. resizeInside and moveInside combine the two with the window frame's size,
 * so the framed window stays inside and not just its client area.
 */
#include "screenfit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace ScreenFit {

QRect fitted(const QRect& wanted, const QRect& available)
{
    // An empty area (no screen found) leaves the rectangle as asked rather than shrinking it to
    // nothing.
    if (available.isEmpty())
        return wanted;
    QRect result(wanted.topLeft(), wanted.size().boundedTo(available.size()));
    // The size is already bounded, so these moves only slide the rectangle. Example: 200 wide at
    // x=900 in an area spanning 0..999 has its right edge at 1099, so it moves to 800..999.
    if (result.right() > available.right())
        result.moveRight(available.right());
    if (result.bottom() > available.bottom())
        result.moveBottom(available.bottom());
    if (result.left() < available.left())
        result.moveLeft(available.left());
    if (result.top() < available.top())
        result.moveTop(available.top());
    return result;
}

QRect availableAt(const QPoint& at, const QWidget* widget)
{
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen && widget)
        screen = widget->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

namespace {

    // The room the window system's frame takes around the window; before the
    // window is first shown there is no frame yet, so a title bar and thin
    // borders are allowed for.
    QMargins frameMargins(const QWidget* window)
    {
        const QRect inner = window->geometry();
        const QRect outer = window->frameGeometry();
        if (outer != inner)
            return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                outer.right() - inner.right(), outer.bottom() - inner.bottom());
        const int border = 4;
        return QMargins(
            border, window->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
    }

} // namespace

void resizeInside(QWidget* window, const QSize& wanted)
{
    const QRect available = availableAt(window->geometry().center(), window);
    if (available.isEmpty()) {
        window->resize(wanted);
        return;
    }
    const QMargins margins = frameMargins(window);
    // The frame is added before bounding and removed afterwards, so the whole framed window fits.
    // Example: wanted 800x600 with margins 4, 30, 4, 4 gives an outer rectangle of 808x634.
    QRect outer(QPoint(), wanted.grownBy(margins).boundedTo(available.size()));
    outer.moveCenter(available.center());
    window->setGeometry(fitted(outer, available).marginsRemoved(margins));
}

void moveInside(QWidget* window, const QPoint& topLeft)
{
    const QRect available = availableAt(topLeft, window);
    // The window never gets smaller than its minimum size hint. The frame's extra size is taken
    // off the area before bounding, since the frame is what gets placed at topLeft.
    QSize size = window->size().expandedTo(window->minimumSizeHint());
    // A shown window's frame counts too (move() places the frame).
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    // A hidden window has no frame yet, so nothing is added for it.
    const QSize border = window->isVisible() ? frame.size() - inner.size() : QSize(0, 0);
    if (!available.isEmpty())
        size = size.boundedTo(available.size() - border);
    if (size != window->size())
        window->resize(size);
    window->move(fitted(QRect(topLeft, size + border), available).topLeft());
}

} // namespace ScreenFit
