/*
 * Lends a group's control to a menu as a QWidgetAction: createWidget() hands over the same widget,
 * and deleteWidget() returns it to its recorded grid cell.
 */
#include "ribbonlentcontrol.h"

#include <QGridLayout>
#include <QWidget>

TRibbonLentControl::TRibbonLentControl(
    QWidget* control, QGridLayout* home, int row, int column, QObject* parent)
    : QWidgetAction(parent)
    , fControl(control)
    , fHome(home)
    , fRow(row)
    , fColumn(column)
{
}

QWidget* TRibbonLentControl::createWidget(QWidget* parent)
{
    fControl->setParent(parent);
    return fControl;
}

void TRibbonLentControl::deleteWidget(QWidget* widget)
{
    // Without a home the control goes with the menu.
    if (widget != fControl || !fHome)
        return;
    // Adding the widget back to the grid reparents it to the group box; show() undoes the menu's
    // hiding.
    fHome->addWidget(fControl, fRow, fColumn);
    fControl->show();
}
