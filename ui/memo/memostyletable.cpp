/*
 * Maps token looks to Scintilla style numbers: looks are stored in order of first use, and an
 * index becomes a number by skipping the reserved block 32..39. styleFor finds or appends a look
 * and signals each new number, and lookOf turns a number back into its look.
 */
#include "memostyletable.h"

namespace {
constexpr int ReservedFirst = 32; // the control's default and margin styles
constexpr int ReservedLast = 39;
constexpr int StyleMax = 255;
// With 8 numbers reserved, 248 are free: 0..31 and 40..255.
constexpr int ReservedCount = ReservedLast - ReservedFirst + 1;
constexpr int StyleCount = StyleMax + 1 - ReservedCount;
} // namespace

QColor ColourOfTColor(TColor colour, const QColor& fallback)
{
    if (colour == clNone || colour < 0)
        return fallback;
    // Red sits in the low byte, so 0x0000FF gives pure red.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

TMemoStyleTable::TMemoStyleTable(QObject* parent)
    : QObject(parent)
{
    // Index 0 is the plain look, so style 0 stays black on white.
    fLooks.append(TTokenLook {});
}

int TMemoStyleTable::numberOfIndex(int index)
{
    // Index 31 stays 31, while index 32 becomes style 40.
    return index < ReservedFirst ? index : index + ReservedCount;
}

int TMemoStyleTable::indexOfNumber(int style)
{
    if (style < ReservedFirst)
        return style;
    if (style <= ReservedLast)
        return -1;
    return style - ReservedCount;
}

int TMemoStyleTable::styleFor(const TTokenLook& look)
{
    const int index = int(fLooks.indexOf(look));
    if (index >= 0)
        return numberOfIndex(index);
    // Once all 248 numbers are in use, new looks share style 0 and no signal fires.
    if (fLooks.size() >= StyleCount)
        return 0;
    fLooks.append(look);
    const int style = numberOfIndex(int(fLooks.size()) - 1);
    emit styleAdded(style);
    return style;
}

TTokenLook TMemoStyleTable::lookOf(int style) const
{
    const int index = indexOfNumber(style);
    if (index < 0 || index >= fLooks.size())
        return TTokenLook {};
    return fLooks[index];
}

QList<int> TMemoStyleTable::styles() const
{
    QList<int> result;
    for (int i = 0; i < fLooks.size(); ++i)
        result.append(numberOfIndex(i));
    return result;
}
