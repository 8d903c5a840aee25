#pragma once

#include <QString>

class IEditWindow;
class TFindInfo;

// Forwards commands to the active document window. With no active window
// every call does nothing and answers false; an exception inside the window
// is swallowed and answers false.
class TCommandRouter {
public:
    IEditWindow* activeEditor() const { return fActiveEditor; }
    void setActiveEditor(IEditWindow* window) { fActiveEditor = window; }

    bool can(int capability) const;
    bool fetch(int code, QString& value) const;
    bool doAction(int action) const;
    bool doAction(int action, int params) const;
    bool doAction(int action, const QString& params) const;
    bool doAction(int action, const TFindInfo& findInfo) const;

    // A command with a capability: ask first, act only when granted.
    bool canThenDo(int capability, int action) const;
    bool canThenDo(int capability, int action, const QString& params) const;
    // The search actions: the capability is the action code plus one.
    bool find(int action, const TFindInfo& findInfo) const;

private:
    IEditWindow* fActiveEditor = nullptr;
};
