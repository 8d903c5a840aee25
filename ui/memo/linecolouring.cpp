/*
 * Splits one line into styled segments by calling onInitLine once and then pulling tokens from
 * onNextToken, each becoming a segment at the running column. Whatever the tokens leave is added
 * as one plain segment.
 */
#include "linecolouring.h"

namespace {

void appendPlain(QList<TLineSegment>& segments, int column, int length)
{
    // A zero-length remainder adds nothing, so a fully tokenised line ends without an empty
    // segment.
    if (length > 0)
        segments.append(TLineSegment { column, length, TTokenLook {} });
}

} // namespace

QList<TLineSegment> ColourLine(
    const QString& text, const TInitLineEvent& onInitLine, const TNextTokenEvent& onNextToken)
{
    QList<TLineSegment> segments;
    const int length = int(text.size());
    if (!onInitLine || text.isEmpty()) {
        appendPlain(segments, 0, length);
        return segments;
    }
    onInitLine(text);
    int column = 0;
    QString value; // one buffer for the whole line: the lexer refills it per token
    while (onNextToken && column < length) {
        TTokenLook look;
        value.resize(0); // keeps the capacity
        if (!onNextToken(value, look.fore, look.back, look.fontStyle) || value.isEmpty())
            break;
        // A token longer than the rest of the line is cut to fit: with a line of 10 units, column
        // 8 and a 5-unit token, taken is 2.
        const int taken = std::min(int(value.size()), length - column);
        segments.append(TLineSegment { column, taken, look });
        column += taken;
    }
    appendPlain(segments, column, length - column);
    return segments;
}
