#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Windows open inside the available area of the screen (without the task
// bar), whatever its size and scale: a window larger than the area shrinks
// to it, one that would run off an edge moves back in.
namespace ScreenFit {

// `wanted`, shrunk to fit `available` and moved inside it.
QRect fitted(const QRect& wanted, const QRect& available);

// The available area of the screen that shows `at` (global coordinates),
// else of the widget's screen, else of the primary screen.
QRect availableAt(const QPoint& at, const QWidget* widget = nullptr);

// Sizes a top-level window to `wanted`, or to the available area when that
// is smaller, centred on the screen.
void resizeInside(QWidget* window, const QSize& wanted);

// Moves a top-level window (a pop-up, a floating frame) to `topLeft`, or as
// near to it as keeps the whole window on the screen. Call it once the
// window is shown, when its frame is known.
void moveInside(QWidget* window, const QPoint& topLeft);

} // namespace ScreenFit
