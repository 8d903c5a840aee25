#pragma once

#include "editorview.h"

#include <Qsci/qsciscintilla.h>

#include <QString>

#include <memory>

class QPainter;
class TLineMessages;
class TMemoPrinter;
class TMemoLexer;
class TMemoStyleTable;

// Options of FindText and FindAndReplace.
struct TMemoFindOptions {
    bool matchCase = false;
    bool wholeWord = false;
    bool forward = true;
};

// What a printout carries besides the text.
struct TMemoPrintOptions {
    QString title;
    QString jobName;
    QString pagePrefix = QStringLiteral("Page");
    int firstPageNumber = 1;
    int marginLeft = 50, marginTop = 50, marginRight = 50, marginBottom = 50;
    bool lineNumbers = false;
};

// The text editor control of every window that shows source. The colouring
// is not the control's own: the owner colours each line through OnInitLine
// and OnNextToken. Adds to the plain control line numbers, a bar of
// modified lines, bookmarks, the active-line colour and a second view on the
// same document.
//
// Every line and column in this interface counts from 0, and columns count
// UTF-16 units like the rest of the program; the conversion to the control's
// UTF-8 byte positions happens only in PositionMap.
class TBasicMemo : public QsciScintilla, public IEditorView {
    Q_OBJECT
public:
    explicit TBasicMemo(QWidget* parent = nullptr);
    ~TBasicMemo() override;

    static QFont defaultMemoFont();

    // The owner's colouring events (FInitLineEvent, FNextTokenEvent).
    TInitLineEvent OnInitLine;
    TNextTokenEvent OnNextToken;

    // --- The view the language engine works through
    int lineCount() const override;
    QString lineText(int line) const override; // without its line end; empty beyond the end
    void replaceLines(int first, int last, const QStringList& lines) override;
    int caretLine() const override { return CurY(); }
    int caretColumn() const override { return CurX(); }
    void setCaret(int line, int column) override;
    int selectionStartLine() const override { return selStartLine(); }
    // A selection that ends at the start of a line leaves that line out.
    int selectionEndLine() const override;
    QString fullWordAtCaret() const override { return FullWordAtCursor(); }
    void refresh() override { RefreshMemo(); }
    void setPaintCallbacks(TInitLineEvent initLine, TNextTokenEvent nextToken) override;

    // Re-applies the caret (clamped to the current text) and recolours.
    // Owners call it after changing lines directly.
    void RefreshMemo();

    // --- Positions (the single crossing between columns and bytes)
    int lineOfBytePosition(int bytePosition) const;
    int bytePositionOfLine(int line) const; // lines beyond the end give the text's end
    int bytePosition(int line, int column) const;
    void lineColumnOf(int bytePosition, int& line, int& column) const;

    // --- Lines
    void setLineText(int line, const QString& text)
    {
        if (line >= 0 && line < lineCount())
            replaceLines(line, line, { text });
    }
    // In front of line; at the end when line == lineCount().
    void insertLine(int line, const QString& text) { replaceLines(line, line - 1, { text }); }
    void deleteLine(int line)
    {
        if (line >= 0 && line < lineCount())
            replaceLines(line, line, {});
    }
    QString allText() const;
    // An edit of the whole text: every line counts as changed.
    void setAllText(const QString& text);
    // A text as it was read (an item freshly loaded): no line counts as
    // changed, the compiler messages go and undo starts from here. Also
    // from UTF-8 bytes, the control's own form, which saves a conversion.
    void loadText(const QString& text) { loadUtf8(text.toUtf8()); }
    void loadUtf8(const QByteArray& text);

    // --- Caret
    int CurX() const;
    int CurY() const;
    void setCurX(int column);
    void setCurY(int line);

    // --- Selection
    bool hasSelectedText() const { return QsciScintilla::hasSelectedText(); }
    int selStartLine() const;
    int selStartCol() const;
    int selEndLine() const;
    int selEndCol() const;
    void setSel(int startLine, int startColumn, int endLine, int endColumn);
    QString GetSelection() const;
    void setSelText(const QString& text);
    void DeleteSelection();
    void SelectAll();
    void InsertText(const QString& text); // at the caret, replacing the selection

    // --- Search. FindText searches from the caret (forwards from the end of
    // the selection, backwards from its start) and selects the match.
    bool FindText(const QString& text, const TMemoFindOptions& options);
    // Replaces the next match (or, with all, every match of the text) and
    // answers how many were replaced.
    int FindAndReplace(
        const QString& text, const QString& replacement, const TMemoFindOptions& options, bool all);

    // The characters words are made of: letters, digits and "_", and with
    // `names` also ".", "$" and "%", as BASIC names have them (CUST.NAME),
    // for double-click, the word at the caret and completion alike.
    void setNameCharacters(bool names);

    // Word left of the caret, and the whole word around it.
    QString WordAtCursor() const;
    QString FullWordAtCursor() const;

    // --- Modified state of the document; clearing it also clears the
    // marks of modified lines.
    bool Modified() const;
    void setMemoModified(bool modified);
    bool isLineMarkedModified(int line) const;

    // --- Bookmarks
    void setBookmark(int line, bool on);
    bool isBookmarked(int line) const;
    void clearBookmarks();

    // --- Compiler messages on their lines. Editing a line takes its
    // message away.
    TLineMessages& lineMessages() const { return *fLineMessages; }
    // Puts the caret at the start of the next (or previous) line with a
    // message, going round the end; false when there is none.
    bool goToMessage(bool forward);

    // --- Look
    void setShowModified(bool show);
    void setShowLineNumbers(bool show);
    void setGutterVisible(bool visible);
    void setActiveLineColour(const QColor& colour);
    // Draws the page, the margins, the caret and every token in the colour
    // set the theme has now.
    void applyTheme();
    void setShowActiveLineIndicator(bool show);
    void setMemoWordWrap(bool wrap);
    bool memoWordWrap() const;
    QFont memoFont() const;
    void setMemoFont(const QFont& font);
    void setFontName(const QString& name);
    void setFontSize(int points);

    // --- A second view: this control shows the other's document and uses
    // its style numbering. The other keeps the marks of edited lines and
    // the compiler messages, which belong to the shared text. While the
    // second view is hidden it is told nothing of edits (the control's own
    // bookkeeping of each edit costs time that grows with the text).
    void shareDocumentWith(TBasicMemo* other);
    void setVisible(bool visible) override;
    TMemoStyleTable* styleTable() const;

    // --- Printing
    // Prints the whole text on a printer that carries its own options.
    void Print(TMemoPrinter& printer);
    // Draws page pageNumber (from 1) on the painter within pageRect;
    // answers false when the text has fewer pages.
    bool PrintToCanvas(
        QPainter& painter, const QRect& pageRect, int pageNumber, const TMemoPrintOptions& options);

signals:
    // The control got the focus or was clicked.
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpMargins();
    void fitLineNumberMargin();
    // Marks edited lines as modified and takes their compiler messages away.
    void noteEditedLines(int position, int modificationType, int linesAdded);
    void moveActiveLineIndicator();
    void useActiveLineMarker(int marker);
    QString textBetween(int startByte, int endByte) const;
    bool searchRange(const QString& text, int flags, int from, int to, int& foundStart, int& foundEnd);
    int searchFlags(const TMemoFindOptions& options) const;

    TMemoStyleTable* fOwnStyleTable;
    TMemoLexer* fLexer;
    bool FInComment = false; // reserved
    int FInBrackets = -1; // reserved
    bool fShowActiveLineIndicator = false;
    QColor fActiveLineColour;
    int fActiveLineHandle = -1;
    int fActiveLineMarker = 0;
    std::unique_ptr<TLineMessages> fLineMessages;
    bool fLoading = false; // loadText is replacing the text
    bool fSharesDocument = false; // shows another control's text
    long fModificationEvents = 0; // the control's own choice of edit notifications
};
