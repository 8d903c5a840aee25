/*
 * Colours the control's text from the owner's OnInitLine and OnNextToken events. styleText() turns
 * the requested byte range into lines, and styleLine() gets UTF-16 segments from ColourLine and
 * converts them into UTF-8 styling runs, with the style table turning each look into a style
 * number. applyStyle() pushes the colour, paper and font of a number to the control; it runs for
 * each new number as the table adds it, and for every number when the table or the base font
 * changes.
 */
#include "memolexer.h"

#include "basicmemo.h"
#include "colourtheme.h"
#include "linecolouring.h"
#include "memostyletable.h"
#include "positionmap.h"

TMemoLexer::TMemoLexer(TBasicMemo* memo, TMemoStyleTable* table)
    : QsciLexerCustom(memo)
    , fMemo(memo)
    , fBaseFont(TBasicMemo::defaultMemoFont())
{
    setStyleTable(table);
}

const char* TMemoLexer::language() const { return "Torvane"; }

void TMemoLexer::setWordCharacters(const char* characters)
{
    // qstrncpy stops at the buffer size and terminates the copy, so an overlong set is cut short
    // instead of overrunning the array.
    qstrncpy(fWordCharacters, characters, sizeof fWordCharacters);
}

QString TMemoLexer::description(int style) const
{
    // Every number may be handed out by the style table, so every number
    // must be known to the control.
    return QStringLiteral("Style %1").arg(style);
}

// The definition files' colours are for a light page; the theme draws them
// for the page it has.
QColor TMemoLexer::defaultColor(int style) const
{
    // Without a table every style is black on white; the theme then adjusts the pair for its page.
    const TTokenLook look = fTable ? fTable->lookOf(style) : TTokenLook();
    return ColourTheme::text(ColourOfTColor(look.fore, Qt::black), ColourOfTColor(look.back, Qt::white));
}

QColor TMemoLexer::defaultPaper(int style) const
{
    return ColourTheme::page(ColourOfTColor(fTable ? fTable->lookOf(style).back : clWhite, Qt::white));
}

QFont TMemoLexer::defaultFont(int style) const { return fontOfStyle(style); }

QFont TMemoLexer::fontOfStyle(int style) const
{
    QFont font = fBaseFont;
    const TFontStyles bits = fTable ? fTable->lookOf(style).fontStyle : TFontStyles();
    font.setBold(bits.testFlag(TFontStyle::Bold));
    font.setItalic(bits.testFlag(TFontStyle::Italic));
    font.setUnderline(bits.testFlag(TFontStyle::Underline));
    font.setStrikeOut(bits.testFlag(TFontStyle::StrikeOut));
    return font;
}

void TMemoLexer::setStyleTable(TMemoStyleTable* table)
{
    if (fTable == table)
        return;
    // The old table's signal is dropped so that its new styles stop reaching this lexer.
    if (fTable)
        disconnect(fTable, nullptr, this, nullptr);
    fTable = table;
    if (fTable)
        connect(fTable, &TMemoStyleTable::styleAdded, this, &TMemoLexer::applyStyle);
    // Reapplies the numbers the new table already holds, since styleAdded fires only for numbers
    // added later.
    applyAllStyles();
}

TMemoStyleTable* TMemoLexer::styleTable() const { return fTable; }

void TMemoLexer::setBaseFont(const QFont& font)
{
    fBaseFont = font;
    setDefaultFont(font);
    applyAllStyles();
}

void TMemoLexer::applyStyle(int style)
{
    if (!fTable)
        return;
    setColor(defaultColor(style), style);
    setPaper(defaultPaper(style), style);
    setFont(fontOfStyle(style), style);
}

void TMemoLexer::applyAllStyles()
{
    if (!fTable)
        return;
    for (int style : fTable->styles())
        applyStyle(style);
}

void TMemoLexer::restyleAll()
{
    if (!editor())
        return;
    // The control keeps one mark of how far its text is coloured; moving it
    // to the start makes the next paint ask again.
    editor()->SendScintilla(QsciScintillaBase::SCI_STARTSTYLING, 0UL);
    editor()->viewport()->update();
}

void TMemoLexer::styleText(int start, int end)
{
    if (!editor())
        return;
    const int firstLine = fMemo->lineOfBytePosition(start);
    // end is exclusive, so the last byte is end - 1; max keeps an empty range on start's line.
    const int lastLine = fMemo->lineOfBytePosition(std::max(start, end - 1));
    for (int line = firstLine; line <= lastLine; ++line)
        styleLine(line);
}

void TMemoLexer::styleLine(int line)
{
    const QString text = fMemo->lineText(line);
    const QList<TLineSegment> segments = ColourLine(text, fMemo->OnInitLine, fMemo->OnNextToken);
    const int lineStart = fMemo->bytePositionOfLine(line);
    startStyling(lineStart);
    for (const TLineSegment& segment : segments) {
        // Segments count UTF-16 units while the control counts bytes: a segment holding only "é"
        // is one unit but spans bytes 0 to 2.
        const int from = PositionMap::byteOffsetOfColumn(text, segment.column);
        const int to = PositionMap::byteOffsetOfColumn(text, segment.column + segment.length);
        const int style = fTable ? fTable->styleFor(segment.look) : 0;
        // Empty segments are skipped, because every setStyling run moves the styling position
        // forward.
        if (to > from)
            setStyling(to - from, style);
    }
    // The distance to the next line's start minus the line's own text bytes leaves the end-of-line
    // bytes, which get style 0.
    const int lineEndBytes = fMemo->bytePositionOfLine(line + 1) - lineStart - PositionMap::utf8Length(text);
    if (lineEndBytes > 0)
        setStyling(lineEndBytes, 0);
}
