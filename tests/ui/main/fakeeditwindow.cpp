/*
 * Implements a test double for a document window. Each interface call appends a text record to
 * `calls` and then answers from fields the test has set. `can` and the `doAction` overloads raise
 * `std::runtime_error` when their code equals `throwOn`, while `canClose` raises only on its own
 * flag. On destruction the window reports itself to `OnCloseEditor` if one is set.
 */
#include "fakeeditwindow.h"

#include "findinfo.h"

#include <stdexcept>

FakeEditWindow::FakeEditWindow(const QString& file, const QString& item)
    : fileName(file)
    , itemName(item)
{
}

FakeEditWindow::~FakeEditWindow()
{
    // With no callback set, destruction reports nothing. When one is set, the window passes itself
    // as both arguments.
    if (OnCloseEditor)
        OnCloseEditor(this, this);
}

void FakeEditWindow::raiseFor(int code) const
{
    if (code == throwOn)
        throw std::runtime_error("window failure");
}

bool FakeEditWindow::can(int action)
{
    calls << QString("can %1").arg(action);
    raiseFor(action);
    return capabilities.contains(action);
}

bool FakeEditWindow::canClose()
{
    calls << "canClose";
    if (throwOnCanClose)
        throw std::runtime_error("window failure");
    return closeAnswer;
}

bool FakeEditWindow::fetch(int action, QString& value)
{
    calls << QString("fetch %1").arg(action);
    // An empty `buildCommand` counts as unset, so `fetch` answers false for `fcBuildCommand` until
    // the test gives it text.
    if (action == fcBuildCommand && !buildCommand.isEmpty()) {
        value = buildCommand;
        return true;
    }
    if (action == fcFileName || action == fcItemName) {
        value = action == fcFileName ? fileName : itemName;
        return true;
    }
    return false;
}

bool FakeEditWindow::setActive()
{
    calls << "setActive";
    // Always answers false, whatever the test has set.
    return false;
}

bool FakeEditWindow::contains(const QString& file, const QString& item)
{
    return file == fileName && item == itemName;
}

bool FakeEditWindow::doAction(int action)
{
    calls << QString("do %1").arg(action);
    raiseFor(action);
    if (onAction)
        onAction(action);
    // `onAction` has already been told of the action before it is refused. `refuseAction` changes
    // only the answer.
    return action != refuseAction;
}

bool FakeEditWindow::doAction(int action, int params)
{
    calls << QString("do %1 %2").arg(action).arg(params);
    raiseFor(action);
    return true;
}

bool FakeEditWindow::doAction(int action, const QString& params)
{
    calls << QString("do %1 %2").arg(action).arg(params);
    raiseFor(action);
    return true;
}

bool FakeEditWindow::doAction(int action, const TFindInfo& findInfo)
{
    calls << QString("do %1 find %2").arg(action).arg(findInfo.FindText);
    raiseFor(action);
    return true;
}
