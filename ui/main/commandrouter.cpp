/*
 * Forwards each call to the active editor window through guardedCall. The pointer is set from
 * outside with setActiveEditor. A missing window gives false without calling anything.
 */
#include "commandrouter.h"

#include "editorguard.h"
#include "editwindow.h"

bool TCommandRouter::can(int capability) const
{
    IEditWindow* w = fActiveEditor;
    // Reads the active window once, so the null test and the call use the same pointer.
    return w && guardedCall([&] { return w->can(capability); });
}

bool TCommandRouter::fetch(int code, QString& value) const
{
    IEditWindow* w = fActiveEditor;
    return w && guardedCall([&] { return w->fetch(code, value); });
}

bool TCommandRouter::doAction(int action) const
{
    IEditWindow* w = fActiveEditor;
    return w && guardedCall([&] { return w->doAction(action); });
}

bool TCommandRouter::doAction(int action, int params) const
{
    IEditWindow* w = fActiveEditor;
    return w && guardedCall([&] { return w->doAction(action, params); });
}

bool TCommandRouter::doAction(int action, const QString& params) const
{
    IEditWindow* w = fActiveEditor;
    return w && guardedCall([&] { return w->doAction(action, params); });
}

bool TCommandRouter::doAction(int action, const TFindInfo& findInfo) const
{
    IEditWindow* w = fActiveEditor;
    return w && guardedCall([&] { return w->doAction(action, findInfo); });
}

bool TCommandRouter::canThenDo(int capability, int action) const
{
    // Short-circuit: the action is not attempted when the capability is refused.
    return can(capability) && doAction(action);
}

bool TCommandRouter::canThenDo(int capability, int action, const QString& params) const
{
    return can(capability) && doAction(action, params);
}

bool TCommandRouter::find(int action, const TFindInfo& findInfo) const
{
    // Example: search action 10 asks capability 11 first.
    return can(action + 1) && doAction(action, findInfo);
}
