/*
 * Connects a TLineEditor's requests to the editor window. The constructor sets each callback, and
 * run hands a command to Parse. The callbacks act on whichever control activeMemo returns at the
 * time of the call. The line editor counts lines from 1 and the controls count from 0. Every
 * change checks canChange first, so a read-only window refuses it.
 */
#include "editorcommandline.h"

#include "basicmemo.h"
#include "editorform.h"

TEditorCommandLine::TEditorCommandLine(TfEditorForm& form)
    : fForm(form)
{
    connectLines();
    connectTexts();
    fLineEditor.OnAction = [this](const QString& name) { action(name); };
}

void TEditorCommandLine::run(const QString& command) { fLineEditor.Parse(command); }

bool TEditorCommandLine::lineExists(int line) const
{
    return line >= 1 && line <= fForm.activeMemo()->lineCount();
}

bool TEditorCommandLine::canChange() const { return !fForm.IsReadOnly(); }

void TEditorCommandLine::connectLines()
{
    fLineEditor.OnCount = [this](int& line, bool& success) {
        line = fForm.activeMemo()->lineCount();
        success = true;
    };
    fLineEditor.OnGetLine = [this](int& line, bool& success) {
        line = fForm.activeMemo()->CurY() + 1;
        success = true;
    };
    fLineEditor.OnSetLine = [this](int& line, bool& success) {
        success = lineExists(line);
        if (success)
            fForm.activeMemo()->setCaret(line - 1, 0);
    };
    fLineEditor.OnInsLine = [this](int& line, bool& success) {
        success = canChange() && line >= 1 && line <= fForm.activeMemo()->lineCount() + 1;
        if (success)
            fForm.activeMemo()->insertLine(line - 1, QString());
    };
    fLineEditor.OnDelLine = [this](int& line, bool& success) {
        success = canChange() && lineExists(line);
        if (success)
            fForm.activeMemo()->deleteLine(line - 1);
    };
}

void TEditorCommandLine::connectTexts()
{
    fLineEditor.OnGetText = [this](int line, QString& text, bool& success) {
        success = lineExists(line);
        if (success)
            text = fForm.activeMemo()->lineText(line - 1);
    };
    fLineEditor.OnSetText = [this](int line, QString& text, bool& success) {
        success = canChange() && lineExists(line);
        if (success) {
            fForm.activeMemo()->setLineText(line - 1, text);
            fForm.activeMemo()->RefreshMemo();
        }
    };
    // The line number is ignored; the search is case-sensitive, runs downward and reports whatever
    // the form's Find returns.
    fLineEditor.OnFind = [this](int, QString& text, bool& success) {
        TFindInfo options;
        options.FindText = text;
        options.MatchCase = true;
        options.Direction = fdDown;
        success = fForm.Find(options);
    };
}

void TEditorCommandLine::action(const QString& name)
{
    // Names are compared exactly, so only these upper-case spellings act; any other name is
    // ignored.
    if (name == QLatin1String("OOPS")) {
        fForm.activeMemo()->undo();
    } else if (name == QLatin1String("EX") || name == QLatin1String("EXIT") || name == QLatin1String("Q")
        || name == QLatin1String("QUIT")) {
        // Leaving goes through the same save question as closing the tab.
        fForm.close();
    } else if (name == QLatin1String("FI") || name == QLatin1String("FILE")
        || name == QLatin1String("SAVE")) {
        fForm.Save();
    }
}
