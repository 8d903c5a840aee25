/*
 * A source editor built on QsciScintilla that answers in 0-based lines and UTF-16 columns and
 * converts them to the control's UTF-8 byte positions through PositionMap before each message it
 * sends. Scintilla markers carry bookmarks, the caret-line arrow and the marks of edited lines;
 * the SCN_MODIFIED handler adds edit marks and clears compiler messages, and it skips text put in
 * by loadUtf8 (fLoading) and edits seen from a second view (fSharesDocument). Search and line
 * replacement both work through the control's target range, so a successful search leaves the
 * target on the match for the replace that follows. The constructor must define the margins and
 * markers before text arrives, and shareDocumentWith must be called after construction.
 */
#include "basicmemo.h"

#include "colourtheme.h"

#include "linemessages.h"
#include "markrepresentations.h"
#include "memolexer.h"
#include "memoprinter.h"
#include "memostyletable.h"
#include "positionmap.h"
#include "problemmarks.h"

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

namespace {

// Named apart from the control's own margin types (its SymbolMargin is a
// type, not margin 1, and inside the class would win over a name of ours).
enum MemoMargin { LineNumberMargin = 0, MarkerMargin = 1, ModifiedMargin = 2 };
// Markers live in the shared text, so a control that shares another's text
// marks its own caret line with a marker of its own, which only it shows.
enum MemoMarker {
    // Each number is also a bit in the margins' marker masks (1 << marker), so a margin shows a
    // marker only when its mask holds that bit.
    BookmarkMarker = 0,
    ModifiedLineMarker = 1,
    ActiveLineMarker = 2,
    SharingActiveLineMarker = 3
};

// Width in pixels of the modified bar while it is shown; setShowModified sets the width to 0 to
// hide it.
constexpr int ModifiedBarWidth = 4;
const QColor ChangedLineColour(0xFF, 0xFF, 0x00); // yellow: changed since the last save
const QColor SavedLineColour(0x00, 0xFF, 0x00); // green: the others
const QColor BookmarkColour(0x80, 0x80, 0x00); // olive
const QColor ActiveArrowColour(0x32, 0xCD, 0x32); // lime green
const QColor ActiveArrowOutline(Qt::gray);

} // namespace

TBasicMemo::TBasicMemo(QWidget* parent)
    : QsciScintilla(parent)
    , fOwnStyleTable(new TMemoStyleTable(this))
{
    resize(250, 350);
    setUtf8(true);
    setEolMode(EolWindows);
    // The lexer starts on this control's own style table; shareDocumentWith later points it at the
    // other control's table.
    fLexer = new TMemoLexer(this, fOwnStyleTable);
    setLexer(fLexer);
    setReadOnly(false);
    // With width tracking the horizontal scroll width starts at one pixel and grows to the widest
    // line shown, so the scroll bar appears only when a line is wider than the view.
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
    SendScintilla(SCI_SETSCROLLWIDTH, 1);
    // The control's own notification mask, kept so that setVisible can put it back after setting
    // it to 0 for a hidden second view.
    fModificationEvents = SendScintilla(SCI_GETMODEVENTMASK);
    fLineMessages = std::make_unique<TLineMessages>(*this);
    showMarksAsBlobs(*this);
    setUpMargins();
    setMemoFont(defaultMemoFont());
    applyTheme();
    // Alt+Left and Alt+Right are the workbench's Back and Forward.
    for (const int key : { int(Qt::ALT | Qt::Key_Left), int(Qt::ALT | Qt::Key_Right) })
        if (QsciCommand* command = standardCommands()->boundTo(key))
            command->key() == key ? command->setKey(0) : command->setAlternateKey(0);

    // Clicking a sensitive margin (line numbers or markers) puts the caret at the start of that
    // line instead of selecting the line.
    connect(this, &QsciScintilla::marginClicked, this,
        [this](int, int line, Qt::KeyboardModifiers) { setCaret(line, 0); });
    // Of the notification's fields only the byte position, the kind of change and the lines added
    // are used.
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
        [this](int position, int type, const char*, int, int linesAdded, int, int, int, int, int) {
            noteEditedLines(position, type, linesAdded);
        });
    connect(
        this, &QsciScintilla::cursorPositionChanged, this, [this](int, int) { moveActiveLineIndicator(); });
    // Widens the line-number margin as the count gains digits, for example going from 9999 to
    // 10000 lines.
    connect(this, &QsciScintilla::linesChanged, this, &TBasicMemo::fitLineNumberMargin);
}

TBasicMemo::~TBasicMemo()
{
    // The lexer refers back to this control; take it away first.
    setLexer(nullptr);
}

QFont TBasicMemo::defaultMemoFont()
{
    // The style hint and fixed pitch let Qt choose another monospaced font where Courier New is
    // missing.
    QFont font(QStringLiteral("Courier New"), 10);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// Margin 0 holds line numbers, margin 1 holds the markers and is 14 pixels wide, and margin 2 is
// the modified bar.
void TBasicMemo::setUpMargins()
{
    setMarginType(LineNumberMargin, NumberMargin);
    setMarginLineNumbers(LineNumberMargin, true);
    fitLineNumberMargin();

    setMarginType(MarkerMargin, SymbolMargin);
    setMarginWidth(MarkerMargin, 14);
    setMarginSensitivity(MarkerMargin, true);
    // A sensitive margin sends marginClicked, which moves the caret, instead of selecting the
    // clicked line.
    setMarginSensitivity(LineNumberMargin, true);

    setMarginType(ModifiedMargin, SymbolMarginColor);
    setMarginBackgroundColor(ModifiedMargin, SavedLineColour);
    // Only the modified marker shows in the bar; bookmarks and arrows stay out of it.
    setMarginMarkerMask(ModifiedMargin, 1 << ModifiedLineMarker);
    setShowModified(false);

    markerDefine(Circle, BookmarkMarker);
    setMarkerBackgroundColor(BookmarkColour, BookmarkMarker);
    setMarkerForegroundColor(BookmarkColour, BookmarkMarker);
    // Setting the active-line marker last also sets margin 1's mask, which needs each marker
    // number in place.
    useActiveLineMarker(ActiveLineMarker);
}

// The given number gets the visible arrow and the other arrow number is made invisible. The marker
// margin's mask takes bookmarks, this view's arrow and the error and warning markers but not the
// other arrow. For example, a second view given 3 draws its own arrow and defines 2 as invisible,
// so the first view's arrow is not painted across the line in this view.
void TBasicMemo::useActiveLineMarker(int marker)
{
    fActiveLineMarker = marker;
    markerDefine(RightArrow, marker);
    // The other view's arrow lies in the same text; a marker in none of this
    // view's margins would otherwise be painted across its whole line.
    markerDefine(Invisible, marker == ActiveLineMarker ? SharingActiveLineMarker : ActiveLineMarker);
    setMarkerBackgroundColor(ActiveArrowColour, marker);
    setMarkerForegroundColor(ActiveArrowOutline, marker);
    setMarginMarkerMask(MarkerMargin,
        (1 << BookmarkMarker) | (1 << marker) | (1 << TLineMessages::ErrorMarker)
            | (1 << TLineMessages::WarningMarker) | (1 << TProblemMarks::ErrorMarker)
            | (1 << TProblemMarks::WarningMarker));
}

void TBasicMemo::RefreshMemo()
{
    // bytePosition clamps the line, so a caret left beyond the text after lines were removed moves
    // onto the last line.
    setCaret(CurY(), CurX());
    fLexer->restyleAll();
}

// --- Positions

int TBasicMemo::lineOfBytePosition(int bytePosition) const
{
    // A negative position becomes 0 before the cast to unsigned long, which would otherwise make
    // it huge.
    return int(SendScintilla(SCI_LINEFROMPOSITION, static_cast<unsigned long>(std::max(0, bytePosition))));
}

int TBasicMemo::bytePositionOfLine(int line) const
{
    if (line < 0)
        return 0;
    if (line >= lineCount())
        return int(SendScintilla(SCI_GETLENGTH));
    return int(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
}

// Scintilla keeps at least one line, so the clamp has a range even for an empty text. For example,
// in a line starting at byte 40 whose text begins "éx", column 2 gives 40 + 3 = 43, because é
// takes two bytes.
int TBasicMemo::bytePosition(int line, int column) const
{
    line = std::clamp(line, 0, lineCount() - 1);
    return bytePositionOfLine(line) + PositionMap::byteOffsetOfColumn(lineText(line), column);
}

void TBasicMemo::lineColumnOf(int bytePosition, int& line, int& column) const
{
    line = lineOfBytePosition(bytePosition);
    column = PositionMap::columnOfByteOffset(lineText(line), bytePosition - bytePositionOfLine(line));
}

QString TBasicMemo::textBetween(int startByte, int endByte) const
{
    // An empty or reversed range gives an empty string and is not passed to the control.
    if (endByte <= startByte)
        return QString();
    return QsciScintilla::text(startByte, endByte);
}

// --- Lines

int TBasicMemo::lineCount() const { return int(SendScintilla(SCI_GETLINECOUNT)); }

QString TBasicMemo::lineText(int line) const
{
    if (line < 0 || line >= lineCount())
        return QString();
    const int start = int(SendScintilla(SCI_POSITIONFROMLINE, static_cast<unsigned long>(line)));
    // The line end position lies before CR LF, so the text comes without its line end.
    const int end = int(SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line)));
    return textBetween(start, end);
}

void TBasicMemo::replaceLines(int first, int last, const QStringList& lines)
{
    const int count = lineCount();
    first = std::clamp(first, 0, count);
    QByteArray bytes = lines.join(QStringLiteral("\r\n")).toUtf8();
    int start = bytePositionOfLine(first);
    int end = start;
    if (last >= first) {
        last = std::min(last, count - 1);
        end = int(SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(last)));
        if (lines.isEmpty()) {
            // Whole lines go, with one line end: the one after them, or the
            // one before them at the end of the text.
            if (last + 1 < count)
                end = bytePositionOfLine(last + 1);
            else if (first > 0)
                start = int(SendScintilla(SCI_GETLINEENDPOSITION, static_cast<unsigned long>(first - 1)));
        }
    } else if (!lines.isEmpty()) {
        // Insertion (last < first): before an existing line the new text takes its own CR LF at
        // its end; after the last line the CR LF goes in front of it.
        if (first < count)
            bytes += "\r\n";
        else
            bytes.prepend("\r\n");
    } else {
        // Nothing to remove and nothing to insert.
        return;
    }
    // The replacement is one undo step, so a single undo restores the old lines.
    beginUndoAction();
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(start));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(end));
    SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    endUndoAction();
}

void TBasicMemo::setPaintCallbacks(TInitLineEvent initLine, TNextTokenEvent nextToken)
{
    OnInitLine = std::move(initLine);
    OnNextToken = std::move(nextToken);
    // Restyles the whole text so that the new colouring shows at once.
    fLexer->restyleAll();
}

QString TBasicMemo::allText() const { return QsciScintilla::text(); }

void TBasicMemo::setAllText(const QString& text) { QsciScintilla::setText(text); }

void TBasicMemo::loadUtf8(const QByteArray& text)
{
    // Compiler messages belong to the old text, so they go first.
    fLineMessages->clear();
    const bool readOnly = isReadOnly();
    // SCI_SETTEXT is refused while the document is read-only, so that flag is lifted and put back
    // afterwards.
    SendScintilla(SCI_SETREADONLY, 0UL);
    // fLoading makes noteEditedLines ignore this insertion, so no line of the loaded text is
    // marked modified.
    fLoading = true;
    SendScintilla(SCI_SETTEXT, text.constData());
    fLoading = false;
    // Emptying the undo buffer means undo cannot step back past the loaded text.
    SendScintilla(SCI_EMPTYUNDOBUFFER);
    SendScintilla(SCI_SETREADONLY, static_cast<unsigned long>(readOnly));
}

// --- Caret

int TBasicMemo::CurY() const { return lineOfBytePosition(int(SendScintilla(SCI_GETCURRENTPOS))); }

int TBasicMemo::CurX() const
{
    int line, column;
    lineColumnOf(int(SendScintilla(SCI_GETCURRENTPOS)), line, column);
    return column;
}

void TBasicMemo::setCurX(int column) { setCaret(CurY(), column); }

void TBasicMemo::setCurY(int line) { setCaret(line, CurX()); }

void TBasicMemo::setCaret(int line, int column)
{
    // SCI_GOTOPOS also drops the selection and scrolls the caret into view.
    SendScintilla(SCI_GOTOPOS, static_cast<unsigned long>(bytePosition(line, column)));
}

// --- Selection

int TBasicMemo::selStartLine() const { return lineOfBytePosition(int(SendScintilla(SCI_GETSELECTIONSTART))); }

int TBasicMemo::selStartCol() const
{
    int line, column;
    lineColumnOf(int(SendScintilla(SCI_GETSELECTIONSTART)), line, column);
    return column;
}

int TBasicMemo::selEndLine() const { return lineOfBytePosition(int(SendScintilla(SCI_GETSELECTIONEND))); }

int TBasicMemo::selectionEndLine() const
{
    const int end = selEndLine();
    return end > selStartLine() && selEndCol() == 0 ? end - 1 : end;
}

int TBasicMemo::selEndCol() const
{
    int line, column;
    lineColumnOf(int(SendScintilla(SCI_GETSELECTIONEND)), line, column);
    return column;
}

void TBasicMemo::setSel(int startLine, int startColumn, int endLine, int endColumn)
{
    // The anchor goes at the start and the caret at the end, so the caret ends up on the end
    // position.
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(bytePosition(startLine, startColumn)),
        static_cast<long>(bytePosition(endLine, endColumn)));
}

QString TBasicMemo::GetSelection() const
{
    return textBetween(int(SendScintilla(SCI_GETSELECTIONSTART)), int(SendScintilla(SCI_GETSELECTIONEND)));
}

void TBasicMemo::setSelText(const QString& text) { replaceSelectedText(text); }

void TBasicMemo::DeleteSelection() { removeSelectedText(); }

void TBasicMemo::SelectAll() { selectAll(true); }

void TBasicMemo::InsertText(const QString& text) { replaceSelectedText(text); }

// --- Search

int TBasicMemo::searchFlags(const TMemoFindOptions& options) const
{
    // Direction is not a flag; searchRange searches backwards when its from lies after its to.
    int flags = 0;
    if (options.matchCase)
        flags |= SCFIND_MATCHCASE;
    if (options.wholeWord)
        flags |= SCFIND_WHOLEWORD;
    return flags;
}

// On a match the target is left on the matched bytes, which is what FindAndReplace's
// SCI_REPLACETARGET replaces. The text is converted to UTF-8 because the control compares bytes.
bool TBasicMemo::searchRange(const QString& text, int flags, int from, int to, int& foundStart, int& foundEnd)
{
    const QByteArray bytes = text.toUtf8();
    SendScintilla(SCI_SETTARGETSTART, static_cast<unsigned long>(from));
    SendScintilla(SCI_SETTARGETEND, static_cast<unsigned long>(to));
    SendScintilla(SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
    const long found
        = SendScintilla(SCI_SEARCHINTARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
    if (found < 0)
        return false;
    foundStart = int(found);
    foundEnd = int(SendScintilla(SCI_GETTARGETEND));
    return true;
}

bool TBasicMemo::FindText(const QString& text, const TMemoFindOptions& options)
{
    if (text.isEmpty())
        return false;
    // Starting past the selection keeps a match that is already selected from being found again.
    // The search stops at the end of the text (or its start) and does not go round.
    const int from = int(SendScintilla(options.forward ? SCI_GETSELECTIONEND : SCI_GETSELECTIONSTART));
    const int to = options.forward ? int(SendScintilla(SCI_GETLENGTH)) : 0;
    int start, end;
    if (!searchRange(text, searchFlags(options), from, to, start, end))
        return false;
    SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), static_cast<long>(end));
    return true;
}

int TBasicMemo::FindAndReplace(
    const QString& text, const QString& replacement, const TMemoFindOptions& options, bool all)
{
    if (text.isEmpty() || isReadOnly())
        return 0;
    const QByteArray bytes = replacement.toUtf8();
    const int flags = searchFlags(options);
    // A single replace starts at the selection's near edge, so a match FindText has just selected
    // is replaced first. With all, the search always runs forward from 0 over the whole text.
    int from = all ? 0 : int(SendScintilla(options.forward ? SCI_GETSELECTIONSTART : SCI_GETSELECTIONEND));
    int replaced = 0;
    int start, end;
    beginUndoAction();
    while (true) {
        // The end is read again on each pass because each replacement changes the text's length.
        const int to = (options.forward || all) ? int(SendScintilla(SCI_GETLENGTH)) : 0;
        if (!searchRange(text, flags, from, to, start, end))
            break;
        SendScintilla(SCI_REPLACETARGET, static_cast<unsigned long>(bytes.size()), bytes.constData());
        ++replaced;
        const int replacedEnd = int(SendScintilla(SCI_GETTARGETEND));
        if (!all) {
            SendScintilla(SCI_SETSEL, static_cast<unsigned long>(start), static_cast<long>(replacedEnd));
            break;
        }
        // Going on after the inserted text keeps a replacement that contains the search text from
        // being matched again; for example, replacing "a" with "aa" does not loop.
        from = replacedEnd;
    }
    endUndoAction();
    return replaced;
}

void TBasicMemo::setNameCharacters(bool names)
{
    static const char plain[] = "_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static const char basic[] = "_abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.$%";
    // The lexer and the control get the same set, so colouring, double-click and word positions
    // agree on where a name ends.
    fLexer->setWordCharacters(names ? basic : plain);
    SendScintilla(SCI_SETWORDCHARS, names ? basic : plain);
}

QString TBasicMemo::WordAtCursor() const
{
    const int pos = int(SendScintilla(SCI_GETCURRENTPOS));
    // With "only word characters" set, the start is the first name character before the caret;
    // with BASIC names on, a caret after "CUST.NA" in CUST.NAME gives "CUST.NA".
    const int start = int(SendScintilla(SCI_WORDSTARTPOSITION, static_cast<unsigned long>(pos), 1L));
    return textBetween(start, pos);
}

QString TBasicMemo::FullWordAtCursor() const
{
    const int pos = int(SendScintilla(SCI_GETCURRENTPOS));
    const int start = int(SendScintilla(SCI_WORDSTARTPOSITION, static_cast<unsigned long>(pos), 1L));
    const int end = int(SendScintilla(SCI_WORDENDPOSITION, static_cast<unsigned long>(pos), 1L));
    return textBetween(start, end);
}

// --- Modified state

bool TBasicMemo::Modified() const { return isModified(); }

void TBasicMemo::setMemoModified(bool modified)
{
    setModified(modified);
    // Setting the state to true leaves the existing marks alone.
    if (!modified)
        markerDeleteAll(ModifiedLineMarker);
}

bool TBasicMemo::isLineMarkedModified(int line) const
{
    return markersAtLine(line) & (1u << ModifiedLineMarker);
}

void TBasicMemo::noteEditedLines(int position, int modificationType, int linesAdded)
{
    // Only inserts and deletes count. A view sharing another's text leaves marking to that other,
    // because markers live in the shared text, and text put in by loadUtf8 is not an edit.
    if (fSharesDocument || fLoading || !(modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)))
        return;
    const int first = lineOfBytePosition(position);
    const int last = std::min(first + std::max(0, linesAdded), lineCount() - 1);
    for (int line = first; line <= last; ++line) {
        // markerAdd adds a new instance on each call, so the check keeps a line from carrying the
        // mark twice.
        if (!isLineMarkedModified(line))
            markerAdd(line, ModifiedLineMarker);
        fLineMessages->clearLine(line);
    }
}

bool TBasicMemo::goToMessage(bool forward)
{
    const int line = fLineMessages->nextLine(CurY(), forward);
    if (line < 0)
        return false;
    setCaret(line, 0);
    ensureLineVisible(line);
    return true;
}

// --- Bookmarks

void TBasicMemo::setBookmark(int line, bool on)
{
    // Lines outside the text are ignored, and an existing bookmark is not added twice.
    if (line < 0 || line >= lineCount())
        return;
    if (on && !isBookmarked(line))
        markerAdd(line, BookmarkMarker);
    else if (!on)
        markerDelete(line, BookmarkMarker);
}

bool TBasicMemo::isBookmarked(int line) const { return markersAtLine(line) & (1u << BookmarkMarker); }

void TBasicMemo::clearBookmarks() { markerDeleteAll(BookmarkMarker); }

// --- Look

void TBasicMemo::setShowModified(bool show)
{
    setMarginWidth(ModifiedMargin, show ? ModifiedBarWidth : 0);
    // Without the bar the marks stay (they tell which lines changed) but draw
    // nothing: a marker in no visible margin is painted across its line.
    markerDefine(show ? FullRectangle : Invisible, ModifiedLineMarker);
    setMarkerBackgroundColor(ChangedLineColour, ModifiedLineMarker);
}

void TBasicMemo::setShowLineNumbers(bool show)
{
    setMarginLineNumbers(LineNumberMargin, show);
    // Showing the numbers again works out a new width from the current line count.
    if (show)
        fitLineNumberMargin();
    else
        setMarginWidth(LineNumberMargin, 0);
}

// Room for the digits of the last line's number and one more, as the numbers
// stand a little way in from the margin's edge; five at least.
void TBasicMemo::fitLineNumberMargin()
{
    if (!marginLineNumbers(LineNumberMargin))
        return;
    // For example, 1234 lines give max(5, 4 + 1) = 5 digits and 123456 lines give 7; the margin is
    // sized to that many zeros in the margin font.
    const int digits = std::max(5, int(QString::number(lineCount()).size()) + 1);
    setMarginWidth(LineNumberMargin, QString(digits, u'0'));
}

void TBasicMemo::setGutterVisible(bool visible)
{
    setShowLineNumbers(visible);
    // 14 pixels is the same width that setUpMargins gives the marker margin.
    setMarginWidth(MarkerMargin, visible ? 14 : 0);
}

void TBasicMemo::setActiveLineColour(const QColor& colour)
{
    // The colour is kept so that applyTheme can derive it again; an invalid colour hides the
    // caret-line background.
    fActiveLineColour = colour;
    setCaretLineBackgroundColor(ColourTheme::page(colour));
    setCaretLineVisible(colour.isValid());
}

void TBasicMemo::applyTheme()
{
    const QColor page = ColourTheme::page(Qt::white);
    const QColor margin = ColourTheme::page(QColor(0xF0, 0xF0, 0xF0));
    setPaper(page);
    setColor(ColourTheme::text(Qt::black, Qt::white));
    setCaretForegroundColor(ColourTheme::text(Qt::black, Qt::white));
    setMarginsBackgroundColor(margin);
    setMarginsForegroundColor(ColourTheme::text(QColor(0x60, 0x60, 0x60), QColor(0xF0, 0xF0, 0xF0)));
    setFoldMarginColors(margin, margin);
    // The active-line colour is taken again through ColourTheme::page only when one is set.
    if (fActiveLineColour.isValid())
        setCaretLineBackgroundColor(ColourTheme::page(fActiveLineColour));
    fLexer->setDefaultPaper(page);
    // The lexer repaints every style with the new page before the default style's background is
    // set below.
    fLexer->applyAllStyles();
    // The page beyond the ends of the lines is the default style's.
    SendScintilla(SCI_STYLESETBACK, STYLE_DEFAULT, page);
    update();
}

void TBasicMemo::setShowActiveLineIndicator(bool show)
{
    fShowActiveLineIndicator = show;
    moveActiveLineIndicator();
}

void TBasicMemo::moveActiveLineIndicator()
{
    // The previous arrow is deleted by its handle before a new one is added, so the view has at
    // most one arrow; the handle is -1 while the indicator is off.
    if (fActiveLineHandle >= 0)
        markerDeleteHandle(fActiveLineHandle);
    fActiveLineHandle = fShowActiveLineIndicator ? markerAdd(CurY(), fActiveLineMarker) : -1;
}

void TBasicMemo::setMemoWordWrap(bool wrap) { setWrapMode(wrap ? WrapWord : WrapNone); }

bool TBasicMemo::memoWordWrap() const { return wrapMode() != WrapNone; }

QFont TBasicMemo::memoFont() const { return fLexer->baseFont(); }

void TBasicMemo::setMemoFont(const QFont& font)
{
    fLexer->setBaseFont(font);
    // The margins take the same font, and the line-number width is refitted because the digit
    // width changed.
    setMarginsFont(font);
    fitLineNumberMargin();
}

void TBasicMemo::setFontName(const QString& name)
{
    QFont font = memoFont();
    font.setFamily(name);
    setMemoFont(font);
}

void TBasicMemo::setFontSize(int points)
{
    QFont font = memoFont();
    font.setPointSize(points);
    setMemoFont(font);
}

// --- Second view

void TBasicMemo::shareDocumentWith(TBasicMemo* other)
{
    if (fActiveLineHandle >= 0) // a handle of the text being left
        markerDeleteHandle(fActiveLineHandle);
    fActiveLineHandle = -1;
    // The handle above is removed before the document changes, because it belongs to the text
    // being left.
    setDocument(other->document());
    showMarksAsBlobs(*this); // taking up a document drops the drawing of characters
    fSharesDocument = true;
    setVisible(!isHidden()); // chooses the notifications
    // The arrow number is the opposite of the other view's, so both arrows can be in the shared
    // text and each view shows only its own.
    useActiveLineMarker(
        other->fActiveLineMarker == ActiveLineMarker ? SharingActiveLineMarker : ActiveLineMarker);
    moveActiveLineIndicator();
    // The style numbers stored in the shared text must mean the same in both views, so this view's
    // lexer takes the other's style table.
    fLexer->setStyleTable(other->styleTable());
    fLexer->restyleAll();
}

void TBasicMemo::setVisible(bool visible)
{
    QsciScintilla::setVisible(visible);
    // A hidden second view has no use for edit notifications, and the
    // control works out character offsets from the start of the text for
    // each one it sends.
    const bool told = !fSharesDocument || !isHidden();
    // A hidden second view gets mask 0; showing it again puts back the mask saved in the
    // constructor.
    SendScintilla(SCI_SETMODEVENTMASK, static_cast<unsigned long>(told ? fModificationEvents : 0));
}

TMemoStyleTable* TBasicMemo::styleTable() const { return fLexer->styleTable(); }

// --- Printing

void TBasicMemo::Print(TMemoPrinter& printer)
{
    // The line-number margin is set to 0 for the printout when the options leave numbers out, and
    // its width is put back afterwards.
    const int numberWidth = marginWidth(LineNumberMargin);
    if (!printer.options().lineNumbers)
        setMarginWidth(LineNumberMargin, 0);
    printer.printRange(this);
    setMarginWidth(LineNumberMargin, numberWidth);
}

bool TBasicMemo::PrintToCanvas(
    QPainter& painter, const QRect& pageRect, int pageNumber, const TMemoPrintOptions& options)
{
    QRect area = pageRect;
    TMemoPrinter::drawPageFrame(painter, false, area, pageNumber, options);
    const long length = SendScintilla(SCI_GETLENGTH);
    long position = 0;
    // Each page before the wanted one is laid out without drawing (first argument 0), and each
    // call answers where the next page starts; page 3 takes two such calls.
    for (int page = 1; page < pageNumber && position < length; ++page)
        position = SendScintilla(SCI_FORMATRANGE, 0UL, &painter, area, position, length);
    // The text ran out before the wanted page, so the text has fewer pages than pageNumber.
    if (position >= length && length > 0)
        return false;
    QRect drawArea = pageRect;
    TMemoPrinter::drawPageFrame(painter, true, drawArea, pageNumber, options);
    SendScintilla(SCI_FORMATRANGE, 1UL, &painter, drawArea, position, length);
    return true;
}

void TBasicMemo::focusInEvent(QFocusEvent* event)
{
    QsciScintilla::focusInEvent(event);
    // Emitted after the base class has handled the focus change.
    emit entered();
}

// An Alt combination is a command or an access key, never text: one the
// control has no command for goes on to the window (its ribbon and menus)
// instead of typing its letter.
void TBasicMemo::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool altOnly = (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
    // The keypad flag is dropped so that an Alt key from the keypad matches the same binding. An
    // ignored event goes on to the parent widget.
    if (altOnly && !standardCommands()->boundTo(event->key() | int(mods & ~Qt::KeypadModifier))) {
        event->ignore();
        return;
    }
    QsciScintilla::keyPressEvent(event);
    // Ctrl+End can bring a long line into view, and with it the horizontal
    // scroll bar, which then covers the last line: once the bar is there,
    // the caret's line is scrolled into view again.
    if (event->key() == Qt::Key_End && (mods & Qt::ControlModifier))
        QTimer::singleShot(0, this, [this] { SendScintilla(SCI_SCROLLCARET); });
}
