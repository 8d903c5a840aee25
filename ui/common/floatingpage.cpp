/*
 * Moves a page widget out of its tab group into a top-level window and back again. floatOut
 * records the owning group through a guarded pointer, along with the tab's text and tooltip, and
 * places the window where the tab was. dockBack reuses those values to add the page back as a new
 * current tab, so floatOut must run first. If the group has been destroyed meanwhile, dockBack
 * refuses.
 */
#include "floatingpage.h"

#include "screenfit.h"

#include <QTabWidget>
#include <QWidget>

namespace {

// The tab group whose page the widget is (its parent is the group's stack).
QTabWidget* groupOf(QWidget& page)
{
    // Only the nearest tab-widget ancestor counts: if it does not list the page, the search stops
    // with null instead of trying outer groups.
    for (QWidget* up = page.parentWidget(); up; up = up->parentWidget())
        if (auto* group = qobject_cast<QTabWidget*>(up))
            return group->indexOf(&page) >= 0 ? group : nullptr;
    return nullptr;
}

} // namespace

TFloatingPage::TFloatingPage(QWidget& page)
    : fPage(page)
{
}

void TFloatingPage::floatOut()
{
    if (fFloating)
        return;
    fGroup = groupOf(fPage);
    if (fGroup) {
        const int index = fGroup->indexOf(&fPage);
        fTabText = fGroup->tabText(index);
        fTabHint = fGroup->tabToolTip(index);
    }
    // Taken before reparenting, while mapToGlobal still reflects the tab's place on screen.
    const QRect frame(fPage.mapToGlobal(QPoint(0, 0)), fPage.size());
    fPage.setParent(nullptr, Qt::Window);
    fPage.setGeometry(ScreenFit::fitted(frame, ScreenFit::availableAt(frame.topLeft(), &fPage)));
    fFloating = true;
    fPage.show();
}

bool TFloatingPage::dockBack()
{
    if (!canDock())
        return false;
    fFloating = false;
    const int index = fGroup->addTab(&fPage, fTabText);
    fGroup->setTabToolTip(index, fTabHint);
    fGroup->setCurrentIndex(index);
    fPage.show();
    fPage.setFocus();
    return true;
}
