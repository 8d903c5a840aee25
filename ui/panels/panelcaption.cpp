#include "panelcaption.h"

#include "pinnedform.h"

#include <QTabWidget>

void setPanelCaption(TPinnedForm* panel, const QString& caption)
{
    panel->setWindowTitle(caption);
    panel->setTitle(caption);
    // A tab group keeps its pages in an inner stack: the group is the
    // stack's parent.
    QWidget* stack = panel->parentWidget();
    auto* group = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!group)
        return;
    const int index = group->indexOf(panel);
    if (index >= 0)
        group->setTabText(index, caption);
}
