// How the control keeps up with its text: a loaded text against an edit, a
// second view that is hidden while the text changes, and colouring that
// waits for the paint that needs it.
#include "basicmemo.h"
#include "linemessages.h"
#include "memostyletable.h"
#include "testapp.h"

#include <gtest/gtest.h>

#include <QWindow>

#include <memory>

namespace {

constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

// Colours every character of every line in one colour.
void colourAll(TBasicMemo& memo, TColor colour)
{
    auto left = std::make_shared<QString>();
    memo.setPaintCallbacks([left](const QString& text) { *left = text; },
        [left, colour](QString& value, TColor& fore, TColor& back, TFontStyles& style) {
            if (left->isEmpty())
                return false;
            value = *left;
            left->clear();
            fore = colour;
            back = clWhite;
            style = {};
            return true;
        });
}

TColor foreAt(TBasicMemo& memo, int line)
{
    const long style = memo.SendScintilla(
        QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(memo.bytePositionOfLine(line)));
    return memo.styleTable()->lookOf(int(style)).fore;
}

TEST(MemoUpdates, ALoadedTextIsNoEdit)
{
    testApp();
    TBasicMemo memo;
    memo.setAllText("A\r\nB");
    memo.setMemoModified(false);
    memo.setLineText(1, "edited");
    memo.lineMessages().show({ TLineMessage { 0, "error", false } });

    memo.loadText("C\r\nD\r\nE");
    EXPECT_EQ(memo.allText(), "C\r\nD\r\nE");
    for (int line = 0; line < 3; ++line) {
        EXPECT_FALSE(memo.isLineMarkedModified(line)) << line;
        EXPECT_FALSE(memo.lineMessages().hasMessage(line)) << line;
    }
    EXPECT_FALSE(memo.isUndoAvailable());

    // What comes after the load is an edit again.
    memo.setLineText(2, "typed");
    EXPECT_TRUE(memo.isLineMarkedModified(2));
    EXPECT_FALSE(memo.isLineMarkedModified(1));
    EXPECT_TRUE(memo.isUndoAvailable());
}

TEST(MemoUpdates, AHiddenSecondViewCatchesUpWhenShown)
{
    testApp();
    TBasicMemo upper;
    TBasicMemo lower;
    upper.loadText("A\r\nB\r\nC");
    lower.shareDocumentWith(&upper);
    lower.hide();
    colourAll(upper, Red);
    colourAll(lower, Red);

    // Edited while the second view is hidden: the marks still come.
    upper.setLineText(1, "changed");
    EXPECT_TRUE(upper.isLineMarkedModified(1));

    lower.show();
    EXPECT_EQ(lower.lineText(1), "changed");
    lower.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    EXPECT_EQ(foreAt(lower, 1), Red);

    // Shown, it reports its edits again, and the shared text marks them.
    int changes = 0;
    QObject::connect(&lower, &QsciScintilla::textChanged, [&changes] { ++changes; });
    lower.setLineText(2, "typed below");
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(upper.isLineMarkedModified(2));
    EXPECT_EQ(upper.lineText(2), "typed below");
}

// A new colouring (another language, lines changed underneath) shows on the
// next paint, on the lines painted, without anyone colouring the whole text.
TEST(MemoUpdates, NewColouringShowsAtTheNextPaint)
{
    testApp();
    TBasicMemo memo;
    QStringList lines;
    for (int i = 0; i < 2000; ++i)
        lines << QStringLiteral("line %1").arg(i);
    memo.setAllText(lines.join("\r\n"));
    memo.show();
    for (int round = 0; round < 100 && !memo.windowHandle()->isExposed(); ++round)
        QCoreApplication::processEvents();
    colourAll(memo, Red);
    memo.viewport()->repaint();
    EXPECT_EQ(foreAt(memo, 0), Red);

    colourAll(memo, Blue);
    memo.viewport()->repaint();
    EXPECT_EQ(foreAt(memo, 0), Blue);
    const long coloured = memo.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED);
    EXPECT_LT(coloured, memo.bytePositionOfLine(1000)) << "only what is shown is coloured";

    memo.setCaret(1500, 0);
    memo.viewport()->repaint();
    EXPECT_EQ(foreAt(memo, 1500), Blue);
}

} // namespace
