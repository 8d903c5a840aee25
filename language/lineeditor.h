#pragma once

#include <QString>

#include <functional>

// The events through which the line editor works on a text. Lines count from
// 1. A handler sets `success` to false to refuse (a line beyond the end, a
// read-only text); the command then stops where it is.
using TLineEditorLineEvent = std::function<void(int& line, bool& success)>;
using TLineEditorTextEvent = std::function<void(int line, QString& text, bool& success)>;
using TLineEditorActionEvent = std::function<void(const QString& action)>;

// The classic MultiValue line-editor commands (go to a line, top, bottom,
// page, locate, change, append, insert, delete and the whole-item actions),
// carried out entirely through events. Commands are case-sensitive.
class TLineEditor {
public:
    TLineEditor();

    void Parse(const QString& cmd);

    TLineEditorLineEvent OnGetLine;   // report the current line
    TLineEditorLineEvent OnSetLine;   // make the given line current
    TLineEditorLineEvent OnCount;     // report the number of lines
    TLineEditorTextEvent OnGetText;   // report the text of a line
    TLineEditorTextEvent OnSetText;   // replace the text of a line
    TLineEditorLineEvent OnDelLine;   // delete a line
    TLineEditorLineEvent OnInsLine;   // insert an empty line in front of a line
    TLineEditorTextEvent OnFind;      // find text forward from the caret
    TLineEditorActionEvent OnAction;  // DELETE, FI, FILE, EX, EXIT, Q, QUIT, OOPS, SAVE

private:
    QString fFindText;
    QString fAppendText;
    QString fChangeOld;
    QString fChangeNew;
    QString fFindDirection;
    QString fReplaceText;

    bool currentLine(int& line) const;
    bool lineCount(int& count) const;
    bool setLine(int line) const;
    bool getText(int line, QString& text) const;
    bool setText(int line, QString text) const;
    // Lines from the current one, at most `count`, cut at the last line.
    bool range(int count, int& first, int& lines) const;

    void append(const QString& r);
    void bottom();
    void change(const QString& r);
    void remove(QString r);
    void insert(QString r);
    void locate(const QString& r);
    void page(const QString& r);
};
