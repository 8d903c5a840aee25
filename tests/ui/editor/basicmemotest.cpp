/*
 * Tests that the memo converts between caller columns, counted in UTF-16 units, and the editor's
 * byte positions. The cases cover colours, the caret, selections, search, replace and line edits
 * on lines that mix single-unit characters, multi-byte characters and a surrogate pair. Further
 * tests cover two views sharing one document (colours, bookmarks, caret-line arrows), the gutter
 * layout and printing. Each test gets a fresh memo.
 */
#include "basicmemo.h"
#include "memostyletable.h"
#include "testapp.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <memory>

namespace {

const QChar VM(0xFD);
const QChar FM(0xFE);
const QString Clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // above the basic plane: two UTF-16 units
const QString Han = QString::fromUtf8("\xE4\xB8\xAD"); // three UTF-8 bytes

class BasicMemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any widget is built, since Qt widgets need an application object first.
        testApp();
        memo = std::make_unique<TBasicMemo>();
    }

    // Colours every character (a surrogate pair as one) in its own colour:
    // the n-th character of a line gets the text colour n.
    void colourEachCharacter(TBasicMemo& target)
    {
        // line and at are shared pointers, so both callbacks, once copied into the memo, read and
        // update the same state across calls.
        auto line = std::make_shared<QString>();
        auto at = std::make_shared<int>(0);
        // The first callback receives a line and resets the counter. The second hands out one
        // character per call and returns false once the line is used up.
        target.setPaintCallbacks(
            [line, at](const QString& text) {
                *line = text;
                *at = 0;
            },
            [line, at](QString& value, TColor& fore, TColor& back, TFontStyles& style) {
                if (*at >= line->size())
                    return false;
                // A high surrogate starts a pair, so both units go out as one character. On x +
                // clef + y, the pair at index 1 has width 2 and at becomes 3.
                const int width = line->at(*at).isHighSurrogate() ? 2 : 1;
                value = line->mid(*at, width);
                *at += width;
                // The colour is the unit count after the character. On A, VM, B the colours are 1,
                // 2 and 3.
                fore = *at; // distinct per character
                back = clWhite;
                style = {};
                return true;
            });
        // Styles the whole text now (0 to -1, the end), so the callbacks have already run when the
        // test reads styles back.
        target.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    }

    TColor foreAt(TBasicMemo& target, int line, int column)
    {
        // Turns the UTF-16 column into the editor's byte position, reads the style number there,
        // and maps it back to a colour through the memo's style table.
        const int style = int(target.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT,
            static_cast<unsigned long>(target.bytePosition(line, column))));
        return target.styleTable()->lookOf(style).fore;
    }

    std::unique_ptr<TBasicMemo> memo;
};

TEST_F(BasicMemoTest, ColoursFollowColumnsOnLinesWithMarksAndWideCharacters)
{
    // Each line mixes single-unit characters with multi-byte ones, and the second line adds a
    // surrogate pair. Any mix-up between bytes and units shifts every colour after it.
    const QStringList lines = { QString("A") + VM + "B" + Han + "C", "x" + Clef + "y" + QChar(0xFC) + "z" };
    memo->setAllText(lines.join("\r\n"));
    colourEachCharacter(*memo);
    for (int line = 0; line < lines.size(); ++line) {
        int column = 0;
        while (column < lines[line].size()) {
            const int width = lines[line][column].isHighSurrogate() ? 2 : 1;
            EXPECT_EQ(foreAt(*memo, line, column), column + width) << "line " << line << " column " << column;
            column += width;
        }
    }
}

TEST_F(BasicMemoTest, SecondViewShowsTheSameColours)
{
    memo->setAllText(QString("A") + VM + "BC");
    TBasicMemo lower;
    lower.shareDocumentWith(memo.get());
    // Colouring happens through the upper view after the document is shared. The lower view must
    // read the same styles through the same table object.
    colourEachCharacter(*memo);
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(foreAt(lower, 0, column), foreAt(*memo, 0, column)) << column;
    EXPECT_EQ(lower.styleTable(), memo->styleTable());
}

TEST_F(BasicMemoTest, LineWithoutHandlersIsPlain)
{
    memo->setAllText(QString("A") + VM + "B");
    // Without paint callbacks, every character falls back to black.
    memo->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(foreAt(*memo, 0, column), clBlack);
}

TEST_F(BasicMemoTest, CaretColumnsCountUtf16Units)
{
    struct Case {
        const char* name;
        QString line;
        int column;
        int expected;
    };
    // Column 2 of A + clef + B falls between the two units of the pair, so the caret moves back to
    // 1. Column 10 is clamped to the line length, 3.
    const Case cases[] = {
        { "after_value_mark", QString("A") + VM + "BC", 2, 2 },
        { "after_wide_character", "A" + Han + "B", 2, 2 },
        { "after_surrogate_pair", "A" + Clef + "B", 3, 3 },
        { "inside_surrogate_pair_moves_to_its_start", "A" + Clef + "B", 2, 1 },
        { "beyond_end_is_clamped", QString("AB") + FM, 10, 3 },
    };
    for (const Case& c : cases) {
        memo->setAllText("first\r\n" + c.line);
        memo->setCaret(1, c.column);
        EXPECT_EQ(memo->CurY(), 1) << c.name;
        EXPECT_EQ(memo->CurX(), c.expected) << c.name;
    }
}

TEST_F(BasicMemoTest, SelectionsCountUtf16Units)
{
    // The units are A=0, VM=1, the pair at 2 and 3, Han=4 and Z=5. Every case starts and ends on a
    // character boundary.
    const QString line = QString("A") + VM + Clef + Han + "Z";
    memo->setAllText(line);
    struct Case {
        int from, to;
    };
    const Case cases[] = { { 0, 2 }, { 1, 4 }, { 2, 5 }, { 4, 6 }, { 0, 6 } };
    for (const Case& c : cases) {
        memo->setSel(0, c.from, 0, c.to);
        EXPECT_EQ(memo->GetSelection(), line.mid(c.from, c.to - c.from)) << c.from << "-" << c.to;
        EXPECT_EQ(memo->selStartCol(), c.from);
        EXPECT_EQ(memo->selEndCol(), c.to);
    }
}

TEST_F(BasicMemoTest, FindSelectsTheMatchBehindMarks)
{
    memo->setAllText(QString("A") + VM + Clef + "needle" + "\r\nneedle");
    ASSERT_TRUE(memo->FindText("needle", TMemoFindOptions {}));
    EXPECT_EQ(memo->selStartLine(), 0);
    EXPECT_EQ(memo->selStartCol(), 4);
    EXPECT_EQ(memo->selEndCol(), 10);
    ASSERT_TRUE(memo->FindText("needle", TMemoFindOptions {}));
    EXPECT_EQ(memo->selStartLine(), 1);
    EXPECT_FALSE(memo->FindText("needle", TMemoFindOptions {}));
}

TEST_F(BasicMemoTest, ReplaceAllReplacesEveryMatchAsOneUndoStep)
{
    memo->setAllText(QString("a") + VM + "a\r\nA");
    TMemoFindOptions options;
    // With matchCase set, the capital A on the last line stays, so only 2 replacements happen.
    options.matchCase = true;
    EXPECT_EQ(memo->FindAndReplace("a", Han, options, true), 2);
    EXPECT_EQ(memo->allText(), Han + VM + Han + "\r\nA");
    // A single undo brings back the text from before all the replacements.
    memo->undo();
    EXPECT_EQ(memo->allText(), QString("a") + VM + "a\r\nA");
}

TEST_F(BasicMemoTest, ReplaceLines)
{
    struct Case {
        const char* name;
        int first, last;
        QStringList lines;
        QString expected;
    };
    // first > last inserts before first and deletes nothing. (1, 0) puts N before B, and (3, 2)
    // appends after the last line.
    const Case cases[] = {
        { "replace_middle_by_two", 1, 1, { "X", "Y" }, "A\r\nX\r\nY\r\nC" },
        { "insert_before_line", 1, 0, { "N" }, "A\r\nN\r\nB\r\nC" },
        { "insert_at_end", 3, 2, { "N" }, "A\r\nB\r\nC\r\nN" },
        { "delete_first", 0, 0, {}, "B\r\nC" },
        { "delete_last", 2, 2, {}, "A\r\nB" },
        { "delete_all", 0, 2, {}, "" },
        { "replace_with_marks", 2, 2, { QString("C") + VM + "D" }, QString("A\r\nB\r\nC") + VM + "D" },
    };
    for (const Case& c : cases) {
        memo->setAllText("A\r\nB\r\nC");
        memo->replaceLines(c.first, c.last, c.lines);
        EXPECT_EQ(memo->allText(), c.expected) << c.name;
    }
}

TEST_F(BasicMemoTest, ClearingModifiedClearsTheModifiedLineMarks)
{
    memo->setAllText("A\r\nB\r\nC");
    // Clears the flag first, so only the later edit marks a line.
    memo->setMemoModified(false);
    memo->setLineText(1, "changed");
    EXPECT_TRUE(memo->Modified());
    EXPECT_FALSE(memo->isLineMarkedModified(0));
    EXPECT_TRUE(memo->isLineMarkedModified(1));
    memo->setMemoModified(false);
    EXPECT_FALSE(memo->Modified());
    EXPECT_FALSE(memo->isLineMarkedModified(1));
}

TEST_F(BasicMemoTest, BookmarksBelongToTheSharedText)
{
    memo->setAllText("A\r\nB\r\nC");
    TBasicMemo lower;
    lower.shareDocumentWith(memo.get());
    // Bookmarks live in the shared document: one is set through one view and cleared through the
    // other.
    memo->setBookmark(2, true);
    EXPECT_TRUE(lower.isBookmarked(2));
    lower.clearBookmarks();
    EXPECT_FALSE(memo->isBookmarked(2));
}

// Line numbers in the first margin, markers (bookmarks, the caret-line
// arrow) in the second only: an arrow must not stand in the number column.
TEST_F(BasicMemoTest, GutterKeepsNumbersAndMarkersApart)
{
    EXPECT_EQ(memo->marginType(0), QsciScintilla::NumberMargin);
    EXPECT_TRUE(memo->marginLineNumbers(0));
    EXPECT_EQ(memo->marginMarkerMask(0), 0);
    EXPECT_EQ(memo->marginType(1), QsciScintilla::SymbolMargin);
    EXPECT_NE(memo->marginMarkerMask(1), 0);
}

// The number of the last line fits its margin whole, however many lines.
TEST_F(BasicMemoTest, LineNumberMarginFitsTheLastNumber)
{
    for (const int lines : { 9, 99999, 123456 }) {
        // Joins the given number of lines, so lineCount equals it. 123456 needs six digits.
        memo->setAllText(QString("X\r\n").repeated(lines - 1) + "X");
        const QByteArray last = QByteArray::number(memo->lineCount());
        // Measures the last line number in the line-number style. The margin must be wider than
        // that.
        const long needed = memo->SendScintilla(
            QsciScintillaBase::SCI_TEXTWIDTH, QsciScintillaBase::STYLE_LINENUMBER, last.constData());
        EXPECT_GT(memo->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL), needed) << lines;
    }
}

// Each view of a shared text shows the arrow of its own caret line only.
TEST_F(BasicMemoTest, EachViewShowsItsOwnActiveLineArrow)
{
    memo->setAllText("A\r\nB\r\nC");
    memo->setShowActiveLineIndicator(true);
    TBasicMemo lower;
    lower.shareDocumentWith(memo.get());
    lower.setShowActiveLineIndicator(true);
    // The carets sit on different lines, 0 and 2, so each view's arrow can be told apart.
    memo->setCaret(0, 0);
    lower.setCaret(2, 0);
    // The controls follow their carets when they repaint.
    memo->show();
    lower.show();
    QCoreApplication::processEvents();
    auto shownAt = [](TBasicMemo& view, int line) {
        // Margin 1 is the symbol margin. The arrow counts as shown only when a marker on the line
        // is in that margin's mask.
        const long mask = view.SendScintilla(QsciScintillaBase::SCI_GETMARGINMASKN, 1UL);
        return (view.markersAtLine(line) & mask) != 0;
    };
    EXPECT_TRUE(shownAt(*memo, 0));
    EXPECT_FALSE(shownAt(*memo, 2));
    EXPECT_TRUE(shownAt(lower, 2));
    EXPECT_FALSE(shownAt(lower, 0));
    // A marker in none of a view's visible margins is painted as the line's
    // background (white, for a marker the view never defined): the other
    // view's arrow must draw nothing at all.
    auto paintsLine = [](TBasicMemo& view, int line) {
        // Removes the line's markers that some visible margin (width > 0) draws. The function then
        // reports whether any marker left over has a symbol defined.
        unsigned marks = view.markersAtLine(line);
        for (unsigned long margin = 0; margin < 5; ++margin)
            if (view.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, margin) > 0)
                marks &= ~unsigned(view.SendScintilla(QsciScintillaBase::SCI_GETMARGINMASKN, margin));
        for (unsigned long marker = 0; marker < 32; ++marker)
            if ((marks & (1u << marker))
                && view.SendScintilla(QsciScintillaBase::SCI_MARKERSYMBOLDEFINED, marker)
                    != QsciScintillaBase::SC_MARK_EMPTY)
                return true;
        return false;
    };
    EXPECT_FALSE(paintsLine(*memo, 2));
    EXPECT_FALSE(paintsLine(lower, 0));
}

TEST_F(BasicMemoTest, PrintToCanvasDrawsExistingPagesOnly)
{
    QStringList lines;
    // Thirty lines, each ending in a single-unit character and a surrogate pair, so printing has
    // to handle both.
    for (int i = 0; i < 30; ++i)
        lines << QString("line %1 ").arg(i) + VM + Clef;
    memo->setAllText(lines.join("\r\n"));
    QImage page(600, 800, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    TMemoPrintOptions options;
    options.title = "BP MAIN";
    // Page 1 exists. Page 50 lies beyond what thirty lines fill, so the call returns false.
    EXPECT_TRUE(memo->PrintToCanvas(painter, page.rect(), 1, options));
    EXPECT_FALSE(memo->PrintToCanvas(painter, page.rect(), 50, options));
}

} // namespace
