#pragma once

#include <QPointer>
#include <QWidgetAction>

class QGridLayout;

// A control of a ribbon group (a font box, a search field) lent to the menu
// of the group's collapsed button: adding the action to the menu moves the
// control there, removing it puts the control back in its cell of the group.
class TRibbonLentControl : public QWidgetAction {
    Q_OBJECT
public:
    TRibbonLentControl(QWidget* control, QGridLayout* home, int row, int column, QObject* parent);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;

private:
    QWidget* fControl;
    QPointer<QGridLayout> fHome; // gone first when the ribbon closes
    int fRow;
    int fColumn;
};
