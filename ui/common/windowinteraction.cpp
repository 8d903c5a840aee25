/*
 * Chooses on each call where a window's messages go. The fallback message-box interaction is
 * created only when first needed and is then kept by this object.
 */
#include "windowinteraction.h"

#include "devmanager.h"
#include "uiinteraction.h"

TWindowInteraction::TWindowInteraction(QWidget* owner)
    : fOwner(owner)
{
}

TWindowInteraction::~TWindowInteraction() = default;

IInteraction& TWindowInteraction::get(TDevManager* manager)
{
    if (fGiven)
        return *fGiven;
    if (manager && manager->MainForm())
        return *manager->MainForm();
    if (!fOwn)
        fOwn = std::make_unique<TUiInteraction>(fOwner);
    return *fOwn;
}
