#pragma once

#include "lineeditor.h"

class TfEditorForm;

// The window's command line: a line editor whose requests are answered on
// the window's active control. Lines count from 1 here, from 0 in the
// control. Line changes are refused on a read-only window.
class TEditorCommandLine {
public:
    explicit TEditorCommandLine(TfEditorForm& form);

    void run(const QString& command);

private:
    void connectLines();
    void connectTexts();
    void action(const QString& name);
    bool lineExists(int line) const;
    bool canChange() const;

    TfEditorForm& fForm;
    TLineEditor fLineEditor;
};
