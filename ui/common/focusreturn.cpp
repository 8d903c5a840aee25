/*
 * Records the focused widget on construction; on destruction, if that widget still exists and is
 * visible, it activates the widget's window and gives it focus again.
 */
#include "focusreturn.h"

#include <QApplication>

TFocusReturn::TFocusReturn()
    : fWidget(QApplication::focusWidget())
{
}

TFocusReturn::~TFocusReturn()
{
    if (!fWidget || !fWidget->isVisible())
        return;
    fWidget->window()->activateWindow();
    fWidget->setFocus(Qt::OtherFocusReason);
}
