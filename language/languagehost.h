#pragma once

#include "lexstate.h"
#include "textlook.h"

#include <QString>
#include <QStringList>

class IEditorView;
class TCustomLanguage;

// Binds one language to one editor view: paints the view's lines with the
// language's lexer and styles, and gives the language commands the caret
// line, the token and word at the caret and the selected lines.
//
// Neither the language (the registry owns it) nor the view is owned. The host
// hooks the view's painting callbacks, so it must live as long as the view
// paints, or be detached first with setMemo(nullptr).
class TLanguageHost {
public:
    TLanguageHost();
    ~TLanguageHost();
    TLanguageHost(const TLanguageHost&) = delete;
    TLanguageHost& operator=(const TLanguageHost&) = delete;

    TCustomLanguage* Language() const { return fLanguage; }
    // Changes the language and repaints the view.
    void setLanguage(TCustomLanguage* value);
    TLexState& State() { return fState; }
    IEditorView* Memo() const { return fMemo; }
    // Remembers the view, hooks its painting callbacks and repaints it. The
    // view is also the text store (Source): the text it shows is shared by
    // the views of one window.
    void setMemo(IEditorView* value);
    IEditorView* Source() const { return fMemo; }

    QString getLineAtCursor() const;
    QString GetTokenAtCursor();
    QString GetWordAtCursor() const;
    // Reads tokens from the state until one that is not whitespace; its text,
    // or empty when the line ends first.
    QString NextNonWSToken();
    void getLineRange(QStringList& list) const;
    void SetLineRange(const QStringList& list);

    // The token under the caret, remembering as the previous token only those
    // whose class is at least `minRememberedClass`; the state is left after
    // the token read last, so that a caller can read on.
    QString tokenAtCursor(int minRememberedClass);
    // Reads on from the state to the first token whose class is above
    // `minClass`; empty when the line ends first.
    QString nextTokenAbove(int minClass);

    // Lines and caret of the view, for the language commands. All are safe
    // without a view (no lines, caret 0).
    int lineCount() const;
    QString lineText(int line) const;
    int caretLine() const;
    void moveCaretToLine(int line);
    QString fullWordAtCaret() const;
    QStringList allLines() const;
    // Replaces the whole text and repaints.
    void setAllLines(const QStringList& lines);

    // The painting callbacks the view calls (public for views that are
    // driven directly, such as tests).
    void initLine(const QString& text);
    bool nextToken(QString& value, TColor& foreColor, TColor& backColor, TFontStyles& style);

private:
    TCustomLanguage* fLanguage = nullptr;
    TLexState fState;
    IEditorView* fMemo = nullptr;

    void selectedLines(int& first, int& last) const;
    bool readToken(int& type, QString& value);
};
